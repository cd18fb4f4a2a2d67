#pragma once
// The body of a bike as a race between machines carries it: what this machine sends of a bike it
// simulates, and how it places a bike that another machine simulates.

#include "net/game/bike_state.h"
#include "pc/input.h"

class KvBike;

/// The body's pose, momenta, the six controls it applies and its wheels' suspension.
void ReadRemoteBody(const KvBike& body, NetGame::sBikeState& state);

/// Places a body another machine simulates: pose, momenta, the six controls, the wheels, its crash (begun
/// or ended as the sender has it) and, while it rides, a reverse gear that follows its travel. Returns the
/// controls as the race bike's input holds them, so that they go on acting until the next record.
MiniButtonState PlaceRemoteBody(KvBike& body, const NetGame::sBikeState& state, bool crashed);
