#include "game/race/race_sound_feed.h"

#include "audio/race/race_sound.h"
#include "data/game_tables.h"
#include "game/camera/race_camera.h"
#include "game/flow/game_flags.h"
#include "game/race/race_phases.h"
#include "game/race/race_state.h"
#include "game/settings/game_settings.h"
#include "overlays/hud.h"
#include "race/moving_assets/moving_assets.h"
#include "scripting/records/records.h"

#include <algorithm>
#include <array>

namespace
{

// The rider's own eyes, and the cameras fixed to the bike: the listener rides with the rider.
bool IsRiderView(eCameraMode mode)
{
    return mode == eCameraMode::Cockpit1 || mode == eCameraMode::Cockpit2 || mode == eCameraMode::FrontWheel ||
           mode == eCameraMode::RearWheel || (mode >= eCameraMode::Mounted1 && mode <= eCameraMode::Mounted6);
}

// What the start lights showed at the last hand-over.
struct sStartLightsHeard
{
    int32_t mLit = 0;
    bool mGo = false;
};
sStartLightsHeard gStartHeard;

// A beep as each red lamp lights and a higher one as they turn green. Only read of the race: the lamps
// follow the race frame as the HUD draws them.
void CueStartLights()
{
    const bool lights = gRaceState.mPhase == eRacePhase::StartingLights;
    const bool racing = IsRacingPhase(gRaceState.mPhase);
    if (!lights && !racing)
    {
        gStartHeard = {};
        return;
    }
    if (lights && gRaceState.mFrame < 0)
    {
        const int32_t lit = StartLightsLit(gRaceState.mFrame, StartSequenceSeconds() * 60);
        if (lit > gStartHeard.mLit)
            RaceSound::PlayCue(Audio::eFrontEndSound::StartBeep);
        gStartHeard.mLit = lit;
        return;
    }
    // The green comes only after red lamps that were heard: a race started without lights starts quietly.
    if (!gStartHeard.mGo && gStartHeard.mLit > 0)
        RaceSound::PlayCue(Audio::eFrontEndSound::StartGo);
    gStartHeard.mGo = true;
}

constexpr float kCrowdSpread = 30.0f;        ///< Metres to the side of the bike at which a one-sided crowd stands
constexpr float kCrawlingSpeed = 2.2347221f; ///< 5 mph

// The place of the followed bike at the last hand-over, for the crowd's cheer at a pass.
int32_t gHeardPlace = 100;

// The crowd swings quickly before the start and as the race gets going, then more slowly with the place of
// the bike that the first view follows: the first three thrill it, a pass makes it cheer and a bike
// crawling along lets it down. It stands beside that bike where the track has stands, and gasps when the
// bike comes off.
Audio::sAudioAmbience CrowdMood()
{
    constexpr int32_t kSettlingSteps = 300;
    Audio::sAudioAmbience mood;
    const eGameMode mode = gGameSettings.Mode();
    if (mode == eGameMode::Practice || mode == eGameMode::Preview || mode == eGameMode::SplitScreen ||
        RaceCameraCount() == 0)
        return mood;
    const cRaceBike& bike = RaceCamera(0).Target();
    // The bytes count the spectators left and right of the lap's spline at the bike's node: the crowd is
    // heard on the side of the track where more of them stand.
    const float left = float(bike.mView.mCrowdDensity[0]) / 255.0f;
    const float right = float(bike.mView.mCrowdDensity[1]) / 255.0f;
    mood.mCrowdAmount = std::max(left, right);
    Vector3 side = bike.mTracker.Spline().Count() > 0 ? bike.mTracker.Spline().Point(bike.mTracker.Node()).mSide
                                                      : Vector3(1.0f, 0.0f, 0.0f);
    Vec3Scale(side, side, (right - left) * kCrowdSpread);
    Vec3Add(mood.mCrowdPosition, bike.mPose.mPosition, side);

    const eRacePhase phase = gRaceState.mPhase;
    if (int32_t(phase) < int32_t(eRacePhase::Racing) || gRaceState.mFrame < kSettlingSteps)
    {
        mood.mResponseTime = 1.0f;
        switch (phase)
        {
        case eRacePhase::StartingGrid: mood.mExcitement = 0.2f; break;
        case eRacePhase::UmbrellaGirls: mood.mExcitement = 0.4f; break;
        case eRacePhase::SpinCamera: mood.mExcitement = 0.6f; break;
        default: mood.mExcitement = 0.9f; break;
        }
    }
    else if (phase == eRacePhase::PostRaceCutScene)
        mood.mExcitement = 3.0f / float(std::max(gHeardPlace, 1));
    else
    {
        const int32_t place = bike.mProgress.mPosition + 1;
        mood.mExcitement = 3.0f / float(std::max(place, 1));
        if (Vector3Length(bike.mPose.mVelocity) * 60.0f < kCrawlingSpeed)
            mood.mFlags |= Audio::sAudioAmbience::kCrawling;
        if (place < gHeardPlace)
            mood.mFlags |= Audio::sAudioAmbience::kGainedPlace;
        gHeardPlace = place;
    }
    const float most = mode == eGameMode::KvQualify ? 0.8f : 1.0f;
    mood.mExcitement = std::clamp(mood.mExcitement, 0.0f, most);
    mood.mCrowdAmount = std::clamp(mood.mCrowdAmount, 0.0f, phase == eRacePhase::PreRaceCutScene ? 0.5f : most);
    mood.mIncident = bike.mCrash.mCrashed;
    const TrackData* track = gRaceState.mRace ? GetTrackData(gRaceState.mRace->mTrackId) : nullptr;
    mood.mTannoyGate = track && track->mTrackType == GameType::Kv ? 1.0f : 0.0f;
    return mood;
}

class cRaceMovingAssetSound final : public IMovingAssetSound
{
public:
    int Add(const char* name) override { return RaceSound::AddMovingAsset(name); }
    void Place(int index, const Vector3& position) override { RaceSound::MoveAsset(index, position); }
};

} // namespace

IMovingAssetSound& RaceMovingAssetSound()
{
    static cRaceMovingAssetSound sound;
    return sound;
}

void FeedRaceSound(const cRace& race)
{
    CueStartLights();
    std::array<Audio::sAudioView, Audio::kMaxAudioViews> views{};
    const int count = std::min(RaceCameraCount(), Audio::kMaxAudioViews);
    for (int i = 0; i < count; ++i)
    {
        const cRaceCamera& camera = RaceCamera(i);
        Audio::sAudioView& view = views[size_t(i)];
        view.mPosition = camera.Position();
        // The camera moves once per race step.
        Vec3Scale(view.mVelocity, camera.PositionDelta(), 60.0f);
        view.mForward = camera.Direction();
        view.mUp = camera.Up();
        view.mSubject = camera.Target().Index();
        view.mHelicopter = camera.Mode() == eCameraMode::Helicopter;
        view.mProfile = IsRiderView(camera.Mode()) ? Audio::eMixProfile::OnBike : Audio::eMixProfile::BikeSubject;
    }
    RaceSound::Update(race.mBikes, std::span(views.data(), size_t(std::max(count, 1))),
                      (GameFlags & kGameFlagPaused) != 0, CrowdMood(), race.mTrack.Rainy());
    if (gRaceState.mFrame >= 0)
        RaceSound::KeepMusicPlaying();
    else
        gHeardPlace = 100;
}
