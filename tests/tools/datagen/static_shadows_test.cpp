// The scenery's shadows on the riders as the builder works them out: a roof over the road shades the point
// from which a rider would see the roof in front of the sun, and the road beneath it, open road does not,
// and the file lays the regions out as the renderer reads them. Also the clouds' shadow texture.
#include "shipped_track.h"

#include "trackart/static_shadows.h"
#include "trackart/theme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
using namespace TrackArt;

const sTrackBuild& Ashford()
{
    static const sTrackBuild track = ShippedTrack("ashford");
    return track;
}

/// A flat square roof of side 2 * half metres, centred on centre, as two triangles.
void AddRoof(sShadowCasters& casters, const Vector3& centre, float half)
{
    const Vector3 a = centre + Vector3(-half, 0, -half), b = centre + Vector3(half, 0, -half);
    const Vector3 c = centre + Vector3(half, 0, half), d = centre + Vector3(-half, 0, half);
    casters.mTriangles.push_back({a, b, c});
    casters.mTriangles.push_back({a, c, d});
}

const sShadowRegion* RegionAt(const sStaticShadows& shadows, const Vector3& p, size_t& index)
{
    for (size_t i = 0; i < shadows.mRegions.size(); ++i)
    {
        const Box3& b = shadows.mRegions[i].mBox;
        if (b.mMin.x <= p.x && p.x <= b.mMax.x && b.mMin.y <= p.y && p.y <= b.mMax.y && b.mMin.z <= p.z &&
            p.z <= b.mMax.z)
        {
            index = i;
            return &shadows.mRegions[i];
        }
    }
    return nullptr;
}

/// The grey that the region's texture holds where its projection carries p (0 to 255).
int SunAt(const sStaticShadows& shadows, const Vector3& p)
{
    size_t index = 0;
    const sShadowRegion* region = RegionAt(shadows, p, index);
    if (!region)
        return 255;
    const std::array<float, 12>& m = region->mProjection;
    const float u = p.x * m[0] + p.y * m[3] + p.z * m[6] + m[9];
    const float v = p.x * m[1] + p.y * m[4] + p.z * m[7] + m[10];
    const RenderFiles::sRgbaImage& image = shadows.mTextures[index].mImage;
    const auto texel = [](float t, uint32_t side) {
        return uint32_t(std::clamp(int(std::floor(t * float(side))), 0, int(side) - 1));
    };
    return image.At(texel(u, image.mWidth), texel(v, image.mHeight))[0];
}

TEST(StaticShadowBuild, ARoofOverTheRoadShadesWhereItHidesTheSunAndNowhereElse)
{
    sTheme theme;
    theme.mSunDirection = {0.5f, -0.7f, 0.2f};
    const Vector3 ground = Ashford().mGeometry.Node(40).mPosition;
    const Vector3 roof = ground + Vector3(0, 8, 0);
    sShadowCasters casters;
    AddRoof(casters, roof, 4.0f);
    const sStaticShadows shadows = BuildStaticShadows(Ashford().mGeometry, theme, casters);
    ASSERT_FALSE(shadows.mRegions.empty());
    ASSERT_EQ(shadows.mRegions.size(), shadows.mTextures.size());

    // A rider's shoulder 1.2 m up, placed so that the ray towards the sun meets the roof's centre.
    const float len = std::sqrt(0.5f * 0.5f + 0.7f * 0.7f + 0.2f * 0.2f);
    const Vector3 towardsSun(-0.5f / len, 0.7f / len, -0.2f / len);
    const Vector3 shoulder = ground + Vector3(0, 1.2f, 0);
    const float climb = roof.y - shoulder.y;
    const Vector3 shaded = roof - towardsSun * (climb / towardsSun.y);
    EXPECT_NEAR(shaded.y, shoulder.y, 1e-3f);
    EXPECT_LT(SunAt(shadows, shaded), int(kSolidShadowSun * 255.0f) + 40);
    // 12 m off the shadow the road is in full sun.
    EXPECT_GT(SunAt(shadows, shaded + Vector3(12, 0, 12)), 250);
    EXPECT_GT(SunAt(shadows, shaded - Vector3(12, 0, 12)), 250);

    // The road takes the same shadow where the roof hides the sun from it, and full sun beside it.
    const cGroundShade shade(shadows);
    const Vector3 onRoad = roof - towardsSun * ((roof.y - ground.y) / towardsSun.y);
    EXPECT_LT(shade.SunAt(onRoad), kSolidShadowSun + 0.15f);
    EXPECT_FLOAT_EQ(shade.SunAt(onRoad + Vector3(12, 0, 12)), 1.0f);
    EXPECT_FLOAT_EQ(shade.SunAt(onRoad + Vector3(5000, 0, 0)), 1.0f) << "outside every region";
}

