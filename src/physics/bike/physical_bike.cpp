#include "physics/bike/physical_bike.h"
#include "storage/files/ves_factory.h"

#include "core/debug_output.h"
#include "core/maths/matrix33.h"
#include "core/maths/quaternion.h"
#include "physics/bike/bike_body_tuning.h"
#include "physics/bike/bike_control.h"
#include "physics/bike/bike_owner_tuning.h"
#include "physics/bike/bike_readback.h"
#include "physics/bike/bike_readback_tuning.h"
#include "physics/bike/bike_setup_data.h"
#include "physics/bike/bike_shape_tuning.h"
#include "physics/bike/coll_skin_kv_bike.h"
#include "physics/bike/kv_bike.h"
#include "physics/bike/phys_bike_config.h"
#include "physics/body_contact.h"
#include "physics/track_tree.h"
#include "physics/world.h"
#include "race/race_bike.h"
#include "scripting/records/records.h"

#include <algorithm>
#include <cmath>

namespace
{

cPhysicalBike::RepositionHandler gReposition = nullptr;
/// Placements nested through failed settles; the race's reposition ends in another settle.
int gSettleNesting = 0;
constexpr int kMaxSettleNesting = 20;

const char* Text(const Scripting::Spaghetto& s)
{
    return s.Text() != nullptr ? s.Text() : "";
}

/// The first static entry whose shape is the track's collision tree.
cCollSkin* TrackSkin()
{
    for (PhysObj* entry : PhysList(ePhysList::Static))
        if (entry->mSkin != nullptr && entry->mSkin->Kind() == eSkinKind::TrackTree)
            return entry->mSkin;
    return nullptr;
}

Vector3 Normalised(const Vector3& v)
{
    const float length = Vector3Length(v);
    return length > 0.0f ? v * (1.0f / length) : Vector3(0, 0, 0);
}

Vector3 Cross(const Vector3& a, const Vector3& b)
{
    Vector3 out;
    Vector3Cross(out, a, b);
    return out;
}

Matrix33 Rows(const Vector3& side, const Vector3& up, const Vector3& forward)
{
    Matrix33 m;
    m.Row(0) = side;
    m.Row(1) = up;
    m.Row(2) = forward;
    return m;
}

} // namespace

cPhysicalBike::cPhysicalBike(cRaceBike& raceBike)
    : mCornerWobbleYaw(&gBikeOwnerTuning.mCornerwobblePerlinAmpYaw, &gBikeOwnerTuning.mCornerwobblePerlinFreqYaw),
      mCornerWobbleRoll(&gBikeOwnerTuning.mCornerwobblePerlinAmpRoll, &gBikeOwnerTuning.mCornerwobblePerlinFreqRoll),
      mBrakingWobble(&gBikeOwnerTuning.mBrakingwobblePerlinAmp, &gBikeOwnerTuning.mBrakingwobblePerlinFreq),
      mRaceBike(&raceBike)
{
    InstallPerlinNoiseHooks();
}

cPhysicalBike::~cPhysicalBike()
{
    // The first bike destroyed takes the race's shared configurations with it.
    ReleaseBikeDesignData();
    if (mConfig != nullptr && mConfig->UserCount() != 0)
        mConfig->ClearUsers();
    if (mListEntry)
        UnregisterPhysObj(mListEntry.get());
}

void cPhysicalBike::SetRepositionHandler(RepositionHandler handler)
{
    gReposition = handler;
}

