#pragma once
// What one serialiser keeps for dynamic creation and object references: the maps from identifiers
// to objects, the serial numbers given to objects while saving, and the class tables of the file.

#include "storage/serialise/serialise.h"

#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Pemm
{
struct sCreationInfo
{
    std::string mClassName;
    tBookmark mBookmark = 0;
    bool mHasBookmark = false;
};

struct sDynamicState
{
    std::vector<std::unordered_map<uint32_t, ISerialisable*>> mPointerMaps; ///< Top is the last
    std::unordered_map<const ISerialisable*, uint32_t> mSerials;
    std::unordered_set<uint32_t> mUsedSerials;
    uint32_t mNextSerial = 1;
    bool mHasCreationInfo = false;
    std::unordered_map<uint32_t, sCreationInfo> mCreationInfo;
    bool mHasClassTable = false;
    std::map<uint32_t, std::string> mClassTable; ///< Ordered, so that files come out the same every run
    bool mHasHierarchy = false;
    std::map<std::string, std::string> mHierarchy; ///< Class name to base name; "" is the root

    std::unordered_map<uint32_t, ISerialisable*>& TopMap()
    {
        if (mPointerMaps.empty())
            mPointerMaps.emplace_back();
        return mPointerMaps.back();
    }
};
} // namespace Pemm
