#pragma once
// The decoder's pictures shown large: a film of smooth shades keeps only the mean of many 8 x 8 blocks, and
// enlarged several times over the steps between those flat blocks show as faint squares. These passes
// spread such small steps across the blocks' edges, in finer steps than a byte, and round the colours
// with an ordered dither, so that a smooth shade stays smooth. Real edges (a step of more than a few
// levels, or a block that is not flat) are left as they are.

#include <cstdint>
#include <span>

namespace Video
{

/// Sample values are kept in 1/16 steps of a byte level.
constexpr int kPlaneFraction = 16;

/// One decoded plane of width x height samples, rows `width` apart, in 1/16 steps; smoothed in place.
void SmoothFlatBlockEdges(std::span<int32_t> plane, int width, int height);

/// The RGBA byte of one colour value given in 1/4096 steps (studio-range conversion's scale), dithered by the
/// pixel's place.
uint8_t DitheredLevel(int32_t value4096, int x, int y);

} // namespace Video
