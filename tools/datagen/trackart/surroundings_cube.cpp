#include "trackart/surroundings_cube.h"

#include "trackart/noise.h"
#include "trackart/paint.h"
#include "trackart/textures.h"

#include <algorithm>
#include <cmath>

namespace TrackArt
{

const char* const kSurroundingsCubeName = "surroundings_cube";

namespace
{
constexpr float kPi = 3.14159265f;
constexpr float kDegree = kPi / 180.0f;

/// Noise round the horizon: u in [0, 1) wraps, cells across the whole turn.
float Around(float u, uint32_t cells, int octaves, uint32_t seed)
{
    return TileFbm(u * float(cells), 0.5f, cells, octaves, 0.5f, seed);
}

sColour Multiply(const sColour& a, const sColour& b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}

sColour Add(const sColour& a, const sColour& b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}

/// The unit vector towards the sun (the theme gives the way the light travels).
void TowardsSun(const sTheme& theme, float out[3])
{
    const auto& d = theme.mSunDirection;
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const float s = length > 0.0f ? -1.0f / length : 0.0f;
    for (int i = 0; i < 3; ++i)
        out[i] = d[size_t(i)] * s;
}

/// A surface of that colour facing along normal, under the theme's sky light and sun, as the track's
/// surfaces are lit (the sun's colour a tenth stronger than the theme gives it).
sColour Lit(const sTheme& theme, const sColour& albedo, const float normal[3], const float sun[3])
{
    const float facing = std::max(0.0f, normal[0] * sun[0] + normal[1] * sun[1] + normal[2] * sun[2]);
    const sColour ambient = Scale(theme.mAmbient, 0.7f + 0.3f * normal[1]);
    return Multiply(albedo, Add(ambient, Scale(theme.mSun, 1.1f * facing)));
}

/// A sunlit wall or slope may come out brighter than white: it rolls off short of white instead, so that
/// the paint's mirror of it keeps its colour.
sColour Shoulder(const sColour& c)
{
    const auto roll = [](float x) {
        constexpr float kKnee = 0.8f;
        return x <= kKnee ? x : kKnee + (1.0f - kKnee) * (1.0f - std::exp(-(x - kKnee) / (1.0f - kKnee)));
    };
    return {roll(c.r), roll(c.g), roll(c.b)};
}

uint32_t Seed(const sTheme& theme, bool street)
{
    uint32_t h = street ? 71u : 37u;
    for (char c : theme.mName)
        h = Hash(h, uint8_t(c));
    return h;
}

/// What stands on the horizon of a circuit along u: the elevation (radians) of the hills' ridge and of the
/// tree line's top (0 where there is a gap in the trees).
void CircuitSkyline(const sTheme& theme, float u, uint32_t seed, float& hills, float& trees)
{
    // The hills stand a few kilometres off: their height over that distance.
    const float ridge = std::atan(std::max(theme.mHills, 0.0f) / 1500.0f);
    hills = ridge * (0.3f + 0.7f * Around(u, 12, 3, seed));
    // Woods beyond the run-off, in clumps as thick as the theme's trees are on the verges.
    const float clump = Around(u, 40, 2, seed + 1);
    const float cover = Smoothstep(1.0f - theme.mTreeDensity, 1.05f - 0.9f * theme.mTreeDensity, clump);
    const float crowns = 0.7f + 0.3f * Around(u, 160, 2, seed + 2);
    trees = cover * crowns * 9.0f * kDegree;
}

/// A street's buildings along u: the roof line's elevation and which facade colour the block has.
void StreetSkyline(const sTheme& theme, float u, uint32_t seed, float& roof, size_t& facade, float& storeys)
{
    // About 90 blocks round the turn, each of its own height.
    const float blocks = 90.0f;
    const uint32_t block = uint32_t(u * blocks) % uint32_t(blocks);
    roof = (14.0f + 20.0f * Hash01(block, seed)) * kDegree;
    facade = theme.mFacades.empty() ? 0 : size_t(Hash(block, seed + 5)) % theme.mFacades.size();
    // Window rows: the fraction of a storey's height, for the darker glass.
    storeys = 3.0f + std::floor(3.0f * Hash01(block, seed + 9));
}
} // namespace

void SurroundingsColour(const sTheme& theme, bool street, const float dir[3], float rgba[4])
{
    const uint32_t seed = Seed(theme, street);
    float sun[3];
    TowardsSun(theme, sun);
    const float y = std::clamp(dir[1], -1.0f, 1.0f);
    const float elevation = std::asin(y);
    float u = std::atan2(dir[2], dir[0]) / (2.0f * kPi);
    if (u < 0.0f)
        u += 1.0f;
    // The side of the scenery that faces the viewer looks back along the direction, level.
    const float across = std::sqrt(dir[0] * dir[0] + dir[2] * dir[2]);
    const float facing[3] = {across > 0.0f ? -dir[0] / across : 0.0f, 0.0f, across > 0.0f ? -dir[2] / across : 0.0f};
    const float up[3] = {0.0f, 1.0f, 0.0f};

    sColour c;
    bool sky = false;
    if (street)
    {
        float roof = 0.0f, storeys = 0.0f;
        size_t facade = 0;
        StreetSkyline(theme, u, seed, roof, facade, storeys);
        if (elevation >= roof)
            sky = true;
        else if (elevation >= 0.0f)
        {
            const sColour wall = theme.mFacades.empty() ? theme.mConcrete : theme.mFacades[facade];
            // Rows of windows: the glass mirrors a little of the sky's horizon.
            const float storey = elevation / roof * storeys;
            const float glass = Smoothstep(0.35f, 0.45f, storey - std::floor(storey)) *
                                Smoothstep(0.95f, 0.85f, storey - std::floor(storey));
            const sColour window = Mix(Scale(wall, 0.35f), theme.mSkyHorizon, 0.3f);
            c = Lit(theme, Mix(wall, window, 0.6f * glass), facing, sun);
        }
        else
        {
            // The pavement at the buildings' feet, then the road.
            const float road = Smoothstep(-6.0f * kDegree, -12.0f * kDegree, elevation);
            c = Lit(theme, Mix(theme.mConcrete, theme.mAsphalt, road), up, sun);
        }
    }
    else
    {
        float hills = 0.0f, trees = 0.0f;
        CircuitSkyline(theme, u, seed, hills, trees);
        if (elevation >= std::max(hills, trees))
            sky = true;
        else if (elevation >= 0.0f && elevation < trees)
        {
            const float shade = Around(u, 160, 2, seed + 3) * 0.5f + 0.5f * elevation / std::max(trees, 0.001f);
            const sColour leaves = Mix(theme.mFoliageDark, theme.mFoliage, shade);
            c = Mix(Lit(theme, leaves, facing, sun), theme.mHaze, 0.15f);
        }
        else if (elevation >= 0.0f)
        {
            const sColour slope = theme.mSnowLine > 0.0f && elevation > 0.6f * hills ? theme.mCloud : theme.mGroundFar;
            c = Mix(Lit(theme, slope, up, sun), theme.mHaze, 0.45f);
        }
        else
        {
            // The land falling away to the haze, then a strip of verge beyond the kerbs, then the road all
            // round the bike: the road is most of what a bike's flanks see below the horizon.
            const float near = Smoothstep(0.0f, -2.0f * kDegree, elevation);
            const float road = Smoothstep(-3.0f * kDegree, -6.0f * kDegree, elevation);
            const sColour verge = Mix(theme.mGrass, theme.mGrassDry, Around(u, 24, 2, seed + 4));
            const sColour ground = Mix(theme.mGroundFar, verge, near);
            c = Lit(theme, Mix(ground, theme.mAsphalt, road), up, sun);
            c = Mix(c, theme.mHaze, 0.35f * (1.0f - near));
        }
    }
    c = Shoulder(c);
    if (sky)
    {
        // The sky dome's own picture: v 0 at the zenith, 0.9 at the horizon.
        const float v = 0.9f * (1.0f - std::max(elevation, 0.0f) / (0.5f * kPi));
        c = SkyColour(theme, u, v);
    }
    rgba[0] = c.r;
    rgba[1] = c.g;
    rgba[2] = c.b;
    // The sun's disc and glow are left to the paint, unless the skyline stands in front of them.
    const float toSun = std::acos(std::clamp(dir[0] * sun[0] + dir[1] * sun[1] + dir[2] * sun[2], -1.0f, 1.0f));
    rgba[3] = sky ? Smoothstep(4.0f * kDegree, 12.0f * kDegree, toSun) : 1.0f;
}

std::vector<uint8_t> SurroundingsCubeRecord(const sTheme& theme, bool street, uint32_t edge)
{
    const std::array<RenderFiles::sRgbaImage, 6> faces = RenderFiles::PaintCubeFaces(
        edge, 4, [&](const float d[3], float rgba[4]) { SurroundingsColour(theme, street, d, rgba); });
    return RenderFiles::WriteCubeTextureRecord(kSurroundingsCubeName, RenderFiles::eTextureStore::Argb, faces);
}

} // namespace TrackArt
