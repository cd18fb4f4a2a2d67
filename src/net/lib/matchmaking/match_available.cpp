#include "net/lib/matchmaking/match_available.h"

namespace Net
{
void cMatchAvailable::Reset()
{
    cTask::Reset();
    mClient.reset();
    mPassed = false;
}

void cMatchAvailable::Update(int32_t)
{
    const uint64_t now = System().Milliseconds();
    if (State() == kTaskIdle && !mPassed && !mClient)
    {
        const int32_t resolved = Match::ResolveService(mSettings);
        if (resolved == 0)
        {
            mStatus.Set(kMatchHostNameError);
            return;
        }
        if (resolved == 2)
            return;
        mClient = std::make_unique<Match::cMatchClient>(mSettings);
        mClient->StartAvailability(now);
        mStatus.Set(kTaskBusy);
        return;
    }
    if (State() != kTaskBusy || !mClient)
        return;
    switch (mClient->PollAvailability(now))
    {
    case Match::eCheck::Available:
        mPassed = true;
        mStatus.SetIdle();
        mClient.reset();
        return;
    case Match::eCheck::Unavailable:
        mStatus.Set(kMatchUnavailable);
        mClient.reset();
        return;
    default: return;
    }
}
} // namespace Net
