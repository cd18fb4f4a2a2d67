#include "game/race/race_frame_jobs.h"

#include "game/camera/race_camera.h"
#include "game/race/race_crowd.h"
#include "game/race/race_state.h"
#include "game/render/camera_manager.h"

void PostFrameJobs(float seconds, bool running)
{
    (void)running; // the animated instances and cut scenes that it advances are not built here
    if (!CurrentRace())
        return;
    // The views of this frame's cameras; the frame draws them once the scene's buffers flip.
    if (Pigmo2::cCameraManager* cameras = Pigmo2::cCameraManager::Get())
        cameras->UpdateViews();
    // The drawn bikes choose their detail by the first view's distance.
    cRace& race = *CurrentRace();
    if (race.mDrawing && RaceCameraCount() > 0)
        PlaceRaceDrawing(*race.mDrawing, race, RaceCamera(0).Position());
    // The first job of the worker: the crowd, with exactly one view drawn.
    PostCrowdJob(seconds);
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
