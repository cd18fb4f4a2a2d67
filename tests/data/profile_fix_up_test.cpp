// A loaded profile is checked field by field: each index, enumeration and text out of its range takes its
// default (counted once), and every other byte of the profile stays as it was read.
#include "data/player_profile.h"
#include "data/unlocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace
{

std::unique_ptr<PlayerProfile> NewProfile()
{
    auto profile = std::make_unique<PlayerProfile>();
    profile->Reset();
    std::strcpy(profile->mName, "Mara");
    return profile;
}

template <size_t N>
void Unterminated(char (&text)[N])
{
    std::memset(text, 'x', N);
}

TEST(PlayerProfile, EveryFieldOutOfItsRangeLoadsAsItsDefault)
{
    using tEdit = std::function<void(PlayerProfile&)>;
    struct sCase
    {
        const char* mWhat;
        tEdit mDamage;
        tEdit mExpected; ///< What the check makes of the field; nothing when that is the new profile's value
    };
    const tEdit same = [](PlayerProfile&) {};
    const sCase cases[] = {
        {"name without a terminator", [](PlayerProfile& p) { Unterminated(p.mName); },
         [](PlayerProfile& p) { std::memset(p.mName, 0, sizeof p.mName); }},
        {"HUD opacity", [](PlayerProfile& p) { p.mHudOpacity = 101; }, same},
        {"HUD scale", [](PlayerProfile& p) { p.mHudScale = 9; }, same},
        {"map setting", [](PlayerProfile& p) { p.mMap = eMapSetting(3); }, same},
        {"automatic gears", [](PlayerProfile& p) { p.mControllerOption = -1; }, same},
        {"sensitivity", [](PlayerProfile& p) { p.mSensitivity = 11; }, same},
        {"rumble", [](PlayerProfile& p) { p.mRumbleStrength = -3; }, same},
        {"speedometer", [](PlayerProfile& p) { p.mShowSpeedometer = 2; }, same},
        {"speed unit", [](PlayerProfile& p) { p.mMetricSpeed = 255; }, same},
        {"AI skill", [](PlayerProfile& p) { p.mAiSkill = 1000; }, same},
        {"quick race track", [](PlayerProfile& p) { p.mModeRaces.mQuickRace[0] = kTrackCount; },
         [](PlayerProfile& p) { p.mModeRaces.mQuickRace[0] = -1; }},
        {"time trial track", [](PlayerProfile& p) { p.mModeRaces.mTimeTrial[0] = -2; },
         [](PlayerProfile& p) { p.mModeRaces.mTimeTrial[0] = -1; }},
        {"mode race livery", [](PlayerProfile& p) { p.mModeRaceLiveries[1][0] = -5; },
         [](PlayerProfile& p) { p.mModeRaceLiveries[1][0] = 0; }},
        {"network rider", [](PlayerProfile& p) { p.mNetworkRider.mRider = kBuiltInRiderCount; }, same},
        {"network bike record", [](PlayerProfile& p) { p.mNetworkRider.mCustomBike = kOwnedBikeRecords; }, same},
        {"unknown control", [](PlayerProfile& p) { p.mControls[5] = eControl(-7); },
         [](PlayerProfile& p) { p.mControls[5] = eControl::None; }},
        {"track unlocked byte", [](PlayerProfile& p) { p.mTrackUnlocked[7] = 2; },
         [](PlayerProfile& p) { p.mTrackUnlocked[7] = 0; }},
        {"best place past the grid", [](PlayerProfile& p) { p.mBestPlace[34] = uint8_t(kStandingsEntries + 1); },
         [](PlayerProfile& p) { p.mBestPlace[34] = 0; }},
        {"negative track wins", [](PlayerProfile& p) { p.mTrackWins[3] = -1; },
         [](PlayerProfile& p) { p.mTrackWins[3] = 0; }},
        {"last results track", [](PlayerProfile& p) { p.mLastResultTrack = kTrackCount; },
         [](PlayerProfile& p) { p.mLastResultTrack = -1; }},
        {"last results kind", [](PlayerProfile& p) { p.mLastResults[4].mKind = eStandingsKind(3); },
         [](PlayerProfile& p) { p.mLastResults[4] = StandingsEntry{}; }},
        {"challenge medal", [](PlayerProfile& p) { p.mChallenges[18][5].mMedal = 4; },
         [](PlayerProfile& p) { p.mChallenges[18][5].mMedal = 0; }},
        {"last saved set-up", [](PlayerProfile& p) { p.mLastSavedSetup = kSavedSetups; },
         [](PlayerProfile& p) { p.mLastSavedSetup = -1; }},
        {"saved set-up name", [](PlayerProfile& p) { Unterminated(p.mSavedSetups[51].mName); },
         [](PlayerProfile& p) { std::memset(p.mSavedSetups[51].mName, 0, sizeof p.mSavedSetups[51].mName); }},
        {"front tyres", [](PlayerProfile& p) { p.mActiveSetup.mTyresFront = 4; },
         [](PlayerProfile& p) { p.mActiveSetup.mTyresFront = 1; }},
        {"rear suspension", [](PlayerProfile& p) { p.mActiveSetup.mSuspensionRear = 11; },
         [](PlayerProfile& p) { p.mActiveSetup.mSuspensionRear = 5; }},
        {"rake and trail", [](PlayerProfile& p) { p.mActiveSetup.mRakeTrail = -1; },
         [](PlayerProfile& p) { p.mActiveSetup.mRakeTrail = 5; }},
        {"rider name", [](PlayerProfile& p) { Unterminated(p.mRider.mDisplayName); },
         [](PlayerProfile& p) { std::memset(p.mRider.mDisplayName, 0, sizeof p.mRider.mDisplayName); }},
        {"rider edit name", [](PlayerProfile& p) { Unterminated(p.mRider.mEditName); },
         [](PlayerProfile& p) { std::memset(p.mRider.mEditName, 0, sizeof p.mRider.mEditName); }},
        {"rider country", [](PlayerProfile& p) { p.mRiderSave.mCountry = 44; },
         [](PlayerProfile& p) { p.mRiderSave.mCountry = 0; }},
        {"rider look kind", [](PlayerProfile& p) { p.mRider.mChampionshipLook.mLookKind = eLookKind(3); }, same},
        {"street rider look kind", [](PlayerProfile& p) { p.mRider.mStreetLook.mLookKind = eLookKind(-1); }, same},
        {"career class", [](PlayerProfile& p) { p.mCareerGameType = 2; }, same},
        {"replaced rider", [](PlayerProfile& p) { p.mReplacedRider = kBuiltInRiderCount; },
         [](PlayerProfile& p) { p.mReplacedRider = -1; }},
        {"championship rider", [](PlayerProfile& p) { p.mChampionshipRider.mLivery = -2; }, same},
    };
    const std::unique_ptr<PlayerProfile> fresh = NewProfile();
    ASSERT_EQ(fresh->FixUp("test profile"), 0) << "a new profile is in range";
    for (const sCase& c : cases)
    {
        const std::unique_ptr<PlayerProfile> loaded = NewProfile();
        const std::unique_ptr<PlayerProfile> expected = NewProfile();
        c.mDamage(*loaded);
        c.mExpected(*expected);
        EXPECT_EQ(loaded->FixUp("test profile"), 1) << c.mWhat;
        EXPECT_EQ(std::memcmp(loaded.get(), expected.get(), sizeof(PlayerProfile)), 0) << c.mWhat;
        EXPECT_EQ(loaded->FixUp("test profile"), 0) << c.mWhat << ": put right once";
    }
}

TEST(PlayerProfile, InRangeValuesAtTheEdgesAreKept)
{
    const std::unique_ptr<PlayerProfile> profile = NewProfile();
    profile->mHudOpacity = 0;
    profile->mAiSkill = 100;
    profile->mMap = eMapSetting::Telemetry;
    profile->mModeRaces.mQuickRace[0] = kTrackCount - 1;
    profile->mBestPlace[0] = uint8_t(kStandingsEntries);
    profile->mNetworkRider.mRider = -2; // the profile's own rider
    profile->mLastSavedSetup = kSavedSetups - 1;
    profile->mName[kSavedNameLength - 2] = 'x';
    const std::unique_ptr<PlayerProfile> copy = std::make_unique<PlayerProfile>(*profile);
    EXPECT_EQ(profile->FixUp("test profile"), 0);
    EXPECT_EQ(std::memcmp(profile.get(), copy.get(), sizeof(PlayerProfile)), 0);
}

} // namespace
