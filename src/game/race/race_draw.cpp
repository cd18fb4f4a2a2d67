#include "game/race/race_draw.h"
#include "game/race/race_hud.h"
#include "game/race/race_screens.h"

#include "game/camera/race_camera.h"
#include "game/challenge/challenge_hud.h"
#include "game/flow/game_flags.h"
#include "game/race/race_drawing.h"
#include "game/race/race_name_labels.h"
#include "game/race/race_state.h"
#include "game/race/track_visibility.h"
#include "game/render/camera_manager.h"
#include "game/render/race_view.h"

#include "frontend/loading/race_frame.h"
#include "frontend/loading/wipe_clip.h"

namespace
{

// One picture of each view that the camera manager holds, in view order, into its rectangle.
void DrawRaceViews(Pigmo2::cCameraManager& cameras)
{
    BeginRaceViews((GameFlags & kGameFlagPaused) != 0);
    for (uint32_t i = 0; i < cameras.ViewCount(); ++i)
    {
        const Pigmo2::cView* view = cameras.GetView(i);
        const Pigmo2::sViewCameraState* state = cameras.GetViewState(i);
        if (!view || !state)
            continue;
        if (int(i) < RaceCameraCount())
        {
            const Scene::cVisibilityFilter filter = VisibilityFilterOf(LookUpTrackVisibility(RaceCamera(int(i))));
            DrawRaceSceneView(i, view->mCamera, state->mViewport, &filter);
        }
        else
            DrawRaceSceneView(i, view->mCamera, state->mViewport);
    }
    EndRaceViews();
}

void DrawNameLabels(Pigmo2::cCameraManager& cameras)
{
    for (uint32_t i = 0; i < cameras.ViewCount(); ++i)
    {
        const Pigmo2::cView* view = cameras.GetView(i);
        const Pigmo2::sViewCameraState* state = cameras.GetViewState(i);
        if (view && state)
            DrawRiderNameLabels(i, view->mCamera, state->mViewport);
    }
}

} // namespace

void RaceDraw()
{
    sRaceControlState& control = gRaceState.mControl;
    ++control.mDrawn;
    if (gRaceState.mFrame >= 0)
        ++control.mDrawnSinceStart;
    // Leaving waits for a few pictures at full black, so that the last one shown is black.
    if ((GameFlags & kGameFlagLeaving) && gRaceState.mFade.mLevel == 255)
        ++control.mDrawnAtFullFade;
    Pigmo2::cCameraManager* cameras = Pigmo2::cCameraManager::Get();
    cRace* race = CurrentRace();
    if (race && cameras && cameras->ViewCount() > 0 && RaceDrawingSeen())
    {
        if (race->mDrawing)
        {
            ApplyRaceTrackLook(*race->mDrawing);
            BeginRaceParticles(*race->mDrawing, int32_t(cameras->ViewCount()));
        }
        DrawRaceViews(*cameras);
        if (race->mDrawing)
            EndRaceParticles(*race->mDrawing);
        DrawRaceCockpits();
        DrawRaceFrameOverlays(gRaceState.mFade.mLevel);
        // Split views keep their HUD over the wipes; a single view's wipe covers its HUD too.
        const bool split = cameras->ViewCount() > 1;
        if (split)
            DrawRaceWipes();
        if (!RaceScreensHideHud())
        {
            DrawNameLabels(*cameras);
            DrawChallengeOverlay();
            DrawRaceHud();
        }
        if (!split)
            DrawRaceWipes();
    }
    DrawRaceScreenStack();
}
