#pragma once
// Watching the race replay: a small queue of commands that the replay panel (or the keys below) feeds,
// the play state (paused, slow, play, loop, fast forward) and the start and end of viewing, with the
// return to the live race when the replay was watched in the middle of it.
#include <array>
#include <cstdint>

enum class eReplayCommand : int32_t
{
    None = 0,
    Pause = 1,
    Restart = 2,          ///< Back to the first keyframe
    PreviousKeyframe = 3, ///< Back to the keyframe before the one playing
    Step = 4,             ///< One step, then paused
    SlowMotion = 5,
    Play = 6,
    PlayLoop = 7,
    FastForward = 8,
    NextKeyframe = 9,
    LastKeyframe = 10,
    EndViewing = 11,
};

enum class eReplayViewingState : int32_t
{
    Paused = 0,
    Slow = 1, ///< A quarter of the speed
    Playing = 2,
    Looping = 3,
    FastForward = 4,
    Ending = 5, ///< The end callback runs in the next step
    Ended = 6,
};

using ReplayContext = std::array<uint8_t, 56>;
/// Called after the replay jumped to another place of the race (a keyframe, its start, or back to the live
/// race): what the race drawing keeps from frame to frame, such as particles, no longer fits the picture.
using ReplayJumpHook = void (*)();
void SetReplayJumpHook(ReplayJumpHook hook);
using ReplayEndCallback = void (*)(const ReplayContext& context, int32_t result);

/// Starts watching the race replay from its first keyframe, playing. restoreLive: at the end the race
/// goes on from where it stood. False when no race replay is kept or it is empty.
bool StartReplayViewing(ReplayEndCallback callback, const ReplayContext& context, bool restoreLive);
/// Into the first free of four slots; dropped when all are taken.
void QueueReplayCommand(eReplayCommand command);
bool IsReplayViewing();
eReplayViewingState ReplayViewingState();
/// 0..1 through the replay; 1 at its end.
float ReplayProgress();
/// The next of the replay's camera views, on every race view.
void NextReplayCamera();

/// A new race: nothing is watched and no command waits.
void ResetReplayViewer();
/// The race step's part while a replay is watched: the next command, then the play state.
void PlayViewerFrame();

/// The keys that drive the replay while the panel is not there, once per game update: F1 watches the
/// race again from its start (and, watching, returns to the race), F2 plays or pauses, F3 jumps to the
/// start, F4 jumps back one keyframe, F5 slow motion, F6 fast forward, and V the next camera.
void HandleReplayKeys();
