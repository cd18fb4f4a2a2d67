#include "tracks/track_file_writers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{

constexpr float kMphToMetres = 0.44694445f;
/// Lateral grip the AI counts on, metres per second squared (the physics' gravity is 25).
constexpr float kAiCornerGrip = 16.0f;
constexpr float kAiTopSpeedMph = 200.0f;
constexpr int kSpeedSamples = 21;
constexpr float kSpeedCurveRange = 0.4f; ///< Curvature of the last sample
constexpr int kCurvatureReach = 5;       ///< As the game measures a node's curvature

} // namespace

void cByteWriter::Float(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    U32(bits);
}

std::vector<int32_t> TrackSplitNodes(const cTrackGeometry& geometry)
{
    std::vector<int32_t> nodes;
    for (int k = 1; k <= kTrackSplitCount; ++k)
        nodes.push_back(geometry.Count() * k / (kTrackSplitCount + 1));
    return nodes;
}

std::vector<uint8_t> WriteSplineFile(const sTrackBuild& track)
{
    const cTrackGeometry& geometry = track.mGeometry;
    std::vector<int32_t> turnOf(static_cast<size_t>(geometry.Count()), -1);
    for (size_t t = 0; t < track.mCorners.size(); ++t)
    {
        const sTrackCorner& corner = track.mCorners[t];
        for (int i = corner.mStart;; i = geometry.Wrap(i + 1))
        {
            turnOf[static_cast<size_t>(i)] = static_cast<int32_t>(t);
            if (i == corner.mEnd)
                break;
        }
    }
    cByteWriter out;
    for (int i = 0; i < geometry.Count(); ++i)
    {
        const sTrackNode& node = geometry.Node(i);
        const float line = track.mRacingLine[static_cast<size_t>(i)];
        const float extent = line < 0.0f ? node.mLeftWidth : node.mRightWidth;
        out.Vector(node.mPosition);
        out.Float(node.mDistance / geometry.Length());
        out.Vector(node.mForward);
        out.Float(-node.mLeftWidth);
        out.Vector(node.mRight);
        out.Float(node.mRightWidth);
        out.Vector(node.mUp);
        out.Float(std::clamp(line / extent, -1.0f, 1.0f));
        // The racing line's own point: the game measures curvature and lengths on these.
        out.Vector(node.Across(line));
        out.I32(turnOf[static_cast<size_t>(i)]);
        for (int r = 0; r < 3; ++r)
            out.Float(0.0f);
    }
    return std::move(out.Bytes());
}

std::vector<uint8_t> WriteTurnsFile(const sTrackBuild& track)
{
    cByteWriter out;
    out.U32(static_cast<uint32_t>(track.mCorners.size()));
    for (const sTrackCorner& corner : track.mCorners)
    {
        out.I32(corner.mStart);
        out.I32(corner.mApex);
        out.I32(corner.mEnd);
        out.I32(corner.mType);
    }
    return std::move(out.Bytes());
}

std::vector<uint8_t> WriteSplitsFile(const sTrackBuild& track)
{
    const std::vector<int32_t> nodes = TrackSplitNodes(track.mGeometry);
    cByteWriter out;
    out.I32(static_cast<int32_t>(nodes.size()));
    for (int32_t node : nodes)
        out.I32(node);
    return std::move(out.Bytes());
}

std::vector<uint8_t> WriteAiParamsFile(const sTrackBuild& track)
{
    // The game's curvature of a node is half the sine of the turn between chords kCurvatureReach nodes
    // long; turned back into a radius, that gives the speed at which the grip holds the bike.
    const float chord = kCurvatureReach * track.mGeometry.Length() / static_cast<float>(track.mGeometry.Count());
    std::string text = "# The AI's corner speeds for this track's node spacing, in mph by spline curvature.\n";
    text += "/ai/speed/curvature_to_speed = ";
    for (int k = 0; k < kSpeedSamples; ++k)
    {
        const float curvature = kSpeedCurveRange * static_cast<float>(k) / (kSpeedSamples - 1);
        const float angle = std::asin(std::min(2.0f * curvature, 1.0f));
        const float radius = angle > 0.0f ? chord / angle : 1.0e6f;
        const float mph = std::min(std::sqrt(kAiCornerGrip * radius) / kMphToMetres, kAiTopSpeedMph);
        char value[32];
        std::snprintf(value, sizeof(value), "%s%.1f", k ? ", " : "", mph);
        text += value;
    }
    text += "\n";
    // The racing line runs close to the road's edge at apexes and exits; a rider a little off it would leave
    // the road, so the riders keep within this share of each half-width. At 0.75 a full grid on the street
    // courses spent over 3 % of the race beyond the kerbs; at 0.6 under 1 % on every track, and no slower.
    text += "ai/turning/spline_clamp = 0.6\n";
    // The pace groups chase places this far apart; farther strings a full grid out over more than a lap's
    // tail and leaves the back of it still riding when the race ends.
    text += "ai/catchup/dist = 25\n";
    return std::vector<uint8_t>(text.begin(), text.end());
}
