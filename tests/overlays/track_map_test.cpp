#include "overlays/track_map.h"

#include "../map_file_folder.h"
#include "frontend/text/font_writer.h"
#include "hud_test_bikes.h"
#include "overlays/hud.h"
#include "overlays/section_classes.h"
#include "race/track_sections.h"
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

TEST_F(TrackMapFile, PiecesTakeTheirOwnersOrTheirLapsColoursAndCountBackwardsWhenReversed)
{
    // Three records of five nodes each, drawn as pieces 0, 1 and 2; the last runs over the line, so the
    // sections in race order are piece 2's part after the line, pieces 0 and 1, and piece 2's part before it.
    sMapSpec spec;
    spec.records = 3;
    spec.cells = 4;
    WriteMap(MapFile(spec));
    Loader loader;
    ASSERT_TRUE(loader.OpenQuiet(kMapPath));
    cTrackSections sections;
    ASSERT_TRUE(sections.Read(loader, 15, false));
    ASSERT_EQ(sections.Count(), 4);
    sections.Section(2).mOwner = 4; // piece 1
    sHudFrame frame;
    frame.sections = &sections;

    const Colour grey(128, 128, 128, 255);
    const cMapDrawer plain(frame, false, 3);
    EXPECT_EQ(plain.PieceColour(1), grey); // owners show only in a tag race
    frame.scoring = eHudScoring::Tag;
    const Colour owner = MapBikeColour(4);
    const Colour owned(uint8_t(owner.r * 0.4f), uint8_t(owner.g * 0.4f), uint8_t(owner.b * 0.4f), 255);
    EXPECT_EQ(plain.PieceColour(1), owned);
    EXPECT_EQ(plain.PieceColour(0), grey);
    EXPECT_TRUE(plain.PieceLabel(1).empty());
    // Reversed, piece 0 stands for the last cell and piece 2 for the first.
    sections.Section(1).mOwner = 4; // piece 0
    sections.Section(2).mOwner = kNoSectionOwner;
    const cMapDrawer reversed(frame, true, 3);
    EXPECT_EQ(reversed.Cell(0), 2);
    EXPECT_EQ(reversed.PieceColour(2), owned);
    EXPECT_EQ(reversed.PieceColour(0), grey);

    sTelemetryLap lap, best;
    lap.mSectionTime[1] = 100, best.mSectionTime[1] = 120; // piece 0, faster than the best lap
    lap.mSectionTime[2] = 90, lap.mSectionFlags[2] = sTelemetryLap::kFlagCrashed;
    const cTelemetryMapDrawer telemetry(frame, false, 3, &lap, &best);
    auto opaque = [](Colour c) { return Colour(c.r, c.g, c.b, 255); };
    EXPECT_EQ(telemetry.PieceColour(0), opaque(SectionColour(eSectionClass::Perfect, true)));
    EXPECT_EQ(telemetry.PieceColour(1), opaque(SectionColour(eSectionClass::Crashed, false)));
    EXPECT_EQ(telemetry.PieceColour(2), opaque(SectionColour(eSectionClass::NotRaced, true)));
    EXPECT_EQ(cTelemetryMapDrawer(frame, false, 3, nullptr, nullptr).PieceColour(0), Colour(0, 0, 0, 255));
}

TEST(TrackMapChoice, TheTelemetryMapNeedsItsSettingOneViewAndNoTagScoring)
{
    const sHudTestBikes race;
    const cRaceBike* bike = &race.bikes.Bike(0);
    const struct
    {
        int32_t mSetting, mViews;
        eHudScoring mScoring;
        bool mBike, mUses;
    } cases[] = {{2, 1, eHudScoring::Championship, true, true},  {1, 1, eHudScoring::Championship, true, false},
                 {2, 2, eHudScoring::Championship, true, false}, {2, 1, eHudScoring::Tag, true, false},
                 {2, 1, eHudScoring::Stunt, true, true},         {2, 1, eHudScoring::Championship, false, false}};
    for (const auto& c : cases)
    {
        sHudFrame frame;
        frame.mapSetting = c.mSetting;
        frame.viewCount = c.mViews;
        frame.scoring = c.mScoring;
        EXPECT_EQ(UsesTelemetryMap(frame, c.mBike ? bike : nullptr), c.mUses) << c.mSetting << " " << c.mViews;
    }
    // Twenty grid slots, twenty colours.
    for (int32_t a = 0; a < 20; ++a)
        for (int32_t b = a + 1; b < 20; ++b)
            EXPECT_NE(MapBikeColour(a), MapBikeColour(b)) << a << " " << b;
}

} // namespace
