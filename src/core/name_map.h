#pragma once

// A map from names to 32-bit values, kept sorted by name (byte-wise, StrCompare). The map does not own the
// names: they must outlive it (pooled or static texts).

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct sNameMapEntry
{
    const char* mName = nullptr;
    uint32_t mValue = 0;
};

class NameMap
{
public:
    /// Inserts the entry unless its name is present. Returns its position and whether it was added.
    std::pair<size_t, bool> Insert(const sNameMapEntry& entry);
    /// Position of the entry with the name, or End().
    size_t Find(const char* name) const;
    /// Position of the first entry whose name is not less than name.
    size_t LowerBoundByName(const char* name) const;
    size_t End() const { return mEntries.size(); }
    size_t Count() const { return mEntries.size(); }
    const sNameMapEntry& operator[](size_t position) const { return mEntries[position]; }
    sNameMapEntry& operator[](size_t position) { return mEntries[position]; }
    /// Empties the map and gives back its storage.
    void Free();

private:
    std::vector<sNameMapEntry> mEntries;
};