bool cPhysicalBike::RegisterWithConfigs(PlayerGameData& data, std::string& error)
{
    const char* stars = "*************************************************\n";
    DebugPrintf("%s", stars);
    DebugPrintf("Params file name = %s\n", mParamsName.c_str());
    if (data.mFullName.Text()[0] != '\0')
        DebugPrintf("Rider name = %s\n", data.mFullName.Text());
    DebugPrintf("%s", stars);

    mConfig = FindBikeConfig(mParamsName.c_str());
    mSetupData = FindSetupData(mParamsName.c_str());
    if (mConfig == nullptr || mSetupData == nullptr)
    {
        error = "bike params \"" + mParamsName + "\": no " + (mSetupData == nullptr ? "set-up data" : "configuration") +
                " (was it among the bike models at start-up?)";
        mConfig = nullptr;
        mSetupData = nullptr;
        return false;
    }
    // A design file that could not be read would leave the bike on another bike's physics.
    for (const cPhysBikeConfig* config : {GenericBikeConfig(), mConfig})
        if (config != nullptr && !config->WasRead())
        {
            const std::string disk = VesFileOnDisk(config->Path().c_str());
            error = config->Path() + (disk != config->Path() ? " (in " + disk + ")" : std::string()) +
                    ": the bike's design data cannot be read";
            mConfig = nullptr;
            mSetupData = nullptr;
            return false;
        }
    std::string variable;
    if (!CheckHandlingSet(variable))
    {
        const cPhysBikeConfig* generic = GenericBikeConfig();
        error = (generic != nullptr ? generic->Path() + ", " : std::string()) + mConfig->Path() +
                ": incomplete design data: " + variable;
        mConfig = nullptr;
        mSetupData = nullptr;
        return false;
    }
    if (cPhysBikeConfig* generic = GenericBikeConfig())
        generic->AddUser(this);
    if (mRaceBike->mRacer.IsAi())
        if (cPhysBikeConfig* ai = AiBikeConfig())
            ai->AddUser(this);
    mConfig->AddUser(this);
    mSetupData->mConfig = mConfig;
    return true;
}

void cPhysicalBike::FillRacer()
{
    const PlayerGameData& p = *mGameData;
    sKvBikeRacer& r = mRaceBike->mRacer;
    r.mController = static_cast<eControllerKind>(p.mType.Get());
    r.mWetWeather = p.mWetWeather.Value();
    r.mSimOffroad = p.mSimOffroad.Value();
    r.mSimHandling = p.mSimHandling.Value();
    r.mSimCollision = p.mSimCollision.Value();
    r.mSuspensionFront = p.mSuspensionFront.Value();
    r.mSuspensionRear = p.mSuspensionRear.Value();
    r.mTyresFront = p.mTyresFront.Value();
    r.mTyresRear = p.mTyresRear.Value();
    r.mRakeTrail = p.mRakeTrail.Value();
    r.mUpgradeThrottle = p.mUpgradeThrottle.Value();
    r.mUpgradeTransmission = p.mUpgradeTransmission.Value();
    r.mUpgradeCornering = p.mUpgradeCornering.Value();
    r.mUpgradeBraking = p.mUpgradeBraking.Value();
    r.mUpgradeExitWiggle = p.mUpgradeExitWiggle.Value();
    r.mUpgradeFishTail = p.mUpgradeFishTail.Value();
    r.mUpgradePowerSlide = p.mUpgradePowerSlide.Value();
    r.mUpgradeWheelie = p.mUpgradeWheelie.Value();
    r.mExpThrottle = static_cast<float>(p.mExpThrottle.Value());
    r.mExpTransmission = static_cast<float>(p.mExpTransmission.Value());
    r.mExpCornering = static_cast<float>(p.mExpCornering.Value());
    r.mExpBraking = static_cast<float>(p.mExpBraking.Value());
    r.mGearRatioMultiplier = p.mGearRatioMultiplier.Value();
    for (int gear = 0; gear < 10; ++gear)
        r.mGearRatios[gear] = gear < kGearRatios ? p.mGearRatios[gear].Value() : -1.0f;
    const BikeModelData* model = mRaceBike->Model();
    r.mBikeModelType = model != nullptr ? static_cast<int32_t>(model->mType) : 0;
    r.mGridIndex = p.mPos.Value();
    r.mPowerslideSensitivity = p.mPowerslideSensitivity.Value();
    r.mRaceStarted = PhysicsRaceTick() >= 0;
}

