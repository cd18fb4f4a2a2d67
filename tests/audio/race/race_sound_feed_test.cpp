// What the sound hears of a race bike with its physics body: each wheel's own surface and suspension, the
// clutch, the strongest impact's energy and what it hit, and a thrown rider's slide along the ground.
#include "../../race/starter_bike_design.h"
#include "../../race/track_test_files.h"

#include "audio/race/race_sound.h"
#include "physics/bike/design_data.h"
#include "physics/bike/kv_bike.h"
#include "physics/body_contact.h"
#include "physics/world.h"
#include "race/custom_livery/parts_catalogue.h"
#include "race/loaded_track.h"
#include "race/race_bike.h"
#include "race/race_rider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace
{

constexpr float kTick = 1.0f / 60.0f;

class RaceSoundFeed : public OvalTrack
{
protected:
    void SetUp() override
    {
        OvalTrack::SetUp();
        // Spectators along the right of the whole lap, a few on the left.
        std::vector<uint8_t> crowd;
        PutU32(crowd, 400);
        for (int i = 0; i < 400; ++i)
            crowd.insert(crowd.end(), {30, 200});
        Write("oval.crowd", crowd);
        ASSERT_TRUE(UseStarterBikeDesign(mDesign, "race_sound_feed_design"));
        SetPhysicsRaceTickCounter(&mFrame);
        ASSERT_TRUE(LoadTrackFiles(OvalRequest(), mTrack));
        SetCurrentTrack(&mTrack);
        PlayerGameData& data = CompetitorBlock(0);
        data.mType.Set(static_cast<int>(eBikeType::Human));
        mBike = std::make_unique<cRaceBike>(0, data, &StarterBikeModel(), mTrack.Spline());
        mRules = mTrack.RaceRules(3);
        mBike->SetRules(mRules);
        std::string error;
        ASSERT_TRUE(mBike->mPhysicalBike.Create(data, error)) << error;
        mBike->mPose.mPosition = {kOvalRadius, 0.0f, 0.0f};
        mBike->RepositionOnTrack(mTrack);
        for (int i = 0; i < 30; ++i)
            Step();
    }
    void TearDown() override
    {
        mBike.reset();
        SetCurrentTrack(nullptr);
        SetPhysicsRaceTickCounter(nullptr);
        OvalTrack::TearDown();
    }
    void Step()
    {
        mBike->BeginStep();
        PhysicsTick(kTick);
        mBike->mPhysicalBike.ReadBack();
        mBike->UpdateInput(Input{});
        mBike->mPhysicalBike.ApplyControls();
        mBike->Update(sBikeStep{.mFrame = mFrame, .mTrack = &mTrack});
        ++mFrame;
    }
    KvBike& Body() { return *mBike->mPhysicalBike.Body(); }

    WinFileFactory mDesign{kChampionshipDesignArchive, 4096};
    cLoadedTrack mTrack;
    sRaceRules mRules;
    std::unique_ptr<cRaceBike> mBike;
    int32_t mFrame = 0;
};

TEST_F(RaceSoundFeed, EachWheelIsHeardOnItsOwnGroundWithItsOwnSuspension)
{
    const Audio::sAudioBike standing = RaceSound::DescribeBike(*mBike);
    for (const Audio::sAudioWheel& wheel : standing.mWheels)
    {
        EXPECT_TRUE(wheel.mOnGround);
        EXPECT_EQ(wheel.mSurface, eSurface::Track);
        EXPECT_GT(wheel.mSuspension, 0.0f);
        EXPECT_LT(wheel.mSuspension, 1.0f);
    }
    // The front wheel runs onto the grass and its suspension is pressed right in; the rear leaves the ground.
    KvBikeWheel& front = Body().Wheel(0);
    KvBikeWheel& rear = Body().Wheel(1);
    front.mSurface = int32_t(eSurface::Grass);
    front.mSuspension = front.mMaxPos;
    rear.mOnGround = 0;
    rear.mLocked = 1;
    const Audio::sAudioBike heard = RaceSound::DescribeBike(*mBike);
    EXPECT_EQ(heard.mWheels[0].mSurface, eSurface::Grass);
    EXPECT_FLOAT_EQ(heard.mWheels[0].mSuspension, 1.0f);
    EXPECT_FALSE(heard.mWheels[1].mOnGround);
    EXPECT_EQ(heard.mWheels[1].mSurface, eSurface::None);
    EXPECT_FLOAT_EQ(heard.mWheels[1].mLock, 1.0f);
    EXPECT_TRUE(heard.mOnGround);
    front.mOnGround = 0;
    EXPECT_FALSE(RaceSound::DescribeBike(*mBike).mOnGround);
}

TEST_F(RaceSoundFeed, TheClutchIsHeardThroughAGearChange)
{
    Body().mGearbox.mClutch = 1.0f;
    EXPECT_FLOAT_EQ(RaceSound::DescribeBike(*mBike).mDriveEngagement, 1.0f);
    Body().mGearbox.mClutch = 0.3f;
    EXPECT_FLOAT_EQ(RaceSound::DescribeBike(*mBike).mDriveEngagement, 0.3f);
}

TEST_F(RaceSoundFeed, AnImpactIsHeardByItsEnergyAndWhatItHit)
{
    struct sCase
    {
        float mImpulse;
        int32_t mPartner;
        float mEnergy;
        Audio::eImpactPartner mHeard;
    };
    const sCase cases[] = {
        {0.0f, 0, 0.0f, Audio::eImpactPartner::None},   {7.0f, 4, 49.0f, Audio::eImpactPartner::Cone},
        {2.0f, 3, 4.0f, Audio::eImpactPartner::AiBike}, {1.0f, 6, 1.0f, Audio::eImpactPartner::Board},
        {1.0f, 1, 1.0f, Audio::eImpactPartner::None},   // a plain body
        {1.0f, 99, 1.0f, Audio::eImpactPartner::None}}; // no kind the sound knows
    for (const sCase& c : cases)
    {
        mBike->mDamage.mStrongestImpact = c.mImpulse;
        mBike->mDamage.mImpactPartner = c.mPartner;
        const Audio::sAudioBike heard = RaceSound::DescribeBike(*mBike);
        EXPECT_FLOAT_EQ(heard.mImpact, c.mEnergy) << c.mPartner;
        EXPECT_EQ(heard.mImpactPartner, c.mHeard) << c.mPartner;
    }
}

TEST_F(RaceSoundFeed, TheBikeCarriesTheSpectatorsBesideItsPlaceOnTheLap)
{
    EXPECT_EQ(mBike->mView.mCrowdDensity[0], 30);
    EXPECT_EQ(mBike->mView.mCrowdDensity[1], 200);
}

// A contact between two bodies is kept by one of them; the other sees its normal and relative velocity
// reversed. Either way the sound hears the normal out of what was hit and the bike's own closing speed.
TEST_F(RaceSoundFeed, AnImpactIsHeardFromTheBikesOwnSideOfTheContact)
{
    cBody other;
    cBodyCollInfo contact;
    contact.mNormal = Vector3(1.0f, 0.0f, 0.0f);
    contact.mRelativeVelocity = Vector3(-5.0f, 0.0f, -1.0f);
    for (const bool owner : {true, false})
    {
        contact.mBody = owner ? static_cast<cBody*>(&Body()) : &other;
        contact.mPartner = owner ? &other : static_cast<cBody*>(&Body());
        const float sign = owner ? 1.0f : -1.0f;
        mBike->BeginStep();
        Body().ApplyContactImpulse(contact.mNormal * (2.0f * sign), Vector3(0.0f, 0.5f, 0.0f), &contact);
        const Audio::sAudioBike heard = RaceSound::DescribeBike(*mBike);
        EXPECT_FLOAT_EQ(heard.mImpactNormal.x, sign) << owner;
        EXPECT_FLOAT_EQ(heard.mImpactNormal.y, 0.0f) << owner;
        EXPECT_FLOAT_EQ(heard.mImpactVelocity.x, -5.0f * sign) << owner;
        EXPECT_FLOAT_EQ(heard.mImpactVelocity.z, -1.0f * sign) << owner;
    }
    // A wheel's side contact names no body: the bike's own motion at the point is what met the ground.
    mBike->BeginStep();
    Body().mVelocity = Vector3(0.0f, -3.0f, 10.0f);
    Body().mAngularVelocity = Vector3(0.0f, 0.0f, 0.0f);
    Body().ApplyContactImpulse(Vector3(0.0f, 4.0f, 0.0f), Vector3(0.0f, -0.3f, 0.0f), nullptr);
    const Audio::sAudioBike wheel = RaceSound::DescribeBike(*mBike);
    EXPECT_FLOAT_EQ(wheel.mImpactNormal.y, 1.0f);
    EXPECT_FLOAT_EQ(wheel.mImpactVelocity.y, -3.0f);
    EXPECT_FLOAT_EQ(wheel.mImpactVelocity.z, 10.0f);
}

TEST_F(RaceSoundFeed, AThrownRiderScrapesWhileItSlidesAlongTheGround)
{
    ASSERT_TRUE(mBike->mRider);
    RaceRider& rider = *mBike->mRider;
    mBike->mCrash.mCrashed = true;
    rider.mState = eRidingState::Sliding;
    rider.mSurface = int32_t(eSurface::Gravel);
    rider.mContactNormal = Vector3(0.0f, 1.0f, 0.0f);
    rider.mMovement = Vector3(0.1f, 0.0f, 0.0f); // 6 m/s along the ground
    Audio::sAudioBike heard = RaceSound::DescribeBike(*mBike);
    EXPECT_TRUE(heard.mRiderScraping);
    EXPECT_NEAR(heard.mRiderSpeed, 6.0f, 1e-4f);
    EXPECT_EQ(heard.mRiderSurface, eSurface::Gravel);
    // Falling into the ground, at rest, or still on the bike, it does not scrape.
    rider.mMovement = Vector3(0.0f, -0.1f, 0.0f);
    EXPECT_FALSE(RaceSound::DescribeBike(*mBike).mRiderScraping);
    rider.mMovement = Vector3();
    EXPECT_FALSE(RaceSound::DescribeBike(*mBike).mRiderScraping);
    rider.mMovement = Vector3(0.1f, 0.0f, 0.0f);
    rider.mState = eRidingState::AtRest;
    EXPECT_FALSE(RaceSound::DescribeBike(*mBike).mRiderScraping);
    rider.mState = eRidingState::Sliding;
    mBike->mCrash.mCrashed = false;
    EXPECT_FALSE(RaceSound::DescribeBike(*mBike).mRiderScraping);
}

// On a street course a custom bike's engine note distorts by the highest level among its fitted parts, as
// the shipped catalogue gives them: stock none, the slip-on silencer 1, the race exhaust 2. A built-in
// rider's bike keeps the plain note whatever its record holds.
TEST_F(RaceSoundFeed, ACustomStreetBikesNoteDistortsByItsFittedParts)
{
    std::ifstream file(std::string(KORVAN_SOURCE_DIR) + "/assets/frontend/bike_parts.params");
    std::stringstream text;
    text << file.rdbuf();
    cPartsCatalogue catalogue;
    int line = 0;
    std::string reason;
    ASSERT_TRUE(catalogue.Parse(text.str(), line, reason)) << line << ": " << reason;

    PlayerGameData& block = mBike->GameData();
    BikeCustomisation& bike = block.mCustomBikeRecord;
    bike.Reset();
    block.mCustomBike.Set(true);
    int32_t credits = 100000;
    EXPECT_EQ(RaceSound::DescribeBike(*mBike, &catalogue).mModification, 0);
    ASSERT_EQ(BuyPart(bike, catalogue, 202, credits, false), ePartPurchase::Bought); // slip-on silencer
    EXPECT_EQ(RaceSound::DescribeBike(*mBike, &catalogue).mModification, 1);
    ASSERT_EQ(BuyPart(bike, catalogue, 204, credits, false), ePartPurchase::Bought); // race exhaust
    EXPECT_EQ(RaceSound::DescribeBike(*mBike, &catalogue).mModification, 2);
    ASSERT_EQ(BuyPart(bike, catalogue, 302, credits, false), ePartPurchase::Bought); // a filter: no change
    EXPECT_EQ(RaceSound::DescribeBike(*mBike, &catalogue).mModification, 2);
    ASSERT_TRUE(FitPart(bike, catalogue, 201)); // the stock exhaust back on
    EXPECT_EQ(RaceSound::DescribeBike(*mBike, &catalogue).mModification, 0);
    ASSERT_TRUE(FitPart(bike, catalogue, 204));
    EXPECT_EQ(RaceSound::DescribeBike(*mBike, nullptr).mModification, 0);
    block.mCustomBike.Set(false);
    EXPECT_EQ(RaceSound::DescribeBike(*mBike, &catalogue).mModification, 0);
    bike.Reset();
}

} // namespace
