#include "frontend/track_map/track_outlines.h"

#include "core/debug_output.h"
#include "core/format.h"
#include "core/utf8.h"
#include "data/game_tables.h"
#include "storage/files/handles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace
{
constexpr uint32_t kRecordBytes = 92;
constexpr uint32_t kRecordWords = 23;

/// Neither a flat nor a one-point track may divide by zero: a vanishing extent counts as one metre.
float Extent(float min, float max)
{
    const float extent = max - min;
    return extent > 1.0e-4f ? extent : 1.0f;
}

float LongerPlanExtent(const cLoadedOutline::sRanges& r)
{
    return std::max(Extent(r.minX, r.maxX), Extent(r.minZ, r.maxZ));
}

std::array<std::unique_ptr<cLoadedOutline>, kNoTrack>& Table()
{
    static std::array<std::unique_ptr<cLoadedOutline>, kNoTrack> table;
    return table;
}
bool gTableLoaded = false;
/// A track whose file has been tried once: a bad file is reported once, not at every screen.
std::array<bool, kNoTrack> gTried{};

/// An outline once loaded stays where it is: screens keep pointers to it.
void LoadIntoSlot(int32_t id);

std::unique_ptr<cLoadedOutline> LoadTrackOutline(const char* key)
{
    char path[128];
    StrFormat(path, sizeof(path), "root_archive|frontend/%s.spline", key);
    auto loaded = std::make_unique<cLoadedOutline>();
    if (!loaded->LoadOptimised(path, kOutlineCosThreshold))
        return nullptr;
    return loaded;
}
} // namespace

bool ReadTrackSplineFile(const char* path, std::vector<cLoadedOutline::sRecord>& records,
                         cLoadedOutline::sRanges& ranges)
{
    records.clear();
    ranges = {};
    Loader loader;
    if (!loader.OpenQuiet(path))
    {
        DebugPrintf("Track outline %s is missing: no map is drawn for it\n", path);
        return false;
    }
    const uint32_t bytes = loader.Remaining();
    if (bytes == 0 || bytes % kRecordBytes != 0)
    {
        DebugPrintf("Track outline %s is %u bytes, not whole records of %u: no map is drawn for it\n", path, bytes,
                    kRecordBytes);
        return false;
    }
    records.resize(bytes / kRecordBytes);
    for (cLoadedOutline::sRecord& record : records)
    {
        // A record at a time: word by word through the loader costs more than the rest of the menus' start.
        uint8_t record92[kRecordBytes];
        if (loader.Read(record92, kRecordBytes) != kRecordBytes)
        {
            DebugPrintf("Track outline %s could not be read: no map is drawn for it\n", path);
            records.clear();
            return false;
        }
        float words[kRecordWords];
        for (uint32_t w = 0; w < kRecordWords; ++w)
        {
            const uint8_t* b = &record92[w * 4];
            const uint32_t bits = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
            std::memcpy(&words[w], &bits, sizeof(float));
        }
        record = {words[0], words[1], words[2], words[4], words[6], false};
        for (float value : {record.x, record.y, record.z, record.dx, record.dz})
            if (!std::isfinite(value))
            {
                DebugPrintf("Track outline %s holds a point that is not a number: no map is drawn for it\n", path);
                records.clear();
                return false;
            }
        ranges.minX = std::min(ranges.minX, record.x), ranges.maxX = std::max(ranges.maxX, record.x);
        ranges.minY = std::min(ranges.minY, record.y), ranges.maxY = std::max(ranges.maxY, record.y);
        ranges.minZ = std::min(ranges.minZ, record.z), ranges.maxZ = std::max(ranges.maxZ, record.z);
    }
    if (loader.Error() != VesError::OK)
    {
        DebugPrintf("Track outline %s could not be read: no map is drawn for it\n", path);
        records.clear();
        return false;
    }
    return true;
}

