#include "overlays/track_map.h"

#include "../map_file_folder.h"
#include "frontend/text/font_writer.h"
#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"
#include "storage/files/ves_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

namespace
{

void PutU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

void PutFloat(std::vector<uint8_t>& bytes, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutU32(bytes, bits);
}

struct sMapSpec
{
    int32_t magic = 161, version = 2, records = 2;
    float scale = 2.0f;
    int32_t cells = 3; ///< Pieces and the dot
    bool cutPage = false;
};

// A 16-texel page with pieces side by side in the top half and the dot last.
std::vector<uint8_t> MapFile(const sMapSpec& spec)
{
    std::vector<uint8_t> bytes;
    for (int32_t v : {spec.magic, spec.version, 10, spec.records})
        PutU32(bytes, uint32_t(v));
    for (int32_t r = 0; r < spec.records; ++r)
        for (int32_t v : {r * 5, r * 5 + 4, r})
            PutU32(bytes, uint32_t(v));
    PutFloat(bytes, 1.0f);
    PutFloat(bytes, 2.0f);
    PutFloat(bytes, spec.scale);
    sFontPage page;
    page.width = page.height = 16;
    page.argb.assign(256, 0xFFFFFFFF);
    for (int32_t i = 0; i < spec.cells; ++i)
    {
        FontGlyph g;
        g.uLeft = 0.25f * float(i), g.uRight = g.uLeft + 0.25f, g.vTop = 0.0f, g.vBottom = 0.5f;
        g.padLeft = g.uLeft, g.padTop = 0.0f;
        page.glyphs.push_back(g);
    }
    std::vector<uint8_t> stream = WriteFontFile(page);
    if (spec.cutPage)
        stream.resize(stream.size() / 2);
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    return bytes;
}

class TrackMapFile : public MapFileFolder
{
protected:
    void SetUp() override { OpenFolder("hud_maps"); }
    std::unique_ptr<cTrackMap> LoadWritten(const std::vector<uint8_t>& bytes)
    {
        WriteMap(bytes);
        return cTrackMap::Load(kMapPath);
    }
};

TEST_F(TrackMapFile, ReadsPiecesSizeAndPlacesWorldPoints)
{
    auto map = LoadWritten(MapFile({}));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->PieceCount(), 2);
    EXPECT_FLOAT_EQ(map->Width(), 8.0f); // two 4-texel pieces side by side
    EXPECT_FLOAT_EQ(map->Height(), 8.0f);
    const MenuPoint p = map->WorldToMap(3.0f, 4.0f); // (x + 1) and (z + 2), times half the scale
    EXPECT_FLOAT_EQ(p.x, 4.0f);
    EXPECT_FLOAT_EQ(p.y, 6.0f);
}

TEST_F(TrackMapFile, AMissingOrDamagedMapGivesARaceWithoutOne)
{
    EXPECT_EQ(cTrackMap::Load("track_archive|oval/none.map"), nullptr);
    EXPECT_EQ(cTrackMap::Load(""), nullptr);
    struct sCase
    {
        const char* what;
        sMapSpec spec;
    };
    sMapSpec badMagic, badVersion, noRecords, tooMany, noPieces, cut, nan;
    badMagic.magic = 160;
    badVersion.version = 3;
    noRecords.records = 0;
    tooMany.records = 45; // a lap record has no slot for the split of a 45th
    noPieces.cells = 1;
    cut.cutPage = true;
    nan.scale = std::numeric_limits<float>::quiet_NaN();
    const sCase cases[] = {{"magic", badMagic},     {"version", badVersion}, {"no records", noRecords},
                           {"45 records", tooMany}, {"dot only", noPieces},  {"cut page", cut},
                           {"scale", nan}};
    for (const sCase& c : cases)
        EXPECT_EQ(LoadWritten(MapFile(c.spec)), nullptr) << c.what;
    sMapSpec most;
    most.records = kMaxMapRecords;
    EXPECT_NE(LoadWritten(MapFile(most)), nullptr);
    // Records that claim more than the file holds.
    std::vector<uint8_t> shortFile = MapFile({});
    shortFile.resize(30);
    EXPECT_EQ(LoadWritten(shortFile), nullptr);
}

} // namespace
