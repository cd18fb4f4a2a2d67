#include "trackart/static_shadows.h"

#include "render_files/file_bytes.h"
#include "trackart/noise.h"
#include "trackart/theme.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

namespace TrackArt
{

const char* const kCloudShadowTexture = "cloud_shadow";

namespace
{
constexpr uint32_t kTag = 0x53484144;
constexpr uint32_t kVersion = 1;
/// Metres either side of a lap node whose ground counts as ridden on.
constexpr float kRiddenReach = 20.0f;
/// Metres below the lowest and above the highest ridden ground that a region's box reaches.
constexpr float kBoxBelow = 10.0f;
constexpr float kBoxAbove = 20.0f;
/// A sun lower than this (the sine of its height) stretches shadows out of all reason: it is raised to it.
constexpr float kLowestSun = 0.25f;
/// A region whose texture holds no texel darker than this shades nothing and is left out.
constexpr uint8_t kLitTexel = 250;

using tTile = std::pair<int, int>; ///< x, z in regions

/// Towards the sun, unit, never lower than kLowestSun.
Vector3 TowardsSun(const sTheme& theme)
{
    Vector3 s(-theme.mSunDirection[0], -theme.mSunDirection[1], -theme.mSunDirection[2]);
    const float length = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
    s = length > 0.0f ? Vector3(s.x / length, s.y / length, s.z / length) : Vector3(0, 1, 0);
    if (s.y < kLowestSun)
    {
        const float across = std::sqrt(std::max(1e-6f, s.x * s.x + s.z * s.z));
        const float keep = std::sqrt(1.0f - kLowestSun * kLowestSun) / across;
        s = Vector3(s.x * keep, kLowestSun, s.z * keep);
    }
    return s;
}

/// Carries points along the sun's rays onto the level of a region's ground.
struct sSunPlane
{
    float mDx = 0.0f, mDz = 0.0f; ///< Metres of x and z moved for each metre of height
    float mBase = 0.0f;           ///< Height of the plane

    float X(const Vector3& p) const { return p.x - (p.y - mBase) * mDx; }
    float Z(const Vector3& p) const { return p.z - (p.y - mBase) * mDz; }
};

tTile TileOf(float x, float z)
{
    return {int(std::floor(x / kShadowRegionSize)), int(std::floor(z / kShadowRegionSize))};
}

/// The sun left at each texel of a region, rows of z, 1 in full sun.
class cShadowRaster
{
public:
    cShadowRaster(const sSunPlane& plane, float x0, float z0) : mPlane(plane), mX0(x0), mZ0(z0)
    {
        mSun.assign(size_t(kShadowTexels) * kShadowTexels, 1.0f);
    }

    void Triangle(const std::array<Vector3, 3>& t)
    {
        float x[3], z[3];
        for (int i = 0; i < 3; ++i)
        {
            x[i] = (mPlane.X(t[i]) - mX0) / kTexel;
            z[i] = (mPlane.Z(t[i]) - mZ0) / kTexel;
        }
        const float area = (x[1] - x[0]) * (z[2] - z[0]) - (x[2] - x[0]) * (z[1] - z[0]);
        // A wall seen edge-on along the sun throws no area of shadow.
        if (std::fabs(area) < 1e-4f)
            return;
        const auto [i0, i1] = Span(std::min({x[0], x[1], x[2]}), std::max({x[0], x[1], x[2]}));
        const auto [j0, j1] = Span(std::min({z[0], z[1], z[2]}), std::max({z[0], z[1], z[2]}));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
            {
                const float px = float(i) + 0.5f, pz = float(j) + 0.5f;
                const float w0 = ((x[1] - px) * (z[2] - pz) - (x[2] - px) * (z[1] - pz)) / area;
                const float w1 = ((x[2] - px) * (z[0] - pz) - (x[0] - px) * (z[2] - pz)) / area;
                if (w0 >= 0.0f && w1 >= 0.0f && w0 + w1 <= 1.0f)
                    Darken(i, j, kSolidShadowSun);
            }
    }

