#include "physics/surface.h"

#include "tweak/tweak.h"

#include <array>
#include <cmath>
#include <string>

namespace
{

constexpr float kTwoPi = 6.2831855f;

const char* MaterialPath(const char* prefix, const char* name, const char* field)
{
    return TweakVar::KeepName(std::string(prefix) + name + "/" + field);
}

struct sMaterialTweaks
{
    sMaterialTweaks(const char* name, float friction, float hardness, float drag)
        : mFriction(friction, MaterialPath("material/", name, "friction"), 0.0f, 1.0f),
          mHardness(hardness, MaterialPath("material/", name, "hardness"), 0.0f, 1.0f),
          mDrag(drag, MaterialPath("material/", name, "drag"), 0.0f, 100.0f)
    {
    }
    FloatTweakVariable mFriction;
    FloatTweakVariable mHardness;
    FloatTweakVariable mDrag;
};

struct sBumpTweaks
{
    sBumpTweaks(const char* name, float amplitude, float wavelength)
        : mAmplitude(amplitude, MaterialPath("bike/code/material_bump/", name, "amp"), 0.0f, 0.2f),
          mWavelength(wavelength, MaterialPath("bike/code/material_bump/", name, "wavelength"), 0.0f, 5.0f)
    {
    }
    FloatTweakVariable mAmplitude;  ///< Metres
    FloatTweakVariable mWavelength; ///< Metres
};

// Declared in surface-number order, then the bump patterns in attribute order.
sMaterialTweaks gMaterials[kSurfaceCount] = {
    {"None", 1.0f, 0.0f, 1.0f},      {"Jump", 1.0f, 1.0f, 1.0f},         {"Track", 1.0f, 1.0f, 1.0f},
    {"DarkTrack", 1.0f, 1.0f, 1.0f}, {"Pitlane", 1.0f, 1.0f, 1.0f},      {"Grass", 0.6f, 0.4f, 10.0f},
    {"Sand", 0.983f, 0.2f, 25.0f},   {"Kerb", 1.0f, 1.0f, 1.0f},         {"Gravel", 0.4f, 0.2f, 50.0f},
    {"TyreWall", 1.0f, 0.0f, 50.0f}, {"CrashBarrier", 1.0f, 0.0f, 1.0f}, {"Concrete", 1.0f, 1.0f, 1.0f},
    {"Boards", 1.0f, 0.0f, 1.0f},    {"Fencing", 1.0f, 0.0f, 1.0f},
};
sBumpTweaks gBumps[kBumpPatternCount] = {
    {"None", 0.0f, 0.0f},  {"Grass", 0.02f, 0.8f},  {"Sand", 0.025f, 1.5f},
    {"Kerb", 0.01f, 0.8f}, {"Gravel", 0.03f, 2.0f}, {"Concrete", 0.0f, 0.0f},
};

// Until the first race set-up each table holds one start-up record.
std::array<sSurface, kSurfaceCount> gSurfaces{sSurface{1.0f, 0.0f, 1.0f}};
std::array<sSurfaceBump, kBumpPatternCount> gSurfaceBumps{sSurfaceBump{0.0f, 0.5f}};
int32_t gSurfaceCount = 1;
int32_t gBumpCount = 1;

} // namespace

void FillSurfaceTables()
{
    for (int i = 0; i < kSurfaceCount; ++i)
    {
        gSurfaces[static_cast<size_t>(i)] = {gMaterials[i].mFriction.Value(), gMaterials[i].mHardness.Value(),
                                             gMaterials[i].mDrag.Value()};
    }
    for (int i = 0; i < kBumpPatternCount; ++i)
        gSurfaceBumps[static_cast<size_t>(i)] = {gBumps[i].mAmplitude.Value(), gBumps[i].mWavelength.Value()};
    gSurfaceCount = kSurfaceCount;
    gBumpCount = kBumpPatternCount;
}

const sSurface& SurfaceRecord(int32_t surface)
{
    return gSurfaces[static_cast<size_t>(surface >= 0 && surface < gSurfaceCount ? surface : 0)];
}

const sSurfaceBump& SurfaceBumpRecord(int32_t attribute)
{
    return gSurfaceBumps[static_cast<size_t>(attribute >= 0 && attribute < gBumpCount ? attribute : 0)];
}

int32_t SurfaceTableCount()
{
    return gSurfaceCount;
}

float BumpHeight(int32_t attribute, float x)
{
    const sSurfaceBump& bump = SurfaceBumpRecord(attribute);
    // A zero wavelength would divide by zero: such a pattern has no bumps.
    if (bump.mAmplitude == 0.0f || bump.mWavelength == 0.0f)
        return 0.0f;
    return bump.mAmplitude * (1.0f - std::cos(kTwoPi * x / bump.mWavelength));
}

float BumpHeight2D(int32_t attribute, float a, float b)
{
    const sSurfaceBump& bump = SurfaceBumpRecord(attribute);
    if (bump.mAmplitude == 0.0f || bump.mWavelength == 0.0f)
        return 0.0f;
    return bump.mAmplitude * (1.0f - std::cos(kTwoPi * a / bump.mWavelength)) *
           (1.0f - std::cos(kTwoPi * b / bump.mWavelength));
}
