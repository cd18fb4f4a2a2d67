#include "audio/race/race_sound.h"

#include "audio/manager/stream_player.h"
#include "data/settings_block.h"
#include "game/settings/game_settings.h"
#include "physics/bike/kv_bike.h"
#include "physics/surface.h"
#include "race/custom_livery/parts_catalogue.h"
#include "race/race_bike.h"
#include "race/race_bike_list.h"
#include "race/race_rider.h"
#include "scripting/records/records.h"
#include "storage/files/handles.h"

#include <algorithm>
#include <memory>

namespace RaceSound
{

namespace
{

constexpr float kStepsPerSecond = 60.0f; ///< Race steps; the pose's velocity is per step
constexpr float kFullLean = 60.0f;       ///< Degrees of lean heard as a full bank

std::unique_ptr<Audio::cSoundManager> gManager;
bool gCircuit = false; ///< The race runs on a championship circuit

} // namespace

void StartUp(const Audio::sSoundManagerConfig& config)
{
    gManager.reset();
    gManager = std::make_unique<Audio::cSoundManager>(config);
    gManager->LoadSoundBanks();
}

void ShutDown()
{
    gManager.reset();
}

void LoadRace(int viewCount, const std::string& trackFolder, bool championshipCircuit)
{
    gCircuit = championshipCircuit;
    if (!gManager || !gManager->IsEnabled())
        return;
    // Most tracks have no sound boxes: a missing file is no fault.
    const std::string path = "track_archive|" + trackFolder + "/" + trackFolder + "_sound_boxes.xml";
    std::string text;
    Loader loader;
    if (loader.OpenQuiet(path.c_str()))
    {
        text.resize(loader.Remaining());
        text.resize(loader.Read(text.data(), uint32_t(text.size())));
    }
    // Championship and street races, qualifying included, have the race's ambience; the rest practise.
    const int32_t mode = int32_t(gGameSettings.Mode());
    const bool practice = mode < int32_t(eGameMode::QuickRace) || mode > int32_t(eGameMode::ExRace);
    gManager->LoadTrack(viewCount, text, practice);
}

void UnloadRace()
{
    if (gManager)
        gManager->EndRace();
}

void Pause()
{
    if (gManager)
        gManager->PauseAll();
}

void KeepMusicPlaying()
{
    constexpr int kFirstSlot = 1;
    if (gManager && !gManager->IsStreamPending(kFirstSlot))
        gManager->PlayStream(nullptr, int(Audio::eStreamKind::RaceMusic));
}

int AddMovingAsset(const char* name)
{
    return gManager ? gManager->AddMovingAssetSound(name) : -1;
}

void MoveAsset(int index, const Vector3& position)
{
    if (gManager)
        gManager->QueueAssetSound(index, position);
}

void PlayCue(Audio::eFrontEndSound cue)
{
    if (gManager)
        gManager->QueueSound(int(cue), 1.0f);
}

namespace
{

Audio::eImpactPartner KnownPartner(int32_t kind)
{
    using Audio::eImpactPartner;
    switch (kind)
    {
    case int32_t(eImpactPartner::Bike):
    case int32_t(eImpactPartner::AiBike):
    case int32_t(eImpactPartner::Cone):
    case int32_t(eImpactPartner::Barrel):
    case int32_t(eImpactPartner::Board): return eImpactPartner(kind);
    default: return eImpactPartner::None;
    }
}

// Each wheel's own ground, suspension and slip, and the clutch, from the physics bike.
void DescribeBody(const KvBike& body, Audio::sAudioBike& out)
{
    out.mOnGround = false;
    for (int w = 0; w < 2; ++w)
    {
        const KvBikeWheel& wheel = body.Wheel(w);
        Audio::sAudioWheel& heard = out.mWheels[size_t(w)];
        heard.mOnGround = wheel.mOnGround != 0;
        heard.mSurface = heard.mOnGround ? static_cast<eSurface>(KnownSurface(wheel.mSurface)) : eSurface::None;
        const float range = wheel.mMaxPos - wheel.mMinPos;
        // The wheel rides up its axis as the suspension is pressed in.
        heard.mSuspension = range > 1e-6f ? std::clamp((wheel.mSuspension - wheel.mMinPos) / range, 0.0f, 1.0f) : 0.5f;
        heard.mLock = wheel.mLocked != 0 ? 1.0f : 0.0f;
        heard.mSpin = std::clamp(wheel.mSpinAmount, 0.0f, 1.0f);
        out.mOnGround = out.mOnGround || heard.mOnGround;
    }
    out.mDriveEngagement = std::clamp(body.mGearbox.mClutch, 0.0f, 1.0f);
    // The record's vectors are left from an earlier step while it holds no impact.
    if (body.mStrongestImpact.mMagnitude > 0.0f)
    {
        out.mImpactNormal = body.mStrongestImpact.mContactNormal;
        out.mImpactVelocity = body.mStrongestImpact.mRelativeVelocity;
    }
}

// A thrown rider scrapes along what it lies on while its body slides across it rather than into it.
void DescribeRider(const RaceRider& rider, Audio::sAudioBike& out)
{
    constexpr float kScrapeSpeed = 0.11173611f; ///< 0.25 mph
    constexpr float kScrapeAngle = 0.25f;       ///< Largest |cos| between the slide and the contact's normal
    out.mRiderPosition = rider.mPosition;
    const float moved = Vector3Length(rider.mMovement);
    out.mRiderSpeed = moved * kStepsPerSecond;
    // What the rider touched when the physics rider says, else what the bike lies on.
    const int32_t material = rider.mContactMaterial > 0 ? rider.mContactMaterial : rider.mSurface;
    out.mRiderSurface = material > 0 ? static_cast<eSurface>(KnownSurface(material)) : out.mSurface;
    const float across = moved > 1e-6f ? std::abs(Vector3Dot(rider.mMovement, rider.mContactNormal)) / moved : 1.0f;
    out.mRiderScraping = rider.mState == eRidingState::Sliding && out.mRiderSpeed > kScrapeSpeed &&
                         across < kScrapeAngle && out.mRiderSurface != eSurface::None;
}

} // namespace

Audio::sAudioBike DescribeBike(const cRaceBike& bike)
{
    return DescribeBike(bike, PartsCatalogue());
}

Audio::sAudioBike DescribeBike(const cRaceBike& bike, const cPartsCatalogue* catalogue)
{
    Audio::sAudioBike out;
    const sBikePose& pose = bike.mPose;
    out.mPosition = pose.mPosition;
    Vec3Scale(out.mVelocity, pose.mVelocity, kStepsPerSecond);
    out.mSpeed = Vector3Length(out.mVelocity);
    Vector3 side;
    Vector3Cross(side, pose.mUp, pose.mForward);
    out.mForwardSpeed = Vector3Dot(out.mVelocity, pose.mForward);
    out.mSideSpeed = Vector3Dot(out.mVelocity, side);
    out.mRevs = pose.mDisplayRevs;
    out.mGear = pose.mGear;
    out.mLoad = float(bike.mControls.mInput.mAccelerate) / 255.0f;
    out.mSteer = std::clamp(float(bike.mControls.mSteering) / 127.0f, -1.0f, 1.0f);
    out.mTuck = std::clamp(float(bike.mControls.mLeanForward) / 127.0f, -1.0f, 1.0f);
    out.mBank = std::clamp(-pose.mLean / kFullLean, -1.0f, 1.0f);
    if (const KvBike* body = bike.mPhysicalBike.Body())
    {
        out.mMaxRevs = body->mEngine.MaxRevs();
        const float slide = std::clamp(body->mSkidAmount, 0.0f, 1.0f);
        // A sliding rear under throttle is wheelspin; a sliding wheel otherwise has locked.
        const bool rear = (bike.mWheels.mTractionLoss & 2u) != 0;
        const bool front = (bike.mWheels.mTractionLoss & 1u) != 0;
        out.mWheelspin = rear && out.mLoad > 0.5f ? std::max(slide, 0.5f) : 0.0f;
        out.mWheelLock = (front || (rear && out.mLoad <= 0.5f)) ? std::max(slide, 0.5f) : 0.0f;
    }
    if (bike.mWheels.mBurnout)
        out.mWheelspin = 1.0f;
    out.mSurface = static_cast<eSurface>(KnownSurface(bike.mWheels.mSurface));
    if (const KvBike* body = bike.mPhysicalBike.Body())
        DescribeBody(*body, out);
    else
        out.mOnGround = bike.mWheels.mRearOnGround;
    // The impact's energy (its impulse squared), on the scale of the threshold at which a hit throws the rider.
    const float impulse = std::max(bike.mDamage.mStrongestImpact, 0.0f);
    out.mImpact = impulse * impulse;
    out.mImpactPartner = KnownPartner(bike.mDamage.mImpactPartner);
    out.mImpactSurface = static_cast<eSurface>(KnownSurface(bike.mDamage.mImpactSurface));
    out.mCrashed = bike.mCrash.mCrashed;
    out.mScraping = bike.mCrash.mCrashed && out.mSpeed > 1.0f;
    if (bike.mCrash.mCrashed && bike.mRider)
        DescribeRider(*bike.mRider, out);
    if (bike.Model() && bike.Model()->mType == GameType::Extreme)
        out.mClass = Audio::eEngineClass::Ex;
    if (gCircuit)
        out.mModification = Audio::kCircuitModification;
    else if (const PlayerGameData& block = bike.GameData(); block.mCustomBike.Value() && catalogue)
        out.mModification = BikeModificationLevel(block.mCustomBikeRecord, *catalogue);
    return out;
}

void Update(const RaceBikeList& bikes, std::span<const Audio::sAudioView> views, bool paused,
            const Audio::sAudioAmbience& ambience, bool rainy)
{
    if (!gManager)
        return;
    Audio::sAudioSnapshot snapshot;
    snapshot.mBikeCount = std::min(bikes.Count(), Audio::kMaxAudioBikes);
    for (int b = 0; b < snapshot.mBikeCount; ++b)
        snapshot.mBikes[size_t(b)] = DescribeBike(bikes.Bike(b));
    snapshot.mViewCount = int(std::clamp<size_t>(views.size(), 1, Audio::kMaxAudioViews));
    for (size_t v = 0; v < views.size() && v < Audio::kMaxAudioViews; ++v)
        snapshot.mViews[v] = views[v];
    for (size_t v = views.size(); v-- > 0;)
    {
        const int32_t subject = views[v].mSubject;
        if (subject >= 0 && subject < snapshot.mBikeCount)
            snapshot.mBikes[size_t(subject)].mView = int32_t(v);
    }
    snapshot.mPaused = paused;
    snapshot.mAmbience = ambience;
    snapshot.mRainy = rainy;
    const GameOptions& options = GetGameSettingsBlock().mOptions;
    snapshot.mGameLevel = float(std::clamp(options.mGameSound, 0, 10)) / 10.0f;
    snapshot.mRaceMusicLevel = float(std::clamp(options.mRaceMusic, 0, 10)) / 10.0f;
    gManager->SyncGameState(snapshot);
}

} // namespace RaceSound
