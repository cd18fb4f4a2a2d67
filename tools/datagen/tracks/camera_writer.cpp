#include "tracks/camera_writer.h"

#include "tracks/pit_garages.h"
#include "tracks/track_file_writers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace
{

constexpr uint32_t kAimAtBike = 0x1;
constexpr uint32_t kRandomZooms = 0x10;

/// Where a camera may stand beside a node: metres beyond the wall and above the ground, tried in turn
/// until one sees the road it covers.
struct sStand
{
    float mStandOff;
    float mHeight;
};

struct sCameraKind
{
    float mSpacing; ///< Metres along the lap between nodes
    float mLeadIn;  ///< Metres before the camera at which it takes over
    float mFov;     ///< Radians
    uint32_t mFlags;
    std::vector<sStand> mCircuitStands; ///< The first is the usual place
    std::vector<sStand> mStreetStands;  ///< On the pavement, in front of the buildings
    float mStreetShare = 1.0f;          ///< Of the spacing and lead-in, where the streets turn sooner
};

const sCameraKind kTrackside = {110.0f,
                                70.0f,
                                0.7f,
                                kAimAtBike,
                                {{5.0f, 3.5f}, {5.0f, 6.0f}, {3.0f, 9.0f}},
                                {{1.5f, 3.5f}, {1.5f, 5.5f}, {1.0f, 8.0f}, {1.0f, 17.0f}}};
const sCameraKind kTelevision = {260.0f,
                                 150.0f,
                                 0.35f,
                                 kAimAtBike | kRandomZooms,
                                 {{14.0f, 9.0f}, {14.0f, 14.0f}, {3.0f, 9.0f}, {8.0f, 20.0f}},
                                 {{2.0f, 9.0f}, {2.0f, 13.0f}, {1.5f, 19.0f}, {1.5f, 26.0f}},
                                 0.6f};

// The row of buildings that lines a street course (the scenery's rule) starts this far behind the wall
// and rises no higher than this above its ground; the cameras stay in front of it or above it.
constexpr float kBuildingSetBack = 4.0f; ///< Metres beyond the wall
constexpr float kBuildingTop = 14.0f;    ///< Metres
constexpr float kSightStep = 1.0f;       ///< Metres between the points tested along a line of sight
constexpr float kRiderHeight = 1.0f;     ///< Metres above the road that a camera must see
// Round a grandstand or the pit building the ground is kept clear of cameras, and over one they would look
// down on its roof; a camera may stand between its front and the wall.
constexpr float kBuildingRoom = 4.0f;  ///< Metres beyond its ends and back
constexpr float kBuildingFront = 0.5f; ///< Metres before its front
constexpr float kBuildingClear = 8.0f; ///< Metres above its roof
constexpr float kPitTop = 9.0f;        ///< Metres: the pit building's roof
constexpr float kPitDepth = 15.0f;     ///< Metres from its front to its back
// The widest picture a following camera gives where it takes over, before it zooms in on the bike.
constexpr float kTakeOverFov = 0.8f; ///< Radians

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

bool IsStreet(const cTrackGeometry& geometry)
{
    return geometry.Description().mKind == eTrackKind::Street;
}

/// The height up to which a plan point is solid: the land, the top of a wall, and on street courses the
/// buildings behind the walls.
float SolidHeight(const cTrackGeometry& geometry, float x, float z)
{
    float lateral = 0.0f;
    const int i = geometry.NearestNode(x, z, &lateral);
    const sTrackNode& node = geometry.Node(i);
    const Vector3 foot = lateral > 0.0f ? geometry.WallFootRight(i) : geometry.WallFootLeft(i);
    const float wall = Vector3Length(Vector3(foot.x - node.mPosition.x, 0.0f, foot.z - node.mPosition.z));
    const float beyond = std::fabs(lateral) - wall;
    const float ground = geometry.TerrainHeight(x, z);
    if (beyond >= 0.0f && beyond <= kWallThickness)
        return std::max(ground, foot.y + kWallHeight);
    if (IsStreet(geometry) && beyond > kBuildingSetBack)
        return std::max(ground, foot.y) + kBuildingTop;
    // A circuit's pit building, behind the left wall along the start straight.
    const int pitHalf = PitGarages::kPitNodes / 2 + static_cast<int>(kBuildingRoom / kNodeSpacing);
    const bool byThePits = i <= pitHalf || i >= geometry.Count() - pitHalf;
    if (!IsStreet(geometry) && lateral < 0.0f && byThePits && beyond >= PitGarages::kPitSetBack - kBuildingFront &&
        beyond <= PitGarages::kPitSetBack + kPitDepth + kBuildingRoom)
        return std::max(ground, foot.y + kPitTop + kBuildingClear);
    return ground;
}

} // namespace

