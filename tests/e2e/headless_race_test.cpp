// Drives the real program through whole races without a window, as the test scripts and benchmarks do.
#include "race_program.h"

#include "data/game_tables.h"

#include <algorithm>
#include <regex>

namespace
{

using namespace KorvanTest;

class HeadlessRaceTest : public cRaceProgramTest
{
protected:
    // A copy of the game's data without its track files.
    fs::path DataWithoutTracks()
    {
        const fs::path data = mRoot / "pcdata";
        fs::create_directories(data);
        for (const fs::directory_entry& entry : fs::directory_iterator(kData))
            if (entry.path().filename() != "tracks")
                fs::copy(entry.path(), data / entry.path().filename(), fs::copy_options::recursive);
        return data;
    }

    static bool HasTrack(const char* key) { return fs::exists(kData / "tracks" / (std::string(key) + ".ark")); }
};

TEST_F(HeadlessRaceTest, WhatARaceCannotStartWithoutEndsWithExitCodeOneAndItsName)
{
    struct sCase
    {
        std::vector<std::string> mWords;
        const char* mNamed;
    };
    const sCase cases[] = {
        {{"game/track=nowhere"}, "unknown track \"nowhere\""},
        {{"game/track=ashford", "gamedata/bike/0/type=off", "gamedata/bike/1/type=off"}, "no bike on the grid"},
    };
    for (const sCase& c : cases)
    {
        std::vector<std::string> words = c.mWords;
        // The first assignment holds, so these go before the direct start's grid.
        words.insert(words.end(), kDirectStart.begin(), kDirectStart.end());
        const sResult result = Run(words);
        EXPECT_EQ(result.mExit, 1) << result.mStderr;
        EXPECT_NE(result.mStderr.find(c.mNamed), std::string::npos) << result.mStderr;
    }
}

TEST_F(HeadlessRaceTest, ATrackWhoseFilesAreMissingIsNamedAndNeverRaced)
{
    const sResult result = Run(With({"game/track=ashford", "--quit-at=10"}), DataWithoutTracks());
    EXPECT_EQ(result.mExit, 1) << result.mStderr;
    EXPECT_NE(result.mStderr.find("track_archive|ashford/ashford.spline"), std::string::npos) << result.mStderr;
}

TEST_F(HeadlessRaceTest, TheLogKeepsEverySettingTheGamesOwnFormsSetAndAReportThatCannotBeWrittenExitsOne)
{
    const sResult result = Run(With({"game/track=ashford", "-x", "game/timelimit = 77", "--quit-at=5",
                                     "--report=" + (mRoot / "no_such_folder" / "report.json").string()}));
    if (const std::string missing = MissingRaceFile(result); !missing.empty())
        GTEST_SKIP() << "the game data lacks " << missing;
    EXPECT_EQ(result.mExit, 1) << result.mStderr;
    EXPECT_NE(result.mStderr.find("could not be written"), std::string::npos) << result.mStderr;
    const std::string log = ReadFile(mRoot / "home0" / "korvan.log");
    EXPECT_NE(log.find("Config settings:"), std::string::npos) << log;
    EXPECT_NE(log.find("\tgame/timelimit = 77"), std::string::npos);
}

TEST_F(HeadlessRaceTest, MalformedRunOptionsAreRefused)
{
    for (const char* option : {"--quit-at=soon", "--shot=12", "--then=nowhere", "--report="})
    {
        const sResult result = Run(With({"game/track=ashford", option}));
        EXPECT_EQ(result.mExit, 1) << option;
        EXPECT_NE(result.mStderr.find("korvan:"), std::string::npos) << result.mStderr;
    }
}

// The same race gives the same report however its steps are grouped: headless runs four steps to an update
// where a window runs one, and the starting grid, which ends with its screen, must last as many steps.
TEST_F(HeadlessRaceTest, TheSameCommandLineGivesTheSameReportTwiceAndInFastModeAsWithout)
{
    if (!HasTrack("ashford"))
        GTEST_SKIP() << "the game data has no track files";
    std::vector<std::string> start;
    for (const std::string& word : kDirectStart)
        if (word != "game/phase/starting_grid=off")
            start.push_back(word);
    const char* const modes[] = {"game/fast=on", "game/fast=on", "game/fast=off"};
    std::string hashes[3];
    for (int run = 0; run < 3; ++run)
    {
        const fs::path report = mRoot / ("report" + std::to_string(mRuns) + ".json");
        std::vector<std::string> words = start;
        words.insert(words.end(), {modes[run], "game/track=ashford", "--quit-at=600", "--report=" + report.string()});
        const sResult result = Run(words);
        if (const std::string missing = MissingRaceFile(result); !missing.empty())
            GTEST_SKIP() << "the game data lacks " << missing;
        ASSERT_EQ(result.mExit, 0) << result.mStderr;
        const std::string text = ReadFile(report);
        std::smatch match;
        ASSERT_TRUE(std::regex_search(text, match, std::regex("\"state_hash\": \"([0-9a-f]{16})\""))) << text;
        hashes[run] = match[1];
        EXPECT_NE(text.find("\"track\": \"ashford\""), std::string::npos) << text;
        EXPECT_NE(text.find("\"race_frames\": 600"), std::string::npos) << text;
        EXPECT_NE(text.find("\"slot\": 1"), std::string::npos) << text;
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(hashes[0], hashes[2]) << "fast mode changed the race";
}

// The race as scripts/play starts it, a second after the lights: the pack has pulled away in line, no one
// has passed anyone, and the order is still the grid's, the player at the back last.
TEST_F(HeadlessRaceTest, TheRaceOrderIsTheGridOrderAsThePackPullsAway)
{
    if (!HasTrack("ashford"))
        GTEST_SKIP() << "the game data has no track files";
    const fs::path report = mRoot / "report.json";
    std::vector<std::string> words = {"game/track=ashford", "--quit-at=60", "--report=" + report.string(),
                                      "gamedata/bike/19/type=human", "gamedata/bike/19/player_number=0"};
    for (int slot = 0; slot < 19; ++slot)
        words.push_back("gamedata/bike/" + std::to_string(slot) + "/type=ai");
    const sResult result = Run(With(words));
    if (const std::string missing = MissingRaceFile(result); !missing.empty())
        GTEST_SKIP() << "the game data lacks " << missing;
    ASSERT_EQ(result.mExit, 0) << result.mStderr;
    const std::string text = ReadFile(report);
    const std::regex entry("\"slot\": (\\d+), \"position\": (\\d+)");
    int bikes = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), entry), end; it != end; ++it, ++bikes)
        EXPECT_EQ(std::stoi((*it)[2]), std::stoi((*it)[1]) + 1) << text;
    EXPECT_EQ(bikes, 20) << text;
}

