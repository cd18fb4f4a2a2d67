#pragma once
// What the camera can see from each hundredth of the lap, as the data builder worked it out: per hundredth
// a record with a bit for each renderable of the track's big model that may show from there, and the
// record's limits. One map per direction of riding; both read "track_archive|F/F.vis".

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct sTrackVisibilityRecord
{
    int32_t mMaxRenderables = -1;
    int32_t mMaxProjectedArea = -1;
    int32_t mMinProjectedArea = -1;
    std::vector<uint32_t> mBits; ///< Bit n of word n / 32 for renderable n
};

class cTrackVisiblilityMap
{
public:
    static constexpr int kSlots = 100;

    /// The map of the lap ridden in node order, or of the reversed lap.
    explicit cTrackVisiblilityMap(bool reversed) : mReversed(reversed) {}

    /// Reads "track_archive|F/F.vis". A missing file leaves the map empty; a damaged one too, with one line
    /// naming it.
    bool Load(const std::string& folder);
    /// The file's bytes; on failure the map stays empty and error says why.
    bool Read(std::span<const uint8_t> bytes, std::string& error);

    bool Loaded() const { return mLoaded; }
    /// The renderables the records have a bit for: the big model's count when the file is current.
    uint32_t Renderables() const { return mRenderables; }
    size_t RecordCount() const { return mRecords.size(); }
    /// The record of the hundredth at lap fraction t (0..1, in this map's direction), or null.
    const sTrackVisibilityRecord* RecordAt(float t) const;

private:
    bool mReversed;
    bool mLoaded = false;
    uint32_t mRenderables = 0;
    std::array<int32_t, kSlots> mSlots{};
    std::vector<sTrackVisibilityRecord> mRecords;
};
