#include "race/track_crowd.h"

#include "storage/files/handles.h"

bool cTrackCrowd::Read(Loader& loader, int32_t splineCount)
{
    mNodes.clear();
    const int32_t count = static_cast<int32_t>(loader.ReadU32());
    if (loader.Error() != VesError::OK || count != splineCount || count < 0 ||
        static_cast<uint32_t>(count) > loader.Remaining() / 2)
        return false;
    mNodes.resize(static_cast<size_t>(count));
    for (std::array<uint8_t, 2>& node : mNodes)
    {
        node[0] = loader.ReadU8();
        node[1] = loader.ReadU8();
    }
    if (loader.Error() == VesError::OK)
        return true;
    mNodes.clear();
    return false;
}

std::array<uint8_t, 2> cTrackCrowd::At(int node) const
{
    if (node < 0 || static_cast<size_t>(node) >= mNodes.size())
        return {0, 0};
    return mNodes[static_cast<size_t>(node)];
}
