#pragma once
// The flat things that stand along the track: braking boards before the big stops on circuits, hoardings
// behind the barriers and the catch fence on top of them, and the advertising boards on a circuit's land.
// The scenery draws them and the cameras are placed clear of them, so both take them from here.

#include "trackart/shapes.h"
#include "tracks/track_geometry.h"

#include <vector>

namespace TrackArt
{

inline constexpr float kBarrierHeight = 1.0f; ///< Metres of armco, tyres or concrete
inline constexpr float kFenceTop = 3.2f;      ///< Metres above the barrier's foot: the catch fence's top

enum class ePanelKind
{
    BrakingBoard,
    Hoarding,
    CatchFence,
    AdvertisingBoard, ///< A printed face of a board on the land
};

/// One flat panel. Its corners run top left, top right, bottom right, bottom left as its front shows them.
struct sTracksidePanel
{
    ePanelKind mKind = ePanelKind::Hoarding;
    int mNode = 0; ///< Spline node it stands at
    Vector3 mCorners[4];
    sUv mUv[4];     ///< Of its print
    Vector3 mFront; ///< Unit normal of the printed side
};

/// A point beyond a side's wall at a node, a distance behind it, on the ground.
Vector3 BehindWall(const cTrackGeometry& track, int node, bool right, float distance);

/// The foot of the drawn barrier at a node: the wall's foot, sunk a little into the ground.
Vector3 BarrierFoot(const cTrackGeometry& track, int node, bool right);

/// Boards 300, 200 and 100 m before each corner that follows a straight, on the outside of the corner.
std::vector<sTracksidePanel> BrakingBoards(const cTrackGeometry& track);
/// Panels behind the barriers, along straights and round corners; closer together on street courses.
std::vector<sTracksidePanel> Hoardings(const cTrackGeometry& track);
/// What stands on the track's kind of course: the braking boards of a circuit, then the hoardings.
std::vector<sTracksidePanel> TracksidePanels(const cTrackGeometry& track);

/// The catch fence above the barrier from each node to the next, on both sides, facing the road.
std::vector<sTracksidePanel> CatchFences(const cTrackGeometry& track);

inline constexpr float kBoardSpacing = 240.0f; ///< Metres of lap between advertising boards on circuits

enum class eBoardShape
{
    Billboard, ///< A wide board high on two legs, well back from the wall
    AFrame,    ///< Two printed panels leaning together on the grass
    Column,    ///< Three printed faces round a triangle on a plinth
};

/// An advertising board on a circuit's land, in the three shapes in turn along the lap.
struct sBoardPlace
{
    int mNode = 0;
    bool mRight = false;
    eBoardShape mShape = eBoardShape::Billboard;
    uint32_t mHash = 0;   ///< Chooses the side and the prints
    float mBehind = 0.0f; ///< Metres behind the wall
    float mRadius = 0.0f; ///< Of the ground it takes
    Vector3 mBase;        ///< On the ground behind the wall
    Vector3 mAlong;       ///< Level, along the lap as the road sees it, left to right
    Vector3 mToRoad;      ///< Level, towards the road
};

/// Every place a board may stand; the scenery leaves one out where its ground is taken, too near another
/// stretch of the track or in the sea, and the cameras keep clear of them all.
std::vector<sBoardPlace> AdvertisingBoardPlaces(const cTrackGeometry& track);
/// The printed faces of a board, each with its strip of the hoardings' print.
std::vector<sTracksidePanel> BoardPrints(const sBoardPlace& place);
/// The printed faces of every board a circuit may have; none on a street course.
std::vector<sTracksidePanel> AdvertisingBoards(const cTrackGeometry& track);

/// Where a grandstand is tried: by the start, then on the outside of the tightest corners. The scenery
/// leaves one out where its ground is taken; the cameras keep clear of every place tried.
struct sStandSite
{
    int mNode = 0;        ///< Spline node at its middle
    bool mRight = false;  ///< Right of the lap's direction
    float mLength = 0.0f; ///< Metres along the lap
};

inline constexpr float kStandSetBack = 5.0f; ///< Metres from the wall to the stand's front
inline constexpr float kStandDepth = 16.0f;  ///< Metres from its front to its back
inline constexpr float kStandTop = 14.0f;    ///< Metres above its front's foot to the top of its roof

std::vector<sStandSite> StandSites(const cTrackGeometry& track);

/// A stand's ground: the foot of its front wall at the middle, and its level axes along the lap and away
/// from the track.
struct sStandGround
{
    Vector3 mFront;
    Vector3 mAlong;
    Vector3 mAcross;
    float mLength = 0.0f;
};
sStandGround StandGround(const cTrackGeometry& track, const sStandSite& site);

/// Whether the segment from one point to another passes through the panel.
bool PanelCrosses(const sTracksidePanel& panel, const Vector3& from, const Vector3& to);

} // namespace TrackArt
