// The cube of a track's surroundings that the bikes' paint mirrors: the theme's own sky overhead, a skyline
// at the horizon, lit ground below, no texel black or burnt out, and a gap round the sun where the paint
// draws its own glint (set KORVAN_PREVIEW_DIR to also get each theme's surroundings as a panorama).

#include "../../render/render_test_support.h"
#include "../../render/texture/texture_file_writer.h"

#include "render_files/texture_file.h"
#include "trackart/surroundings_cube.h"
#include "trackart/textures.h"
#include "trackart/theme.h"

#include "platform/gfx/png_writer.h"
#include "render/texture/texture_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace
{
using namespace TrackArt;

constexpr float kPi = 3.14159265f;

struct sCase
{
    const char* mTheme;
    bool mStreet;
};
// Every theme, under the kind of track that uses it.
constexpr sCase kCases[] = {{"parkland", false}, {"forest", false}, {"desert", false}, {"coastal", false},
                            {"alpine", false},   {"oldtown", true}, {"city", true},    {"harbour", true}};

float Luminance(const float rgba[4])
{
    return 0.2126f * rgba[0] + 0.7152f * rgba[1] + 0.0722f * rgba[2];
}

/// The share of a full turn at that elevation where the sky shows.
float SkyShare(const sTheme& theme, bool street, float elevationDegrees)
{
    const float e = elevationDegrees * kPi / 180.0f;
    int sky = 0;
    constexpr int kSteps = 720;
    for (int i = 0; i < kSteps; ++i)
    {
        const float a = 2.0f * kPi * float(i) / float(kSteps);
        const float d[3] = {std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a)};
        float rgba[4];
        SurroundingsColour(theme, street, d, rgba);
        const float u = float(i) / float(kSteps);
        const sColour s = SkyColour(theme, u, 0.9f * (1.0f - e / (0.5f * kPi)));
        sky += std::fabs(rgba[0] - s.r) + std::fabs(rgba[1] - s.g) + std::fabs(rgba[2] - s.b) < 1e-4f ? 1 : 0;
    }
    return float(sky) / float(kSteps);
}

/// Round the horizon left to right, from straight up to straight down; where the sun's gap is, magenta.
void WritePanorama(const std::string& path, const sTheme& theme, bool street)
{
    constexpr uint32_t kW = 512, kH = 256;
    std::vector<uint8_t> bgra(size_t(kW) * kH * 4);
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x)
        {
            const float a = 2.0f * kPi * (float(x) + 0.5f) / float(kW);
            const float e = kPi * (0.5f - (float(y) + 0.5f) / float(kH));
            const float d[3] = {std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a)};
            float rgba[4];
            SurroundingsColour(theme, street, d, rgba);
            const float gap[3] = {1.0f, 0.0f, 1.0f};
            uint8_t* p = &bgra[(size_t(y) * kW + x) * 4];
            for (int i = 0; i < 3; ++i)
                p[2 - i] = uint8_t(std::clamp(rgba[i] * rgba[3] + gap[i] * (1.0f - rgba[3]), 0.0f, 1.0f) * 255.0f);
            p[3] = 255;
        }
    Gfx::WritePng(path, kW, kH, bgra.data(), false, nullptr);
}

