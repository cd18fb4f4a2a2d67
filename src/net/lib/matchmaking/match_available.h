#pragma once

// The availability check that must pass before any internet search or negotiation.

#include <memory>

#include "net/lib/matchmaking/match_kit.h"
#include "net/lib/task.h"

namespace Net
{
enum eMatchState : int32_t
{
    kMatchSocketError = 14,
    kMatchBindError = 15,
    kMatchHostNameError = 16, ///< The service's host name did not resolve
    kMatchBadNat = 17,
    kMatchNoMasterReply = 18,
    kMatchUnavailable = 23,
};

class cMatchAvailable : public cTask
{
public:
    explicit cMatchAvailable(const Match::sServiceSettings& settings) : mSettings(settings) {}
    void Reset() override;
    void Update(int32_t ticks) override;
    bool IsAvailable() const { return (State() == kTaskIdle || State() == kTaskBusy) && mPassed; }

private:
    Match::sServiceSettings mSettings;
    std::unique_ptr<Match::cMatchClient> mClient;
    bool mPassed = false;
};
} // namespace Net
