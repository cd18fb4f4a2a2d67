#pragma once
// What the camera can see from each hundredth of the lap, worked out once here so that the race draws only
// the big model's renderables that can show from there. Eyes stand along each hundredth (and a little past
// both ends), across the road and beyond its kerbs, from wheel height to above the highest chase camera;
// a renderable is seen when a ray from one eye reaches one point of its box (raised and widened a little)
// or one of the highest vertices of its own triangles without meeting the land, a road surface, a
// building, a stand, a roof, a wall or the pits in between.
// Alpha-tested cards, fences, the gantry's lattice and the sea never hide anything.
//
// "F.vis", little-endian: tag, version, renderable count, record count, then 100 record indices (int32,
// -1 for none) for the lap ridden in node order and 100 for the reversed lap, then the records: maximum
// renderables, maximum projected area, minimum projected area (int32 each; -1: no limit) and a bit a
// renderable, in 32-bit words, bit n of word n / 32 for renderable n.

#include "render_files/model_writer.h"
#include "tracks/track_geometry.h"

#include <array>
#include <cstdint>
#include <vector>

namespace TrackArt
{

inline constexpr uint32_t kVisibilityTag = 0x5349564B; // "KVIS"
inline constexpr uint32_t kVisibilityVersion = 1;
inline constexpr int kVisibilitySlots = 100;

struct sVisibilityRecord
{
    int32_t mMaxRenderables = -1;
    int32_t mMaxProjectedArea = -1;
    int32_t mMinProjectedArea = -1;
    std::vector<uint32_t> mBits;
};

struct sVisibilityMaps
{
    uint32_t mRenderables = 0;
    std::vector<sVisibilityRecord> mRecords;
    std::array<int32_t, kVisibilitySlots> mForward{};
    std::array<int32_t, kVisibilitySlots> mReverse{};
};

/// Deterministic: the same track and model give the same maps.
sVisibilityMaps BuildVisibilityMaps(const cTrackGeometry& track, const RenderFiles::sModelRecord& model);
std::vector<uint8_t> WriteVisibilityFile(const sVisibilityMaps& maps);
/// The file of BuildVisibilityMaps, worked out once per run for each track and model that give the pass
/// the same input (a track's rain folder has the dry folder's shapes under other colours). Safe to call
/// from several build jobs at once.
std::vector<uint8_t> VisibilityFileOf(const cTrackGeometry& track, const RenderFiles::sModelRecord& model);

} // namespace TrackArt
