#pragma once
// Surface tables: a collision triangle's surface number selects friction, hardness and drag, and its
// surface attribute the bump profile that the wheels ride over.
#include <cstdint>

/// The materials of the collision triangles (four bits of a triangle's flags).
enum class eSurface : int32_t
{
    None = 0,
    Jump,
    Track,
    DarkTrack,
    Pitlane,
    Grass,
    Sand,
    Kerb,
    Gravel,
    TyreWall,
    CrashBarrier,
    Concrete,
    Boards,
    Fencing,
};
inline constexpr int kSurfaceCount = 14;
inline constexpr int kBumpPatternCount = 6;

struct sSurface
{
    float mFriction = 1.0f;
    float mHardness = 0.0f; ///< Restitution factor
    float mDrag = 1.0f;
};

struct sSurfaceBump
{
    float mAmplitude = 0.0f;  ///< Metres
    float mWavelength = 0.5f; ///< Metres
};

/// Fills both tables from the material variables (race set-up).
void FillSurfaceTables();
/// The record of a surface number; numbers beyond the table read as surface 0.
const sSurface& SurfaceRecord(int32_t surface);
const sSurfaceBump& SurfaceBumpRecord(int32_t attribute);
int32_t SurfaceTableCount();

/// Height of the bump profile at distance x along the ground: amplitude x (1 - cos(2 pi x / wavelength)).
float BumpHeight(int32_t attribute, float x);
float BumpHeight2D(int32_t attribute, float a, float b);

/// A triangle's surface number as the tables know it: numbers beyond the table count as 0.
inline int32_t KnownSurface(int32_t surface)
{
    return surface >= 0 && surface < kSurfaceCount ? surface : 0;
}
inline int32_t KnownSurfaceAttribute(int32_t attribute)
{
    return attribute >= 0 && attribute < kBumpPatternCount ? attribute : 0;
}
