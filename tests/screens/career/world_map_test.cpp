// The status screen's world map read from hand-made files, and its view's clipping and zoom.
#include "../../scratch_folder.h"

#include "screens/career/world_map.h"

#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"
#include "storage/files/ves_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{

void PutWord(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void PutFloat(std::vector<uint8_t>& out, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutWord(out, bits);
}

std::vector<uint8_t> Mesh(const std::vector<MenuPoint>& points, uint32_t count)
{
    std::vector<uint8_t> out;
    PutWord(out, count);
    for (const MenuPoint& p : points)
        PutFloat(out, p.x), PutFloat(out, p.y);
    return out;
}

/// Two regions: "north" (GBR, IRL) with its view at (0, 0.3), "south" (ZAF); the fallback is north.
std::vector<uint8_t> Regions()
{
    std::vector<uint8_t> out;
    PutWord(out, 2);
    PutWord(out, 0);
    const struct
    {
        const char* name;
        float x, y, zoom;
        std::vector<const char*> codes;
    } regions[] = {{"north", 0.0f, 0.3f, 8.0f, {"GBR", "IRL"}}, {"south", 0.1f, -0.2f, 4.0f, {"ZAF"}}};
    for (const auto& r : regions)
    {
        char name[16] = {};
        std::strcpy(name, r.name);
        out.insert(out.end(), name, name + 16);
        PutFloat(out, r.x), PutFloat(out, r.y), PutFloat(out, r.zoom);
        PutWord(out, uint32_t(r.codes.size()));
        for (int c = 0; c < kWorldMapCountries; ++c)
        {
            char code[4] = {};
            if (size_t(c) < r.codes.size())
                std::memcpy(code, r.codes[size_t(c)], 3);
            out.insert(out.end(), code, code + 4);
        }
    }
    return out;
}

class WorldMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mRoot = MakeScratchFolder("world_map");
        std::filesystem::create_directories(mRoot / "map");
        VesClearFactories();
        mArchive.SetFolder(mRoot.string() + "/");
        VesRegisterFactory(&mArchive);
        mPrevious = VesSetErrorCallback([](VesError, const char*, const char*) {});
        const std::vector<MenuPoint> triangle = {{0.0f, 0.0f}, {0.1f, 0.0f}, {0.0f, 0.1f}};
        Write("regions.table", Regions());
        Write("restofworld.mesh", Mesh(triangle, 1));
        Write("region_00.mesh", Mesh(triangle, 1));
        Write("region_01.mesh", Mesh({}, 0));
        // Track 0 at (0.02, 0.28) as the record (0, y, x); track 1 is past the count.
        std::vector<uint8_t> centres;
        PutWord(centres, 1);
        PutFloat(centres, 0.0f), PutFloat(centres, 0.28f), PutFloat(centres, 0.02f);
        Write("tracks.centers", centres);
    }
    void TearDown() override
    {
        VesSetErrorCallback(mPrevious);
        VesClearFactories();
    }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(mRoot / "map" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    std::filesystem::path mRoot;
    WinFileFactory mArchive{"root_archive", 4096};
    VesErrorCallback mPrevious = nullptr;
};

TEST_F(WorldMapTest, TheMapLoadsItsRegionsMeshesAndTrackCentres)
{
    cWorldMap map;
    map.Load();
    ASSERT_TRUE(map.Ready());
    ASSERT_EQ(map.RegionCount(), 2);
    EXPECT_STREQ(map.Region(1).mName, "south");
    EXPECT_EQ(map.Region(0).mTriangles.size(), 3u);
    EXPECT_EQ(map.RegionOfCountry("IRL"), 0);
    EXPECT_EQ(map.RegionOfCountry("ZAF"), 1);
    EXPECT_EQ(map.RegionOfCountry("XYZ"), 0) << "a country no region lists shows the fallback region";
    EXPECT_FLOAT_EQ(map.TrackCentre(0).x, 0.02f) << "the third value of a record is x";
    EXPECT_FLOAT_EQ(map.TrackCentre(0).y, 0.28f);
    EXPECT_FLOAT_EQ(map.TrackCentre(1).x, 0.0f);
    EXPECT_FLOAT_EQ(map.TrackCentre(99).x, 0.0f);
}

