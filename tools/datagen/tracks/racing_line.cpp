#include "tracks/racing_line.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kLineMargin = 1.6f; ///< Metres kept from the road edge
/// Nodes between the points of the band that each step compares: long reaches first, which move the
/// line over long stretches quickly, then short ones to settle it through the corners.
constexpr int kBandReaches[] = {24, 12, 6};
constexpr int kBandPasses = 300;
constexpr float kCornerCurvature = 1.0f / 260.0f; ///< 1/metres: tighter than this is a corner
constexpr int kCornerGap = 8;                     ///< Nodes of straighter road that still join two parts of a corner
constexpr size_t kMaxCorners = 64;

} // namespace

std::vector<float> ComputeRacingLine(const cTrackGeometry& geometry)
{
    const int n = geometry.Count();
    std::vector<float> offset(static_cast<size_t>(n), 0.0f), next(static_cast<size_t>(n));
    for (int reach : kBandReaches)
        for (int pass = 0; pass < kBandPasses; ++pass)
        {
            for (int i = 0; i < n; ++i)
            {
                // The point that would make the band's bend here the mean of its neighbours' bends: the
                // band then settles where the sum of squared bends is least, the line of least curvature.
                const sTrackNode& node = geometry.Node(i);
                const auto at = [&](int k) {
                    return geometry.Node(i + k).Across(offset[static_cast<size_t>(geometry.Wrap(i + k))]);
                };
                const Vector3 middle =
                    ((at(-reach) + at(reach)) * 4.0f - (at(-2 * reach) + at(2 * reach))) * (1.0f / 6.0f);
                const float wanted = Vector3Dot(middle - node.mPosition, node.mRight);
                const float lo = -node.mLeftWidth + kLineMargin, hi = node.mRightWidth - kLineMargin;
                const float current = offset[static_cast<size_t>(i)];
                next[static_cast<size_t>(i)] = std::clamp(current + 0.5f * (wanted - current), lo, hi);
            }
            offset.swap(next);
        }
    // A light smoothing so the line has no corners where the band met the edge.
    for (int pass = 0; pass < 3; ++pass)
    {
        for (int i = 0; i < n; ++i)
            next[static_cast<size_t>(i)] =
                (offset[static_cast<size_t>(geometry.Wrap(i - 1))] + 2.0f * offset[static_cast<size_t>(i)] +
                 offset[static_cast<size_t>(geometry.Wrap(i + 1))]) *
                0.25f;
        offset.swap(next);
    }
    return offset;
}

std::vector<sTrackCorner> FindCorners(const cTrackGeometry& geometry)
{
    const int n = geometry.Count();
    std::vector<sTrackCorner> corners;
    const auto curved = [&](int i) { return std::fabs(geometry.Node(i).mCurvature) > kCornerCurvature; };
    // Begin the search on straight road so that no corner is split by node 0.
    int first = 0;
    while (first < n && curved(first))
        ++first;
    if (first == n)
        return corners;
    int i = 0;
    while (i < n)
    {
        const int at = geometry.Wrap(first + i);
        if (!curved(at))
        {
            ++i;
            continue;
        }
        const float sign = geometry.Node(at).mCurvature > 0.0f ? 1.0f : -1.0f;
        int end = i;
        int straight = 0;
        // A corner runs while it curves the same way, bridging short easings.
        for (int k = i; k < n; ++k)
        {
            const sTrackNode& node = geometry.Node(first + k);
            const bool same = curved(first + k) && node.mCurvature * sign > 0.0f;
            if (same)
                end = k, straight = 0;
            else if (++straight > kCornerGap || (curved(first + k) && node.mCurvature * sign < 0.0f))
                break;
        }
        sTrackCorner corner;
        corner.mStart = geometry.Wrap(first + i);
        corner.mEnd = geometry.Wrap(first + end);
        float best = 0.0f, heading = 0.0f;
        const float step = geometry.Length() / static_cast<float>(n);
        for (int k = i; k <= end; ++k)
        {
            const float c = geometry.Node(first + k).mCurvature;
            heading += c * step;
            if (std::fabs(c) > best)
                best = std::fabs(c), corner.mApex = geometry.Wrap(first + k);
        }
        corner.mTurn = heading;
        const float degrees = std::fabs(heading) * 180.0f / 3.14159265f;
        corner.mType = std::clamp(1 + static_cast<int>(degrees / 10.0f), 1, 18);
        // A bend of a few degrees is no corner to a rider.
        if (degrees >= 12.0f && corners.size() < kMaxCorners)
            corners.push_back(corner);
        i = end + 1;
    }
    std::sort(corners.begin(), corners.end(),
              [](const sTrackCorner& a, const sTrackCorner& b) { return a.mStart < b.mStart; });
    return corners;
}
