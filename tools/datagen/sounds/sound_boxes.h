#pragma once
// The sound boxes of a track: the crowd's sounds in the main grandstand by the start, and a box over the
// start straight and that stand in which the mix takes the grandstand's reverb.

#include <cstdint>
#include <vector>

class cTrackGeometry;

/// The "<folder>_sound_boxes.xml" file of a track; deterministic.
std::vector<uint8_t> WriteSoundBoxesFile(const cTrackGeometry& track);
