#pragma once
// How many spectators stand on either side of the lap at each spline node, read from the track's ".crowd"
// file (see docs/formats.md). A bike takes the values of its node; the crowd the sound hears beside it
// follows them. A track without the file has no crowd.
#include <array>
#include <cstdint>
#include <vector>

class Loader;

class cTrackCrowd
{
public:
    /// Reads the file; false, with no crowd, for a count other than the spline's or a file shorter than it.
    bool Read(Loader& loader, int32_t splineCount);
    void Clear() { mNodes.clear(); }
    bool Empty() const { return mNodes.empty(); }

    /// Left and right of the spline's direction at the node, 0 (nobody) .. 255 (a full stand); 0 when the
    /// track has no crowd or the node is outside the spline.
    std::array<uint8_t, 2> At(int node) const;

private:
    std::vector<std::array<uint8_t, 2>> mNodes;
};
