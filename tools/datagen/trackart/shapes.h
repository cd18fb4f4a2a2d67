#pragma once
// Building blocks of the scenery meshes: vector helpers, quads wound to face a chosen side, boxes and
// crossed cards.

#include "render_files/mesh_builder.h"

namespace TrackArt
{

using RenderFiles::sMeshGroup;
using RenderFiles::sMeshVertex;

inline float Dot3(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vector3 Cross3(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Length3(const Vector3& v);
Vector3 Unit(const Vector3& v);

struct sUv
{
    float u = 0.0f, v = 0.0f;
};

/// A quad p0-p1-p2-p3 (in order round its edge) whose front faces along outward: its corners run
/// counter-clockwise seen from there, as the renderer draws models under the game's cull state. Every corner gets the
/// same normal.
void Face(sMeshGroup& group, const Vector3 (&p)[4], const sUv (&uv)[4], uint32_t colour, const Vector3& outward);
/// As Face, with a normal per corner (for smooth surfaces such as the road and terrain).
void FaceSmooth(sMeshGroup& group, const Vector3 (&p)[4], const Vector3 (&n)[4], const sUv (&uv)[4],
                const uint32_t (&colour)[4], const Vector3& outward);

/// An upright box on a base centre, turned by its right axis (level); sides textured by uv per metre, or
/// stretched once over a face when perMetre is 0. The bottom is left out.
struct sBox
{
    Vector3 mBase;           ///< Centre of the bottom face
    Vector3 mRight{1, 0, 0}; ///< Level unit axis of the width
    float mWidth = 1.0f, mHeight = 1.0f, mDepth = 1.0f;
    sUv mSideMin{0, 0}, mSideMax{1, 1}; ///< Texture rectangle of each side (u across, v down)
    sUv mTopMin{0, 0}, mTopMax{1, 1};
    bool mTop = true;
    uint32_t mColour = 0xFFFFFFFF;
};
void Box(sMeshGroup& sides, sMeshGroup* top, const sBox& box);

/// Two upright cards crossed at right angles standing on base; with bothFaces each card is also wound the
/// other way, for buckets that cull.
void CrossedCards(sMeshGroup& group, const Vector3& base, float width, float height, float turn, const sUv& uvMin,
                  const sUv& uvMax, uint32_t colour, bool bothFaces);

} // namespace TrackArt
