#pragma once
// How a local player's controls and race move the cameras that follow the player's bike: the camera
// button, looking back, a long crash and the finish. The bike's input step calls it each step from race
// phase 7 on while the player, not the computer, rides the bike.
class cRaceBike;
class RaceBikeList;

struct sPlayerCameraInput
{
    bool mChangeView = false; ///< The camera button went down this step
    bool mLookBack = false;   ///< The look-back button is held
};

void UpdatePlayerCameras(cRaceBike& bike, const sPlayerCameraInput& input);

/// After a local player's bike has finished, while no replay is watched and no reset is pending: the
/// cameras on it move to the finish views, which then rotate by themselves.
void UpdateFinishCameras(cRaceBike& bike, const RaceBikeList& bikes);