TEST_F(HeadlessRaceTest, ThenLoadsTheNextTrackWhereTheRaceWouldEnd)
{
    if (!HasTrack("ashford") || !HasTrack("brenmoor"))
        GTEST_SKIP() << "the game data has no track files";
    const fs::path report = mRoot / "report.json";
    // A one-lap race ends once every bike is home, or 30 s of race after the first finish.
    const sResult result =
        Run(With({"game/track=ashford", "game/fast=on", "--then=brenmoor", "--report=" + report.string()}), kData, 280);
    if (const std::string missing = MissingRaceFile(result); !missing.empty())
        GTEST_SKIP() << "the game data lacks " << missing;
    ASSERT_EQ(result.mExit, 0) << result.mStderr;
    EXPECT_NE(ReadFile(report).find("\"track\": \"brenmoor\""), std::string::npos) << ReadFile(report);
}

TEST_F(HeadlessRaceTest, TheComputerRidesAPlayersBikeFromTheBackThroughAWetPackWithoutCrashing)
{
    if (!HasTrack("kestrel"))
        GTEST_SKIP() << "the game data has no track files";
    const fs::path report = mRoot / "report.json";
    std::vector<std::string> words = {"game/track=kestrel",
                                      "game/weather=rainy",
                                      "game/fast=on",
                                      "newfrontend/AIControlHuman/01: Let AI Control Human Players=true",
                                      "gamedata/bike/19/type=human",
                                      "gamedata/bike/19/player_number=0",
                                      "--report=" + report.string()};
    for (int slot = 2; slot < 19; ++slot)
        words.push_back("gamedata/bike/" + std::to_string(slot) + "/type=ai");
    const sResult result = Run(With(words), kData, 280);
    if (const std::string missing = MissingRaceFile(result); !missing.empty())
        GTEST_SKIP() << "the game data lacks " << missing;
    ASSERT_EQ(result.mExit, 0) << result.mStderr;
    const std::string text = ReadFile(report);
    std::smatch match;
    ASSERT_TRUE(
        std::regex_search(text, match, std::regex("\"slot\": 19, [^}]*\"finished\": true[^}]*\"crashes\": (\\d+)")))
        << text;
    EXPECT_EQ(match[1].str(), "0") << text;
}