bool cLoadedOutline::LoadOptimised(const char* path, float cosThreshold)
{
    std::vector<sRecord> records;
    sRanges ranges;
    if (!ReadTrackSplineFile(path, records, ranges))
        return false;
    // A fifteenth of the track's size: a long straight still keeps a point that often.
    const float spacing = LongerPlanExtent(ranges) / 15.0f;
    const sRecord* last = &records[0];
    records[0].keep = true;
    for (sRecord& record : records)
    {
        if (&record == &records[0])
            continue;
        const float turn = record.dx * last->dx + record.dz * last->dz;
        const float distance = std::hypot(record.x - last->x, record.z - last->z);
        if (turn < cosThreshold || distance >= spacing)
        {
            record.keep = true;
            last = &record;
        }
    }
    Build(records);
    Centre(ranges);
    return true;
}

bool cLoadedOutline::LoadEveryNth(const char* path, int32_t step)
{
    std::vector<sRecord> records;
    sRanges ranges;
    if (!ReadTrackSplineFile(path, records, ranges))
        return false;
    int32_t skipped = 0;
    records[0].keep = true;
    for (size_t i = 1; i < records.size(); ++i)
    {
        if (skipped >= step)
        {
            records[i].keep = true;
            skipped = 0;
        }
        else
            ++skipped;
    }
    Build(records);
    Centre(ranges);
    return true;
}

void cLoadedOutline::Build(const std::vector<sRecord>& records)
{
    mPoints.clear(), mNormals.clear(), mHeights.clear();
    for (const sRecord& record : records)
    {
        if (!record.keep)
            continue;
        mPoints.push_back({record.x, record.z});
        mHeights.push_back(record.y);
        // The direction turned a quarter to the left in plan.
        MenuPoint normal{-record.dz, record.dx};
        const float length = std::hypot(normal.x, normal.y);
        if (length != 0.0f)
            normal = {normal.x / length, normal.y / length};
        mNormals.push_back(normal);
    }
    Publish();
}

void cLoadedOutline::Centre(const sRanges& r)
{
    const float cX = (r.minX + r.maxX) / 2, cY = (r.minY + r.maxY) / 2, cZ = (r.minZ + r.maxZ) / 2;
    for (MenuPoint& p : mPoints)
        p = {p.x - cX, p.y - cZ};
    for (float& h : mHeights)
        h -= cY;
    // The plan's two extents, not the height range: a flat track would divide by zero, and one long in z
    // would be drawn too large.
    mOutline.scale = 1.0f / LongerPlanExtent(r);
    mOutline.aspect = Extent(r.minX, r.maxX) / Extent(r.minZ, r.maxZ);
    mOutline.centreX = cX, mOutline.centreY = cY, mOutline.centreZ = cZ;
    Publish();
}

void cLoadedOutline::Publish()
{
    mOutline.points = mPoints.data();
    mOutline.normals = mNormals.data();
    mOutline.heights = mHeights.data();
    mOutline.count = static_cast<int32_t>(mPoints.size());
}

void LoadTrackOutlines()
{
    if (gTableLoaded)
        return;
    gTableLoaded = true;
    std::array<int32_t, kNoTrack> order;
    for (int32_t i = 0; i < kNoTrack; ++i)
        order[static_cast<size_t>(i)] = i;
    std::sort(order.begin(), order.end(),
              [](int32_t a, int32_t b) { return Utf8CompareNoCase(TrackKey(a), TrackKey(b)) < 0; });
    for (int32_t id : order)
        LoadIntoSlot(id);
}

const TrackOutline* GetTrackOutline(int32_t trackId)
{
    if (trackId < 0 || trackId >= kNoTrack)
        return nullptr;
    const cLoadedOutline* loaded = Table()[static_cast<size_t>(trackId)].get();
    return loaded ? &loaded->Outline() : nullptr;
}

const TrackOutline* GetOrLoadTrackOutline(int32_t trackId)
{
    if (trackId < 0 || trackId >= kNoTrack)
        return nullptr;
    LoadIntoSlot(trackId);
    return GetTrackOutline(trackId);
}

namespace
{
void LoadIntoSlot(int32_t id)
{
    if (gTried[static_cast<size_t>(id)])
        return;
    gTried[static_cast<size_t>(id)] = true;
    Table()[static_cast<size_t>(id)] = LoadTrackOutline(TrackKey(id));
}
} // namespace
