// The tag scoring's rules on owners and places set by hand, and the pit box that ends a session.
#include "game/race/pit_box.h"
#include "game/race/race_scoring.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

TEST(TagScoring, EachModeCountsItsSecondAndScalesItsScore)
{
    // Four sections: bike 0 owns two, bike 1 one, bike 2 (not taking part) one. Bike 0 rides in section 3,
    // bike 1 in section 0 and bike 3 in section 1.
    const std::vector<int32_t> owners = {0, 0, 1, 2};
    const std::vector<bool> participant = {true, true, false, true};
    const std::vector<int32_t> sectionOf = {3, 0, 2, 1};
    const std::vector<bool> finished = {false, false, false, false};
    const struct
    {
        eTagMode mode;
        std::vector<int32_t> gained;
        int32_t shownOf8; ///< A score of 8 as the mode shows it, with 4 sections and 3 participants
    } cases[] = {
        {eTagMode::Ownership, {2, 1, 0, 0}, 8},
        {eTagMode::KingOfTheHill, {4, 0, 0, 0}, 2},
        // Bikes 1 and 3 ride in sections of bike 0; bike 0 rides in the section of a bike not taking part.
        {eTagMode::Monopoly, {2, 0, 0, 0}, 4},
    };
    for (const auto& c : cases)
    {
        std::vector<int32_t> scores(4, 0);
        AddTagSecond(owners, c.mode, participant, sectionOf, finished, scores);
        EXPECT_EQ(scores, c.gained) << int(c.mode);
        EXPECT_EQ(TagScoreScale(8, c.mode, 4, 3), c.shownOf8) << int(c.mode);
    }
    EXPECT_EQ(TagScoreScale(8, eTagMode::KingOfTheHill, 0, 3), 0);
    EXPECT_EQ(TagScoreScale(8, eTagMode::Monopoly, 4, 1), 0);
}

TEST(TagScoring, ATieCrownsNoKingAndAFinishedBikeScoresNoMore)
{
    const std::vector<bool> participant = {true, true};
    std::vector<int32_t> scores(2, 0);
    AddTagSecond({0, 1}, eTagMode::KingOfTheHill, participant, {0, 1}, {false, false}, scores);
    EXPECT_EQ(scores, (std::vector<int32_t>{0, 0}));
    AddTagSecond({0, 0}, eTagMode::Ownership, participant, {0, 1}, {true, false}, scores);
    EXPECT_EQ(scores, (std::vector<int32_t>{0, 0}));
}

TEST(PitBox, ABikeEndsTheSessionOnlyByComingBackIntoTheBoxAtPitLanePaceAfterLeavingIt)
{
    const Vector3 box(100.0f, 0.0f, 50.0f);
    const float slow = 5.0f;
    sPitBoxWatch watch;
    EXPECT_FALSE(EntersPitBox(watch, box, 0.0f, box)) << "standing in the box at the start";
    EXPECT_FALSE(EntersPitBox(watch, box + Vector3(10.0f, 0.0f, 0.0f), slow, box));
    EXPECT_FALSE(EntersPitBox(watch, box + Vector3(0.0f, 0.0f, 200.0f), slow, box));
    EXPECT_FALSE(EntersPitBox(watch, box + Vector3(5.0f, 0.0f, 0.0f), slow, box)) << "passing near it";
    EXPECT_FALSE(EntersPitBox(watch, box + Vector3(3.0f, 0.0f, 0.0f), 30.0f, box)) << "racing past it";
    EXPECT_TRUE(EntersPitBox(watch, box + Vector3(3.0f, 0.0f, 0.0f), slow, box));
    EXPECT_FALSE(EntersPitBox(watch, box, 0.0f, box)) << "once";
}

} // namespace
