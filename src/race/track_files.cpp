#include "race/track_files.h"

#include "core/format.h"
#include "storage/files/handles.h"
#include "storage/files/ves_error.h"

namespace
{

constexpr size_t kPathSize = 256;

void ReportDamaged(const Loader& loader, const char* path)
{
    const VesError code = loader.Error() == VesError::OK ? VesError::UNKNOWN_ERROR : loader.Error();
    if (VesErrorCallback callback = VesGetErrorCallback(); callback && VesErrorReportingEnabled())
        callback(code, "load", path);
}

/// Opens "track_archive|folder/folder.extension" and runs the reader; a damaged file is reported.
template <class Reader>
bool LoadTrackFile(const char* folder, const char* extension, Reader&& reader)
{
    char path[kPathSize];
    StrFormat(path, sizeof(path), "track_archive|%s/%s.%s", folder, folder, extension);
    Loader loader(path);
    if (!loader.IsOpen())
        return false; // The file library has reported it.
    if (reader(loader))
        return true;
    ReportDamaged(loader, path);
    return false;
}

} // namespace

sSplitTable& SplitTable()
{
    static sSplitTable table;
    return table;
}

bool ReadSplineSplits(Loader& loader, const TrackSpline& spline, sSplitTable& table)
{
    table.mCount = 0;
    const int32_t count = static_cast<int32_t>(loader.ReadU32());
    if (loader.Error() != VesError::OK || count < 0 || count > kMaxSplitPoints)
        return false;
    if (count == 0)
        return true;
    if (spline.Count() == 0 || static_cast<uint32_t>(count) > loader.Remaining() / 4)
        return false;
    uint16_t entries[kMaxSplitPoints] = {};
    // One tracker for all points: each search starts from the segment of the point before.
    TrackSplineTracker tracker(spline);
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t index = static_cast<int32_t>(loader.ReadU32());
        if (index < 0)
            return false;
        tracker.Update(spline.Point(index % spline.Count()).mPosition, 0);
        entries[i] = static_cast<uint16_t>(tracker.Segment() - spline.StartSegment());
    }
    if (loader.Error() != VesError::OK)
        return false;
    for (int32_t i = 0; i < count; ++i)
        table.mEntry[i] = entries[i];
    table.mCount = count;
    return true;
}

bool LoadTrackSplineFile(const char* folder, TrackSpline& spline)
{
    return LoadTrackFile(folder, "spline", [&](Loader& loader) { return spline.Read(loader); });
}

bool LoadTrackTurnsFile(const char* folder, TrackSpline& spline)
{
    return LoadTrackFile(folder, "spline_turns", [&](Loader& loader) { return spline.ReadTurns(loader); });
}

bool LoadTrackSplitsFile(const char* folder, const TrackSpline& spline, sSplitTable& table)
{
    return LoadTrackFile(folder, "spline_splits",
                         [&](Loader& loader) { return ReadSplineSplits(loader, spline, table); });
}
