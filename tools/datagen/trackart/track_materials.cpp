#include "trackart/paint.h"
#include "trackart/static_shadows.h"
#include "trackart/textures.h"
#include "trackart/track_art.h"

#include <algorithm>
#include <cmath>

namespace TrackArt
{

using RenderFiles::sMaterialConstant;
using RenderFiles::sMaterialDesc;

namespace
{
// The material shaders of the models' shader set, and their registers.
constexpr const char* kTrackSurface = "track_surface";
constexpr const char* kLitObject = "lit_object";
constexpr const char* kVegetation = "vegetation";
constexpr const char* kTreeBranches = "tree_branches";
constexpr const char* kTreeLeaves = "tree_leaves";
constexpr const char* kSkyShader = "sky";
/// The clear coat of the bikes' paint: a texture under a reflection of the sky, strongest at grazing angles.
constexpr const char* kSkyReflecting = "bike_paint";

struct sMaterialLine
{
    const char* mName;
    const char* mShader;
    const std::string* mTexture;
    const char* mBucket;
    float mSpecular = 0.1f;
    float mShininess = 12.0f;
};

const std::vector<sMaterialLine>& Lines()
{
    static const std::vector<sMaterialLine> lines = {
        {"road", kTrackSurface, &eTex::kAsphalt, "track", 0.25f, 24.0f},
        {"kerb", kTrackSurface, &eTex::kKerb, "track", 0.3f, 20.0f},
        {"marking", kTrackSurface, &eTex::kWhite, "track", 0.2f, 16.0f},
        {"grass", kTrackSurface, &eTex::kGrass, "track", 0.05f, 6.0f},
        {"gravel", kTrackSurface, &eTex::kGravel, "track", 0.05f, 6.0f},
        {"sand", kTrackSurface, &eTex::kSand, "track", 0.05f, 6.0f},
        {"concrete", kTrackSurface, &eTex::kConcrete, "track", 0.1f, 10.0f},
        {"terrain", kTrackSurface, &eTex::kTerrain, "track", 0.02f, 4.0f},
        {"water", kSkyReflecting, &eTex::kWater, "track", 0.9f, 60.0f},
        {"armco", kLitObject, &eTex::kArmco, "track", 0.6f, 30.0f},
        {"tyrewall", kLitObject, &eTex::kTyreWall, "track", 0.1f, 8.0f},
        {"wall", kLitObject, &eTex::kWall, "track", 0.1f, 8.0f},
        {"fence", kLitObject, &eTex::kFence, "opaque", 0.4f, 20.0f},
        {"boards", kLitObject, &eTex::kBoards, "track", 0.2f, 16.0f},
        {"hoardings", kLitObject, &eTex::kHoardings, "track", 0.3f, 16.0f},
        {"gantry", kLitObject, &eTex::kGantry, "opaque", 0.5f, 24.0f},
        {"pits", kLitObject, &eTex::kPits, "track", 0.2f, 16.0f},
        {"stand", kLitObject, &eTex::kStand, "track", 0.05f, 8.0f},
        {"roof", kLitObject, &eTex::kRoof, "track", 0.5f, 24.0f},
        {"facade", kLitObject, &eTex::kFacade, "track", 0.15f, 16.0f},
        {"plain", kLitObject, &eTex::kWhite, "track", 0.1f, 10.0f},
        {"forest", kVegetation, &eTex::kTree, "opaque"},
        {"tufts", kVegetation, &eTex::kTuft, "faceme_veggies"},
        {"verge", kVegetation, &eTex::kTuft, "opaque"},
        {"leaves", kTreeLeaves, &eTex::kTree, "faceme_veggie_trees"},
        {"branches", kTreeBranches, &eTex::kBark, "opaque", 0.05f, 6.0f},
    };
    return lines;
}

std::vector<float> Four(const sColour& c, float w)
{
    return {c.r, c.g, c.b, w};
}

/// The theme's light, carried by every material: the registers take the values of the first that loads.
std::vector<sMaterialConstant> Light(const sTheme& theme)
{
    const auto& d = theme.mSunDirection;
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const float s = length > 0.0f ? -1.0f / length : 0.0f;
    const float k = theme.mHazeDensity;
    // Extinction per metre, a little stronger for blue; in-scattering tinted by the haze and the sun.
    const sColour rayleigh = Scale(theme.mHaze, 0.5f);
    const sColour mie =
        Scale({theme.mHaze.r * theme.mSun.r, theme.mHaze.g * theme.mSun.g, theme.mHaze.b * theme.mSun.b}, 0.15f);
    return {
        {"light_ambient", Four(theme.mAmbient, 1.0f)},
        {"light_diffuse", Four(Scale(theme.mSun, 1.1f), 1.0f)},
        {"light_specular", Four(theme.mSpecular, 16.0f)},
        {"light_sun_direction", {d[0] * s, d[1] * s, d[2] * s, 0.0f}},
        {"lightscattering_gLS_C1", {k * 0.8f, k * 0.9f, k * 1.1f, 1.1f}},
        {"lightscattering_gLS_C2", Four(rayleigh, 0.0f)},
        {"lightscattering_gLS_C3", Four(mie, 0.0f)},
    };
}
} // namespace

std::string BucketOfMaterial(const std::string& material)
{
    for (const sMaterialLine& line : Lines())
        if (material == line.mName)
            return line.mBucket;
    return material == "sky" ? "sky" : "opaque";
}

std::string ShaderOfMaterial(const std::string& material)
{
    for (const sMaterialLine& line : Lines())
        if (material == line.mName)
            return line.mShader;
    return material == "sky" ? kSkyShader : kLitObject;
}

std::vector<sMaterialDesc> TrackMaterials(const sTheme& theme)
{
    std::vector<sMaterialDesc> out;
    const std::vector<sMaterialConstant> light = Light(theme);
    for (const sMaterialLine& line : Lines())
    {
        sMaterialDesc m;
        m.mName = line.mName;
        m.mShader = line.mShader;
        const std::string shader = line.mShader;
        m.mTextures.push_back({shader + "_diffuse", *line.mTexture, false});
        if (shader == kTrackSurface)
        {
            m.mTextures.push_back({shader + "_detail", eTex::kDetail, false});
            // Detail repeat, detail strength, specular, shininess.
            const float detail = std::string(line.mName) == "terrain" ? 40.0f : 6.0f;
            // Wet surfaces shine: the rain variant's themes carry the "_rain" name.
            const bool wet = theme.mName.size() > 5 && theme.mName.compare(theme.mName.size() - 5, 5, "_rain") == 0;
            const float specular = wet ? std::min(1.0f, line.mSpecular * 3.0f) : line.mSpecular;
            const float shininess = wet ? line.mShininess * 2.0f : line.mShininess;
            m.mConstants.push_back({shader + "_params", {detail, 0.25f, specular, shininess}});
        }
        else if (shader == kSkyReflecting)
        {
            // Reflection, fresnel power, specular, shininess: the sea takes the sky's colour towards the horizon.
            m.mConstants.push_back({shader + "_tint", {1.0f, 1.0f, 1.0f, 1.0f}});
            m.mConstants.push_back({shader + "_params", {0.45f, 5.0f, line.mSpecular, line.mShininess}});
        }
        else if (shader == kLitObject || shader == kTreeBranches)
        {
            m.mConstants.push_back({shader + "_tint", {1.0f, 1.0f, 1.0f, 1.0f}});
            m.mConstants.push_back({shader + "_params", {line.mSpecular, line.mShininess, 0.0f, 0.0f}});
        }
        else
            m.mConstants.push_back({shader + "_tint", {1.0f, 1.0f, 1.0f, 0.0f}});
        m.mConstants.insert(m.mConstants.end(), light.begin(), light.end());
        // The clouds' shadow, in every material so that whichever loads first gives it: world x and z to
        // texture u and v, w the drift in texture widths a second.
        const float k = 1.0f / kCloudShadowSpan;
        m.mConstants.push_back({"cloudshadow_Cloud_Shadow_MatU", {k, 0.0f, 0.0f, kCloudDriftX * k}});
        m.mConstants.push_back({"cloudshadow_Cloud_Shadow_MatV", {0.0f, 0.0f, k, kCloudDriftZ * k}});
        m.mTextures.push_back({"cloudshadow_CloudShadow", kCloudShadowTexture, false});
        out.push_back(std::move(m));
    }
    return out;
}

std::vector<sMaterialDesc> SkyMaterials(const sTheme& theme)
{
    sMaterialDesc m;
    m.mName = "sky";
    m.mShader = kSkyShader;
    m.mTextures.push_back({"sky_texture", eTex::kSky, false});
    m.mConstants = Light(theme);
    return {m};
}

} // namespace TrackArt
