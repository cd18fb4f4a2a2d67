#pragma once
// The race's replay and ghost recordings as race control drives them: the buffers, the budget taken at
// race set-up, the start of recording when racing begins, and the step that the race step ends with.
// While a replay is watched the recorded controls drive the human bikes; a ghost's drive its ghost bike.
#include <cstdint>

class cReplayBuffer;
class cRaceBike;
class Input;

inline constexpr uint32_t kRaceReplayCapacity = 2097152;
inline constexpr uint32_t kGhostReplayCapacity = 1047552;

/// The race buffer and the two ghost buffers over its memory; made once, on first use.
cReplayBuffer& RaceReplayBuffer();
cReplayBuffer& GhostBuffer(int which);

/// The race buffer when this race records or shows a race replay, else null.
cReplayBuffer* RaceBufferInUse();
/// Race frames between forced keyframes, as the budget set them.
int32_t ReplayKeyframeInterval();
/// The budget's estimate of a race keyframe's bytes: header, every bike's state and controls, the
/// trackside objects and the race's own values with padding.
int64_t ReplayKeyframeEstimate(int64_t bikes, int64_t cones);
/// Replaces the budget's interval for this race (at least one second).
void SetReplayKeyframeInterval(int32_t frames);

/// At race set-up (keep false) and at a restart in place (keep true).
void BudgetReplay(bool keep);
/// Racing has begun: the race recording starts.
void StartRaceRecording();
/// The end of a race step, after the frame counter moved on.
void RecordReplayFrame();
/// The start of a race step: the replay or the ghost plays one step.
void PlayReplayFrame();
/// The controls a replay or a ghost drives the bike with in this step; null when none does.
const Input* ReplayInputFor(const cRaceBike& bike);
