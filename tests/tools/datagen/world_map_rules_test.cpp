// The world map's source: outlines cut into triangles, faults named by line, and the shipped map.
#include "map/world_map_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace
{

float Area(const std::vector<sMapPoint>& triangles)
{
    float area = 0.0f;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
    {
        const sMapPoint a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GT(cross, 0.0f) << "every triangle turns the same way";
        area += 0.5f * cross;
    }
    return area;
}

bool InsideAny(const std::vector<sMapPoint>& triangles, sMapPoint p)
{
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
    {
        const sMapPoint a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        auto side = [&](sMapPoint u, sMapPoint v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
        if (side(a, b) >= 0.0f && side(b, c) >= 0.0f && side(c, a) >= 0.0f)
            return true;
    }
    return false;
}

TEST(WorldMapRules, AConcaveOutlineIsCoveredExactlyInEitherWinding)
{
    // An L of area 3.
    std::vector<sMapPoint> ell = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    std::vector<sMapPoint> triangles;
    ASSERT_TRUE(TriangulateOutline(ell, triangles));
    EXPECT_EQ(triangles.size(), 12u);
    EXPECT_NEAR(Area(triangles), 3.0f, 1e-5f);
    EXPECT_FALSE(InsideAny(triangles, {1.5f, 1.5f})) << "the notch stays open";
    std::vector<sMapPoint> reversed(ell.rbegin(), ell.rend());
    triangles.clear();
    ASSERT_TRUE(TriangulateOutline(reversed, triangles));
    EXPECT_NEAR(Area(triangles), 3.0f, 1e-5f);
    // A figure eight cannot be cut whole, and leaves nothing behind.
    triangles.clear();
    EXPECT_FALSE(TriangulateOutline({{0, 0}, {1, 1}, {1, 0}, {0, 1}}, triangles));
    EXPECT_TRUE(triangles.empty());
}

TEST(WorldMapRules, ABadLineIsNamedByItsNumber)
{
    const struct
    {
        const char* text;
        int line;
    } cases[] = {
        {"region a 0 0 2 GBR\noutline a 0,0 10,0 0,10\noutline b 0,0 1,0 0,1\n", 3},
        {"region a 0 0 2 GBR\noutline a 0,0 10,0 0,200\n", 2},
        {"region a 0 0 2 GBRX\n", 1},
        {"# comment\nregion a 0 0 2 GBR\ntrack 35 x 0,0\n", 3},
        {"region a 0 0 2 GBR\nroad a\n", 2},
        {"region a 0 0 2 GBR\n", 0},
    };
    for (const auto& c : cases)
    {
        sWorldMapSource map;
        int line = -1;
        std::string reason;
        EXPECT_FALSE(ParseWorldMap(c.text, map, line, reason)) << c.text;
        EXPECT_EQ(line, c.line) << c.text << reason;
        EXPECT_FALSE(reason.empty());
    }
}

std::string ReadSource(const std::string& path)
{
    std::ifstream file(std::string(KORVAN_SOURCE_DIR) + "/assets/" + path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(WorldMapRules, EveryShippedTrackLiesOnTheLandOfTheRegionListingItsCountry)
{
    sWorldMapSource map;
    int line = 0;
    std::string reason;
    ASSERT_TRUE(ParseWorldMap(ReadSource("map/world_map.txt"), map, line, reason)) << line << ": " << reason;
    EXPECT_LE(map.mRegions.size(), size_t(kMapMaxRegions));
    ASSERT_EQ(map.mTrackCentres.size(), size_t(kMapTracks));
    // Track ids number the track table's keys alphabetically.
    const std::string tracks = ReadSource("scripts/tracks.lua");
    const std::regex entry(R"re((\w+) = \{ name[^]*?country = "(\w+)")re");
    std::map<std::string, std::string> countries;
    for (std::sregex_iterator it(tracks.begin(), tracks.end(), entry), end; it != end; ++it)
        countries[(*it)[1]] = (*it)[2];
    ASSERT_EQ(countries.size(), size_t(kMapTracks));
    size_t id = 0;
    for (const auto& [key, country] : countries)
    {
        const sMapPoint centre = map.mTrackCentres[id++];
        const sWorldMapSource::sRegion* listing = nullptr;
        for (const sWorldMapSource::sRegion& region : map.mRegions)
            for (const std::string& code : region.mCountries)
                if (code == country)
                    listing = &region;
        ASSERT_NE(listing, nullptr) << key << " in " << country << " has no region";
        EXPECT_TRUE(InsideAny(listing->mTriangles, centre)) << key << " lies off " << listing->mName;
    }
    // The files keep their layouts: a region record is 80 bytes.
    EXPECT_EQ(MapRegionTableBytes(map).size(), 8 + 80 * map.mRegions.size());
    EXPECT_EQ(TrackCentresBytes(map).size(), 4 + 12 * size_t(kMapTracks));
}

} // namespace
