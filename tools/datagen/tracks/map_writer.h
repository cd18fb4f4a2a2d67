#pragma once
// The track's section map and HUD map (".map", docs/formats.md): the lap cut into sections, then the map
// offset and scale and a texture page whose cells are the sections drawn as pieces of the outline, in
// lap order, with a rider dot last.

#include "tracks/track_geometry.h"

#include <cstdint>
#include <vector>

inline constexpr int32_t kSectionMapMagic = 161;
inline constexpr int32_t kSectionMapVersion = 2;
inline constexpr float kMapSizeTexels = 150.0f; ///< The longer side of the drawn map

struct sTrackSection
{
    int32_t mFirst = 0, mLast = 0; ///< Nodes, inclusive; the last section runs over the line
};

/// The sections: about one per 100 m, at most kMaxBuiltSections, the last spanning node 0.
std::vector<sTrackSection> TrackSections(const cTrackGeometry& geometry);

std::vector<uint8_t> WriteMapFile(const cTrackGeometry& geometry);
