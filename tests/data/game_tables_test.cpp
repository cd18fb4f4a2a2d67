#include "game_tables_fixture.h"

#include "data/rider_looks.h"
#include "data/split_times.h"
#include "tweak/tweak.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

/// The fixture scripts.
class GameTablesTest : public GameTablesFixture
{
protected:
    void SetUp() override { LoadTablesFrom(std::string(KORVAN_TEST_FIXTURES) + "/"); }
};

TEST_F(GameTablesTest, TeamsAndBikesAreIndexedInSortedKeyOrder)
{
    EXPECT_STREQ(GetTeamData(0)->mName.Text(), "Amberline");
    EXPECT_EQ(GetTeamData(1)->mCrewOutfit, 3);
    EXPECT_EQ(FindTeamIndex("zephyr"), 1);
    EXPECT_EQ(FindTeamIndex("Zephyr"), 0); // exact keys only; none gives 0
    EXPECT_EQ(GetTeamData(2), nullptr);

    EXPECT_STREQ(GetBikeModelData(0)->mKey.Text(), "ex_a1");
    EXPECT_EQ(FindBikeModelIndex("kv_b1"), 2);
    EXPECT_EQ(GetBikeModelData(2)->mStrokes, 4);
    EXPECT_EQ(GetBikeModelData(0)->mChampionship, Championship::Ex600);
    EXPECT_EQ(GetBikeModelData(3), nullptr);
    // Categories are added as the bikes name them, in the order the bikes are read.
    EXPECT_EQ(GetBikeModelData(0)->mCategory.mIndex, 0);
    EXPECT_EQ(GetBikeModelData(1)->mCategory.mIndex, 1);
    EXPECT_EQ(GetBikeModelData(2)->mCategory.mIndex, 1);
    EXPECT_EQ(FindOrAddBikeCategory("superbike"), 1);
    EXPECT_NE(FindTweakVariable("bikes/kv_a1/type"), nullptr);
    EXPECT_EQ(FindTweakVariable("bikes/kv_b1/type"), nullptr);
}

TEST_F(GameTablesTest, RidersReferToTeamsBikesAndCountries)
{
    const BuiltInRiderData* first = GetBuiltInRiderData(0);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->mKey.Text(), "rider_a");
    EXPECT_EQ(first->mTeam.mIndex, 0); // an unknown team gives the first
    EXPECT_EQ(first->mSaveData.mBikeModel.mIndex, 0);
    EXPECT_STREQ(CountryCode(static_cast<int>(first->mSaveData.mCountry)), "NOR");
    EXPECT_EQ(first->mSaveData.mEloPro, 1420.5f);
    const BuiltInRiderData* second = GetBuiltInRiderData(1);
    EXPECT_EQ(second->mTeam.mIndex, 1);
    EXPECT_EQ(second->mSaveData.mBikeModel.mIndex, 2);
    EXPECT_EQ(second->mSaveData.mNumber, 12);
    EXPECT_EQ(second->mSaveData.mExperience.mCornering, 70);
    EXPECT_EQ(second->mGarageNumber, 4);
    EXPECT_NE(FindTweakVariable("riders/0/transient/enabled"), nullptr);
    EXPECT_NE(FindTweakVariable("riders/0/persistent/cornering"), nullptr);
    EXPECT_EQ(FindTweakVariable("riders/0/transient/name"), nullptr);
    EXPECT_EQ(FindTweakVariable("riders/1/transient/enabled"), nullptr);
}

TEST_F(GameTablesTest, OnlyBuiltInTracksAreKeptInIdOrder)
{
    ASSERT_EQ(GameTables().mTracks.size(), 3u);
    const int kestrel = TrackIdFromKey("kestrel");
    const TrackData* track = GetTrackData(kestrel);
    EXPECT_STREQ(track->mName.Text(), "Kestrel Park");
    EXPECT_EQ(track->mRealWeather, Weather::Cloudy);
    EXPECT_STREQ(CountryCode(static_cast<int>(track->mCountry)), "GBR");
    EXPECT_EQ(GetTrackData(1)->mTrackId, 0); // no such id: the first record
    EXPECT_EQ(FindTrackByIndex(10, GameType::Kv), kestrel);
    EXPECT_EQ(FindTrackByIndex(0, GameType::Extreme), TrackIdFromKey("s_alder"));
    EXPECT_EQ(FindTrackByIndex(3, GameType::Kv), kNoTrack);
    EXPECT_STREQ(GetTrackFilename(kestrel), "kestrel");
    EXPECT_EQ(SessionLengthForType(8, kestrel), 18);
    EXPECT_EQ(SessionLengthForType(2, kestrel), 3);
    EXPECT_NE(FindTweakVariable("track_archive|ashford/length"), nullptr);
}

