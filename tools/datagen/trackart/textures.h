#pragma once
// The textures of a theme, painted from noise and vector shapes: road and run-off surfaces, trackside
// objects, buildings, foliage and the sky. Every track of a theme shares them.

#include "frame/build_context.h"
#include "render_files/texture_file.h"
#include "trackart/theme.h"

#include <string>
#include <vector>

namespace TrackArt
{

/// Texture names that the models and materials use.
namespace eTex
{
inline const std::string kAsphalt = "asphalt";
inline const std::string kKerb = "kerb";
inline const std::string kGrass = "grass";
inline const std::string kGravel = "gravel";
inline const std::string kSand = "sand";
inline const std::string kConcrete = "concrete";
inline const std::string kTerrain = "terrain";
inline const std::string kArmco = "armco";
inline const std::string kFence = "fence";
inline const std::string kTyreWall = "tyrewall";
inline const std::string kWall = "wall";
inline const std::string kBoards = "boards";       ///< 300, 200, 100 side by side
inline const std::string kHoardings = "hoardings"; ///< Four brand panels, one above the other
inline const std::string kGantry = "gantry";
inline const std::string kPits = "pits";
inline const std::string kStand = "stand";
inline const std::string kStandEmpty = "stand_empty"; ///< The same seating with nobody on it
inline const std::string kRoof = "roof";
inline const std::string kFacade = "facade"; ///< Four storeys wide and tall, two styles side by side
inline const std::string kTree = "tree";     ///< Billboard of the theme's tree
inline const std::string kTuft = "tuft";     ///< Grass clump on the left half, bush on the right
inline const std::string kBark = "bark";
inline const std::string kSky = "sky";
inline const std::string kWater = "water";
inline const std::string kWhite = "white";
inline const std::string kDetail = "detail"; ///< Grey about 128: the road's fine grain, doubled by the shader
} // namespace eTex

/// The terrain texture's mean brightness: an even grain about a neutral tone, which the land's vertex
/// colours, divided by this, tint to the ground's colour.
constexpr float kTerrainTextureMean = 0.78f;

/// The sky texture's colour at (u, v): u round the horizon from 0 to 1, v from the zenith (0) to a little
/// below the horizon (1; the horizon at 0.9), clouds included.
sColour SkyColour(const sTheme& theme, float u, float v);

/// Paints every texture of the theme (deterministic).
std::vector<RenderFiles::sTextureSource> PaintThemeTextures(const sTheme& theme);

struct sTextureRecord
{
    std::string mName;
    std::vector<uint8_t> mBytes;
};

/// The theme's texture records, painted and encoded once per theme and shared by its tracks.
const std::vector<sTextureRecord>& ThemeTextureRecords(const sTheme& theme);

} // namespace TrackArt
