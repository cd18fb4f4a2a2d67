// Texture files of the track art as the renderer's texture manager reads them, the theme sources, and the
// painted textures (set KORVAN_PREVIEW_DIR to also get them as pictures).

#include "../../render/render_test_support.h"
#include "../../render/texture/texture_file_writer.h"

#include "render_files/texture_file.h"
#include "trackart/textures.h"
#include "trackart/theme.h"
#include "trackart/track_art.h"

#include "render/texture/texture_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace
{
using namespace RenderFiles;

sRgbaImage Gradient(uint32_t w, uint32_t h)
{
    sRgbaImage image(w, h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
        {
            uint8_t* p = image.At(x, y);
            p[0] = uint8_t(x * 255 / w);
            p[1] = uint8_t(y * 255 / h);
            p[2] = 40;
            p[3] = (x + y) % 2 ? 255 : 0;
        }
    return image;
}

class TrackArtTextures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RenderTest::TextureFolder();
        ASSERT_TRUE(mRenderer.Up());
    }
    RenderTest::cRendererScope mRenderer{false};
};

TEST_F(TrackArtTextures, EveryStoredFormArrivesWithItsWholeMipChain)
{
    const std::vector<sTextureSource> sources = {
        {"road", TextureIdOf("road"), eTextureStore::Dxt1, Gradient(64, 16)},
        {"leaves", TextureIdOf("leaves"), eTextureStore::Dxt5, Gradient(8, 8)},
        {"plain", TextureIdOf("plain"), eTextureStore::Argb, Gradient(4, 2)},
    };
    std::vector<std::vector<uint8_t>> records;
    for (const sTextureSource& s : sources)
        records.push_back(WriteTextureRecord(s));
    RenderTest::WriteFile("art.textures", WriteTextureFile(records));

    Pigmo2::cGenericTextureManager manager("rtex|art");
    ASSERT_EQ(manager.Count(), 3u) << "a record out of step would lose the ones after it";
    const struct
    {
        const char* mName;
        uint32_t mWidth, mLevels;
        Gfx::eFormat mFormat;
    } expected[] = {{"road", 64, 7, Gfx::eFormat::DXT1},
                    {"leaves", 8, 4, Gfx::eFormat::DXT5},
                    {"plain", 4, 3, Gfx::eFormat::A8R8G8B8}};
    for (const auto& e : expected)
    {
        Pigmo2::cTexture* texture = manager.FindById(TextureIdOf(e.mName), true);
        ASSERT_NE(texture, nullptr) << e.mName;
        EXPECT_EQ(texture->Name(), e.mName);
        EXPECT_EQ(texture->Width(), e.mWidth);
        ASSERT_NE(texture->DeviceTexture(), nullptr);
        EXPECT_EQ(texture->DeviceTexture()->Levels(), e.mLevels) << e.mName;
        EXPECT_EQ(texture->DeviceTexture()->Format(), e.mFormat) << e.mName;
    }
    // A8R8G8B8 lies in memory as blue, green, red, alpha.
    Gfx::cTexture* plain = manager.FindById(TextureIdOf("plain"), true)->DeviceTexture();
    const Gfx::sMappedLevel map = plain->Lock(0);
    const uint8_t* texel = map.mBits + 4; // (1, 0)
    EXPECT_EQ(texel[0], 40);
    EXPECT_EQ(texel[2], 255 / 4);
    EXPECT_EQ(texel[3], 255);
    plain->Unlock(0);
}

TEST(TrackArtTextureRecords, ASideThatIsNoPowerOfTwoGivesNoRecord)
{
    EXPECT_TRUE(WriteTextureRecord({"odd", 1, eTextureStore::Dxt1, Gradient(48, 16)}).empty());
    EXPECT_FALSE(WriteTextureRecord({"even", 1, eTextureStore::Dxt1, Gradient(64, 16)}).empty());
}

TEST(TrackArtTextureRecords, HalvingAveragesAndStopsAtOneTexel)
{
    sRgbaImage image(2, 1);
    image.At(0, 0)[0] = 100;
    image.At(1, 0)[0] = 201;
    const sRgbaImage half = HalveImage(image);
    ASSERT_EQ(half.mWidth, 1u);
    ASSERT_EQ(half.mHeight, 1u);
    EXPECT_EQ(half.At(0, 0)[0], 151);
}