cSightCheck::cSightCheck(const cTrackGeometry& geometry, eFenceSight fences)
    : mGeometry(geometry), mPanels(TrackArt::TracksidePanels(geometry))
{
    for (const TrackArt::sStandSite& site : TrackArt::StandSites(geometry))
        mStands.push_back(TrackArt::StandGround(geometry, site));
    const std::vector<TrackArt::sTracksidePanel> boards = TrackArt::AdvertisingBoards(geometry);
    mPanels.insert(mPanels.end(), boards.begin(), boards.end());
    if (fences == eFenceSight::Blocks)
    {
        const std::vector<TrackArt::sTracksidePanel> fence = TrackArt::CatchFences(geometry);
        mPanels.insert(mPanels.end(), fence.begin(), fence.end());
    }
}

float cSightCheck::Solid(float x, float z) const
{
    float solid = SolidHeight(mGeometry, x, z);
    for (const TrackArt::sStandGround& stand : mStands)
    {
        const Vector3 d(x - stand.mFront.x, 0.0f, z - stand.mFront.z);
        const float along = Vector3Dot(d, stand.mAlong), across = Vector3Dot(d, stand.mAcross);
        if (std::fabs(along) <= stand.mLength * 0.5f + kBuildingRoom && across >= -kBuildingFront &&
            across <= TrackArt::kStandDepth + kBuildingRoom)
            solid = std::max(solid, stand.mFront.y + TrackArt::kStandTop + kBuildingClear);
    }
    return solid;
}

bool cSightCheck::ClearSight(const Vector3& from, const Vector3& to) const
{
    const Vector3 d = to - from;
    const float length = Vector3Length(d);
    if (from.y <= Solid(from.x, from.z))
        return false;
    // The last metre is the rider's own place on the road.
    for (float t = kSightStep; t < length - kSightStep; t += kSightStep)
    {
        const Vector3 p = from + d * (t / length);
        if (p.y <= Solid(p.x, p.z))
            return false;
    }
    for (const TrackArt::sTracksidePanel& panel : mPanels)
        if (TrackArt::PanelCrosses(panel, from, to))
            return false;
    return true;
}

int cSightCheck::PanelsInPicture(const Vector3& from, const Vector3& direction, float fov, float reach) const
{
    // A grid of rays over the picture, as wide as a 16:9 screen whichever way the angle is read.
    constexpr int kColumns = 9, kRows = 7;
    static_assert(kColumns * kRows == kPictureRays);
    const float tanHigh = std::tan(fov * 0.5f), tanWide = tanHigh * 16.0f / 9.0f;
    Vector3 right(direction.z, 0.0f, -direction.x);
    right.NormaliseSafe();
    Vector3 up = TrackArt::Cross3(direction, right);
    up.NormaliseSafe();
    int covered = 0;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
        {
            const float x = (float(column) / float(kColumns - 1) * 2.0f - 1.0f) * tanWide;
            const float y = (float(row) / float(kRows - 1) * 2.0f - 1.0f) * tanHigh;
            Vector3 ray = direction + right * x + up * y;
            ray.NormaliseSafe();
            const Vector3 to = from + ray * reach;
            for (const TrackArt::sTracksidePanel& panel : mPanels)
                if (panel.mKind != TrackArt::ePanelKind::CatchFence && TrackArt::PanelCrosses(panel, from, to))
                {
                    ++covered;
                    break;
                }
        }
    return covered;
}

