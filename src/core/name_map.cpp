#include "core/name_map.h"

#include "core/str.h"

std::pair<size_t, bool> NameMap::Insert(const sNameMapEntry& entry)
{
    const size_t position = LowerBoundByName(entry.mName);
    if (position < mEntries.size() && StrCompare(mEntries[position].mName, entry.mName) == 0)
        return {position, false};
    mEntries.insert(mEntries.begin() + static_cast<std::ptrdiff_t>(position), entry);
    return {position, true};
}

size_t NameMap::Find(const char* name) const
{
    const size_t position = LowerBoundByName(name);
    if (position < mEntries.size() && StrCompare(mEntries[position].mName, name) == 0)
        return position;
    return End();
}

size_t NameMap::LowerBoundByName(const char* name) const
{
    size_t low = 0;
    size_t high = mEntries.size();
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        if (StrCompare(mEntries[middle].mName, name) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void NameMap::Free()
{
    std::vector<sNameMapEntry>().swap(mEntries);
}