TEST(TrackArtThemes, EveryThemeOfTheAssetsParses)
{
    cBuildContext context(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets");
    for (const std::string& name : TrackArt::ThemeNames())
        EXPECT_NE(TrackArt::FindTheme(context, name), nullptr) << name;
    EXPECT_FALSE(context.Failed());
    for (const std::string& fault : context.Faults())
        ADD_FAILURE() << fault;
}

TEST(TrackArtThemes, ABadThemeNamesItsLineAndReason)
{
    cBuildContext context(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets");
    const std::string* good = context.Read(TrackArt::ThemeSource("parkland"));
    ASSERT_NE(good, nullptr);
    const struct
    {
        std::string mFrom, mTo, mReason;
    } cases[] = {
        {"grass #4f8a34", "grass green", "'green' is not a colour"},
        {"cloud_cover 0.45", "cloud_cover 3", "'cloud_cover' needs one number from 0 to 1"},
        {"tree broadleaf", "tree cactus", "'tree' must be one of"},
        {"hills 60", "hills 60\nshine 1", "unknown setting 'shine'"},
        {"hills 60", "", "'hills' is missing"},
    };
    for (const auto& c : cases)
    {
        std::string text = *good;
        text.replace(text.find(c.mFrom), c.mFrom.size(), c.mTo);
        cBuildContext bad(context.Assets());
        TrackArt::sTheme theme;
        EXPECT_FALSE(TrackArt::ParseTheme(bad, "themes/test.theme", text, theme)) << c.mTo;
        ASSERT_FALSE(bad.Faults().empty());
        EXPECT_NE(bad.Faults()[0].find(c.mReason), std::string::npos) << bad.Faults()[0];
        EXPECT_NE(bad.Faults()[0].find("themes/test.theme"), std::string::npos);
    }
}

TEST(TrackArtThemes, PaintedTexturesArePowersOfTwoAndHaveDetail)
{
    cBuildContext context(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets");
    const char* preview = std::getenv("KORVAN_PREVIEW_DIR");
    for (const std::string& name : TrackArt::ThemeNames())
    {
        const TrackArt::sTheme* theme = TrackArt::FindTheme(context, name);
        ASSERT_NE(theme, nullptr);
        for (const sTextureSource& t : TrackArt::PaintThemeTextures(*theme))
        {
            EXPECT_TRUE(IsPowerOfTwo(t.mImage.mWidth) && IsPowerOfTwo(t.mImage.mHeight)) << t.mName;
            // Flat colour is what the art must not be: every texture but the plain white one varies.
            double sum = 0, squares = 0;
            const size_t n = t.mImage.mRgba.size() / 4;
            for (size_t i = 0; i < n; ++i)
            {
                const double l = t.mImage.mRgba[i * 4] + t.mImage.mRgba[i * 4 + 1] + t.mImage.mRgba[i * 4 + 2];
                sum += l;
                squares += l * l;
            }
            const double deviation = std::sqrt(std::max(0.0, squares / n - (sum / n) * (sum / n)));
            if (t.mName != TrackArt::eTex::kWhite)
            {
                EXPECT_GT(deviation, 6.0) << name << "/" << t.mName;
            }
            if (preview)
            {
                std::vector<uint8_t> bgra(t.mImage.mRgba.size());
                for (size_t i = 0; i < n; ++i)
                {
                    bgra[i * 4 + 0] = t.mImage.mRgba[i * 4 + 2];
                    bgra[i * 4 + 1] = t.mImage.mRgba[i * 4 + 1];
                    bgra[i * 4 + 2] = t.mImage.mRgba[i * 4 + 0];
                    bgra[i * 4 + 3] = t.mImage.mRgba[i * 4 + 3];
                }
                Gfx::WritePng(std::string(preview) + "/" + name + "_" + t.mName + ".png", t.mImage.mWidth,
                              t.mImage.mHeight, bgra.data(), true, nullptr);
            }
        }
    }
}

TEST(TrackArtThemes, TheLandsTexturesHaveNoBroadPatches)
{
    // Grass and terrain repeat every few tens of metres out to the horizon: light and dark areas in them
    // would show as a regular pattern, so averaged over blocks of one eighth of the picture (a whole
    // period of the mown bands across) they are all but even.
    cBuildContext context(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets");
    for (const std::string& name : TrackArt::ThemeNames())
    {
        const TrackArt::sTheme* theme = TrackArt::FindTheme(context, name);
        ASSERT_NE(theme, nullptr);
        for (const sTextureSource& t : TrackArt::PaintThemeTextures(*theme))
        {
            if (t.mName != TrackArt::eTex::kGrass && t.mName != TrackArt::eTex::kTerrain)
                continue;
            const sRgbaImage& image = t.mImage;
            const uint32_t bw = image.mWidth / 2, bh = image.mHeight / 8;
            double low = 1e9, high = 0;
            for (uint32_t by = 0; by < image.mHeight; by += bh)
                for (uint32_t bx = 0; bx < image.mWidth; bx += bw)
                {
                    double sum = 0;
                    for (uint32_t y = by; y < by + bh; ++y)
                        for (uint32_t x = bx; x < bx + bw; ++x)
                            sum += image.At(x, y)[0] + image.At(x, y)[1] + image.At(x, y)[2];
                    const double mean = sum / (bw * bh);
                    low = std::min(low, mean);
                    high = std::max(high, mean);
                }
            EXPECT_LT((high - low) / high, 0.06) << name << "/" << t.mName << " " << low << " to " << high;
        }
    }
}

} // namespace

TEST(TrackArtThemes, EveryThemeHasItsStandWithoutPeople)
{
    // The race shows the empty seating under the animated crowd by its name beside the painted one; the
    // two share their steps and seats, and only the painted one has people on them.
    cBuildContext context(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets");
    for (const std::string& name : TrackArt::ThemeNames())
    {
        const TrackArt::sTheme* theme = TrackArt::FindTheme(context, name);
        ASSERT_NE(theme, nullptr);
        const sTextureSource* painted = nullptr;
        const sTextureSource* empty = nullptr;
        const std::vector<sTextureSource> textures = TrackArt::PaintThemeTextures(*theme);
        for (const sTextureSource& t : textures)
        {
            if (t.mName == TrackArt::eTex::kStand)
                painted = &t;
            if (t.mName == TrackArt::eTex::kStandEmpty)
                empty = &t;
        }
        ASSERT_TRUE(painted && empty) << name;
        ASSERT_EQ(painted->mImage.mRgba.size(), empty->mImage.mRgba.size());
        size_t differing = 0;
        for (size_t i = 0; i < painted->mImage.mRgba.size(); i += 4)
            differing += painted->mImage.mRgba[i] != empty->mImage.mRgba[i];
        const size_t pixels = painted->mImage.mRgba.size() / 4;
        EXPECT_GT(differing, pixels / 5) << name;
        EXPECT_LT(differing, pixels * 9 / 10) << name;
    }
}

TEST(TrackArtThemes, NoCutOutIsDrawnWithoutTheAlphaTest)
{
    // The track bucket draws without the alpha test, so that the software renderer tests depth before
    // shading; a cut-out texture there would show its holes filled.
    cBuildContext context(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets");
    for (const std::string& name : TrackArt::ThemeNames())
    {
        const TrackArt::sTheme* theme = TrackArt::FindTheme(context, name);
        ASSERT_NE(theme, nullptr);
        const std::vector<sTextureSource> textures = TrackArt::PaintThemeTextures(*theme);
        size_t untested = 0;
        for (const RenderFiles::sMaterialDesc& material : TrackArt::TrackMaterials(*theme))
        {
            if (TrackArt::BucketOfMaterial(material.mName) != "track")
                continue;
            ++untested;
            ASSERT_FALSE(material.mTextures.empty()) << material.mName;
            for (const sTextureSource& t : textures)
                if (t.mName == material.mTextures[0].mTexture)
                {
                    EXPECT_FALSE(t.mCutOut) << name << ": " << material.mName;
                }
        }
        // The road's surfaces, the terrain and the water.
        EXPECT_GE(untested, 9u) << name;
    }
}