    /// A crown's shadow: an ellipse, as long along the sun as its height throws it, thinning at the rim and
    /// dappled where the leaves let light through.
    void Crown(const sShadowCasters::sCrown& crown)
    {
        const float cx = (mPlane.X(crown.mCentre) - mX0) / kTexel;
        const float cz = (mPlane.Z(crown.mCentre) - mZ0) / kTexel;
        const float along = std::sqrt(mPlane.mDx * mPlane.mDx + mPlane.mDz * mPlane.mDz);
        const float hx = along > 0.0f ? mPlane.mDx / along : 1.0f;
        const float hz = along > 0.0f ? mPlane.mDz / along : 0.0f;
        const float a = crown.mRadius / kTexel;
        const float b =
            std::sqrt(crown.mRadius * crown.mRadius + (crown.mHalfHeight * along) * (crown.mHalfHeight * along)) /
            kTexel;
        const auto [i0, i1] = Span(cx - b, cx + b);
        const auto [j0, j1] = Span(cz - b, cz + b);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
            {
                const float dx = float(i) + 0.5f - cx, dz = float(j) + 0.5f - cz;
                const float u = (dx * hx + dz * hz) / b;
                const float v = (-dx * hz + dz * hx) / a;
                const float r = u * u + v * v;
                if (r >= 1.0f)
                    continue;
                const float rim = std::clamp((1.0f - r) / 0.35f, 0.0f, 1.0f);
                const float dapple = TileNoise(float(i) * 0.45f, float(j) * 0.45f, 64, 17) * 0.25f;
                Darken(i, j, 1.0f - (1.0f - kCrownShadowSun - dapple) * rim);
            }
    }

    bool AnyShadow() const
    {
        return std::any_of(mSun.begin(), mSun.end(), [](float s) { return s * 255.0f < float(kLitTexel); });
    }

    /// Grey, softened over a texel's neighbours so that edges do not stair-step.
    RenderFiles::sRgbaImage Image() const
    {
        RenderFiles::sRgbaImage image(kShadowTexels, kShadowTexels);
        const int n = int(kShadowTexels);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
            {
                float sum = 0.0f, weight = 0.0f;
                for (int dj = -1; dj <= 1; ++dj)
                    for (int di = -1; di <= 1; ++di)
                    {
                        const int x = std::clamp(i + di, 0, n - 1), z = std::clamp(j + dj, 0, n - 1);
                        const float w = (di == 0 ? 2.0f : 1.0f) * (dj == 0 ? 2.0f : 1.0f);
                        sum += mSun[size_t(z) * size_t(n) + size_t(x)] * w;
                        weight += w;
                    }
                const uint8_t grey = uint8_t(std::lround(std::clamp(sum / weight, 0.0f, 1.0f) * 255.0f));
                uint8_t* texel = image.At(uint32_t(i), uint32_t(j));
                texel[0] = texel[1] = texel[2] = grey;
                texel[3] = 255;
            }
        return image;
    }

private:
    static constexpr float kTexel = kShadowRegionSize / float(kShadowTexels);

    static std::pair<int, int> Span(float low, float high)
    {
        const int last = int(kShadowTexels) - 1;
        return {std::clamp(int(std::floor(low)), 0, last + 1), std::clamp(int(std::ceil(high)), -1, last)};
    }

    void Darken(int i, int j, float sun)
    {
        float& texel = mSun[size_t(j) * kShadowTexels + size_t(i)];
        texel = std::min(texel, sun);
    }

