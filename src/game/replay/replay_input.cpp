#include "game/replay/replay_input.h"

#include "game/replay/replay_buffer.h"

#include <cstring>

namespace
{

constexpr uint8_t kButtonsChanged = 0x80;
constexpr size_t kButtonsAt = 0;
constexpr size_t kAnalogueAt = 4;

uint8_t* AnalogueByte(MiniButtonState& s, int k)
{
    uint8_t* bytes[kReplayAnalogueBytes] = {reinterpret_cast<uint8_t*>(&s.mSteer),
                                            reinterpret_cast<uint8_t*>(&s.mLean),
                                            &s.mAccelerate,
                                            &s.mBrake,
                                            &s.mExtra1,
                                            &s.mExtra2,
                                            &s.mSpare};
    return bytes[k];
}

uint8_t AnalogueValue(const MiniButtonState& s, int k)
{
    return *AnalogueByte(const_cast<MiniButtonState&>(s), k);
}

uint32_t Load32(const uint8_t* at)
{
    uint32_t v = 0;
    std::memcpy(&v, at, 4);
    return v;
}

void Store32(uint8_t* at, uint32_t v)
{
    std::memcpy(at, &v, 4);
}

} // namespace

ReplayInputSnapshot TakeReplaySnapshot(const Input& input)
{
    ReplayInputSnapshot s = {};
    Store32(s.data() + kButtonsAt, input.mButtons);
    for (int k = 0; k < kReplayAnalogueBytes; ++k)
        s[kAnalogueAt + size_t(k)] = AnalogueValue(input, k);
    return s;
}

bool RecordReplayInput(const Input& input, ReplayInputSnapshot& snapshot, cReplayBuffer& buffer, bool full)
{
    bool fits = true;
    if (full)
    {
        // Only the recorded buttons: between keyframes playback knows no others, and a keyframe met while
        // playing must hold what playback holds.
        if (uint8_t* previous = buffer.Reserve(4, 4))
            Store32(previous, input.mPrevious & kReplayTrackedButtons);
        else
            fits = false;
        if (uint8_t* slot = buffer.Reserve(12, 16))
        {
            Store32(slot, input.mButtons & kReplayTrackedButtons);
            for (int k = 0; k < kReplayAnalogueBytes; ++k)
                slot[4 + k] = AnalogueValue(input, k);
            slot[11] = 0;
        }
        else
            fits = false;
    }
    else
    {
        uint8_t mask = 0;
        for (int k = 0; k < kReplayAnalogueBytes; ++k)
            if (AnalogueValue(input, k) != snapshot[kAnalogueAt + size_t(k)])
                mask |= uint8_t(1u << k);
        if ((input.mButtons ^ Load32(snapshot.data() + kButtonsAt)) & kReplayTrackedButtons)
            mask |= kButtonsChanged;
        if (uint8_t* at = buffer.Reserve(1, 1))
            *at = mask;
        else
            fits = false;
        for (int k = 0; k < kReplayAnalogueBytes && fits; ++k)
            if (mask & (1u << k))
            {
                if (uint8_t* at = buffer.Reserve(1, 1))
                    *at = AnalogueValue(input, k);
                else
                    fits = false;
            }
        if ((mask & kButtonsChanged) && fits)
        {
            if (uint8_t* at = buffer.Reserve(4, 4))
                Store32(at, input.mButtons);
            else
                fits = false;
        }
    }
    snapshot = TakeReplaySnapshot(input);
    return fits;
}

bool DecodeReplayInput(Input& input, cReplayBuffer& buffer, bool full)
{
    if (full)
    {
        const uint8_t* previous = buffer.Skip(4, 4);
        const uint8_t* slot = buffer.Skip(12, 16);
        if (previous == nullptr || slot == nullptr)
            return false;
        input.mPrevious = Load32(previous);
        input.mButtons = Load32(slot);
        for (int k = 0; k < kReplayAnalogueBytes; ++k)
            *AnalogueByte(input, k) = slot[4 + k];
    }
    else
    {
        const uint8_t* maskAt = buffer.Skip(1, 1);
        if (maskAt == nullptr)
            return false;
        const uint8_t mask = *maskAt;
        for (int k = 0; k < kReplayAnalogueBytes; ++k)
            if (mask & (1u << k))
            {
                const uint8_t* at = buffer.Skip(1, 1);
                if (at == nullptr)
                    return false;
                *AnalogueByte(input, k) = *at;
            }
        if (mask & kButtonsChanged)
        {
            const uint8_t* at = buffer.Skip(4, 4);
            if (at == nullptr)
                return false;
            input.mButtons = Load32(at);
        }
    }
    const ReplayInputSnapshot s = TakeReplaySnapshot(input);
    std::memcpy(input.mReplaySnapshot, s.data(), s.size());
    input.Latch(true);
    return true;
}
