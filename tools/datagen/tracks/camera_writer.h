#pragma once
// The camera node files of a track (docs/formats.md): trackside cameras that follow the bike past them,
// television cameras higher and further out, a helicopter path round the lap and fixed shots. All stand
// outside the walls, on the side of the lap with more room unless the other side sees better: each one
// takes the first of its places from which nothing (the land, a wall, a grandstand, a street's buildings, a
// board or a hoarding) stands between it and the road it covers.

#include "trackart/trackside_panels.h"
#include "tracks/track_geometry.h"

#include <cstdint>
#include <vector>

inline constexpr uint32_t kTrackCamNodeBytes = 132;
inline constexpr uint32_t kHeliCamNodeBytes = 52;
inline constexpr uint32_t kShotCamNodeBytes = 52;

/// Whether a camera may look through the catch fences: from a few metres back their mesh is hardly seen,
/// but right behind one it fills the picture.
enum class eFenceSight
{
    SeeThrough,
    Blocks,
};

/// What stands in a camera's way on one track, as the scenery rule places it.
class cSightCheck
{
public:
    explicit cSightCheck(const cTrackGeometry& geometry, eFenceSight fences = eFenceSight::SeeThrough);

    /// Whether the line from one point to another passes over the land, the walls, the grandstands and, on
    /// street courses, the buildings behind the walls, and through no board, hoarding or (when they block)
    /// catch fence. A camera never stands in or on a grandstand: from there its own seats and roof, or the
    /// backs of the boards in front, fill the picture.
    bool ClearSight(const Vector3& from, const Vector3& to) const;

    /// Of kPictureRays rays spread over the picture of a camera at from looking along direction (fov in
    /// radians), how many meet a board or a hoarding within reach metres: what would hide the view close up.
    int PanelsInPicture(const Vector3& from, const Vector3& direction, float fov, float reach) const;
    static constexpr int kPictureRays = 63;

    const cTrackGeometry& Geometry() const { return mGeometry; }

private:
    /// The height up to which a plan point is solid: SolidHeight's, and the grandstands with room round them.
    float Solid(float x, float z) const;

    const cTrackGeometry& mGeometry;
    std::vector<TrackArt::sTracksidePanel> mPanels;
    std::vector<TrackArt::sStandGround> mStands;
};

std::vector<uint8_t> WriteTrackCamsFile(const cTrackGeometry& geometry);
std::vector<uint8_t> WriteTvCamsFile(const cTrackGeometry& geometry);
std::vector<uint8_t> WriteHeliCamsFile(const cTrackGeometry& geometry);
std::vector<uint8_t> WriteShotCamsFile(const cTrackGeometry& geometry);

/// A trackside or television camera as its file places it, and the nodes of the road it follows a bike along
/// (first to last, not wrapped).
struct sCameraStand
{
    Vector3 mAt;
    int mFirst = 0;
    int mLast = 0;
};

/// Every trackside and television camera: the scenery keeps its trees out of their lines of sight to the
/// road, so that no crown fills a camera's picture.
std::vector<sCameraStand> CameraStands(const cTrackGeometry& geometry);
