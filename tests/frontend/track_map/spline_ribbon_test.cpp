// The ribbon's geometry without a device: lengths and places round the lap, the mesh and its highlight.

#include "frontend/track_map/spline_ribbon.h"

#include "frontend/draw/theme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
/// A square of side 2 about the origin, anticlockwise from (-1, -1); heights rise along the lap.
struct sSquare
{
    MenuPoint points[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    MenuPoint normals[4] = {};
    float heights[4] = {0, 1, 2, 3};
    TrackOutline outline;
    sSquare() { outline.points = points, outline.normals = normals, outline.heights = heights, outline.count = 4; }
};

c3DSpline& Ribbon(const TrackOutline* outline)
{
    static c3DSpline spline;
    spline.layout.Set(0.5f, 0.4f, 0.47f, 0.07f, 0.1f, 0.2f);
    spline.ClearHighlight();
    spline.BuildMesh(outline);
    return spline;
}

TEST(SplineRibbon, LengthsAndPlacesWrapRoundTheClosedLap)
{
    sSquare square;
    c3DSpline& s = Ribbon(&square.outline);
    EXPECT_FLOAT_EQ(s.TotalLength(), 8.0f) << "the closing side counts";
    struct
    {
        float fraction;
        float x, y, z;
    } cases[] = {
        {0.0f, 1, 0, -1},             // x is negated into the ribbon's axes
        {0.125f, 0, 0.5f, -1},        // halfway along the first side, halfway up its heights
        {0.875f, 1, 1.5f, 0},         // on the closing side, from point 3 back to point 0
        {1.125f, 0, 0.5f, -1},        // past the line the lap starts again
        {-0.0625f, 1.5f, -0.25f, -1}, // a little before the line runs back along the first side
    };
    for (const auto& c : cases)
    {
        const Vector3 p = s.PointAt(c.fraction, -1.0f);
        EXPECT_NEAR(p.x, c.x, 1e-5f) << c.fraction;
        EXPECT_NEAR(p.y, c.y, 1e-5f) << c.fraction;
        EXPECT_NEAR(p.z, c.z, 1e-5f) << c.fraction;
    }
    // The nearest point's lap place is one segment behind it.
    EXPECT_FLOAT_EQ(s.NearestFraction(1, -1), 0.0f);
    EXPECT_FLOAT_EQ(s.NearestFraction(-1, 1), 0.5f);
}

TEST(SplineRibbon, EmptyAndDegenerateOutlinesGiveTheOriginAndNoMesh)
{
    TrackOutline empty;
    c3DSpline& s = Ribbon(&empty);
    EXPECT_EQ(s.TotalLength(), 0.0f);
    EXPECT_EQ(s.VertexCount(), 0);
    const Vector3 p = s.PointAt(0.5f, -1.0f);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_EQ(s.NearestFraction(0, 0), 0.0f);

    // Every point in one place: no segment has a length to divide by.
    MenuPoint same[3] = {{2, 3}, {2, 3}, {2, 3}};
    TrackOutline stuck;
    stuck.points = same, stuck.normals = same, stuck.count = 3;
    c3DSpline& t = Ribbon(&stuck);
    const Vector3 q = t.PointAt(0.4f, -1.0f);
    EXPECT_EQ(q.x, -2.0f);
    EXPECT_EQ(q.z, 3.0f);
    for (int32_t i = 0; i < t.VertexCount(); ++i)
        EXPECT_TRUE(std::isfinite(t.MeshVertex(i).x) && std::isfinite(t.MeshVertex(i).z));
}

TEST(SplineRibbon, MeshHasSixTrianglesAPointWithSoftOuterEdges)
{
    sSquare square;
    c3DSpline& s = Ribbon(&square.outline);
    ASSERT_EQ(s.VertexCount(), 4 * 18) << "the closing side gets its triangles too";
    // Per point: the band (weights 1), then each fringe with its outer vertices at weight 0.
    const float weights[18] = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 0};
    for (int32_t i = 0; i < 18; ++i)
        EXPECT_EQ(s.MeshVertex(i).weight, weights[i]) << i;
    // Point 0's left edge lies half a width (0.2) inside the square, scaled by 0.1 and x negated.
    EXPECT_NEAR(s.MeshVertex(0).x, -(0.1f * -1.0f), 1e-6f);
    EXPECT_NEAR(s.MeshVertex(0).z, 0.1f * (-1.0f + 0.2f), 1e-6f);

    std::vector<MenuPoint> many(c3DSpline::kMaxPoints + 1);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = {float(i), float(i % 2)};
    TrackOutline tooLong;
    tooLong.points = many.data(), tooLong.normals = many.data(), tooLong.count = int32_t(many.size());
    c3DSpline& t = Ribbon(&tooLong);
    EXPECT_EQ(t.VertexCount(), 0) << "an outline beyond the fixed mesh gets no ribbon";
    EXPECT_EQ(t.Outline(), nullptr);
}

TEST(SplineRibbon, HighlightColoursItsStretchAndWrapsPastTheLine)
{
    sSquare square;
    const Colour kv = KvHighlightColour();
    const float kvRed = kv.r / 255.0f;
    struct
    {
        float start, end;
        bool lit[4];
    } cases[] = {
        // Point i's place is the lap fraction at the end of its left edge: 0.25, 0.5, 0.75, 1 (roughly).
        {-1, -1, {false, false, false, false}},
        {0.3f, 0.8f, {false, true, true, false}},
        // Over the line: the last side by its place, the first by its index.
        {0.8f, 0.2f, {true, false, false, true}},
    };
    for (const auto& c : cases)
    {
        c3DSpline& s = Ribbon(&square.outline);
        s.SetHighlight(c.start, c.end);
        s.BuildMesh(&square.outline);
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(s.MeshVertex(i * 18).r == kvRed, c.lit[i]) << c.start << " point " << i;
    }
}
} // namespace
