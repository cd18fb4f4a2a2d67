#pragma once
// The race files of a track, written from its geometry in the layouts that the game's readers take
// (docs/formats.md): the spline with its racing line, the turns, the split points and the AI's speed
// settings.

#include "tracks/racing_line.h"
#include "tracks/track_geometry.h"

#include <cstdint>
#include <string>
#include <vector>

/// What every file of one track is made from, computed once.
struct sTrackBuild
{
    cTrackGeometry mGeometry;
    std::vector<float> mRacingLine; ///< Metres, positive right, per node
    std::vector<sTrackCorner> mCorners;
};

/// The split points: node indices at a quarter, half and three quarters of the lap.
inline constexpr int kTrackSplitCount = 3;
std::vector<int32_t> TrackSplitNodes(const cTrackGeometry& geometry);

std::vector<uint8_t> WriteSplineFile(const sTrackBuild& track);
std::vector<uint8_t> WriteTurnsFile(const sTrackBuild& track);
std::vector<uint8_t> WriteSplitsFile(const sTrackBuild& track);
/// A settings file: the speed the AI may carry at each spline curvature, for this node spacing.
std::vector<uint8_t> WriteAiParamsFile(const sTrackBuild& track);

/// Little-endian bytes, as the game's files store them.
class cByteWriter
{
public:
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            mBytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void U16(uint16_t v)
    {
        mBytes.push_back(static_cast<uint8_t>(v));
        mBytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void Float(float v);
    void Vector(const Vector3& v)
    {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
    void Text(const std::string& text) { mBytes.insert(mBytes.end(), text.begin(), text.end()); }
    std::vector<uint8_t>& Bytes() { return mBytes; }

private:
    std::vector<uint8_t> mBytes;
};
