#pragma once
// A sorted, fixed-capacity map from a resource's own name to the shared resource, searched by binary search.
// The map owns what it holds: DeleteAll deletes every value.

#include "core/debug_output.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

template <typename T>
class cNamedResourceMap
{
public:
    struct sPair
    {
        std::string_view mName; ///< The value's own name text
        T* mValue;
    };

    explicit cNamedResourceMap(uint32_t capacity) : mCapacity(capacity) { mPairs.reserve(capacity); }
    ~cNamedResourceMap() { DeleteAll(); }
    cNamedResourceMap(const cNamedResourceMap&) = delete;
    cNamedResourceMap& operator=(const cNamedResourceMap&) = delete;

    size_t End() const { return mPairs.size(); }
    /// First position whose name is not less than the text; byte-wise, as unsigned characters.
    size_t LowerBound(size_t first, size_t last, std::string_view name) const
    {
        auto it = std::lower_bound(mPairs.begin() + long(first), mPairs.begin() + long(last), name,
                                   [](const sPair& pair, std::string_view text) { return pair.mName < text; });
        return size_t(it - mPairs.begin());
    }
    size_t Find(std::string_view name) const
    {
        const size_t at = LowerBound(0, mPairs.size(), name);
        return at < mPairs.size() && mPairs[at].mName == name ? at : End();
    }
    T* FindValue(std::string_view name) const
    {
        const size_t at = Find(name);
        return at == End() ? nullptr : mPairs[at].mValue;
    }
    /// A name already present keeps its value (false). A full map stores nothing and answers {End(), false}.
    std::pair<size_t, bool> Insert(T* value)
    {
        const std::string_view name = value->Name();
        const size_t at = LowerBound(0, mPairs.size(), name);
        if (at < mPairs.size() && mPairs[at].mName == name)
            return {at, false};
        if (!InsertAt(at, {name, value}))
            return {End(), false};
        return {at, true};
    }
    /// Shifts the tail up by one and stores the pair; false when full.
    bool InsertAt(size_t position, const sPair& pair)
    {
        if (mPairs.size() >= mCapacity)
        {
            DebugPrintf("Registry full (%u): \"%s\" is not registered\n", mCapacity, std::string(pair.mName).c_str());
            return false;
        }
        mPairs.insert(mPairs.begin() + long(std::min(position, mPairs.size())), pair);
        return true;
    }
    /// Deletes every value in array order and empties the map.
    void DeleteAll()
    {
        std::vector<sPair> pairs;
        pairs.swap(mPairs);
        for (const sPair& pair : pairs)
            delete pair.mValue;
        mPairs.reserve(mCapacity);
    }
    /// Forgets a value without deleting it (its owner deletes it).
    void Forget(const T* value)
    {
        std::erase_if(mPairs, [value](const sPair& pair) { return pair.mValue == value; });
    }

    size_t Count() const { return mPairs.size(); }
    uint32_t Capacity() const { return mCapacity; }
    const sPair& At(size_t i) const { return mPairs[i]; }

private:
    uint32_t mCapacity;
    std::vector<sPair> mPairs;
};
