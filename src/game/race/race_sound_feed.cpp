#include "game/race/race_sound_feed.h"

#include "audio/race/race_sound.h"
#include "game/camera/race_camera.h"
#include "game/flow/game_flags.h"
#include "game/race/race_state.h"

#include <algorithm>
#include <array>

void FeedRaceSound(const cRace& race)
{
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
                      (GameFlags & kGameFlagPaused) != 0);
}
