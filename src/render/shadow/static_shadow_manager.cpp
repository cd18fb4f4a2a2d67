#include "render/shadow/static_shadow_manager.h"

#include "core/debug_output.h"
#include "core/format.h"
#include "storage/files/handles.h"

#include <cmath>

namespace Pigmo2
{

namespace
{
constexpr uint32_t kLongestName = 256; ///< Names this long or longer are skipped
/// A region record without its name: two words, the texture id, 12 + 6 floats, the trailing word.
constexpr uint32_t kFixedRecordBytes = 4 + 4 + 4 + 18 * 4 + 4;

bool Identity(const Matrix43& m)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (m[r][c] != (r == c ? 1.0f : 0.0f))
                return false;
    return true;
}

bool Zero(const Matrix43& m)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (m[r][c] != 0.0f)
                return false;
    return true;
}

/// False when the file ends inside the record.
bool ReadRegion(Loader& loader, sStaticShadowRegion& region)
{
    if (loader.Remaining() < 8)
        return false;
    loader.ReadU32();
    const uint32_t length = loader.ReadU32();
    // The skip after the name is length % 4 bytes, not the padding to a multiple of four.
    const uint64_t skip = length & 3;
    if (uint64_t(length) + skip + (kFixedRecordBytes - 8) > loader.Remaining())
        return false;
    if (length < kLongestName)
    {
        char name[kLongestName] = {};
        loader.Read(name, length);
        name[length ? length - 1 : 0] = '\0';
        region.mName = name;
        loader.Seek(int64_t(skip), true);
    }
    else
        loader.Seek(int64_t(length + skip), true);
    DebugPrintf("reading shadow %s\n", region.mName.c_str());
    region.mTextureId = loader.ReadU32();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            region.mProjection[r][c] = loader.ReadFloat();
    Box3 box;
    box.mMin.x = loader.ReadFloat();
    box.mMin.y = loader.ReadFloat();
    box.mMin.z = loader.ReadFloat();
    box.mMax.x = loader.ReadFloat();
    box.mMax.y = loader.ReadFloat();
    box.mMax.z = loader.ReadFloat();
    const float width = std::fabs(box.mMax.x - box.mMin.x);
    const float depth = std::fabs(box.mMax.z - box.mMin.z);
    // The height is not tested; NaN extents fail the comparison below and are rejected as well.
    if (!(width <= cStaticShadowManager::kWidestRegion) || !(depth <= cStaticShadowManager::kWidestRegion))
    {
        DebugPrintf("invalidating because min max %f and %f\n", double(width), double(depth));
        region.mValid = false;
    }
    if (Identity(region.mProjection) || Zero(region.mProjection))
        region.mValid = false;
    region.mBox = box;
    loader.ReadU32();
    return true;
}
} // namespace

Matrix44 sStaticShadowRegion::Projection44() const
{
    Matrix44 m = Matrix44::Identity;
    for (int r = 0; r < 4; ++r)
    {
        m[r].x = mProjection[r][0];
        m[r].y = mProjection[r][1];
        m[r].z = mProjection[r][2];
        m[r].w = r == 3 ? 1.0f : 0.0f;
    }
    return m;
}

cStaticShadowManager::cStaticShadowManager(std::string_view name) : cResource(name)
{
    mLoaded = Load(name);
}

bool cStaticShadowManager::Load(std::string_view name)
{
    mRegions.clear();
    char path[512];
    StrFormat(path, sizeof(path), "%s.shadows", std::string(name).c_str());
    Loader loader;
    // Most models have no shadow file: that is no fault.
    if (!loader.OpenQuiet(path))
        return false;
    if (loader.Remaining() < 12 || loader.ReadU32() != kTag || loader.ReadU32() != kVersion)
        return false;
    const uint32_t count = loader.ReadU32();
    if (count > loader.Remaining() / kFixedRecordBytes)
    {
        DebugPrintf("%s: %u shadow regions claimed in %u bytes: no static shadows\n", path, count, loader.Remaining());
        return false;
    }
    mRegions.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        auto region = std::make_unique<sStaticShadowRegion>();
        if (!ReadRegion(loader, *region))
        {
            DebugPrintf("%s: shadow region %u cut short: no static shadows\n", path, i);
            mRegions.clear();
            return false;
        }
        mRegions.push_back(std::move(region));
    }
    return true;
}

bool cStaticShadowManager::FindShadowsAt(const Vector3& p,
                                         std::array<const sStaticShadowRegion*, kMostFound>& found) const
{
    found.fill(nullptr);
    if (!mLoaded)
        return false;
    size_t n = 0;
    for (const std::unique_ptr<sStaticShadowRegion>& region : mRegions)
    {
        if (!region->mValid)
            continue;
        const Box3& b = region->mBox;
        if (b.mMin.x <= p.x && p.x <= b.mMax.x && b.mMin.z <= p.z && p.z <= b.mMax.z && b.mMin.y <= p.y &&
            p.y <= b.mMax.y)
        {
            found[n++] = region.get();
            if (n == kMostFound)
                break;
        }
    }
    return n > 0;
}

} // namespace Pigmo2
