#pragma once
// The main loop's frame: the white back buffer that HUD captions are drawn over, the current game state's
// draw, the present, and a screenshot of that picture when one was asked for. The frame waits for the
// workers' jobs before it draws and hands them the next frame's jobs after.

/// Once per message-loop pass.
void DrawFrame();

/// What this frame's update wrote becomes what the next frame draws: the model instances' and the scenes'
/// two halves change places.
void FlipDrawBuffers();

/// Runs at the end of each frame's draw while the workers are parked, before they are given the next jobs.
using WorkerHandOverHook = void (*)();
void SetWorkerHandOverHook(WorkerHandOverHook hook);
