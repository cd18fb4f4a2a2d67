// Truncated and mutated texture files and legacy texture streams end in an error, never a crash: a bounded
// run of cases from a fixed seed, meant for the sanitizer build.

#include "texture_file_writer.h"

#include "../../damaged_bytes.h"
#include "../render_test_support.h"

#include "render/legacy/legacy_texture.h"
#include "render/texture/texture_manager.h"

#include "storage/files/handles.h"

#include <random>

namespace
{
using namespace RenderTest;

std::vector<uint8_t> ValidTextureFile()
{
    cBytes records;
    AppendTextureRecord(records, "a", 1, 8, 8, {Pattern(256, 1), Pattern(64, 2), Pattern(16, 3), Pattern(4, 4)});
    AppendTextureRecord(records, "dxt", 2, 8, 8, {Pattern(32, 5), Pattern(8, 6)}, 33);
    AppendTextureRecord(records, "cube", 3, 2, 2,
                        {Pattern(16, 1), Pattern(4, 1), Pattern(16, 2), Pattern(4, 2), Pattern(16, 3), Pattern(4, 3),
                         Pattern(16, 4), Pattern(4, 4), Pattern(16, 5), Pattern(4, 5), Pattern(16, 6), Pattern(4, 6)},
                        2, 6);
    return TextureFile(records.mData, 3);
}

/// A legacy stream: flags, type, levels, width, height, then the levels.
std::vector<uint8_t> ValidLegacyStream(eTextureType type, uint16_t flags, uint16_t width, uint16_t height,
                                       uint8_t levels)
{
    cBytes out;
    out.U16(flags).U8(uint8_t(type)).U8(levels).U16(width).U16(height);
    uint32_t w = width, h = height;
    const uint32_t faces = (flags & LegacyTextureFlags::kCube) ? 6 : 1;
    for (uint8_t i = 0; i < levels; ++i)
    {
        out.Bytes(Pattern(LegacyLevelBytes(0, type, w, h) * faces, i));
        const uint32_t m = (type == eTextureType::DXT1 || type == eTextureType::DXT5) ? 4 : 1;
        w = std::max(w / 2, m);
        h = std::max(h / 2, m);
    }
    return out.mData;
}

class DamagedFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TextureFolder();
        ASSERT_TRUE(mRenderer.Up());
        CheckTextureLoadFormats();
    }
    cRendererScope mRenderer{false};
};

TEST_F(DamagedFiles, TruncatedTextureFilesLoadOnlyWhatIsWhole)
{
    const std::vector<uint8_t> whole = ValidTextureFile();
    WriteFile("whole.textures", whole);
    Pigmo2::cGenericTextureManager complete("rtex|whole");
    EXPECT_EQ(complete.Count(), 3u);
    // Only the closing word may go missing without loss: it is read and ignored.
    for (size_t cut = 0; cut + 4 < whole.size(); cut += 3)
    {
        WriteFile("cut.textures", std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut)));
        Pigmo2::cGenericTextureManager manager("cut");
        EXPECT_FALSE(manager.Load("rtex|cut")) << "cut at " << cut;
        EXPECT_LT(manager.Count(), 3u);
    }
}

TEST_F(DamagedFiles, MutatedTextureFilesNeverCrash)
{
    const std::vector<uint8_t> whole = ValidTextureFile();
    std::mt19937 random(20261228);
    for (int round = 0; round < 300; ++round)
    {
        WriteFile("mutated.textures", DamagedCopy(whole, random));
        Pigmo2::cGenericTextureManager manager("rtex|mutated");
        EXPECT_LE(manager.Count(), 3u);
    }
}

TEST_F(DamagedFiles, DamagedLegacyStreamsFailWithoutACrash)
{
    std::vector<std::vector<uint8_t>> streams = {
        ValidLegacyStream(eTextureType::RGBA32, LegacyTextureFlags::kWrapU, 8, 8, 4),
        ValidLegacyStream(eTextureType::DXT1, 0, 16, 16, 3),
        ValidLegacyStream(eTextureType::Alpha, 0, 8, 4, 2),
        ValidLegacyStream(eTextureType::RGB24, 0, 4, 4, 1),
        ValidLegacyStream(eTextureType::RGB16, LegacyTextureFlags::kCube, 4, 4, 2),
    };
    std::mt19937 random(7);
    int failures = 0;
    for (size_t s = 0; s < streams.size(); ++s)
    {
        WriteFile("legacy.tex", streams[s]);
        {
            Loader loader("rtex|legacy.tex");
            Texture texture(loader, false);
            EXPECT_FALSE(texture.Failed()) << s;
            EXPECT_EQ(loader.Remaining(), 0u) << "the whole stream is read, " << s;
        }
        for (int round = 0; round < 60; ++round)
        {
            std::vector<uint8_t> bytes = streams[s];
            if (round % 2)
                bytes.resize(random() % bytes.size());
            else
                for (int i = 0; i < 3; ++i)
                    bytes[random() % std::min<size_t>(bytes.size(), 12)] = uint8_t(random());
            WriteFile("legacy.tex", bytes);
            Loader loader("rtex|legacy.tex");
            Texture texture(loader, round % 4 == 1);
            failures += texture.Failed() ? 1 : 0;
            Loader skip("rtex|legacy.tex");
            SkipLegacyTexture(skip);
        }
    }
    EXPECT_GT(failures, 0);
}

} // namespace
