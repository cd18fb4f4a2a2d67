#pragma once
// The camera positions placed along a track, from four little-endian files per track: trackside and tv
// cameras (".trackcams", ".tvcams"), the helicopter path (".helicams") and fixed shots (".shotcams").
// Each file starts with three unsigned 32-bit counts; the first counts the nodes of a trackside or tv file,
// the second those of a helicopter file, the third those of a shot file. The records follow.
//
// A node's "segments" are positions round the lap, 0..65535 from the spline's first node, so that
// they compare on 16 bits across the start line however many nodes the spline has.
//
// The files may be missing: a missing file leaves its list empty without a report. A file whose count
// does not fit its size is reported by its path and leaves the list empty.
#include "core/maths/vector3.h"

#include <cstdint>
#include <vector>

class Loader;
class TrackSpline;

enum eTrackCamFlag : uint32_t
{
    kTrackCamAimAtBike = 0x1,
    kTrackCamConstantWidth = 0x2,
    kTrackCamUseUp = 0x4,
    kTrackCamHasEnd = 0x8, ///< The file gives the coverage end itself
    kTrackCamRandomZoom = 0x10,
    kTrackCamZoomAtTrigger = 0x20,
    kTrackCamShake = 0x40,
    kTrackCamRail = 0x200, ///< Slides towards the next node as the bike advances
    kTrackCamNotNearest = 0x400,
    kTrackCamForcedMode = 0x10000, ///< With the low 17 bits: a mode the director switches to
    kTrackCamForcedMask = 0x1FFFF,
};

/// A trackside or tv camera node: 132 bytes in the file.
struct sTrackCamNode
{
    static constexpr uint32_t kFileSize = 132;

    Vector3 mPosition;
    Vector3 mDirection; ///< Used without kTrackCamAimAtBike
    Vector3 mUp;        ///< Used with kTrackCamUseUp
    Vector3 mStart;     ///< Coverage start A
    Vector3 mEnd;       ///< Coverage end B
    Vector3 mZoomTrigger;
    uint32_t mFlags = 0;
    float mFov = 1.0f;         ///< Radians
    float mAimDistance = 1.0f; ///< World units
    int32_t mZoom = 0;         ///< Zoom counter set at the trigger
    int32_t mFovRate = 0;      ///< Per mille per step
    uint32_t mAimSegment = 0;
    uint32_t mStartSegment = 0;
    uint32_t mEndSegment = 0;
    uint32_t mZoomSegment = 0;
};

/// A helicopter path node: 52 bytes.
struct sHeliCamNode
{
    static constexpr uint32_t kFileSize = 52;
    static constexpr uint32_t kNoHelicopter = 0x10000;

    Vector3 mPosition;
    Vector3 mDirection;
    float mAngle = 0.0f;
    float mDistance = 0.0f; ///< Aim point = position + direction x distance
    float mOffTrackZoom = 0.0f;
    uint32_t mAimSegment = 0;
    uint32_t mFlags = 0;
};

/// A fixed shot: 52 bytes.
struct sShotCamNode
{
    static constexpr uint32_t kFileSize = 52;

    Vector3 mPosition;
    Vector3 mDirection;
    Vector3 mUp;
    float mFov = 1.15f;
};

/// The node lists of the loaded track; the next track's load replaces them.
struct sCameraNodeLists
{
    std::vector<sTrackCamNode> mTrack;
    std::vector<sTrackCamNode> mTv;
    std::vector<sHeliCamNode> mHeli;
    std::vector<sShotCamNode> mShot;

    void Clear();
};
sCameraNodeLists& CameraNodes();

/// Readers of an open file. False for a file shorter than its header or its count; the list is then
/// empty. Trackside nodes get their coverage ends (unless the file gives them) and, with reverse, start
/// and end swapped; then their segments on the spline.
bool ReadTrackCamNodes(Loader& loader, const TrackSpline& spline, bool reverse, std::vector<sTrackCamNode>& nodes);
bool ReadHeliCamNodes(Loader& loader, const TrackSpline& spline, std::vector<sHeliCamNode>& nodes);
bool ReadShotCamNodes(Loader& loader, std::vector<sShotCamNode>& nodes);

/// "track_archive|%s/%s.<kind>" with the track's folder name, opened quietly; into CameraNodes().
void LoadTrackCamsFile(const char* folder, const TrackSpline& spline);
void LoadHeliCamsFile(const char* folder, const TrackSpline& spline);
void LoadShotCamsFile(const char* folder);
void LoadTvCamsFile(const char* folder, const TrackSpline& spline);
/// The four in the track load's order: trackside, helicopter, shots, tv.
void LoadCameraNodeFiles(const char* folder, const TrackSpline& spline);
