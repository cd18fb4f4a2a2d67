// The game-type pop-up's rules: which rows the values call for, the flip choices the tracks allow, the
// values written back with the qualifying flag, and the user slots offered for saving.

#include <gtest/gtest.h>

#include <vector>

#include "net/screens/game_type_editor.h"

namespace
{
using R = eGameTypeRow;

std::vector<R> Rows(const sGameTypeSettings& settings, sFlipsAllowed flips = {})
{
    R rows[kGameTypeRows];
    const int32_t count = GameTypeRows(settings, flips, rows);
    return {rows, rows + count};
}

TEST(GameTypeEditor, TheRowsFollowTheScoringAndTheGrid)
{
    const struct
    {
        int32_t mScoring, mGrid;
        std::vector<R> mMiddle; ///< The rows between the scoring and the collisions
    } cases[] = {
        {0, 2, {R::Grid, R::Laps, R::AiDifficulty}},
        {0, 1, {R::Grid, R::SessionMinutes, R::Laps, R::AiDifficulty}},
        {1, 1, {R::SessionMinutes}},
        {2, 0, {R::TagMode, R::Grid, R::Laps, R::AiDifficulty}},
        {3, 3, {R::StuntValues, R::Grid, R::Laps, R::AiDifficulty}},
    };
    for (const auto& c : cases)
    {
        sGameTypeSettings settings;
        settings.mScoring = c.mScoring;
        settings.mGrid = c.mGrid;
        std::vector<R> expected = {R::Load, R::TrackOrder, R::Scoring};
        expected.insert(expected.end(), c.mMiddle.begin(), c.mMiddle.end());
        expected.insert(expected.end(), {R::Collisions, R::AiSkill, R::Save});
        EXPECT_EQ(Rows(settings), expected) << "scoring " << c.mScoring << " grid " << c.mGrid;
    }
}

TEST(GameTypeEditor, FlipRowsNeedATrackOrderAndATrackThatAllowsThem)
{
    sGameTypeSettings settings;
    EXPECT_EQ(Rows(settings, {true, true}).size(), Rows(settings).size()) << "the host picks: no flips";
    settings.mTrackOrder = 1;
    const std::vector<R> both = Rows(settings, {true, true});
    EXPECT_EQ(std::vector<R>(both.begin() + 2, both.begin() + 4), (std::vector<R>{R::FirstFlip, R::SecondFlip}));
    EXPECT_EQ(Rows(settings, {false, true})[2], R::SecondFlip);
}

TEST(GameTypeEditor, FlipValuesNoTrackCanBeRacedWithAreReset)
{
    const struct
    {
        int32_t mFirst, mSecond;
        sFlipTracks mTracks;
        int32_t mFirstAfter, mSecondAfter;
        bool mFirstRow, mSecondRow;
    } cases[] = {
        {1, 1, {true, true, true}, 1, 1, true, true},
        {1, 1, {true, true, false}, 0, 0, true, true},   // both at once, but no track takes both
        {2, 1, {false, true, false}, 0, 1, false, true}, // nothing mirrored
        {0, 1, {true, true, false}, 0, 1, false, true},  // reversed alone: mirroring it too needs both
        {1, 0, {true, false, false}, 1, 0, true, false}, // mirrored alone: reversing it too needs both
        {2, 2, {true, false, true}, 2, 0, true, false},  // nothing reversed
    };
    for (const auto& c : cases)
    {
        sGameTypeSettings settings;
        settings.mFirstFlip = c.mFirst;
        settings.mSecondFlip = c.mSecond;
        const sFlipsAllowed allowed = ApplyFlipRules(settings, c.mTracks);
        EXPECT_EQ(settings.mFirstFlip, c.mFirstAfter) << c.mFirst << c.mSecond;
        EXPECT_EQ(settings.mSecondFlip, c.mSecondAfter) << c.mFirst << c.mSecond;
        EXPECT_EQ(allowed.mFirst, c.mFirstRow) << c.mFirst << c.mSecond;
        EXPECT_EQ(allowed.mSecond, c.mSecondRow) << c.mFirst << c.mSecond;
    }
}

TEST(GameTypeEditor, ApplyingWritesEveryValueAndQualifiesOnceTheGridTurnsToQualifying)
{
    RaceOptions options;
    sGameTypeSettings settings = GameTypeSettingsOf(options);
    settings.mLaps = 4;
    settings.mAiSkill = 73;
    settings.mSessionMinutes = 12;
    settings.mCollisions = 2;
    EXPECT_FALSE(ApplyGameType(options, settings)) << "same scoring: points still count";
    EXPECT_EQ(options.mLaps, 4);
    EXPECT_EQ(options.mAiSkill, 73);
    EXPECT_EQ(options.mSessionMinutes, 12);
    EXPECT_EQ(options.mCollisions, 2);
    EXPECT_EQ(options.mQualifyingNext, 0);

    settings.mGrid = 1;
    ApplyGameType(options, settings);
    EXPECT_EQ(options.mQualifyingNext, 1) << "the grid has just become qualifying";
    options.mQualifyingNext = 0; // qualified: the next race takes the grid it gave
    ApplyGameType(options, settings);
    EXPECT_EQ(options.mQualifyingNext, 0) << "an unchanged qualifying grid keeps its flag";

    settings.mScoring = 1;
    EXPECT_TRUE(ApplyGameType(options, settings)) << "a new scoring clears the points";
    EXPECT_EQ(options.mQualifyingNext, 0) << "timed sessions never qualify";
    settings.mScoring = 1;
    settings.mTagMode = 2;
    EXPECT_TRUE(ApplyGameType(options, settings));
}

TEST(GameTypeEditor, StoredValuesOutOfRangeComeBackInRange)
{
    RaceOptions options;
    options.mTrackOrder = 9;
    options.mLaps = 200;
    options.mAiSkill = 255;
    options.mSessionMinutes = 0;
    const sGameTypeSettings settings = GameTypeSettingsOf(options);
    EXPECT_EQ(settings.mTrackOrder, 2);
    EXPECT_EQ(settings.mLaps, 8);
    EXPECT_EQ(settings.mAiSkill, 100);
    EXPECT_EQ(settings.mSessionMinutes, 2);
}

TEST(GameTypeEditor, TheSaveListOffersTheNamedUserSlotsAndANewOneWhileThereIsRoom)
{
    RaceOptions types[kGameTypeSlots];
    for (int32_t i = 0; i < kPresetGameTypes + 3; ++i)
        types[i].mHasName = 1;
    sGameTypeSaveSlots slots = GameTypeSaveSlots(types);
    ASSERT_EQ(slots.mCount, 3);
    EXPECT_EQ(slots.mSlots[0], kPresetGameTypes);
    EXPECT_EQ(slots.mSlots[2], kPresetGameTypes + 2);
    EXPECT_TRUE(slots.mNewSlot);

    for (RaceOptions& type : types)
        type.mHasName = 1;
    slots = GameTypeSaveSlots(types);
    EXPECT_EQ(slots.mCount, kGameTypeSlots - kPresetGameTypes);
    EXPECT_FALSE(slots.mNewSlot) << "every user slot is named";
}
} // namespace
