#pragma once
// The on-screen keyboard of a text entry: its keys, its control row and the typed text below, and the
// window the name screens place it in.

#include "frontend/draw/menu_space.h"
#include "screens/framework/text_entry.h"

#include <cstdint>

namespace KeyboardFlags
{
constexpr uint32_t kInWindow = 0x01; ///< The selected key is drawn lighter, for the dark window behind
constexpr uint32_t kLegend = 0x02;   ///< Fills the button bar: move, back and select
constexpr uint32_t kNoBack = 0x04;   ///< The legend leaves back out
} // namespace KeyboardFlags

/// Draws the keyboard of entry with its top-left corner at position; returns the characters typed.
int32_t DrawKeyboard(const cTextEntry& entry, MenuPoint position, float scale, float alpha, uint32_t flags);
/// The keyboard's width and height at scale.
MenuPoint KeyboardSize(float scale);
/// Where a keyboard window and its keyboard were drawn.
struct sKeyboardWindow
{
    MenuPoint mBoxTopLeft;
    MenuPoint mBoxBottomRight;
    MenuPoint mKeyboardTopLeft;
    MenuPoint mKeyboardSize;
};
/// A popup window with title (in the race's popup place during a race) and the keyboard inside it.
sKeyboardWindow DrawKeyboardWindow(const cTextEntry& entry, const char* title, float alpha, float position,
                                   uint32_t flags);
