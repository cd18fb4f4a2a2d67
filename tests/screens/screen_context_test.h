#pragma once
// The screens of one context on a fresh stack, driven by a test's own controller on player 0.
#include "game/flow/game_flags.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace ScreenTest
{

inline sMenuInput gInput;

inline bool TestInput(int32_t player, sMenuInput& out)
{
    if (player != 0)
        return false;
    out = gInput;
    return true;
}

class cScreenContextTest : public ::testing::Test
{
protected:
    /// gameFlags: the flags word while the screens exist (the front end's or the race's).
    void StartContext(uint32_t context, uint32_t gameFlags)
    {
        mSavedFlags = GameFlags;
        GameFlags = gameFlags;
        gInput = {};
        SetMenuInputSource(&TestInput, 1);
        InitScreenStack(kScreenHistoryDepth);
        CreateScreens(context);
    }
    void TearDown() override
    {
        ReleaseScreens();
        SetMenuInputSource(nullptr, 0);
        GameFlags = mSavedFlags;
    }

public:
    // The presses below drive whatever screens the test's controller reaches; fixtures on other bases call
    // them by the class's name.

    /// Frames until the layer's screen takes input.
    static void AwaitShown(int32_t layer)
    {
        for (int i = 0; i < 60 && LayerPosition(layer) < 0.0f; ++i)
            UpdateScreens();
    }
    /// One frame with the buttons newly pressed (and repeating, as directions are read), drawn.
    static void Press(uint32_t buttons)
    {
        gInput.mPressed = gInput.mRepeat = buttons;
        UpdateScreens();
        DrawScreens();
        gInput.mPressed = gInput.mRepeat = 0;
    }
    /// Frames until the alert (or the layer's screen) takes input, then one frame with the buttons pressed.
    static void Answer(uint32_t buttons, int32_t layer = ScreenLayer::kPopup)
    {
        AwaitShown(layer);
        Press(buttons);
    }

protected:
    uint32_t mSavedFlags = 0;
};

} // namespace ScreenTest