    sSunPlane mPlane;
    float mX0, mZ0;
    std::vector<float> mSun;
};

struct sRiddenTile
{
    float mLow = 1e30f, mHigh = -1e30f, mSum = 0.0f;
    int mCount = 0;
};

/// The regions the lap's ground touches, with the heights of its nodes there.
std::map<tTile, sRiddenTile> RiddenTiles(const cTrackGeometry& track)
{
    std::map<tTile, sRiddenTile> tiles;
    for (int n = 0; n < track.Count(); ++n)
    {
        const Vector3& p = track.Node(n).mPosition;
        for (float dz : {-kRiddenReach, kRiddenReach})
            for (float dx : {-kRiddenReach, kRiddenReach})
            {
                sRiddenTile& tile = tiles[TileOf(p.x + dx, p.z + dz)];
                tile.mLow = std::min(tile.mLow, p.y);
                tile.mHigh = std::max(tile.mHigh, p.y);
                tile.mSum += p.y;
                ++tile.mCount;
            }
    }
    return tiles;
}
} // namespace

sStaticShadows BuildStaticShadows(const cTrackGeometry& track, const sTheme& theme, const sShadowCasters& casters)
{
    sStaticShadows out;
    const Vector3 sun = TowardsSun(theme);
    for (const auto& [tile, ridden] : RiddenTiles(track))
    {
        sSunPlane plane;
        plane.mDx = sun.x / sun.y;
        plane.mDz = sun.z / sun.y;
        plane.mBase = ridden.mSum / float(ridden.mCount);
        const float x0 = float(tile.first) * kShadowRegionSize;
        const float z0 = float(tile.second) * kShadowRegionSize;
        cShadowRaster raster(plane, x0, z0);
        const auto overlaps = [&](float lowX, float highX, float lowZ, float highZ) {
            return highX >= x0 && lowX <= x0 + kShadowRegionSize && highZ >= z0 && lowZ <= z0 + kShadowRegionSize;
        };
        for (const std::array<Vector3, 3>& t : casters.mTriangles)
        {
            const float xs[3] = {plane.X(t[0]), plane.X(t[1]), plane.X(t[2])};
            const float zs[3] = {plane.Z(t[0]), plane.Z(t[1]), plane.Z(t[2])};
            if (overlaps(std::min({xs[0], xs[1], xs[2]}), std::max({xs[0], xs[1], xs[2]}),
                         std::min({zs[0], zs[1], zs[2]}), std::max({zs[0], zs[1], zs[2]})))
                raster.Triangle(t);
        }
        for (const sShadowCasters::sCrown& crown : casters.mCrowns)
        {
            const float reach = crown.mRadius + crown.mHalfHeight * (std::fabs(plane.mDx) + std::fabs(plane.mDz));
            const float cx = plane.X(crown.mCentre), cz = plane.Z(crown.mCentre);
            if (overlaps(cx - reach, cx + reach, cz - reach, cz + reach))
                raster.Crown(crown);
        }
        if (!raster.AnyShadow())
            continue;
        sShadowRegion region;
        char name[96];
        std::snprintf(name, sizeof(name), "static_shadow_%d_%d", tile.first, tile.second);
        region.mName = name;
        region.mTextureId = RenderFiles::TextureIdOf(region.mName);
        const float k = 1.0f / kShadowRegionSize;
        // u = (x - (y - base) dx - x0) / size, v likewise with z: world positions move along the sun's
        // rays down to the region's ground, where the texture was drawn.
        region.mProjection = {k,
                              0.0f,
                              0.0f,
                              -plane.mDx * k,
                              -plane.mDz * k,
                              0.0f,
                              0.0f,
                              k,
                              0.0f,
                              (plane.mBase * plane.mDx - x0) * k,
                              (plane.mBase * plane.mDz - z0) * k,
                              0.0f};
        region.mBox.mMin = Vector3(x0, ridden.mLow - kBoxBelow, z0);
        region.mBox.mMax = Vector3(x0 + kShadowRegionSize, ridden.mHigh + kBoxAbove, z0 + kShadowRegionSize);
        RenderFiles::sTextureSource texture;
        texture.mName = region.mName;
        texture.mId = region.mTextureId;
        texture.mStore = RenderFiles::eTextureStore::Dxt1;
        texture.mImage = raster.Image();
        out.mRegions.push_back(std::move(region));
        out.mTextures.push_back(std::move(texture));
    }
    return out;
}

cGroundShade::cGroundShade(const sStaticShadows& shadows) : mShadows(shadows)
{
    for (size_t i = 0; i < shadows.mRegions.size(); ++i)
    {
        const Box3& box = shadows.mRegions[i].mBox;
        mByTile[TileOf(box.mMin.x + 0.5f * kShadowRegionSize, box.mMin.z + 0.5f * kShadowRegionSize)] = i;
    }
}

float cGroundShade::SunAt(const Vector3& p) const
{
    const auto found = mByTile.find(TileOf(p.x, p.z));
    if (found == mByTile.end() || found->second >= mShadows.mTextures.size())
        return 1.0f;
    const sShadowRegion& region = mShadows.mRegions[found->second];
    if (p.y < region.mBox.mMin.y || p.y > region.mBox.mMax.y)
        return 1.0f;
    const std::array<float, 12>& m = region.mProjection;
    const RenderFiles::sRgbaImage& image = mShadows.mTextures[found->second].mImage;
    // Texel centres at half steps, clamped at the edges as the renderer's sampler clamps them.
    const float u = (p.x * m[0] + p.y * m[3] + p.z * m[6] + m[9]) * float(image.mWidth) - 0.5f;
    const float v = (p.x * m[1] + p.y * m[4] + p.z * m[7] + m[10]) * float(image.mHeight) - 0.5f;
    const auto at = [&](int x, int y) {
        const uint32_t cx = uint32_t(std::clamp(x, 0, int(image.mWidth) - 1));
        const uint32_t cy = uint32_t(std::clamp(y, 0, int(image.mHeight) - 1));
        return float(image.At(cx, cy)[0]) / 255.0f;
    };
    const int x0 = int(std::floor(u)), y0 = int(std::floor(v));
    const float fx = u - float(x0), fy = v - float(y0);
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

std::vector<uint8_t> WriteShadowFile(const std::vector<sShadowRegion>& regions)
{
    RenderFiles::cFileBytes bytes;
    bytes.U32(kTag);
    bytes.U32(kVersion);
    bytes.U32(uint32_t(regions.size()));
    for (const sShadowRegion& region : regions)
    {
        bytes.U32(0);
        bytes.String(region.mName);
        bytes.U32(region.mTextureId);
        for (float f : region.mProjection)
            bytes.F32(f);
        for (float f : {region.mBox.mMin.x, region.mBox.mMin.y, region.mBox.mMin.z, region.mBox.mMax.x,
                        region.mBox.mMax.y, region.mBox.mMax.z})
            bytes.F32(f);
        bytes.U32(0);
    }
    return bytes.mData;
}

RenderFiles::sTextureSource CloudShadowTexture(const sTheme& theme)
{
    constexpr uint32_t kSide = 128;
    std::vector<float> noise(size_t(kSide) * kSide);
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x)
            noise[size_t(y) * kSide + x] = TileFbm(float(x) / 16.0f, float(y) / 16.0f, kSide / 16, 4, 0.5f, 41);
    // The sum of octaves gathers near its middle, so the clouds' edge is set by rank, not by value: more
    // cover shades more of the ground, and overcast skies throw one even dimness rather than patches.
    const float cover = std::clamp(theme.mCloudCover, 0.0f, 1.0f);
    std::vector<float> sorted = noise;
    std::sort(sorted.begin(), sorted.end());
    const auto rank = [&](float share) {
        return sorted[std::min(sorted.size() - 1, size_t(share * float(sorted.size())))];
    };
    const float shaded = 0.2f + 0.4f * cover;
    const float edge = rank(1.0f - shaded);
    const float soft = std::max(1e-4f, rank(std::min(1.0f, 1.0f - shaded + 0.15f)) - edge);
    const float depth = 0.55f * (1.0f - 0.6f * cover);
    RenderFiles::sRgbaImage image(kSide, kSide);
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x)
        {
            const float cloud = std::clamp((noise[size_t(y) * kSide + x] - edge) / soft, 0.0f, 1.0f);
            const uint8_t grey = uint8_t(std::lround((1.0f - depth * cloud) * 255.0f));
            uint8_t* texel = image.At(x, y);
            texel[0] = texel[1] = texel[2] = grey;
            texel[3] = 255;
        }
    RenderFiles::sTextureSource texture;
    texture.mName = kCloudShadowTexture;
    texture.mId = RenderFiles::TextureIdOf(texture.mName);
    texture.mStore = RenderFiles::eTextureStore::Dxt1;
    texture.mImage = std::move(image);
    return texture;
}

} // namespace TrackArt
