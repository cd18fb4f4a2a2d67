#include "scripting/script_record.h"

#include "core/debug_output.h"

#include <algorithm>
#include <map>

namespace Scripting
{
namespace TypeIds
{
namespace
{

int32_t* gSlots[kMaxSlots];
int gSlotCount = 0;
int32_t gCounter = 0;

} // namespace

bool Register(int32_t* slot)
{
    for (int i = 0; i < gSlotCount; ++i)
        if (gSlots[i] == slot)
            return true;
    if (gSlotCount >= kMaxSlots)
    {
        DebugPrintf("script records: no room for another type id\n");
        return false;
    }
    gSlots[gSlotCount++] = slot;
    return true;
}

int32_t Next()
{
    return ++gCounter;
}

void Reset()
{
    gCounter = 0;
    for (int i = 0; i < gSlotCount; ++i)
        *gSlots[i] = -1;
}

} // namespace TypeIds

namespace
{

std::map<const void*, std::unique_ptr<TweakVariable>>& RecordTweaks()
{
    static auto* tweaks = new std::map<const void*, std::unique_ptr<TweakVariable>>;
    return *tweaks;
}

} // namespace

void AdoptRecordTweak(const void* field, std::unique_ptr<TweakVariable> variable)
{
    RecordTweaks()[field] = std::move(variable);
}

void ReleaseRecordTweaks(const void* record, size_t size)
{
    auto& tweaks = RecordTweaks();
    const char* begin = static_cast<const char*>(record);
    auto first = tweaks.lower_bound(begin);
    auto last = tweaks.lower_bound(begin + size);
    tweaks.erase(first, last);
}

} // namespace Scripting
