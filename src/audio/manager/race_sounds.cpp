#include "audio/manager/race_sounds.h"

#include "audio/objects/audio_system.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>
#include <limits>

namespace Audio
{

namespace
{

constexpr const char* kEnginePaths[] = {"bikes/kv/engine", "bikes/ex/engine"};
constexpr const char* kSurfacePaths[] = {"", "tyres/road", "tyres/grass", "tyres/gravel"};
constexpr int kImpactRetrigger = 6;    ///< Audio updates between two impact sounds of one bike
constexpr float kImpactFloor = 0.05f;  ///< Impacts below this strength make no sound
constexpr float kRollingSpeed = 40.0f; ///< Metres per second at which rolling tyres are at full volume
// The race's share of full scale: five bikes close by at full throttle with their tyres sliding stay below
// it, so the mix never clips.
constexpr float kRaceMixLevel = 0.4f;
constexpr float kLimiterRevs = 14500.0f; ///< The kv engines' cut-out; the ex class cuts out lower
constexpr float kExLimiterRevs = 10800.0f;
constexpr int kLimiterRetrigger = 5;
constexpr float kBackfireRevs = 0.55f; ///< Of the limiter: a closed throttle above this pops

struct sCrowdTweaks
{
    /// When not 0, the crowd's excitement stays at this.
    FloatTweakVariable mCrowdExcitement{0.0f, "sound/crowd/crowd_excitment", 0.0f, 1.0f};
};
sCrowdTweaks gCrowdTweaks;

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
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

} // namespace

cVehicleSFX::cVehicleSFX()
    : mEngine(new cAudioObjectEvent()), mTyres(new cAudioObjectEvent()), mScrape(new cAudioObjectEvent()),
      mImpacts(new cAudioObjectEventOneShot())
{
    for (size_t i = 1; i < mSurfaceNames.size(); ++i)
        mSurfaceNames[i].Set(kSurfacePaths[i]);
    mImpactName.Set("impacts/hit");
    mScrapeName.Set("impacts/scrape");
    mScrape->SetEvent(&mScrapeName);
    mShiftName.Set("bikes/shift");
    mLimiterName.Set("bikes/limiter");
    mBackfireName.Set("bikes/backfire");
    AddChild(mEngine);
    AddChild(mTyres);
    AddChild(mScrape);
    AddChild(mImpacts);
}

cVehicleSFX::~cVehicleSFX() = default;

void cVehicleSFX::Assign(int bike, const sAudioBike* state)
{
    if (bike == mBike)
        return;
    mBike = bike;
    Stop(true);
    if (bike < 0 || !state)
    {
        mBike = -1;
        return;
    }
    mClass = state->mClass;
    mEngineName.Set(kEnginePaths[state->mClass == eEngineClass::Ex ? 1 : 0]);
    mEngine->SetEvent(&mEngineName);
    mSurface = eTyreSurface::None;
    mImpactWait = 0;
    mLimiterWait = 0;
    mGear = state->mGear;
    mLoad = state->mLoad;
    Local().SetPosition(state->mPosition);
    Local().SetVelocity(state->mVelocity);
    Start(false);
    mEngine->Start();
    mImpacts->Start();
    Follow(*state);
}

void cVehicleSFX::Follow(const sAudioBike& state)
{
    if (mBike < 0)
        return;
    Local().SetPosition(state.mPosition);
    Local().SetVelocity(state.mVelocity);
    mEngine->SetParameter(int(eEngineParameter::Revs), state.mRevs);
    mEngine->SetParameter(int(eEngineParameter::Load), Clamp01(state.mLoad));
    FollowSurface(state);
    FollowContacts(state);
    FollowEngineEvents(state);
}

void cVehicleSFX::FollowEngineEvents(const sAudioBike& state)
{
    const float limiter = mClass == eEngineClass::Ex ? kExLimiterRevs : kLimiterRevs;
    if (state.mGear > mGear && mGear > 0)
        mImpacts->PlayAt(mShiftName, 1.0f, nullptr, nullptr);
    if (mLimiterWait > 0)
        --mLimiterWait;
    if (state.mRevs >= limiter && mLimiterWait == 0)
    {
        mImpacts->PlayAt(mLimiterName, 1.0f, nullptr, nullptr);
        mLimiterWait = kLimiterRetrigger;
    }
    // The throttle snapping shut at high revs.
    const bool backfire = mLoad > 0.8f && state.mLoad < 0.2f && state.mRevs > kBackfireRevs * limiter;
    mEngine->SetParameter(int(eEngineParameter::Backfire), backfire ? 1.0f : 0.0f);
    if (backfire)
        mImpacts->PlayAt(mBackfireName, 1.0f, nullptr, nullptr);
    mGear = state.mGear;
    mLoad = state.mLoad;
}

void cVehicleSFX::FollowSurface(const sAudioBike& state)
{
    if (state.mSurface != mSurface)
    {
        mSurface = state.mSurface;
        mTyres->Stop();
        if (mSurface != eTyreSurface::None)
        {
            mTyres->SetEvent(&mSurfaceNames[size_t(mSurface)]);
            mTyres->Start();
        }
    }
    if (mSurface == eTyreSurface::None)
        return;
    // Road tyres are heard mostly when they slide; grass and gravel whenever the bike moves.
    const float rolling = Clamp01(state.mSpeed / kRollingSpeed);
    const float volume =
        mSurface == eTyreSurface::Road ? 0.15f * rolling + 0.85f * Clamp01(state.mSkid) : Clamp01(2.0f * rolling);
    mTyres->Local().SetVolume(volume);
    mTyres->SetParameter(int(eSurfaceParameter::Skid), Clamp01(state.mSkid));
    mTyres->SetParameter(int(eSurfaceParameter::Pitch), 0.8f + 0.4f * rolling);
}

void cVehicleSFX::FollowContacts(const sAudioBike& state)
{
    if (state.mScraping && !mScrape->IsPlaying())
        mScrape->Start();
    else if (!state.mScraping && mScrape->IsPlaying())
        mScrape->Stop();
    if (state.mScraping)
        mScrape->Local().SetVolume(Clamp01(state.mSpeed / 20.0f));

    if (mImpactWait > 0)
        --mImpactWait;
    if (state.mImpact >= kImpactFloor && mImpactWait == 0)
    {
        mImpacts->PlayAt(mImpactName, Clamp01(state.mImpact), nullptr, nullptr);
        mImpactWait = kImpactRetrigger;
    }
}

cRaceSounds::cRaceSounds(cAudioSystem& system)
    : mSystem(system), mRoot(new cAudioObject()), mWind(new cAudioObjectEvent())
{
    for (cVehicleSFX*& vehicle : mVehicles)
    {
        vehicle = new cVehicleSFX();
        mRoot->AddChild(vehicle);
    }
    mWindName.Set("ambience/wind");
    mWind->SetEvent(&mWindName);
    mRoot->AddChild(mWind);
    mRoot->Local().SetVolume(kRaceMixLevel);
    mSystem.AddChild(mRoot);
    mRoot->Start();
}

cRaceSounds::~cRaceSounds()
{
    mSystem.RemoveChild(mRoot);
    delete mRoot;
    mSystem.SetListenerCount(1);
}

void cRaceSounds::AddStaticSound(const EventName& event, const Vector3& position, float volume)
{
    auto* sound = new cAudioObjectEvent(&event);
    sound->Local().SetPosition(position);
    sound->Local().SetVolume(volume);
    mRoot->AddChild(sound);
    sound->Start();
    mStatics.push_back(sound);
}

void cRaceSounds::UpdateAmbience(const sAudioSnapshot& snapshot, float dt)
{
    const float target = Clamp01(snapshot.mAmbience.mExcitement);
    const float step = dt / std::max(snapshot.mAmbience.mResponseTime, 0.01f);
    mCrowdLevel = target > mCrowdLevel ? std::min(target, mCrowdLevel + step) : std::max(target, mCrowdLevel - step);
    const float pinned = gCrowdTweaks.mCrowdExcitement.Value();
    const float level = pinned != 0.0f ? pinned : mCrowdLevel;
    for (cAudioObjectEvent* sound : mStatics)
        sound->SetParameter(0, level);
}

void cRaceSounds::Update(const sAudioSnapshot& snapshot)
{
    if (snapshot.mPaused != mPaused)
    {
        mPaused = snapshot.mPaused;
        mRoot->SetPaused(mPaused);
    }
    SetListeners(snapshot);
    AssignVehicles(snapshot);
    UpdateWind(snapshot);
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

void cRaceSounds::AssignVehicles(const sAudioSnapshot& snapshot)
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
            vehicle->Assign(-1, nullptr);
    for (int i = 0; i < chosen; ++i)
    {
        const int bike = order[size_t(i)].second;
        if (isHeard(bike))
            continue;
        for (cVehicleSFX* vehicle : mVehicles)
            if (vehicle->Bike() < 0)
            {
                vehicle->Assign(bike, &snapshot.mBikes[size_t(bike)]);
                break;
            }
    }
    for (cVehicleSFX* vehicle : mVehicles)
        if (vehicle->Bike() >= 0)
            vehicle->Follow(snapshot.mBikes[size_t(vehicle->Bike())]);
}

void cRaceSounds::UpdateWind(const sAudioSnapshot& snapshot)
{
    const int subject = snapshot.mViews[0].mSubject;
    float speed = Vector3Length(snapshot.mViews[0].mVelocity);
    if (subject >= 0 && subject < std::clamp(snapshot.mBikeCount, 0, kMaxAudioBikes))
        speed = snapshot.mBikes[size_t(subject)].mSpeed;
    if (!mWind->IsPlaying())
        mWind->Start();
    mWind->SetParameter(int(eWindParameter::Speed), speed);
}

} // namespace Audio
