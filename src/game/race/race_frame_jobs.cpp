#include "game/race/race_frame_jobs.h"

#include "game/camera/race_camera.h"
#include "game/race/race_state.h"
#include "game/render/camera_manager.h"

void PostFrameJobs(float seconds, bool running)
{
    (void)seconds; // the animated instances, cut scenes and crowds that it advances are not built here
    (void)running;
    if (!CurrentRace())
        return;
    // The views of this frame's cameras; the frame draws them once the scene's buffers flip.
    if (Pigmo2::cCameraManager* cameras = Pigmo2::cCameraManager::Get())
        cameras->UpdateViews();
    // The drawn bikes choose their detail by the first view's distance.
    cRace& race = *CurrentRace();
    if (race.mDrawing && RaceCameraCount() > 0)
        PlaceRaceDrawing(*race.mDrawing, race, RaceCamera(0).Position());
}

void UpdateHaltedRaceCameras()
{
    if (!CurrentRace())
        return;
    sCameraStep step;
    step.mRaceFrame = gRaceState.mFrame;
    step.mRacePhase = int32_t(gRaceState.mPhase);
    UpdateRaceCameras(true, step);
}
