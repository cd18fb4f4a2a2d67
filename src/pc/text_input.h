#pragma once

#include <cstdint>

/// Game key codes: the index of a key in KeyTable.
enum eGameKey : uint8_t
{
    kGameKeyUp = 1,
    kGameKeyDown = 2,
    kGameKeyLeft = 3,
    kGameKeyRight = 4,
    kGameKeyPageUp = 5,
    kGameKeyPageDown = 6,
    kGameKeyDelete = 7,
    kGameKeyBackspace = 8,
    kGameKeyTab = 9,
    kGameKeyEnter = 10,
    kGameKeyInsert = 11,
    kGameKeyHome = 14,
    kGameKeyEnd = 15,
    kGameKeyEscape = 27,
    kGameKeySpace = 32,
    kGameKeyDigit0 = 48, ///< to 57
    kGameKeyF1 = 59,     ///< to 68, as the keyboard device reports them
    kGameKeyF4 = 62,
    kGameKeyLetterA = 65, ///< to 90
    kGameKeyShift = 253,
    kGameKeyControl = 254,
    kGameKeyAlt = 255,
};

/// Codes in the text ring besides characters (8, and 32 upwards).
enum eTextCode : uint32_t
{
    kTextCursorLeft = 3,
    kTextCursorRight = 4,
    kTextDelete = 7,
    kTextBackspace = 8,
    kTextEnter = 10,
    kTextHome = 14,
    kTextEnd = 15,
    kTextEscape = 27,
};

/// Held keys by game key code, 1 while held.
extern uint8_t KeyTable[256];

/// The ring of typed characters and editing codes. One slot stays free, so 15 codes fit.
class TextInputRing
{
public:
    static constexpr int kSlots = 16;
    static constexpr uint32_t kQuietMs = 200; ///< Codes are dropped this long after a reset

    void Push(uint32_t code, uint32_t nowMs);
    uint32_t Pop(); ///< 0 when empty
    void Reset(uint32_t nowMs);

private:
    uint32_t mCodes[kSlots] = {};
    int mRead = 0;
    int mWrite = 0;
    uint32_t mResetMs = 0;
    bool mJustReset = false;
};

extern TextInputRing gTextInput;

/// Milliseconds of a monotonic clock.
uint32_t TickMs();

void PushTextInput(uint32_t code);
uint32_t TextInputPop();
/// Empties the ring and the whole KeyTable.
void TextInputReset();

/// Set by the text widgets while they take typed text: space and backspace then type and do not act.
extern bool TextEntryActive;
