// Every challenge and lesson ridden headless by the computer at full pace on the player's bike: the timed
// courses and speed traps earn gold with a margin that a run 8 % slower still keeps within bronze, the
// chases at least bronze, and a course whose task the computer does not do (stop, wheelie, stoppie,
// burnout, slide, kerb) fails with that task's reason. A damaged course names its file.
#include "race_program.h"

#include <cmath>
#include <fstream>

namespace
{

using namespace KorvanTest;

struct sExpected
{
    int mRow, mNumber;
    const char* mFolder;
    const char* mReason; ///< Null: the run passes
};

const char* const kCircuits[18] = {"ashford",    "brenmoor",  "caldera",   "dunmere",   "elvaston",   "farrowgate",
                                   "glenrock",   "harwick",   "islebrook", "jorvale",   "kestrel",    "lindhurst",
                                   "marlow_bay", "northfell", "oakmere",   "pellridge", "quarrymoor", "redcliff"};

/// The skill task of each circuit's second challenge that the computer does not do, and its reason.
const char* SkillFailure(int row)
{
    switch (row)
    {
    case 0:
    case 13: return "You did not stop in the box";
    case 2:
    case 10: return "The front wheel came down";
    case 4:
    case 11: return "You missed the kerb";
    case 5:
    case 16: return "No slide before the box";
    case 6:
    case 14: return "The stoppie was too short";
    case 9: return "No burnout in the box";
    default: return nullptr; // slaloms and speed traps
    }
}

/// A target of the challenge's source, 0 when it sets none.
float SourceTarget(const std::string& folder, const std::string& path)
{
    std::ifstream in(std::string(KORVAN_SOURCE_DIR) + "/assets/challenges/" + folder + ".challenge");
    std::string line;
    const std::string key = "set " + path + " = ";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::stof(line.substr(key.size()));
    return 0.0f;
}

class ChallengeTableTest : public cRaceProgramTest
{
protected:
    /// The report's challenge object, or empty.
    std::string RideChallenge(int row, int number, bool computerRides = true)
    {
        const fs::path report = mRoot / ("report_" + std::to_string(row) + "_" + std::to_string(number) + ".json");
        std::vector<std::string> words = {"main/start_mode=game",
                                          "game/mode=training",
                                          "challenge/row=" + std::to_string(row),
                                          "challenge/number=" + std::to_string(number),
                                          "game/phase/scenery=off",
                                          "game/phase/prerace_cutscene=off",
                                          "game/phase/starting_grid=off",
                                          "gamedata/bike/0/type=human",
                                          "gamedata/bike/0/player_number=0",
                                          "--quit-at=3600",
                                          "--report=" + report.string()};
        if (computerRides)
            words.push_back("newfrontend/AIControlHuman/01: Let AI Control Human Players=on");
        const sResult result = Run(words, kData, 120);
        EXPECT_EQ(result.mExit, 0) << result.mStderr;
        std::smatch match;
        const std::string text = ReadFile(report);
        return std::regex_search(text, match, std::regex("\"challenge\": (\\{[^}]*\\})")) ? match[1].str() : "";
    }

