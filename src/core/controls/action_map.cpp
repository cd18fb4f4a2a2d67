#include "core/controls/action_map.h"

#include "core/format.h"
#include "core/str.h"
#include "core/utf8.h"
#include "platform/files/native_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using Platform::eControlKind;
using Platform::eDeviceKind;
using Platform::eKey;

cActionMap gActionMap;

namespace
{

constexpr sBinding Key(eKey key)
{
    return {eDeviceKind::Keyboard, {eControlKind::Key, uint8_t(key)}};
}
constexpr sBinding PadAxis(uint8_t axis)
{
    return {eDeviceKind::Controller, {eControlKind::Axis, axis}};
}
constexpr sBinding PadButton(uint8_t button)
{
    return {eDeviceKind::Controller, {eControlKind::Button, button}};
}
constexpr sBinding PadHat(uint8_t direction)
{
    return {eDeviceKind::Controller, {eControlKind::Hat, direction}};
}
constexpr sBinding MouseAxis(uint8_t axis)
{
    return {eDeviceKind::Mouse, {eControlKind::Axis, axis}};
}
constexpr sBinding Unbound()
{
    return {};
}

constexpr uint8_t kHatRight = 1;
constexpr uint8_t kHatLeft = 3;

constexpr int kLineSize = 256;

} // namespace

const sActionInfo kControlActions[kActionCount] = {
    {"accelerate_axis", eActionEffect::Accelerate, Unbound()},
    {"brake_axis", eActionEffect::Brake, Unbound()},
    {"throttle_brake_axis", eActionEffect::ThrottleBrake, PadAxis(1)},
    {"steer_axis", eActionEffect::Steer, PadAxis(0)},
    {"lean_axis", eActionEffect::Lean, Unbound()},
    {"extra1_axis", eActionEffect::Extra1Axis, Unbound()},
    {"extra2_axis", eActionEffect::Extra2Axis, Unbound()},
    {"accelerate_button", eActionEffect::AccelerateButton, PadButton(0)},
    {"accelerate_key", eActionEffect::AccelerateButton, Key(eKey::Up)},
    {"brake_button", eActionEffect::BrakeButton, PadButton(1)},
    {"brake_key", eActionEffect::BrakeButton, Key(eKey::Down)},
    {"steer_left_button", eActionEffect::SteerLeft, PadHat(kHatLeft)},
    {"steer_left_key", eActionEffect::SteerLeft, Key(eKey::Left)},
    {"steer_right_button", eActionEffect::SteerRight, PadHat(kHatRight)},
    {"steer_right_key", eActionEffect::SteerRight, Key(eKey::Right)},
    {"lean_forward_key", eActionEffect::LeanForward, Key(eKey::D)},
    {"lean_back_key", eActionEffect::LeanBack, Key(eKey::C)},
    {"shift_up_button", eActionEffect::ShiftUp, PadButton(5)},
    {"shift_up_key", eActionEffect::ShiftUp, Key(eKey::S)},
    {"shift_down_button", eActionEffect::ShiftDown, PadButton(4)},
    {"shift_down_key", eActionEffect::ShiftDown, Key(eKey::A)},
    {"extra1_key", eActionEffect::Extra1, Key(eKey::X)},
    {"extra2_key", eActionEffect::Extra2, Key(eKey::Z)},
    {"view_button", eActionEffect::View, PadButton(3)},
    {"view_key", eActionEffect::View, Key(eKey::W)},
    {"generic_button", eActionEffect::Generic, PadButton(2)},
    {"generic_key", eActionEffect::Generic, Key(eKey::Q)},
    {"mouse_steer", eActionEffect::MouseSteer, MouseAxis(0)},
    {"mouse_lean", eActionEffect::MouseLean, MouseAxis(1)},
};

bool IsButtonEffect(eActionEffect effect)
{
    return LatchBit(effect) != 0;
}

