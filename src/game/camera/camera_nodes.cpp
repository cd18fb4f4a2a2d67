#include "game/camera/camera_nodes.h"

#include "core/debug_output.h"
#include "core/format.h"
#include "game/flow/cheats.h"
#include "race/track_spline.h"
#include "storage/files/handles.h"
#include "storage/files/ves_error.h"

#include <utility>

namespace
{

constexpr uint32_t kHeaderBytes = 12;
constexpr size_t kPathSize = 256;

enum class eCountWord
{
    TrackOrTv,
    Heli,
    Shot,
};

/// Reads the three counts and checks the chosen one against what follows them.
bool ReadCount(Loader& loader, eCountWord word, uint32_t recordBytes, uint32_t& count)
{
    uint32_t counts[3];
    for (uint32_t& c : counts)
        c = loader.ReadU32();
    if (loader.Error() != VesError::OK)
        return false;
    count = counts[int(word)];
    return count <= loader.Remaining() / recordBytes;
}

Vector3 ReadVector(Loader& loader)
{
    Vector3 v;
    v.x = loader.ReadFloat();
    v.y = loader.ReadFloat();
    v.z = loader.ReadFloat();
    return v;
}

/// A vector of a four-float slot: three values and a reserved word.
Vector3 ReadSlot(Loader& loader)
{
    const Vector3 v = ReadVector(loader);
    loader.ReadU32();
    return v;
}

uint16_t SegmentOf(TrackSplineTracker& tracker, const Vector3& point)
{
    tracker.Update(point);
    return tracker.LapPosition();
}

/// A damaged node file costs the track its nodes of that kind, never the race: reported and ignored.
void ReportDamaged(const char* path)
{
    DebugPrintf("Camera nodes: \"%s\" does not hold the nodes it counts; ignored\n", path);
}

/// Opens a node file quietly: a track without it simply has no such nodes.
template <class Reader>
void LoadNodeFile(const char* folder, const char* extension, Reader&& reader)
{
    char path[kPathSize];
    StrFormat(path, sizeof(path), "track_archive|%s/%s.%s", folder, folder, extension);
    Loader loader;
    if (!loader.OpenQuiet(path))
        return;
    if (!reader(loader))
        ReportDamaged(path);
}

} // namespace

void sCameraNodeLists::Clear()
{
    mTrack.clear();
    mTv.clear();
    mHeli.clear();
    mShot.clear();
}

sCameraNodeLists& CameraNodes()
{
    static sCameraNodeLists lists;
    return lists;
}

bool ReadTrackCamNodes(Loader& loader, const TrackSpline& spline, bool reverse, std::vector<sTrackCamNode>& nodes)
{
    nodes.clear();
    uint32_t count = 0;
    if (!ReadCount(loader, eCountWord::TrackOrTv, sTrackCamNode::kFileSize, count))
        return false;
    std::vector<sTrackCamNode> read(count);
    for (sTrackCamNode& node : read)
    {
        node.mPosition = ReadSlot(loader);
        node.mDirection = ReadSlot(loader);
        node.mUp = ReadSlot(loader);
        node.mStart = ReadSlot(loader);
        node.mEnd = ReadSlot(loader);
        node.mZoomTrigger = ReadSlot(loader);
        node.mFlags = loader.ReadU32();
        node.mFov = loader.ReadFloat();
        node.mAimDistance = loader.ReadFloat();
        node.mZoom = static_cast<int32_t>(loader.ReadU32());
        node.mFovRate = static_cast<int32_t>(loader.ReadU32());
        for (int i = 0; i < 4; ++i)
            loader.ReadU32(); // The segments are computed below.
    }
    if (loader.Error() != VesError::OK)
        return false;
    // Each node covers the track up to where the next one starts; a rail node up to the node after next,
    // since it slides towards the next node itself.
    for (uint32_t i = 0; i < count; ++i)
    {
        sTrackCamNode& node = read[i];
        if (node.mFlags & kTrackCamHasEnd)
            continue;
        const uint32_t step = (node.mFlags & kTrackCamRail) && i + 1 < count ? 2 : 1;
        node.mEnd = read[(i + step) % count].mStart;
    }
    if (reverse)
        for (sTrackCamNode& node : read)
            std::swap(node.mStart, node.mEnd);
    if (spline.Count() > 0)
    {
        TrackSplineTracker tracker(spline);
        for (sTrackCamNode& node : read)
        {
            node.mAimSegment = SegmentOf(tracker, node.mPosition + node.mDirection * node.mAimDistance);
            node.mStartSegment = SegmentOf(tracker, node.mStart);
            node.mEndSegment = SegmentOf(tracker, node.mEnd);
            node.mZoomSegment = SegmentOf(tracker, node.mZoomTrigger);
        }
    }
    nodes = std::move(read);
    return true;
}

