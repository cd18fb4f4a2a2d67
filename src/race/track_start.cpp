#include "race/track_start.h"

#include "storage/files/handles.h"

#include <cmath>

namespace
{

constexpr uint32_t kPointBytes = 24; ///< Position and forward, six floats

bool ReadPoint(Loader& loader, sStartPoint& point)
{
    float values[6];
    for (float& value : values)
        value = loader.ReadFloat();
    for (float value : values)
    {
        if (!std::isfinite(value))
            return false;
    }
    point.mPosition = {values[0], values[1], values[2]};
    point.mForward = {values[3], values[4], values[5]};
    if (point.mForward.LengthSq() < 1e-12f)
        return false;
    point.mForward.Normalise();
    return true;
}

bool ReadPoints(Loader& loader, std::vector<sStartPoint>& points)
{
    const int32_t count = static_cast<int32_t>(loader.ReadU32());
    if (loader.Error() != VesError::OK || count < 0 || count > kMaxGridSlots ||
        static_cast<uint32_t>(count) > loader.Remaining() / kPointBytes)
        return false;
    points.resize(static_cast<size_t>(count));
    for (sStartPoint& point : points)
    {
        if (!ReadPoint(loader, point))
            return false;
    }
    return true;
}

} // namespace

bool ReadTrackStartPoints(Loader& loader, sTrackStartPoints& out)
{
    sTrackStartPoints points;
    const bool ok = ReadPoints(loader, points.mGrid) && ReadPoints(loader, points.mGridReversed) &&
                    loader.Remaining() >= 2 * kPointBytes && ReadPoint(loader, points.mPit[0]) &&
                    ReadPoint(loader, points.mPit[1]) && loader.Error() == VesError::OK;
    out = ok ? std::move(points) : sTrackStartPoints{};
    return ok;
}