TEST(SurroundingsCube, EachThemeDryAndWetShowsItsSkyItsSkylineAndLitGround)
{
    cBuildContext context(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets");
    for (const sCase& c : kCases)
    {
        const sTheme* dry = FindTheme(context, c.mTheme);
        ASSERT_NE(dry, nullptr) << c.mTheme;
        for (const sTheme& theme : {*dry, RainyTheme(*dry)})
        {
            SCOPED_TRACE(theme.mName);
            float rgba[4];
            const float up[3] = {0.0f, 1.0f, 0.0f};
            SurroundingsColour(theme, c.mStreet, up, rgba);
            const sColour zenith = SkyColour(theme, 0.0f, 0.0f);
            EXPECT_NEAR(rgba[0], zenith.r, 1e-4f);
            EXPECT_NEAR(rgba[2], zenith.b, 1e-4f);
            // The land shows against the sky at the horizon, and never high overhead.
            EXPECT_LT(SkyShare(theme, c.mStreet, c.mStreet ? 10.0f : 0.5f), 0.6f);
            EXPECT_EQ(SkyShare(theme, c.mStreet, 45.0f), 1.0f);
            // No direction is black or burnt out: the ground is lit by the sky even where the sun is low.
            RenderFiles::PaintCubeFaces(16, 1, [&](const float d[3], float out[4]) {
                SurroundingsColour(theme, c.mStreet, d, out);
                const float l = Luminance(out);
                EXPECT_GT(l, 0.06f) << d[0] << " " << d[1] << " " << d[2];
                EXPECT_LT(l, 0.99f) << d[0] << " " << d[1] << " " << d[2];
            });
            // The glint's gap: along the materials' sun direction the paint's own sky and sun show where the
            // sun stands in open sky (always on a circuit); behind the skyline, and the way the light travels
            // (into the ground), the cube covers all.
            const auto& s = theme.mSunDirection;
            const float length = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
            const float toSun[3] = {-s[0] / length, -s[1] / length, -s[2] / length};
            const float away[3] = {-toSun[0], -toSun[1], -toSun[2]};
            SurroundingsColour(theme, c.mStreet, toSun, rgba);
            float u = std::atan2(toSun[2], toSun[0]) / (2.0f * kPi);
            u += u < 0.0f ? 1.0f : 0.0f;
            const sColour open = SkyColour(theme, u, 0.9f * (1.0f - std::asin(toSun[1]) / (0.5f * kPi)));
            const bool inSky =
                std::fabs(rgba[0] - open.r) + std::fabs(rgba[1] - open.g) + std::fabs(rgba[2] - open.b) < 1e-4f;
            EXPECT_TRUE(inSky || c.mStreet);
            EXPECT_EQ(rgba[3], inSky ? 0.0f : 1.0f);
            SurroundingsColour(theme, c.mStreet, away, rgba);
            EXPECT_EQ(rgba[3], 1.0f);
            if (const char* preview = std::getenv("KORVAN_PREVIEW_DIR"))
                WritePanorama(std::string(preview) + "/surroundings_" + theme.mName + ".png", theme, c.mStreet);
        }
    }
}

TEST(SurroundingsCube, TheRecordReadsBackAsACubeWithItsWholeChain)
{
    RenderTest::TextureFolder();
    RenderTest::cRendererScope renderer(false);
    ASSERT_TRUE(renderer.Up());
    cBuildContext context(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets");
    const sTheme* theme = FindTheme(context, "parkland");
    ASSERT_NE(theme, nullptr);
    RenderTest::WriteFile("surroundings.textures",
                          RenderFiles::WriteTextureFile({SurroundingsCubeRecord(*theme, false)}));
    Pigmo2::cGenericTextureManager manager("rtex|surroundings");
    Pigmo2::cTexture* cube = manager.FindByName(kSurroundingsCubeName);
    ASSERT_NE(cube, nullptr);
    ASSERT_TRUE(cube->IsCube());
    Gfx::cTexture* device = cube->DeviceTexture();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Width(), kSurroundingsCubeEdge);
    EXPECT_EQ(device->Levels(), 6u);
    // Straight up and straight down, as the graphics API reads the faces (blue, green, red, alpha).
    const auto middle = [&](Gfx::eCubeFace face) {
        const Gfx::sMappedLevel map = device->Lock(0, face);
        const uint8_t* t =
            map.mBits + size_t(kSurroundingsCubeEdge / 2) * map.mPitch + size_t(kSurroundingsCubeEdge / 2) * 4;
        const std::array<int, 4> bgra{t[0], t[1], t[2], t[3]};
        device->Unlock(0, face);
        return bgra;
    };
    const std::array<int, 4> sky = middle(Gfx::eCubeFace::PositiveY);
    const std::array<int, 4> road = middle(Gfx::eCubeFace::NegativeY);
    EXPECT_GT(sky[0], sky[2] + 40) << "the sky overhead is blue";
    EXPECT_LT(std::abs(road[0] - road[2]), 20) << "the road below is grey";
    EXPECT_EQ(sky[3], 255);
    EXPECT_EQ(road[3], 255);
}

} // namespace
