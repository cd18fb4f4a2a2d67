#include "audio/race/race_sound.h"

#include "physics/surface.h"
#include "race/race_bike.h"
#include "race/race_bike_list.h"
#include "scripting/records/records.h"
#include "storage/files/handles.h"

#include <algorithm>
#include <memory>

namespace RaceSound
{

namespace
{

constexpr float kStepsPerSecond = 60.0f; ///< Race steps; the pose's velocity is per step

std::unique_ptr<Audio::cSoundManager> gManager;

Audio::eTyreSurface TyreSurface(uint8_t surface)
{
    switch (static_cast<eSurface>(surface))
    {
    case eSurface::Track:
    case eSurface::DarkTrack:
    case eSurface::Pitlane:
    case eSurface::Kerb:
    case eSurface::Concrete:
    case eSurface::Boards: return Audio::eTyreSurface::Road;
    case eSurface::Grass: return Audio::eTyreSurface::Grass;
    case eSurface::Gravel:
    case eSurface::Sand: return Audio::eTyreSurface::Gravel;
    default: return Audio::eTyreSurface::None;
    }
}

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

void LoadRace(int viewCount, const std::string& trackFolder)
{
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
    gManager->LoadTrack(viewCount, text);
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

void PlayCue(Audio::eFrontEndSound cue)
{
    if (gManager)
        gManager->QueueSound(int(cue), 1.0f);
}

Audio::sAudioBike DescribeBike(const cRaceBike& bike)
{
    Audio::sAudioBike out;
    const sBikePose& pose = bike.mPose;
    out.mPosition = pose.mPosition;
    Vec3Scale(out.mVelocity, pose.mVelocity, kStepsPerSecond);
    out.mSpeed = Vector3Length(out.mVelocity);
    out.mRevs = pose.mDisplayRevs;
    out.mGear = pose.mGear;
    out.mLoad = float(bike.mControls.mInput.mAccelerate) / 255.0f;
    const bool sliding = bike.mWheels.mTractionLoss != 0 || bike.mWheels.mBurnout;
    out.mSkid = sliding ? 1.0f : 0.0f;
    out.mSurface = bike.mWheels.mRearOnGround ? TyreSurface(bike.mWheels.mSurface) : Audio::eTyreSurface::None;
    out.mImpact = std::clamp(bike.mDamage.mStrongestImpact, 0.0f, 1.0f);
    out.mScraping = bike.mCrash.mCrashed && out.mSpeed > 1.0f;
    if (bike.Model() && bike.Model()->mType == GameType::Extreme)
        out.mClass = Audio::eEngineClass::Ex;
    return out;
}

void Update(const RaceBikeList& bikes, std::span<const Audio::sAudioView> views, bool paused,
            const Audio::sAudioAmbience& ambience)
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
    snapshot.mPaused = paused;
    snapshot.mAmbience = ambience;
    gManager->SyncGameState(snapshot);
}

} // namespace RaceSound
