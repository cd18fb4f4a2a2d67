#pragma once
// A three-letter initials entry with rolling letters: left and right move between the three slots, up
// and down roll the current slot's letter to the previous or next one, and a typed letter sets the slot
// and moves on. Each slot holds A to Z or a space.

#include "frontend/draw/menu_space.h"

#include <array>
#include <cstdint>
#include <string>

class cInitialsEntry
{
public:
    static constexpr int32_t kSlots = 3;
    static constexpr int32_t kLetters = 27; ///< A..Z, then the space
    static constexpr int32_t kSpace = 26;

    void Clear();
    /// One frame of menu buttons, then the letters typed this frame (a..z or A..Z; others are ignored).
    void HandleInput(uint32_t buttons, const std::u32string& typed = {});
    /// One frame: each rolling slot moves on; a roll lasts six frames and steps its letter at the end.
    void Update();
    /// The first three characters: 'A' to 'Z' as they are, a space as a space, anything else as 'A'.
    void SetText(const std::string& text);
    std::string Text() const;

    /// Three boxes side by side from topLeft, width wide in all, the current one in the highlight colours.
    void Draw(MenuPoint topLeft, float width, float alpha) const;

    int32_t Letter(int32_t slot) const { return mLetters[size_t(slot)]; }
    int32_t Cursor() const { return mCursor; }
    bool Rolling(int32_t slot) const { return mRoll[size_t(slot)] > 0.0f; }

private:
    std::array<int32_t, kSlots> mLetters{};
    std::array<float, kSlots> mRoll{};       ///< 1 at a roll's start, falling by a sixth a frame; 0 at rest
    std::array<int32_t, kSlots> mRollStep{}; ///< +1 toward the next letter, -1 toward the previous
    int32_t mCursor = 0;
};