TEST(StaticShadowBuild, OpenGroundMakesNoRegionsAndTheFileMatchesTheRendererLayout)
{
    sTheme theme;
    EXPECT_TRUE(BuildStaticShadows(Ashford().mGeometry, theme, {}).mRegions.empty());

    sShadowRegion region;
    region.mName = "ab";
    region.mTextureId = 0x01020304;
    region.mProjection = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    region.mBox.mMin = Vector3(-1, -2, -3);
    region.mBox.mMax = Vector3(4, 5, 6);
    const std::vector<uint8_t> bytes = WriteShadowFile({region});
    // Header 12, reserved word 4, length 4, "ab\0" and 3 skipped, texture id 4, 12 + 6 floats, reserved 4.
    ASSERT_EQ(bytes.size(), 12u + 4 + 4 + 6 + 4 + 72 + 4);
    const auto word = [&](size_t at) {
        uint32_t w = 0;
        std::memcpy(&w, bytes.data() + at, 4);
        return w;
    };
    EXPECT_EQ(word(0), 0x53484144u);
    EXPECT_EQ(word(4), 1u);
    EXPECT_EQ(word(8), 1u);
    EXPECT_EQ(word(16), 3u);
    EXPECT_EQ(std::memcmp(bytes.data() + 20, "ab\0\0\0\0", 6), 0);
    EXPECT_EQ(word(26), 0x01020304u);
    float first = 0.0f, last = 0.0f;
    std::memcpy(&first, bytes.data() + 30, 4);
    std::memcpy(&last, bytes.data() + 30 + 17 * 4, 4);
    EXPECT_EQ(first, 1.0f);
    EXPECT_EQ(last, 6.0f);
}

TEST(CloudShadowTexture, MoreCoverShadesMoreGroundAndOvercastShadesEvenly)
{
    const auto shadedShare = [](float cover, int& darkest) {
        sTheme theme;
        theme.mCloudCover = cover;
        const RenderFiles::sTextureSource t = CloudShadowTexture(theme);
        size_t shaded = 0;
        darkest = 255;
        for (uint32_t y = 0; y < t.mImage.mHeight; ++y)
            for (uint32_t x = 0; x < t.mImage.mWidth; ++x)
            {
                const int grey = t.mImage.At(x, y)[0];
                shaded += grey < 250;
                darkest = std::min(darkest, grey);
            }
        return float(shaded) / float(t.mImage.mWidth * t.mImage.mHeight);
    };
    int clearDarkest = 0, overcastDarkest = 0;
    const float clear = shadedShare(0.1f, clearDarkest);
    const float overcast = shadedShare(0.95f, overcastDarkest);
    // Patches with clear sky between them, not one even grey.
    EXPECT_GT(clear, 0.1f);
    EXPECT_LT(clear, 0.5f);
    EXPECT_LT(clearDarkest, 150);
    EXPECT_GT(overcast, clear);
    EXPECT_GT(overcastDarkest, clearDarkest);
}

} // namespace