TEST_F(HeadlessRaceTest, ARaceAgainstTheClockEndsForEveryBikeAtNoTimeLeft)
{
    const fs::path report = mRoot / "report.json";
    const sResult result = Run(With({"game/track=ashford", "game/race_end=timelimit", "game/timelimit=5",
                                     "game/numlaps=1", "--quit-at=3000", "--report=" + report.string()}));
    if (const std::string missing = MissingRaceFile(result); !missing.empty())
        GTEST_SKIP() << "the game data lacks " << missing;
    ASSERT_EQ(result.mExit, 0) << result.mStderr;
    const std::string text = ReadFile(report);
    std::smatch match;
    ASSERT_TRUE(std::regex_search(text, match, std::regex("\"race_frames\": ([0-9]+)"))) << text;
    const int frames = std::stoi(match[1]);
    EXPECT_GE(frames, 300) << text; // 5 s of race
    EXPECT_LE(frames, 302) << text;
    EXPECT_EQ(text.find("\"finished\": false"), std::string::npos) << text;
    EXPECT_NE(text.find("\"finished\": true"), std::string::npos) << text;
}

// The garage's bars show each upgrade as a percent of the handling's upgrade headroom; the race bike's
// capabilities, as the report gives them, must move by that share of it. The headroom is the handling's
// own (no shipped file changes it): top speed 54 km/h, acceleration 0.0725, cornering 0.06, braking 0.15.
TEST_F(HeadlessRaceTest, TheRaceBikesCapabilitiesMoveByTheShareOfHeadroomTheGaragesBarsShow)
{
    if (!HasTrack("ashford"))
        GTEST_SKIP() << "the game data has no track files";
    const struct
    {
        int mSpeed, mAcceleration, mCornering, mBraking;
    } cases[] = {{0, 0, 0, 0}, {41, 60, 41, 36}, {-12, -30, -5, -40}};
    const double headroom[4] = {54.0, 0.0725, 0.06, 0.15};
    for (const auto& c : cases)
    {
        const fs::path report = mRoot / "report.json";
        const sResult result =
            Run(With({"game/track=ashford", "--quit-at=2", "--report=" + report.string(), "gamedata/bike/2/type=human",
                      "gamedata/bike/2/player_number=0", "gamedata/bike/2/upgrade/throttle=" + std::to_string(c.mSpeed),
                      "gamedata/bike/2/upgrade/transmission=" + std::to_string(c.mAcceleration),
                      "gamedata/bike/2/upgrade/cornering=" + std::to_string(c.mCornering),
                      "gamedata/bike/2/upgrade/braking=" + std::to_string(c.mBraking)}));
        if (const std::string missing = MissingRaceFile(result); !missing.empty())
            GTEST_SKIP() << "the game data lacks " << missing;
        ASSERT_EQ(result.mExit, 0) << result.mStderr;
        const std::string text = ReadFile(report);
        const std::string number = "(-?[0-9.]+)";
        const auto stage = [&](const char* name, double(&out)[4]) {
            std::smatch m;
            ASSERT_TRUE(std::regex_search(text, m,
                                          std::regex(std::string("\"") + name + "\": \\{\"top_speed\": " + number +
                                                     ", \"acceleration\": " + number + ", \"cornering\": " + number +
                                                     ", \"braking\": " + number)))
                << text;
            for (int i = 0; i < 4; ++i)
                out[i] = std::stod(m[i + 1].str());
        };
        double base[4], upgraded[4];
        ASSERT_NO_FATAL_FAILURE(stage("base", base));
        ASSERT_NO_FATAL_FAILURE(stage("after_upgrades", upgraded));
        const int shown[4] = {c.mSpeed, c.mAcceleration, c.mCornering, c.mBraking};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR((upgraded[i] - base[i]) / headroom[i] * 100.0, shown[i], 0.5) << i << "\n" << text;
    }
}

