#pragma once
// The race's once-per-frame work after the frame's steps, and the cameras of a halted game.

/// After the steps of a frame in the race state: seconds is the game time the steps covered, running
/// is false while the game is halted.
void PostFrameJobs(float seconds, bool running);
/// Each step while the game is halted: the race cameras in their paused mode.
void UpdateHaltedRaceCameras();