uint32_t LatchBit(eActionEffect effect)
{
    switch (effect)
    {
    case eActionEffect::AccelerateButton: return 1u << 0;
    case eActionEffect::BrakeButton: return 1u << 1;
    case eActionEffect::SteerLeft: return 1u << 2;
    case eActionEffect::SteerRight: return 1u << 3;
    case eActionEffect::LeanForward: return 1u << 4;
    case eActionEffect::LeanBack: return 1u << 5;
    case eActionEffect::ShiftUp: return 1u << 6;
    case eActionEffect::ShiftDown: return 1u << 7;
    case eActionEffect::View: return 1u << 8;
    case eActionEffect::Generic: return 1u << 9;
    case eActionEffect::Extra1: return 1u << 10;
    case eActionEffect::Extra2: return 1u << 11;
    default: return 0;
    }
}

void cActionMap::SetDefaults()
{
    for (auto& player : mBindings)
        for (int a = 0; a < kActionCount; ++a)
            player[a] = kControlActions[a].mDefault;
}

int cActionMap::Find(int player, eDeviceKind device, const Platform::sControl& control, int* actions, int max) const
{
    if (player < 0 || player >= kBindingPlayers)
        return 0;
    int count = 0;
    for (int a = 0; a < kActionCount && count < max; ++a)
        if (mBindings[player][a].mDevice == device && mBindings[player][a].mControl == control)
            actions[count++] = a;
    return count;
}

bool FormatBinding(const sBinding& binding, char* out, int size)
{
    const int index = binding.mControl.mIndex;
    int written = -1;
    switch (binding.mDevice)
    {
    case eDeviceKind::Keyboard:
        written = std::snprintf(out, size_t(size), "key:%s", Platform::KeyName(eKey(index)));
        break;
    case eDeviceKind::Mouse:
    case eDeviceKind::Controller: {
        const char* device = binding.mDevice == eDeviceKind::Mouse ? "mouse" : "controller";
        static const char* const kHatDirections[] = {"up", "right", "down", "left"};
        switch (binding.mControl.mKind)
        {
        case eControlKind::Axis: written = std::snprintf(out, size_t(size), "%s:axis%d", device, index); break;
        case eControlKind::Button: written = std::snprintf(out, size_t(size), "%s:button%d", device, index); break;
        case eControlKind::Hat:
            written = std::snprintf(out, size_t(size), "%s:hat%d_%s", device, index / 4, kHatDirections[index % 4]);
            break;
        default: break;
        }
        break;
    }
    default: written = std::snprintf(out, size_t(size), "none"); break;
    }
    return written >= 0 && written < size;
}

namespace
{

bool ParseNumber(const char* text, int max, int& value)
{
    if (*text < '0' || *text > '9')
        return false;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (*end != 0 || v > max)
        return false;
    value = int(v);
    return true;
}

} // namespace

bool ParseBinding(const char* text, sBinding& binding)
{
    if ((Utf8CompareNoCase(text, "none") == 0))
    {
        binding = sBinding{};
        return true;
    }
    const char* colon = std::strchr(text, ':');
    if (!colon)
        return false;
    const size_t deviceLength = size_t(colon - text);
    const char* control = colon + 1;
    sBinding result;
    if (deviceLength == 3 && (Utf8CompareNoCaseN(text, "key", 3) == 0))
    {
        const eKey key = Platform::KeyFromName(control);
        if (key == eKey::None)
            return false;
        result = Key(key);
        binding = result;
        return true;
    }
    if (deviceLength == 5 && (Utf8CompareNoCaseN(text, "mouse", 5) == 0))
        result.mDevice = eDeviceKind::Mouse;
    else if (deviceLength == 10 && (Utf8CompareNoCaseN(text, "controller", 10) == 0))
        result.mDevice = eDeviceKind::Controller;
    else
        return false;
    int index = 0;
    if ((Utf8CompareNoCaseN(control, "axis", 4) == 0) &&
        ParseNumber(control + 4, Platform::kMaxControllerAxes - 1, index))
        result.mControl = {eControlKind::Axis, uint8_t(index)};
    else if ((Utf8CompareNoCaseN(control, "button", 6) == 0) &&
             ParseNumber(control + 6, Platform::kMaxControllerButtons - 1, index))
        result.mControl = {eControlKind::Button, uint8_t(index)};
    else if (result.mDevice == eDeviceKind::Controller && (Utf8CompareNoCaseN(control, "hat", 3) == 0) &&
             control[3] >= '0' && control[3] < '0' + Platform::kMaxControllerHats && control[4] == '_')
    {
        static const char* const kHatDirections[] = {"up", "right", "down", "left"};
        int direction = -1;
        for (int d = 0; d < 4; ++d)
            if ((Utf8CompareNoCase(control + 5, kHatDirections[d]) == 0))
                direction = d;
        if (direction < 0)
            return false;
        result.mControl = {eControlKind::Hat, uint8_t((control[3] - '0') * 4 + direction)};
    }
    else
        return false;
    binding = result;
    return true;
}