    static std::string Field(const std::string& json, const char* name)
    {
        std::smatch match;
        return std::regex_search(json, match, std::regex(std::string("\"") + name + "\": \"?([^,\"}]*)"))
                   ? match[1].str()
                   : "";
    }
};

TEST_F(ChallengeTableTest, EveryCourseRiddenAtFullPaceEarnsItsMedalOrFailsWithItsTasksReason)
{
    if (!fs::exists(kData / "challenges" / "ashford_ch1.ark"))
        GTEST_SKIP() << "the game data has no challenges";
    std::vector<sExpected> table;
    std::vector<std::string> folders;
    for (int row = 0; row < 18; ++row)
        for (int n = 0; n < 3; ++n)
        {
            folders.push_back(std::string(kCircuits[row]) + "_ch" + std::to_string(n + 1));
            table.push_back({row, n, nullptr, n == 1 ? SkillFailure(row) : nullptr});
        }
    const char* const lessonFailures[5] = {"You did not stop in the box", nullptr, nullptr, "You missed the kerb",
                                           "The front wheel came down"};
    for (int n = 0; n < 5; ++n)
    {
        folders.push_back("training_0" + std::to_string(n + 1));
        table.push_back({18, n, nullptr, lessonFailures[n]});
    }
    for (size_t i = 0; i < table.size(); ++i)
    {
        const sExpected& e = table[i];
        const std::string& folder = folders[i];
        const std::string json = RideChallenge(e.mRow, e.mNumber);
        ASSERT_FALSE(json.empty()) << folder;
        if (e.mReason)
        {
            EXPECT_EQ(Field(json, "status"), "failed") << folder << " " << json;
            EXPECT_EQ(Field(json, "reason"), e.mReason) << folder;
            continue;
        }
        ASSERT_EQ(Field(json, "status"), "passed") << folder << " " << json;
        const int medal = std::stoi(Field(json, "medal"));
        const float result = std::stof(Field(json, "result"));
        if (e.mNumber == 2 && e.mRow < 18)
        {
            EXPECT_GE(medal, 1) << folder << " " << json;
            continue;
        }
        EXPECT_EQ(medal, 3) << folder << " " << json;
        const float speedBronze = SourceTarget(folder, "challenge/target_speed/bronze");
        const float timeBronze = SourceTarget(folder, "challenge/target_timed/bronze");
        if (speedBronze > 0.0f)
        {
            EXPECT_GE(std::floor(result * 0.92f), speedBronze) << folder << ": 8 % slower keeps bronze";
        }
        else if (timeBronze > 0.0f)
        {
            EXPECT_LT(result / 0.92f, timeBronze) << folder << ": 8 % slower keeps bronze";
        }
    }
}

TEST_F(ChallengeTableTest, AStandingPlayerNeverStartsTheClockAndAChaseRiderGetsAway)
{
    if (!fs::exists(kData / "challenges" / "ashford_ch1.ark"))
        GTEST_SKIP() << "the game data has no challenges";
    // Nobody rides: the sprint's clock never starts, so a standing player stays in the challenge; the chase's
    // rider reaches the marker and its countdown runs out.
    EXPECT_EQ(Field(RideChallenge(0, 0, false), "status"), "running");
    const std::string chase = RideChallenge(0, 2, false);
    EXPECT_EQ(Field(chase, "status"), "failed") << chase;
    EXPECT_EQ(Field(chase, "reason"), "The rider got away") << chase;
}

TEST_F(ChallengeTableTest, ADamagedCourseFileStopsTheLoadNamingIt)
{
    if (!fs::exists(kData / "challenges" / "ashford_ch1.ark"))
        GTEST_SKIP() << "the game data has no challenges";
    // A data folder that is the game's own but for a challenge archive cut short.
    const fs::path data = mRoot / "pcdata";
    fs::create_directories(data / "challenges");
    for (const fs::directory_entry& entry : fs::directory_iterator(kData))
        if (entry.path().filename() != "challenges")
            fs::create_symlink(entry.path(), data / entry.path().filename());
    for (const fs::directory_entry& entry : fs::directory_iterator(kData / "challenges"))
        if (entry.path().filename() != "ashford_ch1.ark")
            fs::create_symlink(entry.path(), data / "challenges" / entry.path().filename());
    const std::string whole = ReadFile(kData / "challenges" / "ashford_ch1.ark");
    std::ofstream(data / "challenges" / "ashford_ch1.ark", std::ios::binary) << whole.substr(0, whole.size() / 2);
    const sResult result = Run({"main/start_mode=game", "game/mode=training", "challenge/row=0", "challenge/number=0",
                                "gamedata/bike/0/type=human", "gamedata/bike/0/player_number=0", "--quit-at=600"},
                               data, 120);
    EXPECT_EQ(result.mExit, 1) << result.mStderr;
    EXPECT_NE(result.mStderr.find("ashford_ch1"), std::string::npos) << result.mStderr;
}

} // namespace
