#pragma once
// A track's shape, made from its description (assets/tracks/FOLDER.track): a smooth closed centreline
// through the control points, resampled at even steps of about kNodeSpacing metres, with a frame, widths,
// banking, kerbs and run-off at every node, and the height of the land round it. Every file of a track
// (spline, collision, cameras, maps, and the drawn model that another rule makes) is derived from this
// one object, so they all agree.
//
// World axes: y is up; a node's frame has right = up x forward, level right being (forward.z, 0,
// -forward.x), as the engine's frames and the game's spline files have it (rows right, up, forward). Lengths are
// metres, angles degrees in the description and radians here.
//
// The archive of a track is "tracks/FOLDER.ark"; a rule adds entries to it with AddTrackArchiveEntry
// (track_rules.h), which the whole archive is built from.

#include "core/maths/vector3.h"
#include "physics/surface.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

inline constexpr float kNodeSpacing = 4.5f;  ///< Metres between spline nodes, nominal
inline constexpr float kMinRadius = 35.0f;   ///< Metres: tighter corners are refused
inline constexpr int kMaxBuiltSections = 44; ///< Of the section map

enum class eTrackKind
{
    Circuit,
    Street,
};

/// One hand-placed point of the centreline.
struct sControlPoint
{
    float mX = 0.0f, mZ = 0.0f; ///< Metres, plan position
    float mHeight = 0.0f;       ///< Metres above the datum
    float mWidth = 14.0f;       ///< Metres, kerb to kerb
    float mBanking = 0.0f;      ///< Degrees; positive lowers the right edge (suits a right-hander)
    int mLine = 0;              ///< Of the description, for faults
};

/// A hint to the scenery: "stands 4", "trees 0.8" and so on, one of SceneryKinds(); the drawing rule
/// reads them.
struct sSceneryHint
{
    std::string mName;
    float mValue = 0.0f;
};

struct sTrackDescription
{
    std::string mSource; ///< Path in the assets folder, for faults
    std::string mFolder; ///< File stem: the track's folder name in the data
    std::string mName;   ///< Display name, for reports
    eTrackKind mKind = eTrackKind::Circuit;
    std::string mTheme;
    bool mRain = false;      ///< Also build the "_rainy" variant
    int mStartPoint = 0;     ///< Control point at which the start line lies
    bool mClockwise = false; ///< Filled by the geometry: the lap turns right overall
    std::vector<sControlPoint> mPoints;
    std::vector<sSceneryHint> mScenery;

    /// A scenery hint's value, or fallback when the description gives none.
    float Hint(const std::string& name, float fallback) const;
};

/// The themes that the drawing knows; a description naming another one is refused.
const std::vector<std::string>& TrackThemes();
/// The scenery a description may give hints for: "trees" (cover, 0 to 1), "stands" (how many),
/// "buildings" (a street course's frontage, 0 to 1), "runoff" and "gravel" (metres).
const std::vector<std::string>& SceneryKinds();

/// A fault of a description: its line (0 for the whole file) and reason.
struct sTrackFault
{
    int mLine = 0;
    std::string mReason;
};

/// Reads a description's text. False with the first fault.
bool ReadTrackDescription(const std::string& source, const std::string& text, sTrackDescription& description,
                          sTrackFault& fault);

/// One resampled node of the centreline.
struct sTrackNode
{
    Vector3 mPosition;        ///< Centre of the road surface
    Vector3 mForward;         ///< Unit, along the lap
    Vector3 mRight;           ///< Unit, across the (banked) road to the right
    Vector3 mUp;              ///< Unit, normal of the (banked) road
    float mDistance = 0.0f;   ///< Metres from node 0 along the centreline
    float mCurvature = 0.0f;  ///< 1/metres in plan, positive turning right
    float mLeftWidth = 7.0f;  ///< Metres from the centre to the left road edge, positive
    float mRightWidth = 7.0f; ///< Metres from the centre to the right road edge, positive
    float mBanking = 0.0f;    ///< Radians, positive lowers the right edge
    bool mKerbLeft = false;   ///< A kerb strip lies outside the left road edge
    bool mKerbRight = false;
    float mRunOffLeft = 0.0f; ///< Metres of run-off beyond the left kerb (or road edge) to the wall
    float mRunOffRight = 0.0f;
    eSurface mRunOffSurfaceLeft = eSurface::Grass;
    eSurface mRunOffSurfaceRight = eSurface::Grass;

    /// A point across the road at a lateral offset (metres, positive right) on the banked surface.
    Vector3 Across(float lateral) const { return mPosition + mRight * lateral; }
};

/// Widths of the strips that border the road.
inline constexpr float kKerbWidth = 1.2f;  ///< Metres
inline constexpr float kWallHeight = 2.5f; ///< Metres above the ground at its foot
inline constexpr float kWallThickness = 0.6f;

class cTrackGeometry
{
public:
    /// Builds the centreline and its nodes. False with a fault when the description cannot make a
    /// track (too few points, coincident points).
    bool Build(const sTrackDescription& description, sTrackFault& fault);

    /// Checks what races need: no crossing or touching of the lap with itself, no corner under
    /// kMinRadius, a length in its kind's bounds, grades a bike can climb. False with the first fault.
    bool Validate(sTrackFault& fault) const;

    const sTrackDescription& Description() const { return mDescription; }
    const std::vector<sTrackNode>& Nodes() const { return mNodes; }
    int Count() const { return static_cast<int>(mNodes.size()); }
    const sTrackNode& Node(int i) const { return mNodes[static_cast<size_t>(Wrap(i))]; }
    int Wrap(int i) const
    {
        const int n = Count();
        return ((i % n) + n) % n;
    }
    float Length() const { return mLength; } ///< Metres round the lap
    /// The node at which the start line lies (the lap and the spline file begin there: it is node 0).
    int StartNode() const { return 0; }

    /// Corner radius at a node (metres, from the turn over about 30 m); a large number on a straight.
    float Radius(int i) const;

    /// Height of the ground at a plan position: the road's own height on and beside the road, blending
    /// over the run-off and beyond into rolling land of the theme. Continuous; cheap to call.
    float TerrainHeight(float x, float z) const;
    /// The node nearest to a plan position, and the signed lateral distance from it (positive right).
    int NearestNode(float x, float z, float* lateral = nullptr) const;

    /// Bounds of everything built (road, run-off, walls) in plan, metres.
    float MinX() const { return mMinX; }
    float MaxX() const { return mMaxX; }
    float MinZ() const { return mMinZ; }
    float MaxZ() const { return mMaxZ; }

    /// Outer edge of the run-off at a node (the foot of the wall), each side, on the ground.
    Vector3 WallFootLeft(int i) const;
    Vector3 WallFootRight(int i) const;

private:
    void SampleCentreline();
    void BuildFrames();
    void PlaceKerbsAndRunOff();
    void BuildNodeGrid();

    sTrackDescription mDescription;
    std::vector<sTrackNode> mNodes;
    float mLength = 0.0f;
    float mMinX = 0.0f, mMaxX = 0.0f, mMinZ = 0.0f, mMaxZ = 0.0f;
    // Plan grid of node indices, for NearestNode and TerrainHeight.
    float mGridCell = 32.0f;
    int mGridWidth = 0, mGridDepth = 0;
    std::vector<std::vector<int>> mGrid;
    float mBaseHeight = 0.0f; ///< Mean road height: the far land settles round it
};

/// Reads and builds a track from its description text; the common path of every track rule.
bool MakeTrackGeometry(const std::string& source, const std::string& text, cTrackGeometry& geometry,
                       sTrackFault& fault);