TEST_F(GameTablesTest, LiveriesHelmetsBrandsAndLogos)
{
    const BikeLiveryData* livery = GetBikeLiveryData(0);
    ASSERT_NE(livery, nullptr);
    EXPECT_EQ(livery->mModel.mIndex, 2);
    EXPECT_EQ(livery->mSellingCost, 8000);
    EXPECT_FALSE(livery->mOverlays[0].mPresent);
    EXPECT_TRUE(livery->mOverlays[1].mPresent);
    EXPECT_FALSE(livery->mOverlays[2].mPresent);
    EXPECT_EQ(livery->mOverlays[1].mRotation, 90);
    EXPECT_NE(FindTweakVariable("bikes/livery_red/overlay_layout/1/x"), nullptr);
    EXPECT_EQ(FindBikeLiveryIndex("livery_red"), 0);

    const sGameTables& tables = GameTables();
    EXPECT_EQ(tables.mKvRiderLooks.at(0)->mTextureNumber, 2);
    EXPECT_EQ(tables.mExtremeRiderLooks.at(0)->mStreetFighter, 1);
    EXPECT_EQ(tables.mRacerHelmets.at(0)->mTextureNumber, 5);
    EXPECT_STREQ(tables.mFighterHelmets.at(0)->mTexture.Text(), "helmet_plain");

    // A look's kind is its entry's type where it names one, else the street-fighter flag of a street look;
    // an index past the table takes the first look.
    RiderAppearance look;
    look.SetLook(0, 1);
    EXPECT_EQ(look.mLookKind, eLookKind::StreetRacer);
    look.SetLook(1, 1);
    EXPECT_EQ(look.mLook, 1);
    EXPECT_EQ(look.mLookKind, eLookKind::StreetFighter);
    look.SetLook(9, 1);
    EXPECT_EQ(look.mLook, 0);
    EXPECT_EQ(look.mLookKind, eLookKind::StreetRacer);
    look.SetLook(0, 0);
    EXPECT_EQ(look.mLookKind, eLookKind::ChampionshipRider);
    EXPECT_EQ(LookEntry(1, 0), nullptr);
    EXPECT_EQ(HelmetEntry(1, eLookKind::StreetFighter), nullptr);
    // Four brands are held, taken in key order and sorted; none is ever tweakable.
    ASSERT_EQ(tables.mBrands.size(), 4u);
    EXPECT_STREQ(tables.mBrands[0]->mKey.Text(), "a");
    EXPECT_STREQ(tables.mBrands[3]->mKey.Text(), "d");
    EXPECT_EQ(FindTweakVariable("a/name"), nullptr);
    ASSERT_EQ(tables.mLogos.size(), 1u); // the console logo is not kept
    EXPECT_TRUE(tables.mLogos[0]->mMirror);
}

TEST_F(GameTablesTest, SplitTimesScaleToTheLap)
{
    ASSERT_TRUE(LoadSplitTimes());
    const sSplitTimes& kestrel = SplitTimesOfTrack(TrackIdFromKey("kestrel"));
    EXPECT_EQ(kestrel.mCount, kMaxSplitPoints); // the fifth time has no split point
    const sSplitTimes scaled = ScaleSplitTimes(kestrel, 3000);
    EXPECT_EQ(scaled.mSplit[0], 750);
    EXPECT_EQ(scaled.mSplit[3], 2700);
    EXPECT_EQ(scaled.mLap, 3000);
    const sSplitTimes none = ScaleSplitTimes(SplitTimesOfTrack(0), 3000);
    EXPECT_EQ(none.mSplit[0], -1);
    EXPECT_EQ(none.mLap, -1);
}

TEST(GameData, MissingScriptsFailAndFixedTablesAnswer)
{
    Scripting::SetScriptLookupHook(nullptr);
    EXPECT_FALSE(LoadTeams());
    EXPECT_EQ(GetTrackData(0), nullptr);
    EXPECT_EQ(TrackIdFromKey("ashford"), 0);
    EXPECT_EQ(TrackIdFromKey("redcliff"), 17);
    EXPECT_STREQ(CountryCode(0), "AFG");
    EXPECT_EQ(CountryCode(kCountryCount), nullptr);
    EXPECT_EQ(BikeKey(kBikeKeyCount), nullptr);
    const int points[] = {25, 20, 16, 13, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(PointsForPosition(i, 0), points[i]) << i;
    EXPECT_EQ(PointsForPosition(0, 2), 0);
}

} // namespace
