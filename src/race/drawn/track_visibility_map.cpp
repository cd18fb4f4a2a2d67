#include "race/drawn/track_visibility_map.h"

#include "core/debug_output.h"
#include "storage/files/handles.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t kTag = 0x5349564B; // "KVIS"
constexpr uint32_t kVersion = 1;
/// More renderables than a big model ever holds: a count above it is damage, not a track.
constexpr uint32_t kMostRenderables = 1u << 16;

class cByteReader
{
public:
    explicit cByteReader(std::span<const uint8_t> bytes) : mBytes(bytes) {}
    size_t Remaining() const { return mBytes.size() - mAt; }
    uint32_t U32()
    {
        uint32_t v = 0;
        if (Remaining() >= 4)
        {
            v = uint32_t(mBytes[mAt]) | uint32_t(mBytes[mAt + 1]) << 8 | uint32_t(mBytes[mAt + 2]) << 16 |
                uint32_t(mBytes[mAt + 3]) << 24;
            mAt += 4;
        }
        return v;
    }

private:
    std::span<const uint8_t> mBytes;
    size_t mAt = 0;
};
} // namespace

bool cTrackVisiblilityMap::Load(const std::string& folder)
{
    const std::string path = "track_archive|" + folder + "/" + folder + ".vis";
    std::vector<uint8_t> bytes;
    if (!ReadFileBytesQuiet(path.c_str(), bytes))
        return false;
    std::string error;
    if (Read(bytes, error))
        return true;
    DebugPrintf("%s: %s: the track is drawn without its visibility map\n", path.c_str(), error.c_str());
    return false;
}

bool cTrackVisiblilityMap::Read(std::span<const uint8_t> bytes, std::string& error)
{
    mLoaded = false;
    mRecords.clear();
    cByteReader reader(bytes);
    if (reader.Remaining() < 16 || reader.U32() != kTag || reader.U32() != kVersion)
    {
        error = "not a visibility map of this version";
        return false;
    }
    const uint32_t renderables = reader.U32();
    const uint32_t records = reader.U32();
    const size_t words = (size_t(renderables) + 31) / 32;
    const size_t recordBytes = 12 + words * 4;
    if (renderables > kMostRenderables || reader.Remaining() < size_t(kSlots) * 8 ||
        records > (reader.Remaining() - size_t(kSlots) * 8) / recordBytes)
    {
        error = "counts larger than the file";
        return false;
    }
    std::array<int32_t, kSlots> slots[2];
    for (auto& direction : slots)
        for (int32_t& slot : direction)
        {
            slot = int32_t(reader.U32());
            if (slot < -1 || slot >= int32_t(records))
            {
                error = "a hundredth names a record it does not hold";
                return false;
            }
        }
    std::vector<sTrackVisibilityRecord> read(records);
    for (sTrackVisibilityRecord& record : read)
    {
        record.mMaxRenderables = int32_t(reader.U32());
        record.mMaxProjectedArea = int32_t(reader.U32());
        record.mMinProjectedArea = int32_t(reader.U32());
        record.mBits.resize(words);
        for (uint32_t& word : record.mBits)
            word = reader.U32();
    }
    if (reader.Remaining() != 0)
    {
        error = "bytes past its last record";
        return false;
    }
    mSlots = slots[mReversed ? 1 : 0];
    mRecords = std::move(read);
    mRenderables = renderables;
    mLoaded = true;
    return true;
}

const sTrackVisibilityRecord* cTrackVisiblilityMap::RecordAt(float t) const
{
    if (!mLoaded)
        return nullptr;
    const int slot = std::clamp(int((t + 0.00001f) * float(kSlots)), 0, kSlots - 1);
    const int32_t index = mSlots[size_t(slot)];
    return index >= 0 && size_t(index) < mRecords.size() ? &mRecords[size_t(index)] : nullptr;
}
