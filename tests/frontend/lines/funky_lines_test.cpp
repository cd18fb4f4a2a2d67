// The lines behind the menus without a picture: their strip, their alpha, and the colour ring that blends them
// into the theme's colours.

#include "frontend/lines/funky_lines.h"

#include "frontend/draw/theme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
TEST(FunkyLines, StripClosesTheLoopAndATransparentLineStaysTransparent)
{
    static_assert(cFunkyLine::kStripSamples == 66, "four segments of 16 samples and two that close the loop");
    cFunkyLine line;
    line.BuildShape(100.0f, 50.0f);
    line.mPosition = {320.0f, 240.0f, 0.0f};
    line.mColour[3] = 0;
    line.SetFade(5.0f);
    EXPECT_EQ(line.mFade, 1.0f);
    line.Update();
    for (const auto& v : line.Strip())
    {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        EXPECT_EQ(v.alpha, 0);
    }
    // A visible line's blob lifts the alpha just behind it.
    line.mColour[3] = 100;
    line.mVisible = true;
    line.Update();
    uint8_t brightest = 0;
    for (const auto& v : line.Strip())
        brightest = std::max(brightest, v.alpha);
    EXPECT_GT(brightest, 100);
    EXPECT_LE(brightest, 140);
    // The strip's last samples lie over its first: the loop is closed.
    const auto& strip = line.Strip();
    const auto& first = strip[2 * cFunkyLine::kSamplesPerSegment * 0 + 0];
    const auto& wrapped = strip[size_t(2 * (cFunkyLine::kSegments * cFunkyLine::kSamplesPerSegment))];
    EXPECT_NEAR(first.x, wrapped.x, 1e-3f);
    EXPECT_NEAR(first.y, wrapped.y, 1e-3f);
    // Half a line's width either side of the centre.
    EXPECT_NEAR(std::hypot(strip[0].x - strip[1].x, strip[0].y - strip[1].y), 2.0f, 1e-3f);
}

TEST(FunkyLines, ColourRingBlendsInOrderAndABacklogPlaysFaster)
{
    cFunkyLine line;
    sFunkyColourEntity entity;
    entity.mLine = &line;
    entity.mRing[size_t(sFunkyColourEntity::kRing - 1)] = {1, 1, 1};
    entity.Queue({0, 0, 0});
    int ticks = 0;
    while (entity.Queued() > 0 && ticks < 1000)
        entity.Update(), ++ticks;
    EXPECT_NEAR(ticks, 60 / 1.5, 2) << "one colour takes a second over 1 + 0.5 x its backlog";
    EXPECT_EQ(line.mFactors[0], 0.0f);

    // A full ring drops what it cannot hold and never reads past its end.
    for (int i = 0; i < 2 * sFunkyColourEntity::kRing; ++i)
        entity.Queue({float(i % 2), 0.5f, 0.25f});
    EXPECT_EQ(entity.Queued(), sFunkyColourEntity::kRing - 1);
    for (int i = 0; i < 10000 && entity.Queued() > 0; ++i)
        entity.Update();
    EXPECT_EQ(entity.Queued(), 0);
    EXPECT_FLOAT_EQ(line.mFactors[1], 0.5f);
}

TEST(FunkyLines, FrontendLinesTakeTheThemeColoursOnceEachChange)
{
    cFunkyLineAnimatorFrontend lines;
    lines.SetColourState(FunkyColourState::kKv);
    lines.SetColourState(FunkyColourState::kKv);
    EXPECT_EQ(lines.Colours(0).Queued(), 1) << "the same state again queues nothing";
    for (int i = 0; i < 120; ++i)
        lines.Update();
    const Colour kv = KvHighlightColour();
    EXPECT_NEAR(lines.Line(0).mFactors[2], kv.b / 255.0f, 1e-3f) << "the first group takes the championship colour";
    EXPECT_EQ(lines.Line(8).mFactors[0], 0.0f) << "the third group turns black";
    lines.SetColourState(FunkyColourState::kExtreme);
    for (int i = 0; i < 120; ++i)
        lines.Update();
    EXPECT_NEAR(lines.Line(0).mFactors[1], 0.478f, 1e-3f) << "the orange accent";
    // Pulsing between the least and most alpha, and faded in.
    EXPECT_GE(lines.Line(3).mColour[3], 11);
    EXPECT_LE(lines.Line(3).mColour[3], 70);
    EXPECT_EQ(lines.Line(3).mFade, 1.0f);
}
} // namespace
