#include "render/texture_box/texture_box.h"

#include "core/debug_output.h"

#include "storage/files/handles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Pigmo
{

namespace
{
cTextureBoxResourceManager* gManager = nullptr;

/// Coordinates are stored in units of 0.00001 of the texture's size.
constexpr double kCoordinateUnit = 0.00001;
/// The virtual screen is 640 x 480: a box's size is given as twice its share of it.
constexpr float kHalfScreenWidth = 320.0f;
constexpr float kHalfScreenHeight = 240.0f;
constexpr uint32_t kLeadBytes = 2;

/// A bounded little-endian reader over the file's bytes.
class cByteReader
{
public:
    explicit cByteReader(std::span<const uint8_t> bytes) : mBytes(bytes) {}

    bool Skip(size_t n)
    {
        if (Left() < n)
            return Fail();
        mAt += n;
        return true;
    }
    bool U16(uint32_t& out)
    {
        if (Left() < 2)
            return Fail();
        out = uint32_t(mBytes[mAt]) | uint32_t(mBytes[mAt + 1]) << 8;
        mAt += 2;
        return true;
    }
    bool U32(uint32_t& out)
    {
        if (Left() < 4)
            return Fail();
        out = 0;
        for (int i = 0; i < 4; ++i)
            out |= uint32_t(mBytes[mAt + size_t(i)]) << (8 * i);
        mAt += 4;
        return true;
    }
    /// A zero-terminated text; false when the terminator is not there.
    bool Text(std::string& out)
    {
        const auto* begin = mBytes.data() + mAt;
        const void* end = std::memchr(begin, 0, Left());
        if (!end)
            return Fail();
        out.assign(reinterpret_cast<const char*>(begin), size_t(static_cast<const uint8_t*>(end) - begin));
        mAt += out.size() + 1;
        return true;
    }
    size_t Left() const { return mBytes.size() - mAt; }

private:
    bool Fail()
    {
        mAt = mBytes.size();
        return false;
    }
    std::span<const uint8_t> mBytes;
    size_t mAt = 0;
};

eTextureBoxKind KindOf(const std::vector<sTextureBoxPoint>& p)
{
    if (p.size() == 1)
        return eTextureBoxKind::Point;
    if (p.size() == 4 && p[0].x == p[3].x && p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y)
        return eTextureBoxKind::Rectangle;
    return eTextureBoxKind::Polygon;
}

/// Where value lies in [low, high] as -1..1; a box of no extent on the axis gives 0.
float Normalised(float value, float low, float high)
{
    return high > low ? ((value - low) / (high - low) - 0.5f) * 2.0f : 0.0f;
}

void Measure(TextureBox& box, const std::vector<TextureBox>& boxes, uint32_t width, uint32_t height)
{
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    if (!box.mPoints.empty())
    {
        minX = maxX = box.mPoints[0].x;
        minY = maxY = box.mPoints[0].y;
    }
    for (const sTextureBoxPoint& p : box.mPoints)
    {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    box.mKind = KindOf(box.mPoints);
    box.mWidth = std::round((maxX - minX) * float(width)) / kHalfScreenWidth;
    box.mHeight = std::round((maxY - minY) * float(height)) / kHalfScreenHeight;
    if (box.mAnchorIndex < 0)
        return;
    const TextureBox& anchor = boxes[size_t(box.mAnchorIndex)];
    if (anchor.mPoints.empty())
        return;
    box.mAnchorX = Normalised(anchor.mPoints[0].x, minX, maxX);
    box.mAnchorY = -Normalised(anchor.mPoints[0].y, minY, maxY);
}
} // namespace

bool cTextureBoxGroup::Load(std::string_view name)
{
    const std::string path = std::string(name) + ".bed";
    Loader loader;
    if (!loader.OpenQuiet(path.c_str()))
        return false;
    std::vector<uint8_t> bytes(loader.Remaining());
    const bool read = loader.Read(bytes.data(), uint32_t(bytes.size())) == bytes.size();
    loader.Close();
    return read && Parse(bytes, path.c_str());
}

bool cTextureBoxGroup::Parse(std::span<const uint8_t> bytes, const char* source)
{
    mBoxes.clear();
    cByteReader in(bytes);
    std::string title;
    uint32_t count = 0;
    if (!in.Skip(kLeadBytes) || !in.Text(title) || !in.U16(mTextureWidth) || !in.U16(mTextureHeight) || !in.U16(count))
    {
        DebugPrintf("%s: texture box header cut short\n", source);
        return false;
    }
    for (uint32_t b = 0; b < count; ++b)
    {
        TextureBox box;
        uint32_t points = 0, anchor = 0;
        if (!in.U16(points) || points * 8u > in.Left())
        {
            DebugPrintf("%s: box %u of %u does not fit\n", source, b, count);
            return false;
        }
        box.mPoints.resize(points);
        for (sTextureBoxPoint& p : box.mPoints)
        {
            uint32_t x = 0, y = 0;
            in.U32(x);
            in.U32(y);
            p.x = float(double(x) * kCoordinateUnit);
            p.y = float(double(y) * kCoordinateUnit);
        }
        if (!in.Text(box.mName) || !in.U16(anchor))
        {
            DebugPrintf("%s: box %u of %u does not fit\n", source, b, count);
            return false;
        }
        box.mAnchorIndex = int32_t(int16_t(anchor));
        if (box.mAnchorIndex < -1 || box.mAnchorIndex >= int32_t(count))
        {
            DebugPrintf("%s: box \"%s\" names anchor %d of %u\n", source, box.mName.c_str(), box.mAnchorIndex, count);
            return false;
        }
        mBoxes.push_back(std::move(box));
    }
    for (TextureBox& box : mBoxes)
        Measure(box, mBoxes, mTextureWidth, mTextureHeight);
    return !mBoxes.empty();
}

const TextureBox* cTextureBoxGroup::Find(std::string_view name) const
{
    for (const TextureBox& box : mBoxes)
        if (box.mName == name)
            return &box;
    return nullptr;
}

cTextureBoxResourceManager::cTextureBoxResourceManager()
{
    gManager = this;
}

cTextureBoxResourceManager::~cTextureBoxResourceManager()
{
    if (gManager == this)
        gManager = nullptr;
}

cTextureBoxResourceManager* cTextureBoxResourceManager::Instance()
{
    return gManager;
}

cTextureBoxGroup* cTextureBoxResourceManager::Get(std::string_view name)
{
    const size_t slash = name.find_last_of("/\\");
    const std::string id(slash == std::string_view::npos ? name : name.substr(slash + 1));
    for (sEntry& entry : mEntries)
        if (entry.mId == id)
        {
            ++entry.mReferences;
            return entry.mGroup.get();
        }
    const std::string path = std::string(name) + ".bed";
    if (!VesProbe(path.c_str()))
        return nullptr;
    auto group = std::make_unique<cTextureBoxGroup>();
    if (!group->Load(name))
        return nullptr;
    mEntries.push_back({std::move(group), 1, id});
    return mEntries.back().mGroup.get();
}

int32_t cTextureBoxResourceManager::Release(const cTextureBoxGroup* group)
{
    for (size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i].mGroup.get() == group)
        {
            const int32_t left = --mEntries[i].mReferences;
            if (left <= 0)
                mEntries.erase(mEntries.begin() + std::ptrdiff_t(i));
            return std::max(left, 0);
        }
    return -1;
}

int32_t cTextureBoxResourceManager::References(const cTextureBoxGroup* group) const
{
    for (const sEntry& entry : mEntries)
        if (entry.mGroup.get() == group)
            return entry.mReferences;
    return 0;
}

} // namespace Pigmo