// A copy of the game's data (hard links, so cheap) in which one file is removed, cut in half or noise.
enum class eDamage
{
    Removed,
    Halved,
    Noise
};

fs::path DamagedData(const fs::path& root, const fs::path& file, eDamage damage)
{
    const fs::path data = root / "pcdata";
    fs::remove_all(data);
    fs::copy(kData, data, fs::copy_options::recursive | fs::copy_options::create_hard_links);
    const fs::path target = data / fs::relative(file, kData);
    const std::string bytes = ReadFile(target);
    fs::remove(target); // never write through the link into the real data
    if (damage == eDamage::Removed)
        return data;
    std::string written = bytes.substr(0, bytes.size() / 2);
    if (damage == eDamage::Noise)
    {
        uint32_t state = 12345;
        written.assign(bytes.size(), 0);
        for (char& c : written)
            c = char((state = state * 1664525u + 1013904223u) >> 24);
    }
    std::ofstream(target, std::ios::binary) << written;
    return data;
}

// One damage a test, so that the three run side by side: each starts the game some forty times.
class DamagedDataTest : public HeadlessRaceTest, public testing::WithParamInterface<eDamage>
{
};

TEST_P(DamagedDataTest, AFileIsNamedOrDoneWithoutNeverASignalOrAHang)
{
    const sResult probe = Run(With({"game/track=ashford", "--quit-at=1"}));
    if (const std::string missing = MissingRaceFile(probe); !missing.empty())
        GTEST_SKIP() << "the game data lacks " << missing;
    // One file of each kind that a race start reads.
    std::vector<fs::path> files;
    std::vector<std::string> kinds;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kData))
    {
        if (!entry.is_regular_file())
            continue;
        const std::string kind = entry.path().extension().string();
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end())
            continue;
        kinds.push_back(kind);
        files.push_back(entry.path());
    }
    files.push_back(kData / "tracks" / "ashford.ark"); // the race's own track
    const eDamage damage = GetParam();
    for (const fs::path& file : files)
    {
        const fs::path data = DamagedData(mRoot, file, damage);
        const sResult result = Run(With({"game/track=ashford", "--quit-at=120"}), data, 60);
        const std::string what = file.filename().string() + " (damage " + std::to_string(int(damage)) + "): ";
        ASSERT_TRUE(result.mExit == 0 || result.mExit == 1) << what << "exit " << result.mExit << "\n"
                                                            << result.mStderr;
        if (result.mExit == 1)
        {
            EXPECT_NE(result.mStderr.find(file.stem().string()), std::string::npos) << what << result.mStderr;
        }
    }
}

