#include "game/race/race_sound_feed.h"

#include "audio/race/race_sound.h"
#include "game/camera/race_camera.h"
#include "game/flow/game_flags.h"
#include "game/race/race_phases.h"
#include "game/race/race_state.h"
#include "overlays/hud.h"

#include <algorithm>
#include <array>

namespace
{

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

// The crowd swings quickly before the start and as the race gets going, then more slowly with the place of
// the bike that the first view follows: the first three thrill it.
Audio::sAudioAmbience CrowdMood()
{
    constexpr int32_t kSettlingSteps = 300;
    Audio::sAudioAmbience mood;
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
        return mood;
    }
    const int32_t place = RaceCameraCount() > 0 ? RaceCamera(0).Target().mProgress.mPosition + 1 : 1;
    mood.mExcitement = std::min(3.0f / float(std::max(place, 1)), 1.0f);
    return mood;
}

} // namespace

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
    }
    RaceSound::Update(race.mBikes, std::span(views.data(), size_t(std::max(count, 1))),
                      (GameFlags & kGameFlagPaused) != 0, CrowdMood());
}