bool ReadHeliCamNodes(Loader& loader, const TrackSpline& spline, std::vector<sHeliCamNode>& nodes)
{
    nodes.clear();
    uint32_t count = 0;
    if (!ReadCount(loader, eCountWord::Heli, sHeliCamNode::kFileSize, count))
        return false;
    std::vector<sHeliCamNode> read(count);
    for (sHeliCamNode& node : read)
    {
        node.mPosition = ReadSlot(loader);
        node.mDirection = ReadSlot(loader);
        node.mAngle = loader.ReadFloat();
        node.mDistance = loader.ReadFloat();
        node.mOffTrackZoom = loader.ReadFloat();
        loader.ReadU32(); // The segment is computed below.
        node.mFlags = loader.ReadU32();
    }
    if (loader.Error() != VesError::OK)
        return false;
    if (spline.Count() > 0)
    {
        TrackSplineTracker tracker(spline);
        for (sHeliCamNode& node : read)
            node.mAimSegment = SegmentOf(tracker, node.mPosition + node.mDirection * node.mDistance);
    }
    nodes = std::move(read);
    return true;
}

bool ReadShotCamNodes(Loader& loader, std::vector<sShotCamNode>& nodes)
{
    nodes.clear();
    uint32_t count = 0;
    if (!ReadCount(loader, eCountWord::Shot, sShotCamNode::kFileSize, count))
        return false;
    std::vector<sShotCamNode> read(count);
    for (sShotCamNode& node : read)
    {
        node.mPosition = ReadSlot(loader);
        node.mDirection = ReadSlot(loader);
        node.mUp = ReadSlot(loader);
        node.mFov = loader.ReadFloat();
    }
    if (loader.Error() != VesError::OK)
        return false;
    nodes = std::move(read);
    return true;
}

void LoadTrackCamsFile(const char* folder, const TrackSpline& spline)
{
    CameraNodes().mTrack.clear();
    const bool reverse = RaceCheats().On(eCheat::ReverseTrack);
    LoadNodeFile(folder, "trackcams",
                 [&](Loader& loader) { return ReadTrackCamNodes(loader, spline, reverse, CameraNodes().mTrack); });
}

void LoadHeliCamsFile(const char* folder, const TrackSpline& spline)
{
    CameraNodes().mHeli.clear();
    LoadNodeFile(folder, "helicams",
                 [&](Loader& loader) { return ReadHeliCamNodes(loader, spline, CameraNodes().mHeli); });
}

void LoadShotCamsFile(const char* folder)
{
    CameraNodes().mShot.clear();
    LoadNodeFile(folder, "shotcams", [&](Loader& loader) { return ReadShotCamNodes(loader, CameraNodes().mShot); });
}

void LoadTvCamsFile(const char* folder, const TrackSpline& spline)
{
    CameraNodes().mTv.clear();
    const bool reverse = RaceCheats().On(eCheat::ReverseTrack);
    LoadNodeFile(folder, "tvcams",
                 [&](Loader& loader) { return ReadTrackCamNodes(loader, spline, reverse, CameraNodes().mTv); });
}

void LoadCameraNodeFiles(const char* folder, const TrackSpline& spline)
{
    LoadTrackCamsFile(folder, spline);
    LoadHeliCamsFile(folder, spline);
    LoadShotCamsFile(folder);
    LoadTvCamsFile(folder, spline);
}