TEST_F(WorldMapTest, AMissingOrDamagedFileLeavesTheStatusScreenWithoutItsMap)
{
    const std::vector<MenuPoint> triangle = {{0.0f, 0.0f}, {0.1f, 0.0f}, {0.0f, 0.1f}};
    std::vector<uint8_t> nan = Mesh(triangle, 1);
    const float notANumber = std::nanf("");
    std::memcpy(&nan[8], &notANumber, 4);
    std::vector<uint8_t> badFallback = Regions();
    badFallback[4] = 2;
    const struct
    {
        const char* what;
        const char* file;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a region's mesh missing", "region_01.mesh", {}},
        {"a count past the file's end", "region_00.mesh", Mesh(triangle, 2)},
        {"a point that is not a number", "restofworld.mesh", nan},
        {"a fallback past the table", "regions.table", badFallback},
        {"centres cut short", "tracks.centers", {1, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SetUp();
        if (c.bytes.empty())
            std::filesystem::remove(mRoot / "map" / c.file);
        else
            Write(c.file, c.bytes);
        cWorldMap map;
        map.Load();
        EXPECT_FALSE(map.Ready()) << c.what;
    }
}

TEST(WorldMapView, TrianglesAreClippedToTheRoundWindow)
{
    std::vector<MenuPoint> window;
    for (int i = 0; i < 32; ++i)
        window.push_back({0.5f + 0.1f * std::cos(6.2831853f * float(i) / 32.0f),
                          0.5f + 0.1f * std::sin(6.2831853f * float(i) / 32.0f)});
    const MenuPoint across[3] = {{0.3f, 0.5f}, {0.7f, 0.45f}, {0.7f, 0.55f}};
    const std::vector<MenuPoint> clipped = ClipToConvex(across, window);
    ASSERT_GE(clipped.size(), 3u);
    for (const MenuPoint& p : clipped)
        EXPECT_LE(std::hypot(p.x - 0.5f, p.y - 0.5f), 0.1f + 1e-5f);
    const MenuPoint outside[3] = {{0.0f, 0.0f}, {0.1f, 0.0f}, {0.0f, 0.1f}};
    EXPECT_TRUE(ClipToConvex(outside, window).empty());
    const MenuPoint inside[3] = {{0.5f, 0.5f}, {0.52f, 0.5f}, {0.5f, 0.52f}};
    EXPECT_EQ(ClipToConvex(inside, window).size(), 3u);
}

TEST_F(WorldMapTest, TheViewJumpsToTheRegionAndZoomsInFromTheWholeWorld)
{
    cWorldMap map;
    map.Load();
    ASSERT_TRUE(map.Ready());
    cStatusMapView view;
    view.Enter(map, 1, map.TrackCentre(0));
    EXPECT_FLOAT_EQ(view.Zoom(), 1.0f);
    EXPECT_FLOAT_EQ(view.Offset().y, 0.2f);
    EXPECT_FLOAT_EQ(view.Fade(), -1.0f);
    view.Step(map, 1, map.TrackCentre(0));
    EXPECT_NEAR(view.Zoom(), 1.0f + 3.0f * 0.05f, 1e-6f);
    for (int i = 0; i < 400; ++i)
        view.Step(map, 0, map.TrackCentre(0));
    EXPECT_NEAR(view.Zoom(), 8.0f, 1e-3f);
    EXPECT_NEAR(view.Offset().y, -0.3f, 1e-4f);
    // The region's view point lands on the window's centre.
    const MenuPoint centre = view.ToScreen({0.0f, 0.3f});
    const MenuPoint north = view.ToScreen({0.0f, 0.31f});
    EXPECT_LT(north.y, centre.y) << "north is up";
}

} // namespace
