#include "map/world_map_rules.h"

#include "frame/build_context.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>

namespace
{

constexpr const char* kSource = "map/world_map.txt";
constexpr size_t kRegionNameBytes = 16;

float SignedArea(const std::vector<sMapPoint>& p)
{
    double area = 0.0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        area += double(p[j].x) * p[i].y - double(p[i].x) * p[j].y;
    return float(area * 0.5);
}

float Cross(sMapPoint a, sMapPoint b, sMapPoint c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool InsideTriangle(sMapPoint p, sMapPoint a, sMapPoint b, sMapPoint c)
{
    // Points on an edge count as inside: an ear touching another vertex would leave a sliver uncovered.
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

bool SegmentsCross(sMapPoint a, sMapPoint b, sMapPoint c, sMapPoint d)
{
    const float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    return ((d1 > 0.0f) != (d2 > 0.0f)) && ((d3 > 0.0f) != (d4 > 0.0f)) && d1 != 0.0f && d2 != 0.0f && d3 != 0.0f &&
           d4 != 0.0f;
}

bool EdgesCross(const std::vector<sMapPoint>& ring)
{
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t k = i + 2; k < n; ++k)
        {
            if (i == 0 && k == n - 1)
                continue;
            if (SegmentsCross(ring[i], ring[(i + 1) % n], ring[k], ring[(k + 1) % n]))
                return true;
        }
    return false;
}

bool ReadPoint(const std::string& word, sMapPoint& out)
{
    float lon = 0.0f, lat = 0.0f;
    char tail = 0;
    if (std::sscanf(word.c_str(), "%f,%f%c", &lon, &lat, &tail) != 2)
        return false;
    if (!(lon >= -180.0f && lon <= 180.0f && lat >= -90.0f && lat <= 90.0f))
        return false;
    out = {lon / 180.0f, lat / 180.0f};
    return true;
}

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

int FindRegion(const sWorldMapSource& map, const std::string& name)
{
    for (size_t i = 0; i < map.mRegions.size(); ++i)
        if (map.mRegions[i].mName == name)
            return int(i);
    return -1;
}

bool ParseLine(const std::string& line, sWorldMapSource& map, std::string& reason)
{
    std::istringstream words(line);
    std::string kind;
    if (!(words >> kind) || kind[0] == '#')
        return true;
    if (kind == "region")
    {
        sWorldMapSource::sRegion region;
        float lon = 0.0f, lat = 0.0f;
        if (!(words >> region.mName >> lon >> lat >> region.mZoom) || region.mName.size() >= kRegionNameBytes)
            return reason = "a region needs a name of at most 15 letters, a view and a zoom", false;
        if (!(region.mZoom >= 0.5f && region.mZoom <= 50.0f) || std::fabs(lon) > 180.0f || std::fabs(lat) > 90.0f)
            return reason = "the region's view or zoom is out of range", false;
        region.mView = {lon / 180.0f, lat / 180.0f};
        for (std::string code; words >> code;)
        {
            if (code.size() != 3)
                return reason = "a country code has three letters", false;
            region.mCountries.push_back(code);
        }
        if (region.mCountries.empty() || region.mCountries.size() > size_t(kMapMaxCountries))
            return reason = "a region lists 1 to 12 countries", false;
        if (FindRegion(map, region.mName) >= 0 || region.mName == "rest")
            return reason = "the region's name is taken", false;
        if (map.mRegions.size() >= size_t(kMapMaxRegions))
            return reason = "the map holds at most 17 regions", false;
        map.mRegions.push_back(std::move(region));
        return true;
    }
    if (kind == "fallback")
    {
        std::string name;
        words >> name;
        map.mFallback = FindRegion(map, name);
        if (map.mFallback < 0)
            return reason = "the fallback names no region", false;
        return true;
    }
    if (kind == "outline")
    {
        std::string name;
        words >> name;
        const int region = FindRegion(map, name);
        if (region < 0 && name != "rest")
            return reason = "the outline names no region", false;
        std::vector<sMapPoint> outline;
        for (std::string word; words >> word;)
        {
            sMapPoint p;
            if (!ReadPoint(word, p))
                return reason = "\"" + word + "\" is not a longitude,latitude pair", false;
            outline.push_back(p);
        }
        std::vector<sMapPoint>& triangles = region < 0 ? map.mRestTriangles : map.mRegions[size_t(region)].mTriangles;
        if (outline.size() < 3 || !TriangulateOutline(outline, triangles))
            return reason = "the outline cannot be cut into triangles (too few points, or its edges cross)", false;
        return true;
    }
    if (kind == "track")
    {
        int id = -1;
        std::string key, place;
        sMapPoint p;
        if (!(words >> id >> key >> place) || id < 0 || id >= kMapTracks || !ReadPoint(place, p))
            return reason = "a track needs an id 0..34, its key and a longitude,latitude pair", false;
        map.mTrackCentres[size_t(id)] = p;
        return true;
    }
    return reason = "unknown line kind \"" + kind + "\"", false;
}

} // namespace

bool TriangulateOutline(const std::vector<sMapPoint>& outline, std::vector<sMapPoint>& triangles)
{
    std::vector<sMapPoint> ring = outline;
    if (ring.size() > 1 && ring.front().x == ring.back().x && ring.front().y == ring.back().y)
        ring.pop_back();
    if (ring.size() < 3 || EdgesCross(ring))
        return false;
    if (SignedArea(ring) < 0.0f)
        std::reverse(ring.begin(), ring.end());
    const size_t first = triangles.size();
    while (ring.size() > 3)
    {
        bool clipped = false;
        for (size_t i = 0; i < ring.size() && !clipped; ++i)
        {
            const size_t n = ring.size();
            const sMapPoint a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            if (Cross(a, b, c) <= 0.0f)
                continue;
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k)
            {
                if (k == i || k == (i + n - 1) % n || k == (i + 1) % n)
                    continue;
                empty = !InsideTriangle(ring[k], a, b, c);
            }
            if (!empty)
                continue;
            triangles.insert(triangles.end(), {a, b, c});
            ring.erase(ring.begin() + std::ptrdiff_t(i));
            clipped = true;
        }
        if (!clipped)
        {
            triangles.resize(first);
            return false;
        }
    }
    if (Cross(ring[0], ring[1], ring[2]) > 0.0f)
        triangles.insert(triangles.end(), {ring[0], ring[1], ring[2]});
    return true;
}

