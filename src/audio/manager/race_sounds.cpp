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

constexpr float kImpactSilentSpeed = 0.44694445f; ///< 1 mph: slower knocks are not heard
constexpr float kScrapeSpeed = 1.1173611f;        ///< 2.5 mph: a slower bike on its side is not heard scraping
constexpr float kLongScrape = 0.5f;               ///< Seconds of scraping after which knocks are part of it
// The race's share of full scale: five bikes close by at full throttle with their tyres sliding stay below
// it, so the mix never clips.
constexpr float kRaceMixLevel = 0.4f;
constexpr const char* kModelNames[] = {"Kv", "Ex"}; ///< Sound models by engine class
constexpr const char* kProfileNames[] = {"Default", "BikeSubject", "OnBike"};

struct sCollisionTweaks
{
    FloatTweakVariable mThresholdLarge{45.0f, "sound/Collisions/BikeThresholdLarge", 0.0f, 60.0f};
    FloatTweakVariable mThresholdMedium{22.0f, "sound/Collisions/BikeThresholdMedium", 0.0f, 40.0f};
    FloatTweakVariable mThresholdSmall{0.1f, "sound/Collisions/BikeThresholdSmall", 0.0f, 20.0f};
    FloatTweakVariable mAiFactor{1.0f, "sound/Collisions/BikeCollAIFactor", 0.0f, 2.0f};
    /// Squared metres per second of the bike against what it hit, under which a touch is not heard
    FloatTweakVariable mMinMag{0.2f, "sound/Collisions/BikeCollMinMag", 0.0f, 1.0f};
    FloatTweakVariable mRetriggerTime{0.2f, "sound/Collisions/CollRetriggerTime", 0.0f, 5.0f}; ///< Seconds
    IntTweakVariable mScrapeFrames{4, "sound/Collisions/ScrapeRetriggerFrames", 0, 20};        ///< Audio updates
    FloatTweakVariable mRiderScrapeVolumeMax{0.7f, "sound/Collisions/RiderScrapeVolumeMax", 0.0f, 1.0f};
    FloatTweakVariable mRiderScrapeVolumeSpeed{6.0f, "sound/Collisions/RiderScrapeVolumeSpeed", 0.0f, 10.0f};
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

// How squarely the bike met what it hit: 1 head-on, 0 sliding along it, below 0 moving away.
float HeadOn(const sAudioBike& state)
{
    const float speed = Vector3Length(state.mImpactVelocity);
    return speed > 1e-6f ? -Vector3Dot(state.mImpactVelocity, state.mImpactNormal) / speed : 0.0f;
}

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

/// The patch a scrape plays: a new material is taken up only after it has been slid on for `frames` updates
/// in a row, so that crossing a seam does not chop the sound.
const sCollisionPatch* SwitchScrape(const sCollisionPatch* current, const sCollisionPatch* seen, int& countdown,
                                    int frames)
{
    if (!current || !seen || seen == current)
    {
        countdown = frames;
        return current ? current : seen;
    }
    if (--countdown > 0)
        return current;
    countdown = frames;
    return seen;
}

/// Audio updates a scrape is held, and at least one, since the hold is divided by it.
int ScrapeFrames()
{
    return std::max(gCollisions.mScrapeFrames.Value(), 1);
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
    : mEngine(new cEngineSFX(seed)), mScrape(new cAudioObjectEvent()), mImpacts(new cAudioObjectEventOneShot()),
      mRiderScrape(new cAudioObjectEvent())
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
    AddChild(mRiderScrape);
}

cVehicleSFX::~cVehicleSFX() = default;

void cVehicleSFX::Assign(int bike, const sAudioBike* state, const cSoundDatabase& database, bool rebind)
{
    if (bike == mBike && !rebind)
        return;
    mBike = bike;
    Stop(true);
    mScrapePatch = mRiderPatch = nullptr;
    mRetrigger = mScrapeTime = 0.0f;
    mScrapeHold = mRiderHold = mScrapeCountdown = mRiderCountdown = 0;
    mLastPartner = eImpactPartner::None;
    mSuspensionSpeed = mSuspensionTravel = 0.0f;
    if (bike < 0 || !state)
    {
        mBike = -1;
        mModel = nullptr;
        mCrashHeard = false;
        mEngine->Bind(nullptr, nullptr);
        for (cWheelSurfaceSFX* wheel : mWheels)
            wheel->Bind(nullptr);
        return;
    }
    // A bike that is already down when it is taken up does not sound its crash again.
    mCrashHeard = state->mCrashed;
    const sSoundModel* forced = database.ForcedModel();
    mModel = forced ? forced : database.FindModel(kModelNames[state->mClass == eEngineClass::Ex ? 1 : 0]);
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
    mix.mSuspensionSpeed = mSuspensionSpeed;
    mEngine->Follow(state, mix, dt);
    const float speed = SpeedFactor(state.mSpeed, 220.0f);
    const float lateral = SpeedFactor(state.mSideSpeed, 26.8166f);
    for (cWheelSurfaceSFX* wheel : mWheels)
        wheel->Follow(state, mix, mModel, speed, lateral, dt);
    FollowSuspension();
    const float level = mix.mProfile->Volume(eProfileVolume::Collision) * database.Master(eMasterVolume::Collision);
    FollowScrape(state, database, level, dt);
    FollowImpact(state, database, level, dt);
    FollowRiderScrape(state, database, level);
}

// The wheels' first patch loops measure the suspension; the engine wobbles with the mean of the wheels on
// the ground, smoothed and halved.
void cVehicleSFX::FollowSuspension()
{
    float speed = 0.0f, travel = 0.0f;
    int grounded = 0;
    for (int i = 0; i < 2; ++i)
    {
        const cWheelSurfaceSFX& wheel = *mWheels[size_t(i)];
        if (!wheel.Grounded())
            continue;
        speed += wheel.SuspensionSpeed();
        travel += wheel.Travel();
        grounded += wheel.Grounded() ? 1 : 0;
    }
    if (grounded == 0)
    {
        mSuspensionSpeed = 0.0f;
        return;
    }
    speed /= float(grounded);
    travel /= float(grounded);
    mSuspensionSpeed = std::clamp((mSuspensionSpeed * 0.8f + speed * 0.2f) * 0.5f, -1.0f, 1.0f);
    mSuspensionTravel = std::clamp((mSuspensionTravel * 0.8f + travel * 0.2f) * 0.5f, -1.0f, 1.0f);
}

// A bike down on its side scrapes along the ground's material, held a few updates past the last contact so
// that a bouncing slide sounds as one.
void cVehicleSFX::FollowScrape(const sAudioBike& state, const cSoundDatabase& database, float level, float dt)
{
    const int frames = ScrapeFrames();
    const sSurfaceMaterial* ground = database.MaterialForSurface(int(state.mSurface));
    const sCollisionPatch* slide = ground ? ground->mCollisionPatch : nullptr;
    const bool scraping = state.mScraping && slide && state.mSpeed > kScrapeSpeed;
    const sCollisionPatch* patch = SwitchScrape(mScrapePatch, scraping ? slide : nullptr, mScrapeCountdown, frames);
    if (patch != mScrapePatch)
    {
        mScrapePatch = patch;
        mScrape->SetEvent(&patch->mEvents[size_t(eCollisionEvent::BikeSlide)]);
    }
    mScrapeHold = scraping ? frames : std::max(mScrapeHold - 1, 0);
    if (mScrapeHold == 0 || !mScrapePatch)
    {
        mScrapeTime = 0.0f;
        if (mScrape->IsPlaying())
            mScrape->Stop();
        return;
    }
    mScrapeTime += dt;
    if (!mScrape->IsPlaying())
        mScrape->Start();
    const float held = float(mScrapeHold) / float(frames);
    mScrape->Local().SetVolume(
        std::min(held * state.mSpeed * gCollisions.mScrapeVolumeSpeed.Value() * 0.0045454544f * 10.0f,
                 gCollisions.mScrapeVolumeMax.Value()) *
        level);
}

// The strongest impact of the step, sized by its energy and how squarely it was met: a square hit that
// throws the rider is large, a touch slower than a walk is not heard. A trackside
// object sounds as its own kind, and the same kind twice running sounds once; another bike, the ground or
// a barrier sounds as the material hit. The crash itself always sounds.
void cVehicleSFX::FollowImpact(const sAudioBike& state, const cSoundDatabase& database, float level, float dt)
{
    const eImpactPartner partner = state.mImpactPartner;
    if (!state.mCrashed)
        mCrashHeard = false;
    bool allowed = true;
    if (mRetrigger > 0.0f)
    {
        mRetrigger -= dt;
        allowed = mRetrigger < 0.0f;
        if (allowed)
            mRetrigger = 0.0f;
    }
    // Knocks during a long slide are part of its sound.
    if (mScrapeTime > kLongScrape)
        allowed = false;
    const bool crash = state.mCrashed && !mCrashHeard;
    const float factor = partner == eImpactPartner::AiBike ? gCollisions.mAiFactor.Value() : 1.0f;
    // A glancing blow sounds smaller than a square one of the same energy; a touch at walking pace not at all.
    float impact = factor * HeadOn(state) * state.mImpact;
    const float strength = factor * Vector3Dot(state.mImpactVelocity, state.mImpactVelocity);
    const sCollisionPatch* patch = nullptr;
    const bool object =
        partner == eImpactPartner::Cone || partner == eImpactPartner::Barrel || partner == eImpactPartner::Board;
    if (object)
    {
        patch = database.FindCollisionPatch(partner == eImpactPartner::Cone     ? "Cone"
                                            : partner == eImpactPartner::Barrel ? "Barrel"
                                                                                : "Barrier");
        allowed = allowed && partner != mLastPartner;
    }
    else
    {
        // Another bike is heard through the default material; a crash without a hit, through the ground.
        const eSurface surface =
            state.mImpactSurface != eSurface::None || impact > 0.0f ? state.mImpactSurface : state.mSurface;
        const sSurfaceMaterial* material = database.MaterialForSurface(int(surface));
        patch = material ? material->mCollisionPatch : nullptr;
    }
    if ((impact <= 0.0f || strength < gCollisions.mMinMag.Value()) && !crash)
    {
        mLastPartner = eImpactPartner::None;
        return;
    }
    if (!allowed || !patch)
        return;
    if (crash)
    {
        impact = std::max(impact, gCollisions.mThresholdSmall.Value());
        mCrashHeard = true;
    }
    else if (state.mSpeed < kImpactSilentSpeed)
        return;
    eCollisionEvent size;
    float volume;
    if (impact >= gCollisions.mThresholdLarge.Value())
        size = eCollisionEvent::BikeLarge, volume = gCollisions.mVolumeLarge.Value();
    else if (impact >= gCollisions.mThresholdMedium.Value())
        size = eCollisionEvent::BikeMedium, volume = gCollisions.mVolumeMedium.Value();
    else if (impact >= gCollisions.mThresholdSmall.Value())
        size = eCollisionEvent::BikeSmall, volume = gCollisions.mVolumeSmall.Value();
    else
        return;
    mImpacts->PlayAt(patch->mEvents[size_t(size)], level * volume, nullptr, nullptr);
    mLastPartner = partner;
    mRetrigger = gCollisions.mRetriggerTime.Value();
}

// A thrown rider sliding along the ground scrapes on the material under it, where it is.
void cVehicleSFX::FollowRiderScrape(const sAudioBike& state, const cSoundDatabase& database, float level)
{
    const int frames = ScrapeFrames();
    const sSurfaceMaterial* ground = database.MaterialForSurface(int(state.mRiderSurface));
    const sCollisionPatch* slide = ground ? ground->mCollisionPatch : nullptr;
    const bool scraping = state.mCrashed && state.mRiderScraping && slide;
    const sCollisionPatch* patch = SwitchScrape(mRiderPatch, scraping ? slide : nullptr, mRiderCountdown, frames);
    if (patch != mRiderPatch)
    {
        mRiderPatch = patch;
        mRiderScrape->SetEvent(&patch->mEvents[size_t(eCollisionEvent::RiderSlide)]);
    }
    mRiderHold = scraping ? frames : (state.mCrashed ? std::max(mRiderHold - 1, 0) : 0);
    if (mRiderHold == 0 || !mRiderPatch)
    {
        if (mRiderScrape->IsPlaying())
            mRiderScrape->Stop();
        return;
    }
    Vector3 offset;
    Vec3Sub(offset, state.mRiderPosition, state.mPosition);
    mRiderScrape->Local().SetPosition(offset);
    if (!mRiderScrape->IsPlaying())
        mRiderScrape->Start();
    const float held = float(mRiderHold) / float(frames);
    mRiderScrape->Local().SetVolume(
        std::min(held * gCollisions.mRiderScrapeVolumeSpeed.Value() * state.mRiderSpeed * 0.010170067f,
                 gCollisions.mRiderScrapeVolumeMax.Value()) *
        level);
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
