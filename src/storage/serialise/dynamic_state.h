#pragma once
// What one serialiser keeps for dynamic creation and object references: the maps from identifiers
// to objects, the serial numbers given to objects while saving, and the class tables of the file.

#include "storage/serialise/serialise.h"

#include "core/heap/alloc_policy.h"
#include "storage/tables/hash_table.h"
#include "storage/tables/node_pool.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Pemm
{
/// A hash table together with the source of its nodes: one heap block per node from the policy.
template <class Key, class Value, int Direction = 2>
class cPolicyTable
{
public:
    using tNodes = Core::cPolicyNodes<Core::cAllocGlobalHeap<Direction>>;
    using tTable = Core::cHashTable<Key, Value, tNodes>;

    explicit cPolicyTable(uint32_t buckets) : mNodes(tTable::kNodeSize), mTable(buckets, mNodes) {}
    tTable& operator*() { return mTable; }
    tTable* operator->() { return &mTable; }

private:
    tNodes mNodes;
    tTable mTable;
};

/// A hash table whose nodes come from chunks of a node pool.
template <class Key, class Value>
class cPooledTable
{
public:
    using tTable = Core::cHashTable<Key, Value, Core::cNodePool>;

    cPooledTable(uint32_t buckets, uint32_t nodesPerChunk)
        : mNodes(tTable::kNodeSize, nodesPerChunk), mTable(buckets, mNodes)
    {
    }
    tTable& operator*() { return mTable; }
    tTable* operator->() { return &mTable; }
    void Reserve(uint32_t count) { mNodes.ReserveNodes(count); }

private:
    Core::cNodePool mNodes;
    tTable mTable;
};

/// Sets the value of a key, adding the entry when it is absent. False when no node could be had.
template <class Table, class Key, class Value>
bool SetEntry(Table& table, const Key& key, const Value& value)
{
    auto [entry, inserted] = table.InsertEntry(key, value);
    if (!entry.IsValid())
        return false;
    if (!inserted)
        entry.GetValue() = value;
    return true;
}

struct sCreationInfo
{
    std::string mClassName;
    tBookmark mBookmark = 0;
    bool mHasBookmark = false;
};

constexpr uint32_t kObjectTableBuckets = 23;
constexpr uint32_t kClassNameBuckets = 13;

using tPointerMap = cPooledTable<uint32_t, ISerialisable*>;
using tCreationInfoMap = cPooledTable<uint32_t, sCreationInfo>;
using tClassTable = cPolicyTable<uint32_t, std::string>;
using tHierarchy = cPolicyTable<std::string, std::string>;

struct sDynamicState
{
    std::vector<std::unique_ptr<tPointerMap>> mPointerMaps; ///< Top is the last
    /// Serial numbers given while saving. Keyed by address, which never leaves the process.
    std::unordered_map<const ISerialisable*, uint32_t> mSerials;
    std::unordered_set<uint32_t> mUsedSerials;
    uint32_t mNextSerial = 1;
    std::unique_ptr<tCreationInfoMap> mCreationInfo;
    std::unique_ptr<tClassTable> mClassTable;
    std::unique_ptr<tHierarchy> mHierarchy; ///< Class name to base name; "" is the root

    tPointerMap::tTable& TopMap()
    {
        if (mPointerMaps.empty())
            mPointerMaps.push_back(std::make_unique<tPointerMap>(kObjectTableBuckets, 15));
        return **mPointerMaps.back();
    }
    /// The creation information of an identifier, or none.
    sCreationInfo* FindInfo(uint32_t identifier)
    {
        if (!mCreationInfo)
            return nullptr;
        auto entry = (*mCreationInfo)->FindEntry(identifier);
        return entry.IsValid() ? &entry.GetValue() : nullptr;
    }
    /// The base of a class in the hierarchy read from a file, or none.
    const std::string* FindBase(const std::string& className)
    {
        if (!mHierarchy)
            return nullptr;
        auto entry = (*mHierarchy)->FindEntry(className);
        return entry.IsValid() ? &entry.GetValue() : nullptr;
    }
};
} // namespace Pemm