bool cPhysicalBike::Create(PlayerGameData& data, std::string& error)
{
    mGameData = &data;
    const BikeModelData* model = mRaceBike->Model();
    if (model == nullptr)
    {
        error = "race bike " + std::to_string(mRaceBike->Index()) + ": no bike model";
        return false;
    }
    mModelName = Text(model->mModel);
    mParamsName = Text(model->mParams);
    FillRacer();
    if (!RegisterWithConfigs(data, error))
        return false;

    mBody = std::make_unique<KvBike>(&mRaceBike->mRacer);
    mBody->mRaceBike = mRaceBike;
    mBody->Initialise(*mSetupData);
    mSkin = std::make_unique<CollSkinKvBike>();
    mSkin->SetBody(mBody.get());
    mSkin->SetBodySpheresFromTuning();
    const bool ghost = mRaceBike->mRacer.mController == eControllerKind::Ghost;
    mListEntry = std::make_unique<BikePhysObj>(mSkin.get(), mBody.get(), mRaceBike, !data.mGhosted.Value());
    if (!RegisterPhysObj(mListEntry.get(), false, ghost))
    {
        error = "race bike " + std::to_string(mRaceBike->Index()) + ": the physics lists are full";
        mListEntry.reset();
        mSkin.reset();
        mBody.reset();
        return false;
    }

    mRaceBike->mCrash.mCrashed = false;
    mRaceBike->mCrash.mCrashTicks = 0;
    mRaceBike->mWheels.mWheelFlags = 0;
    mRaceBike->mWheels.mWheelie = mRaceBike->mWheels.mStoppie = false;
    mRaceBike->mWheels.mWheelieTicks = mRaceBike->mWheels.mStoppieTicks = 0;
    mFlags = sReadBackFlags{};
    mControl.mTractionCap = 255;
    mSuspensionPitch = mVisualYaw = mVisualRoll = mPowerSlideYaw = 0.0f;
    SyncGearboxType();
    mRaceBike->mPose.mDisplayRevs = 0.0f;
    mProbe.mBody = mBody.get();
    mProbe.SetSphereCount(1);
    return true;
}

void cPhysicalBike::Reinitialise()
{
    if (!mBody || mSetupData == nullptr)
        return;
    FillRacer();
    mBody->Initialise(*mSetupData);
    SyncGearboxType();
}

void cPhysicalBike::SyncGearboxType()
{
    if (mGameData == nullptr)
        return;
    const bool manual = mGameData->mManualGears.Value();
    mRaceBike->mControls.mManualGears = manual;
    if (mBody)
        mBody->mGearbox.mType = manual ? eGearboxType::Manual : eGearboxType::AutoByRevs;
}

void cPhysicalBike::AlignToTrack()
{
    if (!mBody)
        return;
    sBikePose& pose = mRaceBike->mPose;
    const Vector3 f = pose.mForward;
    const Vector3 right = Normalised(Cross(pose.mUp, f));
    const Vector3 up = Cross(f, right);
    const Vector3 side = Cross(up, f);
    pose.mUp = up;
    const Matrix33 rotation = Rows(side, up, f);
    pose.mOrientation.QuatFromMatrix33(rotation);
    const sBikeBodyTuning& t = gBikeBodyTuning;
    const Vector3 position = pose.mPosition + up * t.mCofmY.Value() + f * t.mCofmZ.Value();
    mBody->Reset(position, rotation);
    mSkin->Place(mBody->mPosition, mBody->mRotation);
    pose.mDisplayRevs = mBody->mEngine.mMinRevs;
    mSuspensionPitch = mVisualYaw = mVisualRoll = 0.0f;
}

