#pragma once

// The players that local player 0 has muted, the most recent first. The game's modes do not create one.

#include <cstdint>

#include "net/lib/task.h"

namespace Net
{
class cMuteList final : public cTask
{
public:
    static constexpr int32_t kCapacity = 100;

    cMuteList() { mEventMask = 1; }
    void Reset() override
    {
        cTask::Reset();
        mCount = 0;
    }
    void Update(int32_t) override {}
    void Add(int32_t localIndex, uint32_t uid, uint16_t playerId);
    void Remove(int32_t localIndex, uint32_t uid, uint16_t playerId);
    bool IsMuted(int32_t localIndex, uint32_t uid, bool touch);
    int32_t Count() const { return mCount; }
    uint32_t At(int32_t i) const { return mUids[i]; }

private:
    void Take(int32_t at);
    void Tell(int32_t localIndex, uint16_t playerId, bool muted);

    uint32_t mUids[kCapacity] = {};
    int32_t mCount = 0;
};
} // namespace Net
