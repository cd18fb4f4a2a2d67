#include "frontend/loading/section_map.h"
#include "frontend/loading/telemetry_loading_screen.h"

#include "../../map_file_folder.h"
#include "frontend/text/font_writer.h"
#include "overlays/track_map.h"
#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"
#include "storage/files/ves_error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

void PutU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

struct sRecord
{
    int32_t first, last, third;
};

struct sMapSpec
{
    int32_t magic = 161, version = 2, nodes = 100;
    std::vector<sRecord> records{{0, 39, 0}, {40, 69, 1}, {70, 5, 2}};
    int32_t claimed = -1; ///< The record count the head states; -1: the records' own
    bool withPage = true;
};

// The section head, then the map's offset and scale and a small page of one piece per record and the dot.
std::vector<uint8_t> MapFile(const sMapSpec& spec)
{
    std::vector<uint8_t> bytes;
    const int32_t count = spec.claimed >= 0 ? spec.claimed : int32_t(spec.records.size());
    for (int32_t v : {spec.magic, spec.version, spec.nodes, count})
        PutU32(bytes, uint32_t(v));
    for (const sRecord& r : spec.records)
        for (int32_t v : {r.first, r.last, r.third})
            PutU32(bytes, uint32_t(v));
    if (!spec.withPage)
        return bytes;
    for (int i = 0; i < 3; ++i)
        PutU32(bytes, 0x3F800000u); // 1.0f
    sFontPage page;
    page.width = page.height = 16;
    page.argb.assign(256, 0xFFFFFFFF);
    for (size_t i = 0; i <= spec.records.size() && i < 4; ++i)
    {
        FontGlyph g;
        g.uLeft = 0.25f * float(i), g.uRight = g.uLeft + 0.25f, g.vTop = 0.0f, g.vBottom = 0.5f;
        g.padLeft = g.uLeft;
        page.glyphs.push_back(g);
    }
    const std::vector<uint8_t> stream = WriteFontFile(page);
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    return bytes;
}

class SectionMap : public MapFileFolder
{
protected:
    void SetUp() override { OpenFolder("loading_maps"); }
    void TearDown() override
    {
        Pigmo2::cTelemetryLoadingScreen::Get().ReleaseComingMap();
        MapFileFolder::TearDown();
    }
    bool Read(const sMapSpec& spec, bool reversed, sSectionList& list)
    {
        WriteMap(MapFile(spec));
        Loader loader;
        EXPECT_TRUE(loader.OpenQuiet(kPath));
        return ReadTrackSections(loader, reversed, list, nullptr);
    }

    static constexpr const char* kPath = kMapPath;
};

void ExpectEntry(const sSectionEntry& e, int32_t first, int32_t last, int32_t third)
{
    EXPECT_EQ(e.mFirst, first);
    EXPECT_EQ(e.mLast, last);
    EXPECT_EQ(e.mThird, third);
    EXPECT_EQ(e.mZero, 0);
    EXPECT_EQ(e.mOwner, -1);
}

TEST_F(SectionMap, TheRecordOverTheLineIsSplitAtNodeZero)
{
    sSectionList list;
    ASSERT_TRUE(Read({}, false, list));
    ASSERT_EQ(list.mEntries.size(), 4u);
    ExpectEntry(list.mEntries[0], 0, 5, 2);
    ExpectEntry(list.mEntries[1], 0, 39, 0);
    ExpectEntry(list.mEntries[2], 40, 69, 1);
    ExpectEntry(list.mEntries[3], 70, 0, 2);

    sMapSpec one;
    one.records = {{60, 20, 7}};
    ASSERT_TRUE(Read(one, false, list));
    ASSERT_EQ(list.mEntries.size(), 2u);
    ExpectEntry(list.mEntries[0], 0, 20, 7);
    ExpectEntry(list.mEntries[1], 60, 0, 7);
}

TEST_F(SectionMap, AReversedTrackMirrorsTheNodesAndKeepsTheLastRecordLast)
{
    sSectionList list;
    ASSERT_TRUE(Read({}, true, list));
    ASSERT_EQ(list.mEntries.size(), 4u);
    // Working order: record 1 (nodes 30..59), record 0 (60..99), record 2 (94..29).
    ExpectEntry(list.mEntries[0], 0, 29, 2);
    ExpectEntry(list.mEntries[1], 30, 59, 1);
    ExpectEntry(list.mEntries[2], 60, 99, 0);
    ExpectEntry(list.mEntries[3], 94, 0, 2);
}

TEST_F(SectionMap, AnUnusableMapLeavesNoSections)
{
    const std::vector<sRecord> most(size_t(kMaxSectionRecords), sRecord{1, 2, 0});
    sMapSpec fullest;
    fullest.records = most;
    sSectionList list;
    ASSERT_TRUE(Read(fullest, false, list));
    EXPECT_EQ(list.mEntries.size(), size_t(kMaxSectionRecords) + 1);

    sMapSpec magic, version, none, tooMany, claimsMore, offTrack, noNodes;
    magic.magic = 160;
    version.version = 3;
    none.records.clear();
    tooMany.records = most;
    tooMany.records.push_back({1, 2, 0}); // a lap record has no slot for the split of a 45th
    claimsMore.claimed = 20;
    claimsMore.withPage = false;
    offTrack.records[1].last = 100;
    noNodes.nodes = 0;
    const std::pair<const char*, sMapSpec> cases[] = {
        {"magic", magic},    {"version", version}, {"no records", none}, {"45 records", tooMany},
        {"cut", claimsMore}, {"node", offTrack},   {"no nodes", noNodes}};
    for (const auto& [what, spec] : cases)
    {
        ASSERT_TRUE(Read({}, false, list)); // a good list before: none of it may stay
        EXPECT_FALSE(Read(spec, false, list)) << what;
        EXPECT_TRUE(list.mEntries.empty()) << what;
    }
}

TEST_F(SectionMap, TheComingRaceMapGoesWhenTheNextFileIsMissingOrDamaged)
{
    Pigmo2::cTelemetryLoadingScreen& screen = Pigmo2::cTelemetryLoadingScreen::Get();
    WriteMap(MapFile({}));
    screen.ReadComingMap(kPath, false);
    ASSERT_NE(screen.ComingMap(), nullptr);
    EXPECT_EQ(screen.ComingMap()->PieceCount(), 3);
    EXPECT_EQ(screen.ComingSections().mEntries.size(), 4u);

    screen.ReadComingMap("track_archive|oval/none.map", false);
    EXPECT_EQ(screen.ComingMap(), nullptr);
    EXPECT_TRUE(screen.ComingSections().mEntries.empty());

    screen.ReadComingMap(kPath, false);
    ASSERT_NE(screen.ComingMap(), nullptr);
    sMapSpec badPage;
    badPage.withPage = false; // the sections are sound but the map behind them is not
    WriteMap(MapFile(badPage));
    screen.ReadComingMap(kPath, false);
    EXPECT_EQ(screen.ComingMap(), nullptr);
    EXPECT_TRUE(screen.ComingSections().mEntries.empty());
}

} // namespace
