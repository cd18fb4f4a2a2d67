#include "net/game/bike_state.h"

#include <algorithm>
#include <cmath>

namespace NetGame
{
namespace
{
constexpr float kTick = 1.0f / 60.0f;

int32_t Truncate(float value, int32_t low, int32_t high)
{
    // Clamped before the conversion: a float past the integer range has no defined conversion.
    if (!(value > static_cast<float>(low)))
        return low;
    if (value >= static_cast<float>(high))
        return high;
    return static_cast<int32_t>(value);
}

bool Finite(const float* values, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}
} // namespace

void WriteBikeState(Net::cOutputPacketBase& packet, const sBikeState& s)
{
    for (float q : s.mOrientation)
        packet.WriteByte(static_cast<uint32_t>(Truncate(q * 127.5f, -127, 127)) & 0xFF);
    for (const float* triple : {s.mPosition, s.mMomentum, s.mAngularMomentum, s.mMomentumChange})
        for (int32_t i = 0; i < 3; ++i)
            packet.WriteFloat(triple[i]);
    packet.WriteByte(static_cast<uint32_t>(Truncate(s.mSteer * 127.0f, -127, 127)) & 0xFF);
    packet.WriteByte(uint32_t(Truncate(s.mThrottle * 15.5f, 0, 15)) << 4 |
                     uint32_t(Truncate(s.mFrontBrake * 15.5f, 0, 15)));
    const int32_t rider = s.mRiderPosition > 0.25f ? 3 : Truncate(-2.5f * s.mRiderPosition, 0, 2);
    packet.WriteByte(uint32_t(Truncate(s.mBrake * 7.5f, 0, 7)) << 5 |
                     uint32_t(Truncate(s.mBackBrake * 7.5f, 0, 7)) << 2 | uint32_t(rider));
    packet.WriteByte(uint32_t(Truncate(s.mSuspension[0] * 300.0f, 0, 15)) << 4 |
                     uint32_t(Truncate(s.mSuspension[1] * 300.0f, 0, 15)));
}

bool ReadBikeState(Net::cInputPacketBase& packet, sBikeState& s)
{
    int8_t q[4];
    for (int8_t& c : q)
        c = static_cast<int8_t>(packet.ReadByte());
    for (float* triple : {s.mPosition, s.mMomentum, s.mAngularMomentum, s.mMomentumChange})
        for (int32_t i = 0; i < 3; ++i)
            triple[i] = packet.ReadFloat();
    const auto steer = static_cast<int8_t>(packet.ReadByte());
    const uint32_t b53 = packet.ReadByte(), b54 = packet.ReadByte(), b55 = packet.ReadByte();
    if (packet.Failed())
        return false;
    const float length = std::sqrt(float(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]));
    if (length < 1.0f || !Finite(s.mPosition, 3) || !Finite(s.mMomentum, 3) || !Finite(s.mAngularMomentum, 3) ||
        !Finite(s.mMomentumChange, 3))
        return false;
    for (int32_t i = 0; i < 4; ++i)
        s.mOrientation[i] = static_cast<float>(q[i]) / length;
    s.mSteer = static_cast<float>(steer) / 127.0f;
    s.mThrottle = static_cast<float>(b53 >> 4) / 15.0f;
    s.mFrontBrake = static_cast<float>(b53 & 15) / 15.0f;
    s.mBrake = static_cast<float>(b54 >> 5) / 7.0f;
    s.mBackBrake = static_cast<float>((b54 >> 2) & 7) / 7.0f;
    s.mRiderPosition = (b54 & 3) == 3 ? 1.0f : -0.5f * static_cast<float>(b54 & 3);
    s.mSuspension[0] = static_cast<float>(b55 >> 4) / 300.0f;
    s.mSuspension[1] = static_cast<float>(b55 & 15) / 300.0f;
    return true;
}

sBikeState Extrapolate(const sBikeState& state, float inverseMass, int32_t age)
{
    const auto a = static_cast<float>(std::clamp(age, 0, kLongestAge));
    sBikeState out = state;
    for (int32_t i = 0; i < 3; ++i)
    {
        const float f = state.mMomentumChange[i];
        out.mPosition[i] = state.mPosition[i] + (state.mMomentum[i] + f * a * 0.5f) * inverseMass * kTick * a;
        // The change is per tick, so after age ticks the momentum has gained it age times; the position
        // above integrates the same change.
        out.mMomentum[i] = state.mMomentum[i] + f * a;
    }
    return out;
}

sTickHeader EncodeTick(int32_t tick, uint32_t raceNumber)
{
    sTickHeader header;
    header.mLow = static_cast<uint16_t>((static_cast<uint32_t>(tick) & 0x1FFF) | (tick < -18000 ? 0x2000u : 0u) |
                                        (raceNumber & 3) << 14);
    header.mHigh = static_cast<uint8_t>((tick >> 13) & 0xFF);
    return header;
}

int32_t DecodeTick(const sTickHeader& header, int32_t localTick)
{
    if ((header.mLow & 0x2000) != 0 || localTick < -300)
        return localTick;
    const uint32_t sent = uint32_t(header.mHigh) << 13 | (header.mLow & 0x1FFFu);
    // The 21-bit difference, sign-extended.
    const uint32_t difference = (sent - static_cast<uint32_t>(localTick)) & 0x1FFFFFu;
    const int32_t signedDifference = static_cast<int32_t>(difference << 11) >> 11;
    return localTick + signedDifference;
}
} // namespace NetGame
