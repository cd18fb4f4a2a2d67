#include "core/event_manager.h"

#include <algorithm>

#include "core/debug_output.h"

namespace SysUtils
{
cEventManager::cEventManager(int32_t eventCount) : mEvents(static_cast<size_t>(eventCount > 0 ? eventCount : 0)) {}

bool cEventManager::AddListener(int32_t event, uint32_t listener, int32_t position)
{
    if (event < 0 || event >= static_cast<int32_t>(mEvents.size()))
        return false;
    std::vector<uint32_t>& listeners = mEvents[static_cast<size_t>(event)];
    if (static_cast<int32_t>(listeners.size()) >= kMaxListeners)
    {
        DebugPrintf("Event %d has %d listeners; no more are added\n", event, kMaxListeners);
        return false;
    }
    if (position < 0 || position > static_cast<int32_t>(listeners.size()))
        listeners.push_back(listener);
    else
        listeners.insert(listeners.begin() + position, listener);
    return true;
}

bool cEventManager::RemoveListener(int32_t event, uint32_t listener)
{
    if (event < 0 || event >= static_cast<int32_t>(mEvents.size()))
        return false;
    std::vector<uint32_t>& listeners = mEvents[static_cast<size_t>(event)];
    const auto it = std::find(listeners.begin(), listeners.end(), listener);
    if (it == listeners.end())
        return false;
    listeners.erase(it);
    return true;
}

const std::vector<uint32_t>* cEventManager::Listeners(int32_t event) const
{
    if (event < 0 || event >= static_cast<int32_t>(mEvents.size()))
        return nullptr;
    return &mEvents[static_cast<size_t>(event)];
}
} // namespace SysUtils
