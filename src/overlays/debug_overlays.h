#pragma once
// Developer aids of the one-view HUD: a panel of race and bike values in text lines, a rectangle at tunable
// coordinates for checking layout positions, and the named values that other code publishes for the panel.

#include "overlays/overlay.h"

#include <cstdint>
#include <memory>

inline constexpr int kMaxDebugValues = 16;

struct sDebugValue
{
    const char* name = nullptr; ///< A text that outlives the step
    float value = 0.0f;
};

void ClearDebugValues();
/// Dropped once the list holds kMaxDebugValues.
void AddDebugValue(const char* name, float value);
int32_t DebugValueCount();
const sDebugValue& DebugValue(int32_t index);

std::unique_ptr<Overlay> MakeDebugPanel();
std::unique_ptr<Overlay> MakePosTester();
/// Present in target-speed training; it draws nothing.
std::unique_ptr<Overlay> MakeSpeedTestTarget();
