#pragma once
// Small per-view symbols: the helmets popped at the split points, the crash warning and the icon of a new
// track achievement.

#include "overlays/overlay.h"

#include <memory>

/// The crash warning's strength from the enabled measures: the largest, raised by 0.2 once above 0.1,
/// within 0..1.
float CrashDanger(const sCrashMeasures& measures);

/// One helmet's grow factor and opacity at a number of ticks after its start (and after its end, or -1
/// while it has not ended); a period of 0 shows it at once at its resting size.
struct sHelmetLook
{
    float grow = 0.0f;    ///< 0 at rest .. 1 at the largest size
    float opacity = 0.0f; ///< 0..1
    float width = 0.0f;   ///< Share of the size, 0..1
};
sHelmetLook HelmetLook(int32_t sinceStart, int32_t sinceEnd, int32_t period);

std::unique_ptr<Overlay> MakeHelmets();
std::unique_ptr<Overlay> MakeCrashIndicator();
std::unique_ptr<Overlay> MakeTrackAchievementIcon();
