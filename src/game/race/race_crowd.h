#pragma once
// The race's crowd: loaded with the race's drawing when a single view is drawn and "GraphicsDetail/Crowd" is
// above 0, animated by the frame's first worker job, handed back to the main thread at the end of each
// frame, and unloaded before the race's heap level goes. The crowd reads the race and writes nothing to it.

/// At start-up: the crowd manager for the process, and the batch's draw.
void CreateCrowdManager();
void DestroyCrowdManager();

/// With the race's drawing; false when no crowd loaded (none asked for, or a file failed, which one line
/// names).
bool LoadRaceCrowd();
/// Waits for the crowd job, then unloads the crowd. Safe to call when none is loaded.
void UnloadRaceCrowd();
/// Waits until the worker has finished the crowd job it is running, if any.
void WaitForCrowdJob();

/// In the frame's jobs: the crowd's job for this frame, on the worker when allowed.
void PostCrowdJob(float seconds);
/// Whether a crowd is loaded for the current race.
bool RaceCrowdLoaded();
