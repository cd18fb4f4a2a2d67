// A championship season of real races with the computer on every bike: each field rider aims for his
// season strength's place, as the season's sessions set it, and the strongest riders win most rounds
// wherever they start.
#include "race_program.h"

#include <algorithm>
#include <array>

namespace
{

using namespace KorvanTest;

constexpr int kBikes = 20;
constexpr int kStrongest = 5;

// The championship calendar's circuits.
constexpr const char* kRounds[] = {"ashford",    "brenmoor",  "caldera",   "dunmere",   "elvaston",   "farrowgate",
                                   "glenrock",   "harwick",   "islebrook", "jorvale",   "kestrel",    "lindhurst",
                                   "marlow_bay", "northfell", "oakmere",   "pellridge", "quarrymoor", "redcliff"};

class SeasonStrengthTest : public cRaceProgramTest
{
};

TEST_F(SeasonStrengthTest, TheFiveStrongestRidersTakeMostWinsInASeasonOfRealRaces)
{
    for (const char* track : kRounds)
        if (!fs::exists(kData / "tracks" / (std::string(track) + ".ark")))
            GTEST_SKIP() << "the game data has no " << track;
    // One strength order for the whole season, across the grid (grid place = slot): the weakest rider
    // takes pole and the five strongest start 4th, 7th, 10th, 13th and 16th.
    std::array<int, kBikes> rank{};
    for (int slot = 0; slot < kBikes; ++slot)
        rank[size_t(slot)] = (slot * 7 + 19) % kBikes;
    std::vector<std::string> words = {"game/numlaps=2"};
    for (int slot = 0; slot < kBikes; ++slot)
    {
        words.push_back("gamedata/bike/" + std::to_string(slot) + "/type=ai");
        words.push_back("gamedata/bike/" + std::to_string(slot) +
                        "/wanted_finish_pos=" + std::to_string(rank[size_t(slot)]));
    }
    int strongWins = 0, rounds = 0;
    std::string table;
    // Three races at a time.
    for (size_t first = 0; first < std::size(kRounds); first += 3)
    {
        std::vector<sRunning> running;
        std::vector<fs::path> reports;
        for (size_t r = first; r < std::min(first + 3, std::size(kRounds)); ++r)
        {
            reports.push_back(mRoot / (std::string(kRounds[r]) + ".json"));
            std::vector<std::string> args = words;
            args.push_back(std::string("game/track=") + kRounds[r]);
            args.push_back("--report=" + reports.back().string());
            args.insert(args.begin(), "--headless");
            running.push_back(Start(With(args)));
        }
        for (size_t i = 0; i < running.size(); ++i)
        {
            const sResult result = Finish(running[i], 240);
            ASSERT_EQ(result.mExit, 0) << result.mStderr;
            const std::string text = ReadFile(reports[i]);
            std::smatch winner;
            ASSERT_TRUE(std::regex_search(text, winner, std::regex("\"slot\": (\\d+), \"position\": 1,"))) << text;
            const int slot = std::stoi(winner[1]);
            ASSERT_GE(slot, 0);
            ASSERT_LT(slot, kBikes);
            strongWins += rank[size_t(slot)] < kStrongest ? 1 : 0;
            ++rounds;
            table += reports[i].stem().string() + ": slot " + std::to_string(slot) + " of strength rank " +
                     std::to_string(rank[size_t(slot)]) + "\n";
        }
    }
    EXPECT_GT(strongWins * 2, rounds) << table;
    std::printf("%s%d of %d rounds won by the five strongest\n", table.c_str(), strongWins, rounds);
}

} // namespace
