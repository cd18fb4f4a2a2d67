#include "game/race/race_draw.h"

#include "game/camera/race_camera.h"
#include "game/flow/game_flags.h"
#include "game/race/race_state.h"
#include "game/render/race_view.h"

#include "render/bucket/view.h"

namespace
{

// One picture of each race camera, in view order, into its rectangle of the screen.
void DrawRaceViews()
{
    BeginRaceViews();
    for (int i = 0; i < RaceCameraCount(); ++i)
    {
        const cRaceCamera& camera = RaceCamera(i);
        cCameraView view;
        camera.FillView(view);
        const sViewRect rect{camera.ViewportX(), camera.ViewportY(), camera.ViewportW(), camera.ViewportH()};
        DrawRaceSceneView(uint32_t(i), view, rect);
    }
    EndRaceViews();
}

} // namespace

void RaceDraw()
{
    sRaceControlState& control = gRaceState.mControl;
    if (gRaceState.mFrame >= 0)
        ++control.mDrawnSinceStart;
    // Leaving waits for a few pictures at full black, so that the last one shown is black.
    if ((GameFlags & kGameFlagLeaving) && gRaceState.mFade.mLevel == 255)
        ++control.mDrawnAtFullFade;
    if (CurrentRace() && RaceCameraCount() > 0)
        DrawRaceViews();
}
