#pragma once

// A table of event numbers, each with a list of listener values.

#include <cstdint>
#include <vector>

#include "core/singleton.h"

namespace SysUtils
{
class cEventManager : public Core::cSingleton<cEventManager>
{
public:
    static constexpr int32_t kMaxListeners = 32;

    explicit cEventManager(int32_t eventCount);
    ~cEventManager() = default;

    /// position -1 appends; otherwise the listener goes before that position. A full list refuses it.
    bool AddListener(int32_t event, uint32_t listener, int32_t position = -1);
    /// Removes the first equal value; false when there was none.
    bool RemoveListener(int32_t event, uint32_t listener);
    const std::vector<uint32_t>* Listeners(int32_t event) const;

private:
    std::vector<std::vector<uint32_t>> mEvents;
};
} // namespace SysUtils