std::string DamageName(const testing::TestParamInfo<eDamage>& info)
{
    switch (info.param)
    {
    case eDamage::Removed: return "Removed";
    case eDamage::Halved: return "Halved";
    case eDamage::Noise: return "Noise";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedDataTest, testing::Values(eDamage::Removed, eDamage::Halved, eDamage::Noise),
                         DamageName);

TEST_F(HeadlessRaceTest, ARecordScriptEmptiedOrSwappedEndsTheStartNamingItsFile)
{
    const sResult probe = Run(With({"game/track=ashford", "--quit-at=1"}));
    if (const std::string missing = MissingRaceFile(probe); !missing.empty())
        GTEST_SKIP() << "the game data lacks " << missing;
    for (const char* name : {"bikes", "tracks"})
        for (const bool swapped : {false, true})
        {
            const fs::path file = kData / "scripts" / (std::string(name) + ".English.lua");
            const fs::path data = DamagedData(mRoot, file, eDamage::Removed);
            std::ofstream out(data / "scripts" / file.filename(), std::ios::binary);
            out << (swapped ? ReadFile(kData / "scripts" / "teams.English.lua") : std::string());
            out.close();
            const sResult result = Run(With({"game/track=ashford", "--quit-at=60"}), data, 60);
            EXPECT_EQ(result.mExit, 1) << name << (swapped ? " swapped" : " emptied");
            EXPECT_NE(result.mStderr.find(file.filename().string()), std::string::npos) << result.mStderr;
        }
}

TEST_F(HeadlessRaceTest, AStreetRaceWithoutTheDesignDataOfItsBikeEndsNamingTheArchive)
{
    const sResult probe = Run(With({"game/track=s_alder", "--quit-at=1"}));
    if (const std::string missing = MissingRaceFile(probe); !missing.empty())
        GTEST_SKIP() << "the game data lacks " << missing;
    const fs::path file = kData / "bikes_main" / "design_data.ark";
    for (eDamage damage : {eDamage::Removed, eDamage::Noise})
    {
        const sResult result = Run(With({"game/track=s_alder", "--quit-at=60"}), DamagedData(mRoot, file, damage), 60);
        EXPECT_EQ(result.mExit, 1) << int(damage) << result.mStderr;
        EXPECT_NE(result.mStderr.find("bikes_main/design_data.ark"), std::string::npos) << result.mStderr;
    }
}

TEST_F(HeadlessRaceTest, EveryTrackRacesInEachWeatherDirectionModeAndNumberOfPlayers)
{
    const sResult probe = Run(With({"game/track=ashford", "--quit-at=1"}));
    if (const std::string missing = MissingRaceFile(probe); !missing.empty())
        GTEST_SKIP() << "the game data lacks " << missing;
    const char* const weathers[] = {"sunny", "cloudy", "rainy"};
    const char* const modes[] = {"quick_race", "timetrial", "demo"};
    constexpr int kFirstStreetTrack = 18;
    for (int id = 0; id < kNoTrack; ++id)
    {
        const std::string key = TrackKey(id);
        std::vector<std::string> words = {"game/track=" + key, "--quit-at=400",
                                          std::string("game/mode=") + modes[id % 3],
                                          std::string("cheats/reverse_track=") + (id % 2 ? "on" : "off")};
        // Rain only on the circuits; street courses are raced dry.
        words.push_back(std::string("game/weather=") + (id < kFirstStreetTrack ? weathers[id % 3] : "sunny"));
        // One to four local players on the first slots, AI riders behind them.
        const int humans = 1 + id % 4;
        for (int slot = 0; slot < humans; ++slot)
        {
            words.push_back("gamedata/bike/" + std::to_string(slot) + "/type=human");
            words.push_back("gamedata/bike/" + std::to_string(slot) + "/player_number=" + std::to_string(slot));
        }
        for (int slot = humans; slot < humans + 4; ++slot)
            words.push_back("gamedata/bike/" + std::to_string(slot) + "/type=ai");
        const fs::path report = mRoot / (key + ".json");
        words.push_back("--report=" + report.string());
        const sResult result = Run(With(words));
        ASSERT_EQ(result.mExit, 0) << key << ": " << result.mStderr;
        const std::string text = ReadFile(report);
        EXPECT_NE(text.find("\"track\": \"" + key + "\""), std::string::npos) << text;
        EXPECT_NE(text.find("\"race_frames\": 400"), std::string::npos) << key << ": " << text;
    }
}

// The HUD, the race's screens and the button icons ask for their pictures at start-up and race load, and
// report each one that is missing.
TEST_F(HeadlessRaceTest, EveryPictureTheRaceAndItsScreensAskForIsInTheData)
{
    std::vector<std::string> words = {"game/track=ashford", "--quit-at=30", "--verbose"};
    words.push_back("gamedata/bike/2/type=human");
    words.push_back("gamedata/bike/2/player_number=0");
    const sResult result = Run(With(words));
    ASSERT_EQ(result.mExit, 0) << result.mStderr;
    std::smatch missing;
    EXPECT_FALSE(std::regex_search(result.mStderr, missing, std::regex("[^\\n]* is missing"))) << missing.str();
}

} // namespace
