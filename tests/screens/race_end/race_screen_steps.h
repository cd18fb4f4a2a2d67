#pragma once
// The race's screens driven one race update at a time with the menu buttons a test presses in it.
#include "screens/framework/screen_stack.h"
#include "screens/race_end/race_screen_set.h"

#include <cstdint>

namespace RaceScreenSteps
{

inline uint32_t gPressed = 0;

inline bool TestInput(int32_t, sMenuInput& out)
{
    out.mPressed = gPressed;
    out.mRepeat = 0;
    return true;
}

/// The test's buttons become the menus' input.
inline void UseTestInput()
{
    SetMenuInputSource(&TestInput, 1);
}

/// One race update's worth of the screens, with the buttons pressed in it.
inline void Step(uint32_t buttons = 0)
{
    gPressed = buttons;
    UpdateRaceScreens();
    UpdateScreens();
    gPressed = 0;
}

/// Enough updates for every transition to finish.
inline void Settle()
{
    for (int i = 0; i < 60; ++i)
        Step();
}

} // namespace RaceScreenSteps