namespace
{

/// Of the road points from node first to node last (every other node), how many a camera at from sees.
int SeenNodes(const cSightCheck& sight, const Vector3& from, int first, int last)
{
    int seen = 0;
    for (int i = first; i <= last; i += 2)
        seen += sight.ClearSight(from, sight.Geometry().Node(i).mPosition + Vector3(0.0f, kRiderHeight, 0.0f)) ? 1 : 0;
    return seen;
}

Vector3 Direction(const Vector3& from, const Vector3& to)
{
    Vector3 d = to - from;
    d.NormaliseSafe();
    return d;
}

/// The fixed picture of a camera that looks at one point: what it must not show close in front of it.
struct sFraming
{
    Vector3 mAim;
    float mFov = 0.0f; ///< Radians
};

/// The first stand, on either side of the node, from which the camera sees the whole stretch it covers
/// (and, with a framing, shows no board or hoarding close up); else the one that sees the most of it.
Vector3 PlaceCamera(const cSightCheck& sight, const sPlace& place, const std::vector<sStand>& stands, int first,
                    int last, const sFraming* framing = nullptr)
{
    constexpr float kCloseUp = 12.0f; ///< Metres in front of the camera
    const cTrackGeometry& geometry = sight.Geometry();
    Vector3 best = Beside(geometry, place.mNode, place.mSide, stands[0].mStandOff, stands[0].mHeight);
    int bestScore = INT32_MIN;
    const int wanted = (last - first) / 2 + 1;
    for (const sStand& stand : stands)
        for (const float side : {place.mSide, -place.mSide})
        {
            const Vector3 at = Beside(geometry, place.mNode, side, stand.mStandOff, stand.mHeight);
            const int seen = SeenNodes(sight, at, first, last);
            const int covered =
                framing ? sight.PanelsInPicture(at, Direction(at, framing->mAim), framing->mFov, kCloseUp) : 0;
            // A road point seen counts for more than every ray of the picture.
            const int score = seen * (cSightCheck::kPictureRays + 1) - covered;
            if (score > bestScore)
                best = at, bestScore = score;
            if (seen == wanted && covered == 0)
                return best;
        }
    return best;
}

std::vector<sPlace> KindPlaces(const cTrackGeometry& geometry, const sCameraKind& kind, int phase)
{
    const float share = IsStreet(geometry) ? kind.mStreetShare : 1.0f;
    return Places(geometry, kind.mSpacing * share, phase);
}

int LeadInNodes(const cTrackGeometry& geometry, const sCameraKind& kind)
{
    const float share = IsStreet(geometry) ? kind.mStreetShare : 1.0f;
    return static_cast<int>(kind.mLeadIn * share / kNodeSpacing);
}

/// Where each camera of a kind stands and the stretch it covers, in the order of its places.
std::vector<sCameraStand> KindStands(const cTrackGeometry& geometry, const sCameraKind& kind, int phase)
{
    const float share = IsStreet(geometry) ? kind.mStreetShare : 1.0f;
    const int leadIn = LeadInNodes(geometry, kind);
    const int spacing = std::max(1, static_cast<int>(kind.mSpacing * share / kNodeSpacing));
    const std::vector<sStand>& stands = IsStreet(geometry) ? kind.mStreetStands : kind.mCircuitStands;
    const cSightCheck sight(geometry);
    std::vector<sCameraStand> cameras;
    for (const sPlace& place : KindPlaces(geometry, kind, phase))
    {
        // The camera follows the bike from where it takes over to where the next one does. Its first picture
        // after the cut, the bike where it takes over, shows no board close up.
        const int first = place.mNode - leadIn, last = place.mNode + spacing - leadIn;
        const sFraming framing{geometry.Node(first).mPosition + Vector3(0.0f, kRiderHeight, 0.0f), kTakeOverFov};
        cameras.push_back({PlaceCamera(sight, place, stands, first, last, &framing), first, last});
    }
    return cameras;
}

int TelevisionPhase()
{
    return static_cast<int>(kTrackside.mSpacing / kNodeSpacing / 2.0f);
}

std::vector<uint8_t> WriteTrackNodes(const cTrackGeometry& geometry, const sCameraKind& kind, int phase)
{
    const std::vector<sPlace> places = KindPlaces(geometry, kind, phase);
    const std::vector<sCameraStand> cameras = KindStands(geometry, kind, phase);
    cByteWriter out;
    out.U32(static_cast<uint32_t>(places.size()));
    out.U32(0);
    out.U32(0);
    const int leadIn = LeadInNodes(geometry, kind);
    for (size_t i = 0; i < places.size(); ++i)
    {
        const sPlace& place = places[i];
        const sTrackNode& node = geometry.Node(place.mNode);
        const Vector3 camera = cameras[i].mAt;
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
    return WriteTrackNodes(geometry, kTelevision, TelevisionPhase());
}

std::vector<sCameraStand> CameraStands(const cTrackGeometry& geometry)
{
    std::vector<sCameraStand> cameras = KindStands(geometry, kTrackside, 0);
    const std::vector<sCameraStand> television = KindStands(geometry, kTelevision, TelevisionPhase());
    cameras.insert(cameras.end(), television.begin(), television.end());
    return cameras;
}

std::vector<uint8_t> WriteHeliCamsFile(const cTrackGeometry& geometry)
{
    constexpr float kSpacing = 150.0f, kOut = 60.0f, kAltitude = 45.0f, kOffTrackZoom = 1.0f;
    // The node's angle is the half-angle of the picture at its aim distance: the reader scales its
    // tangent by the distance to the bike, so a zero angle would shrink the view to nothing.
    constexpr float kFraming = 0.7f, kAngle = kFraming / 2.0f;
    // Closer in and higher where the streets' buildings stand in the way.
    const std::vector<sStand> stands = {
        {kOut, kAltitude}, {kOut * 0.6f, kAltitude * 1.3f}, {kOut * 0.3f, kAltitude * 1.6f}};
    const int spacing = static_cast<int>(kSpacing / kNodeSpacing);
    const std::vector<sPlace> places = Places(geometry, kSpacing, 0);
    const cSightCheck sight(geometry);
    cByteWriter out;
    out.U32(0);
    out.U32(static_cast<uint32_t>(places.size()));
    out.U32(0);
    for (const sPlace& place : places)
    {
        const Vector3 heli = PlaceCamera(sight, place, stands, place.mNode, place.mNode + spacing);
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
    constexpr int kLookBack = 12; ///< Nodes back down the lap
    // Low beside the wall, just over its catch fence and the hoardings behind it, looking back down the lap
    // at the riders coming. So close, the fence's mesh would fill the picture: the camera looks over it.
    const float fenceTop = std::max(kWallHeight, TrackArt::kFenceTop);
    const std::vector<sStand> stands = {
        {1.0f, fenceTop + 0.6f}, {1.0f, fenceTop + 2.0f}, {3.0f, fenceTop + 1.0f}, {0.5f, fenceTop + 4.0f}};
    const std::vector<sPlace> places = Places(geometry, kSpacing, 11);
    const cSightCheck sight(geometry, eFenceSight::Blocks);
    cByteWriter out;
    out.U32(0);
    out.U32(0);
    out.U32(static_cast<uint32_t>(places.size()));
    for (const sPlace& place : places)
    {
        const Vector3 aim = geometry.Node(place.mNode - kLookBack).mPosition + Vector3(0.0f, 1.0f, 0.0f);
        const sFraming framing{aim, kFov};
        const Vector3 camera = PlaceCamera(sight, place, stands, place.mNode - kLookBack, place.mNode - 2, &framing);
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
