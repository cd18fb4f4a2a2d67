#pragma once
// The text entry of the name screens: a text typed either on the on-screen keyboard, driven by the pad's
// directions and accept button, or on the PC keyboard. It holds the text, the keyboard cursor and the
// shift and accent states, refuses characters that would make the text too long or too wide, and tells
// its screen when the player has finished or cancelled.
//
// The keyboard has five rows: rows 0 to 2 hold ten character keys each, row 3 six character keys and
// the space bar (columns 6 to 9), row 4 the shift (0-2), accents (3-5), delete (6-7) and done (8-9) keys.

#include <cstddef>
#include <cstdint>

class cTextEntry
{
public:
    static constexpr int32_t kRows = 5;
    static constexpr int32_t kColumns = 10;
    static constexpr int32_t kCharacterKeys = 36;
    static constexpr int32_t kMaxBytes = 256; ///< Of the text, terminator not counted
    static constexpr int32_t kMaxChars = 256;
    static constexpr float kDefaultWidthLimit = 0.78f; ///< Menu units at the entry's text size
    static constexpr float kTextSize = 16.0f;

    enum class eResult : int32_t
    {
        GoOn = 0,
        Done = 1,
        Cancelled = 2,
    };

    cTextEntry() { Reset(); }

    /// Shift and accents off, cursor on the first key, empty text, the default limits, the typed-character
    /// ring emptied.
    void Reset();
    /// Replaces the text by whole characters of text, at most kMaxBytes of them; the limits are not applied.
    void SetText(const char* text);
    void SetMaxChars(int32_t count);
    void SetWidthLimit(float limit) { mWidthLimit = limit; }
    /// The next typed or chosen character first empties the text (a proposed name that the first key replaces).
    void SetClearOnNext(bool clear) { mClearOnNext = clear; }
    void SetAccentsAllowed(bool allowed) { mAccentsAllowed = allowed; }

    /// Appends when the text stays within the character, byte and width limits; false (silently) otherwise.
    bool AddChar(int32_t codePoint);
    /// Removes the last character; false when there was none.
    bool DeleteLast();
    /// One frame: the menu buttons move the cursor and press the key under it, then every character waiting
    /// in the typed-character ring is taken (a typed letter or space also puts the cursor on done).
    eResult HandleInput(uint32_t buttons);

    /// The character set of the shift and accent states (kCharacterKeys code points).
    const int32_t* CurrentSet() const;
    /// The character of a key of rows 0 to 3 in the current set; a space for the space bar.
    int32_t KeyChar(int32_t row, int32_t column) const;

    const char* Text() const { return mText; }
    int32_t Row() const { return mRow; }
    int32_t Column() const { return mColumn; }
    bool Shift() const { return mShift; }
    bool Accents() const { return mAccents; }
    bool AccentsAllowed() const { return mAccentsAllowed; }
    int32_t MaxChars() const { return mMaxChars; }
    void SetCursor(int32_t row, int32_t column) { mRow = row, mColumn = column; }

    static bool IsSpaceKey(int32_t row, int32_t column) { return row == 3 && column > 5; }
    static bool IsShiftKey(int32_t row, int32_t column) { return row == 4 && column < 3; }
    static bool IsAccentsKey(int32_t row, int32_t column) { return row == 4 && column >= 3 && column <= 5; }
    static bool IsDeleteKey(int32_t row, int32_t column) { return row == 4 && (column == 6 || column == 7); }
    static bool IsDoneKey(int32_t row, int32_t column) { return row == 4 && column > 7; }
    /// A space, or a character of any of the four sets.
    static bool IsEntryChar(int32_t codePoint);

private:
    void MoveRight();
    void MoveLeft();
    void MoveDown();
    void MoveUp();
    void PressKey();
    void TakeTyped(int32_t code);
    void ClearIfAsked();

    bool mShift = false;
    bool mAccents = false;
    bool mAccentsAllowed = true;
    bool mClearOnNext = false;
    int32_t mRow = 0;
    int32_t mColumn = 0;
    int32_t mLastMoveFrame = -100; ///< Frame of the last cursor sound
    int32_t mFrame = 0;            ///< HandleInput calls so far
    int32_t mMaxChars = kMaxChars;
    float mWidthLimit = kDefaultWidthLimit;
    char mText[kMaxBytes + 1] = {};
};

/// Set while a text entry takes input: the keyboard's space and backspace then type and do not act.
void SetTextEntryActive(bool active);