bool ParseWorldMap(const std::string& text, sWorldMapSource& out, int& faultLine, std::string& reason)
{
    sWorldMapSource map;
    map.mTrackCentres.assign(size_t(kMapTracks), sMapPoint{});
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);)
    {
        ++number;
        if (!ParseLine(line, map, reason))
        {
            faultLine = number;
            return false;
        }
    }
    faultLine = 0;
    if (map.mRegions.empty())
        return reason = "the map has no region", false;
    for (const sWorldMapSource::sRegion& region : map.mRegions)
        if (region.mTriangles.empty())
            return reason = "the region " + region.mName + " has no outline", false;
    out = std::move(map);
    return true;
}

std::vector<uint8_t> MapMeshBytes(const std::vector<sMapPoint>& triangles)
{
    std::vector<uint8_t> out;
    PutWord(out, uint32_t(triangles.size() / 3));
    for (const sMapPoint& p : triangles)
    {
        PutFloat(out, p.x);
        PutFloat(out, p.y);
    }
    return out;
}

std::vector<uint8_t> MapRegionTableBytes(const sWorldMapSource& map)
{
    std::vector<uint8_t> out;
    PutWord(out, uint32_t(map.mRegions.size()));
    PutWord(out, uint32_t(map.mFallback));
    for (const sWorldMapSource::sRegion& region : map.mRegions)
    {
        char name[kRegionNameBytes] = {};
        std::memcpy(name, region.mName.data(), std::min(region.mName.size(), kRegionNameBytes - 1));
        out.insert(out.end(), name, name + kRegionNameBytes);
        PutFloat(out, region.mView.x);
        PutFloat(out, region.mView.y);
        PutFloat(out, region.mZoom);
        PutWord(out, uint32_t(region.mCountries.size()));
        for (int c = 0; c < kMapMaxCountries; ++c)
        {
            char code[4] = {};
            if (size_t(c) < region.mCountries.size())
                std::memcpy(code, region.mCountries[size_t(c)].data(), 3);
            out.insert(out.end(), code, code + 4);
        }
    }
    return out;
}

std::vector<uint8_t> TrackCentresBytes(const sWorldMapSource& map)
{
    // Each record is (0, y, x): the reader takes the third and second values as the point.
    std::vector<uint8_t> out;
    PutWord(out, uint32_t(map.mTrackCentres.size()));
    for (const sMapPoint& p : map.mTrackCentres)
    {
        PutFloat(out, 0.0f);
        PutFloat(out, p.y);
        PutFloat(out, p.x);
    }
    return out;
}

std::string MapMeshName(int region)
{
    char name[32];
    std::snprintf(name, sizeof name, "region_%02d.mesh", region);
    return name;
}

void AddWorldMapRules(cArchivePlan& archives)
{
    static cShared<sWorldMapSource> shared([](cBuildContext& context, sWorldMapSource& map) {
        const std::string* text = context.Read(kSource);
        if (!text)
            return false;
        int line = 0;
        std::string reason;
        if (ParseWorldMap(*text, map, line, reason))
            return true;
        context.Fault(kSource, line, reason);
        return false;
    });
    auto add = [&archives](std::string name, std::function<std::vector<uint8_t>(const sWorldMapSource&)> make) {
        sArchiveMember member;
        member.mName = std::move(name);
        member.mInputs = {kSource};
        member.mMake = [make](cBuildContext& context, std::vector<uint8_t>& bytes) {
            const sWorldMapSource* map = shared.Get(context);
            if (!map)
                return false;
            bytes = make(*map);
            return true;
        };
        archives.Add("map.ark", std::move(member));
    };
    add("regions.table", MapRegionTableBytes);
    add("tracks.centers", TrackCentresBytes);
    add("restofworld.mesh", [](const sWorldMapSource& map) { return MapMeshBytes(map.mRestTriangles); });
    // A mesh for every place of the table; places the map leaves empty hold no triangles.
    for (int r = 0; r < kMapMaxRegions; ++r)
        add(MapMeshName(r), [r](const sWorldMapSource& map) {
            return MapMeshBytes(size_t(r) < map.mRegions.size() ? map.mRegions[size_t(r)].mTriangles
                                                                : std::vector<sMapPoint>{});
        });
}
