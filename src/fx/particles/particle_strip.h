#pragma once
// Strips of quads laid along a path (skid marks, spark ribbons): each segment starts where the last one
// ended, so a strip has no gaps, and its vertices share one 36-byte layout.
#include "core/maths/vector3.h"

#include <cstdint>

/// The corners of a strip's segment.
struct sStripQuad
{
    Vector3 mFrontLeft, mFrontRight, mBackLeft, mBackRight;
};

/// The corners of a new segment at position, half a width either side. Joining the end of a strip (the last
/// position and its front corners), its side lies across the travel on the ground (-(travel x normal));
/// starting a strip, it lies along side and the segment has no length.
sStripQuad StripSegment(const Vector3& position, const Vector3& normal, const Vector3& side, float halfWidth,
                        const sStripQuad* last, const Vector3& lastPosition);

/// Writes a segment's 4 vertices (front left, front right, back right, back left): position, u, v, colour
/// (3 floats) and one float, the front pair with the front colour and value, the back pair with the back ones.
void WriteStripQuad(uint8_t* bytes, const sStripQuad& quad, float vStart, float vEnd, const float frontColour[3],
                    float frontValue, const float backColour[3], float backValue);

/// Moves a texture position by step, kept in [low, high).
float WrapStripV(float v, float step, float low, float high);