bool GroundLineTest(const Vector3& from, const Vector3& to, float& fraction)
{
    const cCollSkin* skin = TrackSkin();
    if (skin == nullptr)
        return false;
    const auto* tree = static_cast<const cCollSkinKDTree*>(skin);
    // A segment that runs exactly along a triangle edge can slip between two triangles: nudge and retry.
    const Vector3 nudges[3] = {Vector3(0, 0, 0), Vector3(0.01f, 0, 0), Vector3(0.01f, 0, 0.01f)};
    for (const Vector3& nudge : nudges)
    {
        sPlane plane;
        if (TrackLineHit(tree, from + nudge, to + nudge, fraction, &plane) && plane.mNormal.y > 0.1f)
            return true;
    }
    return false;
}

bool DropPointToGround(Vector3& q)
{
    static constexpr float kRaise[4] = {1.0f, 1.0f, 8.0f, 90.0f};
    static constexpr float kLength[4] = {2.0f, 4.0f, 20.0f, 200.0f};
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        q.y += kRaise[attempt];
        float fraction = 0.0f;
        if (GroundLineTest(q, q - Vector3(0, kLength[attempt], 0), fraction))
        {
            q.y -= fraction * kLength[attempt];
            return true;
        }
    }
    q.y -= 100.0f;
    return false;
}

void cPhysicalBike::SettleOnGround()
{
    if (!mBody)
        return;
    cCollSkin* track = TrackSkin();
    Vector3 p = mBody->mPosition;
    const Matrix33 rotation = mBody->mRotation;
    const float length = gBikeShapeTuning.mCollLength.Value();
    float r = 0.0f;
    do
    {
        r += 0.2f;
        const sSphere sphere{Vector3(0, 0, 0), r};
        mProbe.SetSpheres(&sphere, 1);
        mProbe.Place(p, rotation);
        for (int pass = 0; pass < 100 && track != nullptr; ++pass)
        {
            ResetBodyCollInfoPool();
            mBody->cBody::ClearContacts();
            mProbe.Sweep(p, rotation);
            CollideSkins(&mProbe, track);
            bool moved = false;
            for (const cBodyCollInfo* c = mBody->mContactHead; c != nullptr; c = c->mNext)
            {
                // A wide probe standing on the road must not lift the bike; walls and overhangs still push.
                if (c->mNormal.y > 0.5f && r > 0.5f)
                    continue;
                p += c->mNormal * (c->mDepth + 0.1f);
                moved = true;
            }
            if (!moved)
                break;
        }
    } while (r < length);
    ResetBodyCollInfoPool();
    mBody->cBody::ClearContacts();

    const Vector3 forward = mRaceBike->mPose.mForward;
    Vector3 front = p + forward * 0.9f;
    Vector3 back = p - forward * 0.9f;
    if (!DropPointToGround(front) || !DropPointToGround(back))
    {
        ++gSettleNesting;
        const bool nested = gSettleNesting < kMaxSettleNesting && gReposition != nullptr;
        if (nested)
            gReposition(*mRaceBike);
        else
            mRaceBike->mTracker.Search(mRaceBike->mPose.mPosition);
        --gSettleNesting;
        // The nested reposition has placed the bike already; the failed points must not undo it.
        if (nested)
            return;
    }
    StandBetween(front, back);
}

void cPhysicalBike::StandBetween(const Vector3& front, const Vector3& back)
{
    const Vector3 f = Normalised(front - back);
    const Vector3 side = Normalised(Vector3(f.z, 0.0f, -f.x));
    // Forward x side points up; side x forward would mirror the frame.
    const Vector3 up = Cross(f, side);
    sBikePose& pose = mRaceBike->mPose;
    pose.mForward = f;
    pose.mUp = up;
    const Vector3 position = (front + back) * 0.5f + mBody->mRotation.Row(1) * gBikeBodyTuning.mCofmY.Value();
    pose.mPosition = position;
    mBody->Reset(position, Rows(side, up, f));
    mSkin->Place(mBody->mPosition, mBody->mRotation);
}
