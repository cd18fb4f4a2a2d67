#include "audio/manager/race_sounds.h"

#include "audio/manager/sound_database.h"
#include "audio/objects/audio_system.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Audio
{

namespace
{

constexpr int kImpactRetrigger = 12;              ///< Audio updates between two impact sounds of one bike (0.2 s)
constexpr float kImpactFloor = 0.05f;             ///< Impacts below this strength make no sound
constexpr float kImpactSilentSpeed = 0.44694445f; ///< 1 mph: slower knocks are not heard
// The race's share of full scale: five bikes close by at full throttle with their tyres sliding stay below
// it, so the mix never clips.
constexpr float kRaceMixLevel = 0.4f;
constexpr const char* kModelNames[] = {"Kv", "Ex"}; ///< Sound models by engine class
constexpr const char* kProfileNames[] = {"Default", "BikeSubject", "OnBike"};

struct sCollisionTweaks
{
    FloatTweakVariable mVolumeLarge{0.79f, "sound/Collisions/BikeCollVolumeLarge", 0.0f, 1.0f};
    FloatTweakVariable mVolumeMedium{0.64f, "sound/Collisions/BikeCollVolumeMedium", 0.0f, 1.0f};
    FloatTweakVariable mVolumeSmall{0.5f, "sound/Collisions/BikeCollVolumeSmall", 0.0f, 1.0f};
    FloatTweakVariable mScrapeVolumeMax{0.9f, "sound/Collisions/BikeScrapeVolumeMax", 0.0f, 1.0f};
    FloatTweakVariable mScrapeVolumeSpeed{2.0f, "sound/Collisions/BikeScrapeVolumeSpeed", 0.0f, 10.0f};
};
sCollisionTweaks gCollisions;

struct sWindTweaks
{
    FloatTweakVariable mWindSpeed{65.0f, "sound/WindSpeed", 0.0f, 400.0f}; ///< Metres per second of full wind
    FloatTweakVariable mLeanModifier{0.2f, "sound/WindLeanModifier", 0.0f, 1.0f};
};
sWindTweaks gWind;

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

/// Speed over the scale, with a knee near rest so that creeping is nearly silent.
float SpeedFactor(float speed, float scale)
{
    const float x = std::abs(speed) / scale;
    return std::min(x < 0.025f ? x * x * 40.0f : x, 1.0f);
}

float NearestViewDistanceSq(const sAudioSnapshot& snapshot, const Vector3& point)
{
    float best = std::numeric_limits<float>::max();
    for (int v = 0; v < snapshot.mViewCount; ++v)
    {
        Vector3 d;
        Vec3Sub(d, point, snapshot.mViews[size_t(v)].mPosition);
        best = std::min(best, d.LengthSq());
    }
    return best;
}

const sMixProfile& ActiveProfile(const cSoundDatabase& database, const sAudioSnapshot& snapshot)
{
    return database.ProfileOr(kProfileNames[std::clamp(int(snapshot.mViews[0].mProfile), 0, 2)]);
}

} // namespace

cVehicleSFX::cVehicleSFX(uint32_t seed)
    : mEngine(new cEngineSFX(seed)), mScrape(new cAudioObjectEvent()), mImpacts(new cAudioObjectEventOneShot())
{
    AddChild(mEngine);
    const cWheelSurfaceSFX::eWheel wheels[] = {cWheelSurfaceSFX::eWheel::Front, cWheelSurfaceSFX::eWheel::Rear};
    for (int i = 0; i < kWheelLoops; ++i)
    {
        mWheels[size_t(i)] = new cWheelSurfaceSFX(wheels[i % 2], i / 2);
        AddChild(mWheels[size_t(i)]);
    }
    AddChild(mScrape);
    AddChild(mImpacts);
}

cVehicleSFX::~cVehicleSFX() = default;

void cVehicleSFX::Assign(int bike, const sAudioBike* state, const cSoundDatabase& database, bool rebind)
{
    if (bike == mBike && !rebind)
        return;
    mBike = bike;
    Stop(true);
    if (bike < 0 || !state)
    {
        mBike = -1;
        mModel = nullptr;
        mEngine->Bind(nullptr, nullptr);
        for (cWheelSurfaceSFX* wheel : mWheels)
            wheel->Bind(nullptr);
        return;
    }
    const sSoundModel* forced = database.ForcedModel();
    mModel = forced ? forced : database.FindModel(kModelNames[state->mClass == eEngineClass::Ex ? 1 : 0]);
    mImpactWait = 0;
    mScrapePatch = nullptr;
    Local().SetPosition(state->mPosition);
    Local().SetVelocity(state->mVelocity);
    Start(false);
    mEngine->Bind(state, mModel ? mModel->mEngine : nullptr);
    for (cWheelSurfaceSFX* wheel : mWheels)
        wheel->Bind(state);
    mImpacts->Start();
}

void cVehicleSFX::Follow(const sAudioBike& state, const sVehicleMix& shared, float dt)
{
    if (mBike < 0)
        return;
    Local().SetPosition(state.mPosition);
    Local().SetVelocity(state.mVelocity);
    sVehicleMix mix = shared;
    const cSoundDatabase& database = *mix.mDatabase;
    const float engine = database.Master(eMasterVolume::Engine);
    if (state.mView >= 0)
    {
        mix.mVolumeFactor = 1.0f;
        mix.mEngineVolume = mix.mProfile->Volume(eProfileVolume::PlayerEngine) * engine;
    }
    else
    {
        mix.mVolumeFactor = mix.mProfile->Volume(eProfileVolume::AI);
        mix.mEngineVolume = engine;
    }
    Local().SetVolume(mix.mVolumeFactor);
    mEngine->Follow(state, mix, dt);
    const float speed = SpeedFactor(state.mSpeed, 220.0f);
    const float lateral = SpeedFactor(state.mSideSpeed, 26.8166f);
    for (cWheelSurfaceSFX* wheel : mWheels)
        wheel->Follow(state, mix, mModel, speed, lateral);
    FollowContacts(state, mix);
}

void cVehicleSFX::FollowContacts(const sAudioBike& state, const sVehicleMix& mix)
{
    const cSoundDatabase& database = *mix.mDatabase;
    const float level = mix.mProfile->Volume(eProfileVolume::Collision) * database.Master(eMasterVolume::Collision);
    const sSurfaceMaterial* ground = database.MaterialForSurface(int(state.mSurface));
    const sCollisionPatch* slide = ground ? ground->mCollisionPatch : nullptr;
    if (state.mScraping && slide)
    {
        if (slide != mScrapePatch)
        {
            mScrapePatch = slide;
            mScrape->SetEvent(&slide->mEvents[size_t(eCollisionEvent::BikeSlide)]);
        }
        if (!mScrape->IsPlaying())
            mScrape->Start();
        mScrape->Local().SetVolume(
            std::min(state.mSpeed * gCollisions.mScrapeVolumeSpeed.Value() * 0.0045454544f * 10.0f,
                     gCollisions.mScrapeVolumeMax.Value()) *
            level);
    }
    else if (mScrape->IsPlaying())
        mScrape->Stop();

    if (mImpactWait > 0)
        --mImpactWait;
    if (state.mImpact < kImpactFloor || mImpactWait != 0 || (state.mSpeed < kImpactSilentSpeed && !state.mCrashed))
        return;
    // A trackside object or another bike sounds like a barrier; the ground like its own material.
    const sSurfaceMaterial* hit =
        state.mImpactSurface != eSurface::None ? database.MaterialForSurface(int(state.mImpactSurface)) : nullptr;
    const sCollisionPatch* patch = hit ? hit->mCollisionPatch : database.FindCollisionPatch("Barrier");
    if (!patch)
        return;
    const float impact = Clamp01(state.mImpact);
    const eCollisionEvent size = impact >= 0.6f    ? eCollisionEvent::BikeLarge
                                 : impact >= 0.25f ? eCollisionEvent::BikeMedium
                                                   : eCollisionEvent::BikeSmall;
    const float volume = size == eCollisionEvent::BikeLarge    ? gCollisions.mVolumeLarge.Value()
                         : size == eCollisionEvent::BikeMedium ? gCollisions.mVolumeMedium.Value()
                                                               : gCollisions.mVolumeSmall.Value();
    mImpacts->PlayAt(patch->mEvents[size_t(size)], level * volume, nullptr, nullptr);
    mImpactWait = kImpactRetrigger;
}

cRaceSounds::cRaceSounds(cAudioSystem& system, const cSoundDatabase& database, bool practice)
    : mSystem(system), mDatabase(database), mRoot(new cAudioObject()), mWind(new cAudioObjectEvent()),
      mAmbience(new cAmbientSFX(database, practice))
{
    uint32_t seed = 97531;
    for (cVehicleSFX*& vehicle : mVehicles)
    {
        vehicle = new cVehicleSFX(seed += 7919);
        mRoot->AddChild(vehicle);
    }
    mWind->SetEvent(&database.WindEvent());
    mRoot->AddChild(mWind);
    mRoot->AddChild(mAmbience);
    mAssets = std::make_unique<cAssetSounds>(*mRoot, database);
    mRoot->Local().SetVolume(kRaceMixLevel);
    mSystem.AddChild(mRoot);
    mRoot->Start();
}

cRaceSounds::~cRaceSounds()
{
    mAssets.reset();
    mSystem.RemoveChild(mRoot);
    delete mRoot;
    mSystem.SetListenerCount(1);
}

void cRaceSounds::UpdateAssets(const sAudioSnapshot& snapshot, const sMixProfile& profile, float dt)
{
    mAssets->SetAllVolumes(profile.Volume(eProfileVolume::Assets));
    // The grandstands share the crowd's mood, without its pass cheers and gasps.
    const float target = Clamp01(snapshot.mAmbience.mExcitement);
    const float step = dt / std::max(snapshot.mAmbience.mResponseTime, 0.01f);
    mStaticLevel =
        target > mStaticLevel ? std::min(target, mStaticLevel + step) : std::max(target, mStaticLevel - step);
    mAssets->SetParameter(0, mStaticLevel);
}

void cRaceSounds::Update(const sAudioSnapshot& snapshot, float dt, bool rebind)
{
    if (snapshot.mPaused != mPaused)
    {
        mPaused = snapshot.mPaused;
        mRoot->SetPaused(mPaused);
    }
    const sMixProfile& profile = ActiveProfile(mDatabase, snapshot);
    mRoot->Local().SetVolume(kRaceMixLevel * std::clamp(snapshot.mGameLevel, 0.0f, 1.0f));
    SetListeners(snapshot);
    AssignVehicles(snapshot, dt, rebind);
    UpdateWind(snapshot, profile);
    mAmbience->Follow(snapshot, profile, dt);
    UpdateAssets(snapshot, profile, dt);
}

void cRaceSounds::SetListeners(const sAudioSnapshot& snapshot)
{
    const int count = std::clamp(snapshot.mViewCount, 1, kMaxAudioViews);
    if (mSystem.ListenerCount() != count)
        mSystem.SetListenerCount(count);
    for (int v = 0; v < count; ++v)
    {
        const sAudioView& view = snapshot.mViews[size_t(v)];
        mSystem.SetListener(v, view.mPosition, view.mVelocity, view.mForward, view.mUp);
    }
}

void cRaceSounds::AssignVehicles(const sAudioSnapshot& snapshot, float dt, bool rebind)
{
    const int bikes = std::clamp(snapshot.mBikeCount, 0, kMaxAudioBikes);
    std::array<std::pair<float, int>, kMaxAudioBikes> order{};
    for (int b = 0; b < bikes; ++b)
        order[size_t(b)] = {NearestViewDistanceSq(snapshot, snapshot.mBikes[size_t(b)].mPosition), b};
    // Ties go to the lower index, so the choice does not depend on the sort.
    std::sort(order.begin(), order.begin() + bikes);
    const int chosen = std::min(bikes, kVehicleSounds);
    const auto isChosen = [&](int bike) {
        for (int i = 0; i < chosen; ++i)
            if (order[size_t(i)].second == bike)
                return true;
        return false;
    };
    const auto isHeard = [&](int bike) {
        for (const cVehicleSFX* vehicle : mVehicles)
            if (vehicle->Bike() == bike)
                return true;
        return false;
    };

    // A bike keeps its sound while it stays among the nearest, so that its engine does not restart.
    for (cVehicleSFX* vehicle : mVehicles)
        if (vehicle->Bike() >= 0 && !isChosen(vehicle->Bike()))
            vehicle->Assign(-1, nullptr, mDatabase);
        else if (vehicle->Bike() >= 0 && rebind)
            vehicle->Assign(vehicle->Bike(), &snapshot.mBikes[size_t(vehicle->Bike())], mDatabase, true);
    for (int i = 0; i < chosen; ++i)
    {
        const int bike = order[size_t(i)].second;
        if (isHeard(bike))
            continue;
        for (cVehicleSFX* vehicle : mVehicles)
            if (vehicle->Bike() < 0)
            {
                vehicle->Assign(bike, &snapshot.mBikes[size_t(bike)], mDatabase);
                break;
            }
    }
    sVehicleMix mix;
    mix.mDatabase = &mDatabase;
    mix.mProfile = &ActiveProfile(mDatabase, snapshot);
    mix.mRainy = snapshot.mRainy;
    for (cVehicleSFX* vehicle : mVehicles)
        if (vehicle->Bike() >= 0)
            vehicle->Follow(snapshot.mBikes[size_t(vehicle->Bike())], mix, dt);
}

void cRaceSounds::UpdateWind(const sAudioSnapshot& snapshot, const sMixProfile& profile)
{
    // The wind is the rush of air past the fastest listener, and of the followed bike's rider.
    float fastest = 0.0f;
    for (int v = 0; v < std::clamp(snapshot.mViewCount, 1, kMaxAudioViews); ++v)
        fastest = std::max(fastest, snapshot.mViews[size_t(v)].mVelocity.LengthSq());
    const int subject = snapshot.mViews[0].mSubject;
    const bool followed = subject >= 0 && subject < std::clamp(snapshot.mBikeCount, 0, kMaxAudioBikes);
    if (followed)
        fastest = std::max(fastest, snapshot.mBikes[size_t(subject)].mSpeed * snapshot.mBikes[size_t(subject)].mSpeed);
    const float full = gWind.mWindSpeed.Value();
    const float speed = full > 1e-6f ? Clamp01(std::sqrt(fastest) / full) : 0.0f;
    float volume = profile.Volume(eProfileVolume::Wind) * mDatabase.Master(eMasterVolume::Wind);
    // Tucked in behind the screen on the rider's own view, the wind is quieter.
    if (snapshot.mViews[0].mProfile == eMixProfile::OnBike && followed)
        volume *= std::clamp(1.0f - (snapshot.mBikes[size_t(subject)].mTuck + 1.0f) * 0.5f, gWind.mLeanModifier.Value(),
                             1.0f);
    if (!mWind->IsPlaying())
        mWind->Start();
    mWind->Local().SetVolume(volume);
    mWind->SetParameter(int(eWindParameter::Speed), speed);
}

} // namespace Audio
