#pragma once
// The shadows that the track's scenery throws on the riders, worked out once here: the track's ground near
// the lap is cut into square regions, and each region whose ground lies in the shadow of a stand, a roof, a
// building, the gantry or a tree gets a grey texture of how much sun reaches a rider there (white: full sun)
// and the matrix that carries a world position along the sun's rays onto the region's ground and into the
// texture. The game reads them from "F.shadows" (the regions) and "F.textures" (their textures). Also here:
// the tiling texture of the clouds' shadow that every track's lit surfaces scroll across.

#include "render_files/texture_file.h"
#include "tracks/track_geometry.h"

#include "core/maths/box3.h"
#include "core/maths/vector3.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace TrackArt
{

struct sTheme;

/// What throws the static shadows, in world space.
struct sShadowCasters
{
    struct sCrown
    {
        Vector3 mCentre;
        float mRadius = 0.0f;     ///< Metres, across
        float mHalfHeight = 0.0f; ///< Metres, up and down from the centre
    };
    std::vector<std::array<Vector3, 3>> mTriangles;
    std::vector<sCrown> mCrowns;
};

struct sShadowRegion
{
    std::string mName;
    uint32_t mTextureId = 0;
    /// Rows 0, 1, 2 and the translation row of the world-to-texture matrix, three values each.
    std::array<float, 12> mProjection{};
    Box3 mBox;
};

struct sStaticShadows
{
    std::vector<sShadowRegion> mRegions;
    std::vector<RenderFiles::sTextureSource> mTextures; ///< One a region, in the same order
};

/// Metres of ground a region covers on each side, and the texels of its texture's side.
constexpr float kShadowRegionSize = 128.0f;
constexpr uint32_t kShadowTexels = 128;
/// The sun left in a stand's, roof's or building's shadow, and under a tree's crown at its thickest.
constexpr float kSolidShadowSun = 0.3f;
constexpr float kCrownShadowSun = 0.45f;

/// The regions of one track; deterministic.
sStaticShadows BuildStaticShadows(const cTrackGeometry& track, const sTheme& theme, const sShadowCasters& casters);

/// The sun that the regions leave on a point of the ground, 0 to 1 (1 outside every region), read from the
/// region textures as the renderer reads them for a rider.
class cGroundShade
{
public:
    explicit cGroundShade(const sStaticShadows& shadows);
    float SunAt(const Vector3& p) const;

private:
    const sStaticShadows& mShadows;
    std::map<std::pair<int, int>, size_t> mByTile;
};

/// The ".shadows" file of the regions.
std::vector<uint8_t> WriteShadowFile(const std::vector<sShadowRegion>& regions);

/// The clouds' shadow: a tiling grey texture, white where the sky is clear, darker under the clouds as the
/// theme's cloud cover says.
RenderFiles::sTextureSource CloudShadowTexture(const sTheme& theme);
extern const char* const kCloudShadowTexture;
/// Metres of ground that one repeat of the cloud texture covers, and its drift in metres a second.
constexpr float kCloudShadowSpan = 400.0f;
constexpr float kCloudDriftX = 4.0f;
constexpr float kCloudDriftZ = 1.5f;

} // namespace TrackArt
