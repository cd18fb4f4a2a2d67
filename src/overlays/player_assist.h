#pragma once
// The riding aid above the bike: an arrow for the next turn that reddens when the rider is too fast for
// it, a slipstream symbol, and a blinking wrong-way symbol. Each view has its own.

#include "overlays/overlay.h"

#include <cstdint>
#include <memory>

/// Cells of the arrows page: 0 the slipstream symbol, 1..18 the turn arrows (15..18 are never mirrored),
/// 19 the wrong-way symbol; each symbol's outline is 20 cells on, and one cell is drawn under every symbol.
namespace ArrowCells
{
constexpr int32_t kSlipstream = 0;
constexpr int32_t kFirstTurn = 1;
constexpr int32_t kLastTurn = 18;
constexpr int32_t kWrongWay = 19;
constexpr int32_t kOutlineOffset = 20;
constexpr int32_t kBase = 40;
} // namespace ArrowCells

/// The arrow cell of a turn's type: only the turn cells, and only those the page holds; -1 otherwise.
int32_t AssistTurnCell(int32_t turnType, uint32_t pageCells);
/// Redness of the arrow for the ratio of speed to the corner's speed: none below 1.1, full above 1.3.
int32_t AssistRedness(float speedRatio, int32_t maxRed);
/// Redness of the slipstream symbol; a divisor of 0 gives full redness for any strength above the offset.
int32_t SlipstreamRedness(float strength, float offset, float divisor, int32_t maxRed);

std::unique_ptr<Overlay> MakePlayerAssist();
