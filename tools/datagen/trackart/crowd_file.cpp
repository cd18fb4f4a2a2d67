#include "trackart/crowd_file.h"

#include "tracks/track_file_writers.h"
#include "tracks/track_geometry.h"

#include <algorithm>
#include <cmath>

namespace TrackArt
{

std::vector<uint8_t> WriteCrowdFile(const cTrackGeometry& track, const std::vector<sStandPlace>& stands)
{
    const int count = track.Count();
    std::vector<float> side[2] = {std::vector<float>(size_t(count)), std::vector<float>(size_t(count))};
    const float lap = track.Length();
    for (const sStandPlace& stand : stands)
    {
        const float middle = track.Node(stand.mNode).mDistance;
        std::vector<float>& density = side[stand.mRight ? 1 : 0];
        for (int i = 0; i < count; ++i)
        {
            // The shorter way round the lap.
            float along = std::fabs(track.Node(i).mDistance - middle);
            along = std::min(along, lap - along);
            const float beyond = std::max(along - stand.mLength * 0.5f, 0.0f);
            density[size_t(i)] = std::max(density[size_t(i)], std::clamp(1.0f - beyond / kCrowdFade, 0.0f, 1.0f));
        }
    }
    cByteWriter out;
    out.I32(count);
    for (int i = 0; i < count; ++i)
        for (const std::vector<float>& density : side)
            out.Bytes().push_back(uint8_t(std::lround(density[size_t(i)] * 255.0f)));
    return out.Bytes();
}

} // namespace TrackArt
