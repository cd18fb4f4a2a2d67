#pragma once
// The shapes the bike models are made of, in the race's bike frame (x right, y up, z forward, the origin on
// the ground under the front axle): tubes, blocks and lofted panels, the groups they go into by
// material, the ring sizes of each level of detail, and where a shape puts its axles and steering head.

#include "bikes/bike_models.h"
#include "render_files/mesh_builder.h"

#include <map>
#include <string>
#include <vector>

namespace Bikes
{

constexpr float kPi = 3.14159265358979f;

Vector3 Cross(const Vector3& a, const Vector3& b);
Vector3 Unit(const Vector3& v);
float Dot(const Vector3& a, const Vector3& b);

/// Adds a triangle facing the way its vertices' normals point: clockwise seen from the front, the
/// renderer's front faces.
void Face(RenderFiles::sMeshGroup& g, uint32_t a, uint32_t b, uint32_t c);
void FaceQuad(RenderFiles::sMeshGroup& g, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
uint32_t Vert(RenderFiles::sMeshGroup& g, const Vector3& p, const Vector3& n, float u, float v);

/// A tube from a to b, radius ra to rb, with end caps.
void Tube(RenderFiles::sMeshGroup& g, const Vector3& a, const Vector3& b, float ra, float rb, int sides, bool caps);
/// A bent pipe through the points, radius r, open at its ends: a ring at each point, square to the mean of
/// the segments that meet there.
void Pipe(RenderFiles::sMeshGroup& g, const std::vector<Vector3>& points, float r, int sides);
/// A box from its centre, half sizes along its three unit axes.
void Block(RenderFiles::sMeshGroup& g, const Vector3& c, const Vector3& ax, const Vector3& ay, const Vector3& az,
           const Vector3& h);
void Block(RenderFiles::sMeshGroup& g, const Vector3& c, const Vector3& h);
/// A straight beam of box section from a to b, flat faced: `up` (square to the beam) gives its depth,
/// half width and half depth run from wa, ha at a to wb, hb at b. Both ends are closed when caps is set.
void Beam(RenderFiles::sMeshGroup& g, const Vector3& a, const Vector3& b, const Vector3& up, float wa, float ha,
          float wb, float hb, bool caps);

/// The stations with `extra` smooth stations between each pair (Catmull-Rom through them).
std::vector<sStation> Smooth(const std::vector<sStation>& in, int extra);
/// A rounded panel lofted through the stations; u runs round the section from the bottom (0) by the
/// right side (0.25), the top (0.5) and the left side (0.75); v runs from v0 at the first station to
/// v1 at the last. Both ends are closed when caps is set.
void Loft(RenderFiles::sMeshGroup& g, const std::vector<sStation>& stations, int sides, float v0, float v1, bool caps);

/// Ring sizes per level of detail.
struct sDetail
{
    int mPanelSides, mPanelExtra, mTubeSides, mTyreAround, mTyreAcross, mDiscSides;
    bool mCaps;       ///< Tubes closed at their ends
    bool mSmallParts; ///< Pegs, grips, lamps, spokes, engine covers
};
inline constexpr sDetail kDetail[3] = {
    {16, 2, 8, 22, 7, 18, true, true}, {10, 0, 5, 12, 4, 8, false, true}, {6, 0, 3, 9, 2, 6, false, false}};

/// A part's triangles by material name.
struct sGroups
{
    std::map<std::string, RenderFiles::sMeshGroup> mByMaterial;
    RenderFiles::sMeshGroup& operator[](const std::string& m) { return mByMaterial[m]; }
};

Vector3 SteeringAxis(const sBikeShape& s); ///< Unit, up along the forks
float ForkLength(const sBikeShape& s);     ///< Steering head to front axle
Vector3 FrontAxle(const sBikeShape& s);
Vector3 RearAxle(const sBikeShape& s);
Vector3 Head(const sBikeShape& s);  ///< The steering head
Vector3 Pivot(const sBikeShape& s); ///< The swing arm's pivot
/// The outer radius of a wheel's brake discs (0 front, 1 rear).
float DiscOuterRadius(const sBikeShape& s, int wheel);
/// The right side of a panel's surface at height y, at z between its stations (0 outside them).
float PanelSideX(const std::vector<sStation>& stations, float z, float y);
/// Where the rider holds each grip (side -1 left, +1 right), with the forks straight: every class seats the
/// same rider, so each shape's bars are bent to reach it.
Vector3 GripMiddle(float side);
/// The outer end of a clip-on bar from root, both as offsets from the steering head, such that the point
/// gripBack of the bar's length in from the end is the grip's middle.
Vector3 BarEnd(const sBikeShape& s, const Vector3& root, float gripBack, float side);
/// The foot peg's axis under the ball of the rider's foot, just below the boot's sole.
Vector3 PegMiddle(float side);
constexpr float kPegRadius = 0.012f;
/// The silencer's ends on the right, outside the swing arm's beam and the tyre.
Vector3 SilencerFront(const sBikeShape& s);
Vector3 SilencerBack(const sBikeShape& s);

} // namespace Bikes
