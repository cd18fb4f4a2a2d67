#pragma once
// Each track's start-light gantry: the picture "FOLDER_startlights.tex" in every folder of the track's archive, and
// where its lamps stand on it, which the track's ".params" gives the HUD under "/Zozar/Track/Startlights".
// Circuits hang a wide gantry of five lamp columns; street courses a striped board of four.

#include "tracks/track_geometry.h"

#include <cstdint>
#include <string>

inline constexpr int kStartLightsMaxLamps = 10;
inline constexpr uint32_t kStartLightsWidth = 512, kStartLightsHeight = 256; ///< Texels of the picture

struct sStartLightsLayout
{
    int mLamps = 5;
    float mLampU[kStartLightsMaxLamps] = {}; ///< Lit lamps' centres, texture coordinates
    float mLampV = 0.0f;
    float mLampRadius = 0.0f; ///< Of a lens, as a fraction of the picture's height
    uint32_t mBand = 0;       ///< 0xRRGGBB of the gantry's band, picked per track
    bool mStreet = false;
};

sStartLightsLayout StartLightsLayout(const sTrackDescription& description);
/// The picture as SVG text, kStartLightsWidth x kStartLightsHeight, the lamps unlit.
std::string StartLightsSvg(const sStartLightsLayout& layout);