bool cActionMap::ApplyLine(const char* line)
{
    char text[kLineSize];
    // Blanks go, so "1.steer_axis = controller:axis0" and "1.steer_axis=controller:axis0" are one.
    size_t length = 0;
    for (const char* p = line; *p && *p != '\n' && *p != '\r' && *p != '#'; ++p)
    {
        if (*p == ' ' || *p == '\t')
            continue;
        if (length + 1 >= sizeof(text))
            return false;
        text[length++] = *p;
    }
    text[length] = 0;
    char* equals = std::strchr(text, '=');
    char* dot = std::strchr(text, '.');
    if (!equals || !dot || dot > equals || dot != text + 1 || text[0] < '1' || text[0] > '0' + kBindingPlayers)
        return false;
    *equals = 0;
    const int player = text[0] - '1';
    int action = -1;
    for (int a = 0; a < kActionCount; ++a)
        if ((Utf8CompareNoCase(dot + 1, kControlActions[a].mName) == 0))
            action = a;
    sBinding binding;
    if (action < 0 || !ParseBinding(equals + 1, binding))
        return false;
    // An axis action takes an axis, a button action anything that presses.
    const bool axis = binding.mControl.mKind == eControlKind::Axis;
    if (binding.mDevice != eDeviceKind::None && axis == IsButtonEffect(kControlActions[action].mEffect))
        return false;
    mBindings[player][action] = binding;
    return true;
}

bool cActionMap::Load(const char* path, int* badLines)
{
    SetDefaults();
    if (badLines)
        *badLines = 0;
    FILE* file = std::fopen(path, "r");
    if (!file)
        return false;
    char line[kLineSize];
    while (std::fgets(line, sizeof(line), file))
    {
        const size_t length = std::strlen(line);
        if (length == sizeof(line) - 1 && line[length - 1] != '\n')
        {
            int c;
            while ((c = std::fgetc(file)) != EOF && c != '\n')
            {
            }
            if (badLines)
                ++*badLines;
            continue;
        }
        const char* p = line;
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p == 0 || *p == '\n' || *p == '\r' || *p == '#')
            continue;
        if (!ApplyLine(p) && badLines)
            ++*badLines;
    }
    std::fclose(file);
    return true;
}

bool cActionMap::Save(const char* path) const
{
    std::string text = "# Controls of the four players: <player>.<action> = <device>:<control>\n"
                       "# device: key, mouse or controller; control: a key name, axisN, buttonN or hatN_up, "
                       "_right, _down, _left; \"none\" unbinds.\n";
    for (int p = 0; p < kBindingPlayers; ++p)
        for (int a = 0; a < kActionCount; ++a)
        {
            char binding[64];
            if (!FormatBinding(mBindings[p][a], binding, sizeof(binding)))
                return false;
            text += std::to_string(p + 1) + "." + kControlActions[a].mName + " = " + binding + "\n";
        }
    return Platform::Files::WriteWholeFile(path, text) == Platform::Files::eError::None;
}
