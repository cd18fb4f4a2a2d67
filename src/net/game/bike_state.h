#pragma once
// The state of one bike as its controlling machine sends it, packed into 56 bytes, the race tick that
// heads every race-state message, and the placing of a remote bike at this machine's tick.

#include <cstdint>

#include "net/lib/packet.h"

namespace NetGame
{
constexpr int32_t kBikeStateBytes = 56;
/// Ticks a received state is carried forward at most.
constexpr int32_t kLongestAge = 25;

/// A bike's body and controls as the physics holds them.
struct sBikeState
{
    float mOrientation[4] = {0, 0, 0, 1}; ///< Quaternion x, y, z, w
    float mPosition[3] = {};              ///< Metres
    float mMomentum[3] = {};              ///< Linear, kg m/s
    float mAngularMomentum[3] = {};
    float mMomentumChange[3] = {}; ///< Per tick: (velocity - velocity at the last step's start) x mass
    // The six controls the physics bike applies.
    float mSteer = 0.0f;         ///< -1..1
    float mThrottle = 0.0f;      ///< 0..1
    float mFrontBrake = 0.0f;    ///< 0..1
    float mBrake = 0.0f;         ///< 0..1, both wheels
    float mBackBrake = 0.0f;     ///< 0..1
    float mRiderPosition = 0.0f; ///< -1 sitting back .. +1 tucked; travels as four steps
    float mSuspension[2] = {};   ///< Front, rear wheel's suspension value
};

void WriteBikeState(Net::cOutputPacketBase& packet, const sBikeState& state);
/// Reads and unpacks a record; false when it is cut short, holds a number that is not finite or an
/// orientation that cannot be made unit length (the packet still moves past it).
bool ReadBikeState(Net::cInputPacketBase& packet, sBikeState& state);

/// The state carried forward by age ticks (clamped to 0..25) under its last momentum change.
sBikeState Extrapolate(const sBikeState& state, float inverseMass, int32_t age);

/// The race-state message's tick: 13 low bits, a flag for ticks before -18000 and the race number's two
/// low bits in 16 bits, then the tick's next 8 bits.
struct sTickHeader
{
    uint16_t mLow = 0;
    uint8_t mHigh = 0;
};
sTickHeader EncodeTick(int32_t tick, uint32_t raceNumber);
/// The sender's tick as nearest to the local one; the local tick when the sender's is too early.
int32_t DecodeTick(const sTickHeader& header, int32_t localTick);
constexpr uint32_t TickRaceBits(const sTickHeader& header)
{
    return header.mLow >> 14;
}
} // namespace NetGame
