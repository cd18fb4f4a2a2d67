#pragma once
// A theme: how a track's surroundings look. Read from "themes/<name>.theme" in the assets: palettes for the
// procedural textures, the light of the sky, and what stands beside the track.

#include "frame/build_context.h"

#include <array>
#include <string>
#include <vector>

namespace TrackArt
{

/// Linear 0 to 1 per channel.
struct sColour
{
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

enum class eTreeKind
{
    Broadleaf,
    Conifer,
    Palm,
    Birch,
};

enum class eLandFeature
{
    None,
    Farms,
    Cacti,
    Dunes,
};

struct sTheme
{
    std::string mName;
    // Ground and surfaces.
    sColour mGrass, mGrassDry;   ///< Two tones of the run-off and verges
    sColour mGround, mGroundFar; ///< Terrain out to the horizon: near the track, and up the hills
    sColour mRock;               ///< Bare ground on the land's steep slopes
    sColour mAsphalt, mGravel, mSand, mConcrete;
    float mMowStripes = 0.0f; ///< 0 to 1: strength of the mown bands on the grass
    // Sky and light.
    sColour mSkyTop, mSkyHorizon, mCloud;
    float mCloudCover = 0.5f; ///< 0 clear to 1 overcast
    sColour mSun, mAmbient, mSpecular;
    std::array<float, 3> mSunDirection{0.4f, -0.8f, 0.3f}; ///< Towards which the light travels
    sColour mHaze;                                         ///< Colour the distance fades to
    float mHazeDensity = 0.0005f;                          ///< Per metre
    // Scenery.
    eTreeKind mTree = eTreeKind::Broadleaf;
    eTreeKind mSecondTree = eTreeKind::Broadleaf; ///< A second species mixed among the first
    float mSecondTreeShare = 0.0f;                ///< 0 to 1: how many trees are of the second species
    sColour mFoliage, mFoliageDark, mTrunk;
    float mTreeDensity = 0.5f; ///< 0 to 1 along the track's far verges
    float mTuftDensity = 0.5f; ///< Grass and bush cards on the near verges
    float mRockDensity = 0.0f; ///< Boulders on the verges behind the walls
    float mHills = 40.0f;      ///< Metres of relief at the horizon
    float mSnowLine = 0.0f;    ///< Metres above the track where snow lies on the hills; 0 for none
    bool mWater = false;       ///< A sea or lake on one side
    /// What stands inside the lap and out on the land: farm buildings, cacti or dunes; none for streets.
    eLandFeature mFeature = eLandFeature::None;
    sColour mWater1, mWater2;
    std::vector<sColour> mFacades; ///< Wall colours of street buildings
    sColour mRoof;
    std::vector<std::string> mBrands; ///< Names on the hoardings: invented
};

/// The themes a track may name.
std::vector<std::string> ThemeNames();
/// Source path of a theme in the assets.
std::string ThemeSource(const std::string& name);

/// Parses a theme; false with a fault against the source.
bool ParseTheme(cBuildContext& context, const std::string& source, const std::string& text, sTheme& theme);

/// The same place under rain: an overcast grey sky, dim light, denser haze and darker, wet ground. Named
/// after the theme with "_rain".
sTheme RainyTheme(const sTheme& theme);

/// The theme of that name, parsed once; null with a fault when it is unknown or bad.
const sTheme* FindTheme(cBuildContext& context, const std::string& name);

} // namespace TrackArt
