#pragma once

// A task that counts the ticks it has been updated for; the local-network and internet modes keep one.

#include "net/lib/task.h"

namespace Net
{
class cCableMonitor final : public cTask
{
public:
    void Reset() override
    {
        cTask::Reset();
        mElapsed = 0;
    }
    void Update(int32_t ticks) override { mElapsed += ticks; }
    int32_t Elapsed() const { return mElapsed; }

private:
    int32_t mElapsed = 0;
};
} // namespace Net
