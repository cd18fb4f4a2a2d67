#include "platform/keys.h"

#include "platform/input_hub.h"

#include <strings.h>

#include <array>

namespace Platform
{
namespace
{

struct sKeyEntry
{
    eKey mKey;
    const char* mName;
    SDL_Scancode mScancode;
};

// Letters, digits and function keys follow from their first entries; the rest is listed.
constexpr sKeyEntry kKeys[] = {
    {eKey::Escape, "escape", SDL_SCANCODE_ESCAPE},
    {eKey::Tab, "tab", SDL_SCANCODE_TAB},
    {eKey::CapsLock, "caps_lock", SDL_SCANCODE_CAPSLOCK},
    {eKey::Space, "space", SDL_SCANCODE_SPACE},
    {eKey::Enter, "enter", SDL_SCANCODE_RETURN},
    {eKey::Backspace, "backspace", SDL_SCANCODE_BACKSPACE},
    {eKey::Insert, "insert", SDL_SCANCODE_INSERT},
    {eKey::Delete, "delete", SDL_SCANCODE_DELETE},
    {eKey::Home, "home", SDL_SCANCODE_HOME},
    {eKey::End, "end", SDL_SCANCODE_END},
    {eKey::PageUp, "page_up", SDL_SCANCODE_PAGEUP},
    {eKey::PageDown, "page_down", SDL_SCANCODE_PAGEDOWN},
    {eKey::Up, "up", SDL_SCANCODE_UP},
    {eKey::Down, "down", SDL_SCANCODE_DOWN},
    {eKey::Left, "left", SDL_SCANCODE_LEFT},
    {eKey::Right, "right", SDL_SCANCODE_RIGHT},
    {eKey::LeftShift, "left_shift", SDL_SCANCODE_LSHIFT},
    {eKey::RightShift, "right_shift", SDL_SCANCODE_RSHIFT},
    {eKey::LeftControl, "left_control", SDL_SCANCODE_LCTRL},
    {eKey::RightControl, "right_control", SDL_SCANCODE_RCTRL},
    {eKey::LeftAlt, "left_alt", SDL_SCANCODE_LALT},
    {eKey::RightAlt, "right_alt", SDL_SCANCODE_RALT},
    {eKey::LeftSystem, "left_system", SDL_SCANCODE_LGUI},
    {eKey::RightSystem, "right_system", SDL_SCANCODE_RGUI},
    {eKey::Minus, "minus", SDL_SCANCODE_MINUS},
    {eKey::Equals, "equals", SDL_SCANCODE_EQUALS},
    {eKey::LeftBracket, "left_bracket", SDL_SCANCODE_LEFTBRACKET},
    {eKey::RightBracket, "right_bracket", SDL_SCANCODE_RIGHTBRACKET},
    {eKey::Semicolon, "semicolon", SDL_SCANCODE_SEMICOLON},
    {eKey::Apostrophe, "apostrophe", SDL_SCANCODE_APOSTROPHE},
    {eKey::Grave, "grave", SDL_SCANCODE_GRAVE},
    {eKey::Comma, "comma", SDL_SCANCODE_COMMA},
    {eKey::Period, "period", SDL_SCANCODE_PERIOD},
    {eKey::Slash, "slash", SDL_SCANCODE_SLASH},
    {eKey::Backslash, "backslash", SDL_SCANCODE_BACKSLASH},
    {eKey::PadEnter, "pad_enter", SDL_SCANCODE_KP_ENTER},
    {eKey::PadPlus, "pad_plus", SDL_SCANCODE_KP_PLUS},
    {eKey::PadMinus, "pad_minus", SDL_SCANCODE_KP_MINUS},
    {eKey::PadMultiply, "pad_multiply", SDL_SCANCODE_KP_MULTIPLY},
    {eKey::PadDivide, "pad_divide", SDL_SCANCODE_KP_DIVIDE},
    {eKey::PadDecimal, "pad_decimal", SDL_SCANCODE_KP_PERIOD},
};

struct sTables
{
    std::array<const char*, kKeyStateSize> mNames{};
    std::array<eKey, SDL_NUM_SCANCODES> mByScancode{};
};

char gGeneratedNames[kKeyStateSize][8];

const sTables& Tables()
{
    static const sTables tables = [] {
        sTables t;
        t.mNames.fill("");
        auto add = [&t](eKey key, const char* name, SDL_Scancode code) {
            t.mNames[size_t(key)] = name;
            t.mByScancode[size_t(code)] = key;
        };
        for (int i = 0; i < 26; ++i)
        {
            char* name = gGeneratedNames[size_t(LetterKey(char('A' + i)))];
            name[0] = char('a' + i);
            add(LetterKey(char('A' + i)), name, SDL_Scancode(SDL_SCANCODE_A + i));
        }
        // The system numbers 1..9 before 0.
        for (int i = 0; i < 10; ++i)
        {
            char* name = gGeneratedNames[size_t(DigitKey(i))];
            name[0] = char('0' + i);
            add(DigitKey(i), name, i == 0 ? SDL_SCANCODE_0 : SDL_Scancode(SDL_SCANCODE_1 + i - 1));
            char* padName = gGeneratedNames[size_t(eKey::Pad0) + size_t(i)];
            padName[0] = 'p', padName[1] = 'a', padName[2] = 'd', padName[3] = '_', padName[4] = char('0' + i);
            add(eKey(uint8_t(eKey::Pad0) + i), padName,
                i == 0 ? SDL_SCANCODE_KP_0 : SDL_Scancode(SDL_SCANCODE_KP_1 + i - 1));
        }
        for (int i = 1; i <= 12; ++i)
        {
            char* name = gGeneratedNames[size_t(FunctionKey(i))];
            name[0] = 'f';
            if (i < 10)
                name[1] = char('0' + i);
            else
                name[1] = '1', name[2] = char('0' + i - 10);
            add(FunctionKey(i), name, SDL_Scancode(SDL_SCANCODE_F1 + i - 1));
        }
        for (const sKeyEntry& entry : kKeys)
            add(entry.mKey, entry.mName, entry.mScancode);
        return t;
    }();
    return tables;
}

} // namespace

const char* KeyName(eKey key)
{
    return Tables().mNames[size_t(key)];
}

eKey KeyFromName(const char* name)
{
    if (!name || !*name)
        return eKey::None;
    const sTables& tables = Tables();
    for (size_t i = 1; i < size_t(eKey::Count); ++i)
        if (strcasecmp(tables.mNames[i], name) == 0)
            return eKey(i);
    return eKey::None;
}

eKey Hub::KeyOfScancode(SDL_Scancode code)
{
    if (code < 0 || code >= SDL_NUM_SCANCODES)
        return eKey::None;
    return Tables().mByScancode[size_t(code)];
}

} // namespace Platform
