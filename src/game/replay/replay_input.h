#pragma once
// The controls of one bike in a replay. A keyframe holds them whole; each recorded step holds only what
// changed since the last recorded state (the snapshot): a mask byte, the analogue bytes that differ and,
// when one of the gear-up, gear-down or generic button bits differs, the buttons word. Other buttons
// alone are not recorded; they travel with the next buttons word written. A keyframe's whole controls
// hold the recorded buttons only.
#include "pc/input.h"

#include <array>
#include <cstdint>

class cReplayBuffer;

using ReplayInputSnapshot = std::array<uint8_t, Input::kReplaySnapshotBytes>;

/// The buttons whose change makes a step record the buttons word.
inline constexpr uint32_t kReplayTrackedButtons = kButtonAction1 | kButtonAction2 | kButtonAction4;
inline constexpr int kReplayAnalogueBytes = 7;

/// Writes one bike's controls: whole (full) or as a step's changes; the snapshot follows. False when
/// the buffer had no room.
bool RecordReplayInput(const Input& input, ReplayInputSnapshot& snapshot, cReplayBuffer& buffer, bool full);
/// Reads one bike's controls into input (whose own snapshot is the last decoded state), then latches
/// them as a port would: press edges, hold counters and the stick from the direction bits. False when
/// the data runs past the buffer.
bool DecodeReplayInput(Input& input, cReplayBuffer& buffer, bool full);

/// The controls as the snapshot keeps them.
ReplayInputSnapshot TakeReplaySnapshot(const Input& input);
