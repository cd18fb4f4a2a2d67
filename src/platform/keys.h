#pragma once

#include <cstdint>

namespace Platform
{

/// Physical keys, by position on a US layout. The values are ours and fit a byte, so a keyboard state is
/// 256 bytes indexed by key.
enum class eKey : uint8_t
{
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Escape,
    Tab,
    CapsLock,
    Space,
    Enter,
    Backspace,
    Insert,
    Delete,
    Home,
    End,
    PageUp,
    PageDown,
    Up,
    Down,
    Left,
    Right,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    LeftSystem,
    RightSystem,
    Minus,
    Equals,
    LeftBracket,
    RightBracket,
    Semicolon,
    Apostrophe,
    Grave,
    Comma,
    Period,
    Slash,
    Backslash,
    PadEnter,
    PadPlus,
    PadMinus,
    PadMultiply,
    PadDivide,
    PadDecimal,
    Pad0,
    Pad1,
    Pad2,
    Pad3,
    Pad4,
    Pad5,
    Pad6,
    Pad7,
    Pad8,
    Pad9,
    Count
};

constexpr int kKeyStateSize = 256;

/// Short lower-case name of a key ("left", "a", "f4", "pad_enter"), as the bindings file writes it; "" for
/// None.
const char* KeyName(eKey key);

/// The key of a name written by KeyName, compared without regard to case; None when unknown.
eKey KeyFromName(const char* name);

inline eKey LetterKey(char upper)
{
    return eKey(uint8_t(eKey::A) + uint8_t(upper - 'A'));
}
inline eKey DigitKey(int digit)
{
    return eKey(uint8_t(eKey::Digit0) + uint8_t(digit));
}
inline eKey FunctionKey(int number)
{
    return eKey(uint8_t(eKey::F1) + uint8_t(number - 1));
}

} // namespace Platform
