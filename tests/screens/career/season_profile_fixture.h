#pragma once
// The game's tables and the season's rules loaded, and profile slot 0 playing with a fresh profile whose
// season records the tests reset.
#include "../../data/game_tables_fixture.h"

#include "data/profile_slots.h"
#include "frontend/race_setup/race_setup.h"
#include "game/season/running_season.h"
#include "game/season/season_rules.h"

#include <gtest/gtest.h>

#include <string>

class SeasonProfileFixture : public GameTablesFixture
{
protected:
    void SetUp() override
    {
        LoadTablesFrom(std::string(KORVAN_SOURCE_DIR) + "/assets/scripts/");
        ASSERT_TRUE(LoadSeasonRules());
        ProfileSlot& slot = GetProfileSlot(0);
        slot.mProfile.Reset();
        slot.mState = eSlotState::Playing;
    }
    void TearDown() override
    {
        ResetRaceSetup();
        GetProfileSlot(0) = ProfileSlot{};
        ClearRunningSeason();
        GameTablesFixture::TearDown();
    }

    /// The season of that kind reset at level 2 from seed 9, the rider replaced out of its field.
    ChampionshipState& Season(eSeasonKind kind, int replaced)
    {
        ChampionshipState& record = SeasonRecordOf(GetProfileSlot(0).mProfile, kind);
        sSeasonStart start;
        start.mKind = kind;
        start.mLevel = 2;
        start.mSeed = 9;
        start.mReplacedRider = replaced;
        start.mChallenges = false;
        ResetSeason(record, start);
        return record;
    }
};
