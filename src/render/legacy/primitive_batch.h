#pragma once
// The legacy layer's batch of immediate primitives (lines, triangles, quads built vertex by vertex), sent to
// the device when its kind or format changes, when it would overflow or when a caller flushes it. Large
// requests go straight to the dynamic vertex ring.

#include "platform/gfx/resources.h"

#include <cstdint>

enum class ePrimitiveKind : int32_t
{
    Empty = 0,
    Triangles = 1,
    Strip = 2,
    Lines = 3, ///< Any other value draws lines too
};

/// Format 0: {x, y, z, colour} (16 bytes); format 1: {x, y, z, colour, u, v} (24 bytes). Colour bytes are
/// blue, green, red, alpha.
struct sUIVertex
{
    float x, y, z;
    uint32_t mColour;
    float u, v;
    void Set(float px, float py, float pz, uint8_t r, uint8_t g, uint8_t b, uint8_t a, float pu = 0.0f,
             float pv = 0.0f);
};
using UIVertex = sUIVertex;

constexpr uint32_t kPrimitiveBatchVertices = 1024;

void InitPrimitiveBatch();
void FreePrimitiveBatch();
void ResetPrimitiveBatch();
/// Memory for count vertices of the format (0 or 1; any other value counts as 1).
void* BeginPrimitiveBatch(int32_t kind, int32_t format, uint32_t count);
void EndPrimitiveBatch(void* end = nullptr);
void FlushPrimitiveBatch();
uint32_t PrimitiveBatchCount();

void PrimDrawLine(const void* a, const void* b);
void PrimDrawTriangle(const void* a, const void* b, const void* c);
void PrimDrawQuad(const void* a, const void* b, const void* c, const void* d);
void PrimDrawQuadColoured(const void* a, const void* b, const void* c, const void* d);

/// The vertex layout of a format (for shaders that draw the batch).
Gfx::cVertexLayout* PrimitiveBatchLayout(int32_t format);
