#include "tracks/camera_writer.h"

#include "tracks/track_file_writers.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr uint32_t kAimAtBike = 0x1;
constexpr uint32_t kRandomZooms = 0x10;

struct sCameraKind
{
    float mSpacing;  ///< Metres along the lap between nodes
    float mStandOff; ///< Metres beyond the wall
    float mHeight;   ///< Metres above the ground
    float mLeadIn;   ///< Metres before the camera at which it takes over
    float mFov;      ///< Radians
    uint32_t mFlags;
};

constexpr sCameraKind kTrackside = {110.0f, 5.0f, 3.5f, 70.0f, 0.7f, kAimAtBike};
constexpr sCameraKind kTelevision = {260.0f, 14.0f, 9.0f, 150.0f, 0.35f, kAimAtBike | kRandomZooms};

/// Nodes at even spacing round the lap, each with the side (+1 right, -1 left) that has more room.
struct sPlace
{
    int mNode;
    float mSide;
};

std::vector<sPlace> Places(const cTrackGeometry& geometry, float spacing, int phase)
{
    std::vector<sPlace> places;
    const int step = std::max(1, static_cast<int>(spacing / kNodeSpacing));
    for (int i = phase; i < geometry.Count(); i += step)
    {
        const sTrackNode& node = geometry.Node(i);
        // The outside of a bend has the run-off and the better view of riders coming at the camera.
        const float side = node.mRunOffRight >= node.mRunOffLeft ? 1.0f : -1.0f;
        places.push_back({i, side});
    }
    return places;
}

Vector3 Flat(const Vector3& v)
{
    Vector3 flat(v.x, 0.0f, v.z);
    flat.NormaliseSafe();
    return flat;
}

/// A point beyond the wall on one side of a node, at a height above the land there.
Vector3 Beside(const cTrackGeometry& geometry, int node, float side, float standOff, float height)
{
    const Vector3 foot = side > 0.0f ? geometry.WallFootRight(node) : geometry.WallFootLeft(node);
    Vector3 at = foot + Flat(geometry.Node(node).mRight) * (side * (standOff + kWallThickness));
    at.y = std::max(geometry.TerrainHeight(at.x, at.z), foot.y) + height;
    return at;
}

Vector3 Direction(const Vector3& from, const Vector3& to)
{
    Vector3 d = to - from;
    d.NormaliseSafe();
    return d;
}

std::vector<uint8_t> WriteTrackNodes(const cTrackGeometry& geometry, const sCameraKind& kind, int phase)
{
    const std::vector<sPlace> places = Places(geometry, kind.mSpacing, phase);
    cByteWriter out;
    out.U32(static_cast<uint32_t>(places.size()));
    out.U32(0);
    out.U32(0);
    const int leadIn = static_cast<int>(kind.mLeadIn / kNodeSpacing);
    for (const sPlace& place : places)
    {
        const sTrackNode& node = geometry.Node(place.mNode);
        const Vector3 camera = Beside(geometry, place.mNode, place.mSide, kind.mStandOff, kind.mHeight);
        const Vector3 aim = node.mPosition;
        out.Vector(camera);
        out.U32(0);
        out.Vector(Direction(camera, aim));
        out.U32(0);
        out.Vector(Vector3(0.0f, 1.0f, 0.0f));
        out.U32(0);
        out.Vector(geometry.Node(place.mNode - leadIn).mPosition); // A: where the camera takes over
        out.U32(0);
        out.Vector(Vector3()); // B: the next node's A, found at load
        out.U32(0);
        out.Vector(geometry.Node(place.mNode - leadIn / 3).mPosition); // Z: where a zoom may start
        out.U32(0);
        out.U32(kind.mFlags);
        out.Float(kind.mFov);
        out.Float(Vector3Length(aim - camera));
        out.I32(0);
        out.I32(0);
        for (int k = 0; k < 4; ++k)
            out.U32(0); // segments, found at load
    }
    return std::move(out.Bytes());
}

} // namespace

std::vector<uint8_t> WriteTrackCamsFile(const cTrackGeometry& geometry)
{
    return WriteTrackNodes(geometry, kTrackside, 0);
}

std::vector<uint8_t> WriteTvCamsFile(const cTrackGeometry& geometry)
{
    return WriteTrackNodes(geometry, kTelevision, static_cast<int>(kTrackside.mSpacing / kNodeSpacing / 2.0f));
}

std::vector<uint8_t> WriteHeliCamsFile(const cTrackGeometry& geometry)
{
    constexpr float kSpacing = 150.0f, kOut = 60.0f, kAltitude = 45.0f, kOffTrackZoom = 1.0f;
    // The node's angle is the half-angle of the picture at its aim distance: the reader scales its
    // tangent by the distance to the bike, so a zero angle would shrink the view to nothing.
    constexpr float kFraming = 0.7f, kAngle = kFraming / 2.0f;
    const std::vector<sPlace> places = Places(geometry, kSpacing, 0);
    cByteWriter out;
    out.U32(0);
    out.U32(static_cast<uint32_t>(places.size()));
    out.U32(0);
    for (const sPlace& place : places)
    {
        const Vector3 heli = Beside(geometry, place.mNode, place.mSide, kOut, kAltitude);
        // The helicopter looks at the road a little ahead of its own place.
        const Vector3 aim = geometry.Node(place.mNode + 6).mPosition;
        out.Vector(heli);
        out.U32(0);
        out.Vector(Direction(heli, aim));
        out.U32(0);
        out.Float(kAngle);
        out.Float(Vector3Length(aim - heli));
        out.Float(kOffTrackZoom);
        out.U32(0);
        out.U32(0);
    }
    return std::move(out.Bytes());
}

std::vector<uint8_t> WriteShotCamsFile(const cTrackGeometry& geometry)
{
    constexpr float kSpacing = 240.0f, kFov = 0.8f;
    const std::vector<sPlace> places = Places(geometry, kSpacing, 11);
    cByteWriter out;
    out.U32(0);
    out.U32(0);
    out.U32(static_cast<uint32_t>(places.size()));
    for (const sPlace& place : places)
    {
        // Low beside the wall, looking back down the lap at the riders coming.
        const Vector3 camera = Beside(geometry, place.mNode, place.mSide, 1.0f, 1.2f);
        const Vector3 aim = geometry.Node(place.mNode - 12).mPosition + Vector3(0.0f, 1.0f, 0.0f);
        out.Vector(camera);
        out.U32(0);
        out.Vector(Direction(camera, aim));
        out.U32(0);
        out.Vector(Vector3(0.0f, 1.0f, 0.0f));
        out.U32(0);
        out.Float(kFov);
    }
    return std::move(out.Bytes());
}
