#include "screens/multiplayer/address_entry.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/draw/menu_space.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/text/text_layout.h"
#include "frontend/text/text_style.h"
#include "net/lib/net_system.h"
#include "pc/text_input.h"
#include "screens/framework/popup_box.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "tweak/numeric_tweak_variable.h"

namespace
{
constexpr uint16_t kGamePort = 41455;
constexpr int32_t kOctetMax = 255;
constexpr int32_t kPortMax = 65535;
constexpr uint32_t kNewline = 10;
constexpr uint32_t kReturn = 13;
constexpr uint32_t kEscape = 27;
constexpr uint32_t kBackspace = 8;

struct sAddressEntryLayout
{
    FloatTweakVariable mWindowX{0.0289f, "ui/ipentry/1: text window x offset from popup tl", 0.0f, 1.0f};
    FloatTweakVariable mWindowWidth{0.5164f, "ui/ipentry/2: text window width", 0.0f, 1.0f};
    FloatTweakVariable mWindowHeight{0.05f, "ui/ipentry/2: text window height", 0.0f, 1.0f};
    FloatTweakVariable mWindowSpace{0.1f, "ui/ipentry/2: text window y space", 0.0f, 0.2f};
    FloatTweakVariable mFontSize{20.0f, "ui/ipentry/3: text font size", 0.0f, 30.0f};
    FloatTweakVariable mCursorXGap{-0.0011f, "ui/ipentry/4: cursor_xgap", -0.1f, 0.1f};
    FloatTweakVariable mCursorYGap{-0.0038f, "ui/ipentry/4: cursor_ygap", -0.1f, 0.1f};
};
sAddressEntryLayout gLayout;

const char* CurrentField(const char* text, bool& isPort, int32_t& dots)
{
    const char* colon = std::strchr(text, ':');
    isPort = colon != nullptr;
    dots = 0;
    if (colon)
        return colon + 1;
    const char* field = text;
    for (const char* p = text; *p; ++p)
        if (*p == '.')
        {
            ++dots;
            field = p + 1;
        }
    return field;
}

bool Append(char (&text)[kAddressTextBytes], char c)
{
    const size_t length = std::strlen(text);
    if (length + 2 > sizeof text)
        return false;
    text[length] = c;
    text[length + 1] = 0;
    return true;
}

class cAddressEntryScreen final : public Screen
{
public:
    cAddressEntryScreen() : Screen(ScreenLayer::kPopup, 1, ScreenTransitionFrames(8), 0) {}

    void Enter(sScreenData& block) override
    {
        const auto& data = static_cast<const sAddressEntryData&>(block);
        mText[0] = 0;
        mReplace = false;
        const uint32_t ip = data.mAddress ? *data.mAddress : 0;
        if (ip == 0)
            return;
        const auto* b = reinterpret_cast<const uint8_t*>(&ip);
        std::snprintf(mText, sizeof mText, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
        if (data.mPort && *data.mPort != 0 && *data.mPort != kGamePort)
        {
            const size_t length = std::strlen(mText);
            std::snprintf(mText + length, sizeof mText - length, ":%d", *data.mPort);
        }
        mReplace = true;
    }
    void Shown(sScreenData&) override { TextEntryActive = true; }
    void Update(sScreenData&) override { ++mFrames; }
    void Leave(sScreenData&) override { TextEntryActive = false; }
    int32_t HandleInput(sScreenData& block, uint32_t buttons) override
    {
        auto& data = static_cast<sAddressEntryData&>(block);
        if (buttons & MenuButton::kBack)
            return ScreenResult::kBack;
        if ((buttons & MenuButton::kAccept) && IsCompleteAddress(mText))
            return Apply(data);
        for (uint32_t code = TextInputPop(); code != 0; code = TextInputPop())
        {
            if (code == kNewline || code == kReturn)
            {
                if (IsCompleteAddress(mText))
                    return Apply(data);
                continue;
            }
            if (code == kEscape)
                return ScreenResult::kBack;
            if (code == ':' && !data.mPort)
                continue;
            if (code == '.' || code == ':' || (code >= '0' && code <= '9'))
            {
                if (mReplace)
                    mText[0] = 0;
                mReplace = false;
                AddAddressChar(mText, char(code));
            }
            else if (code == kBackspace)
            {
                mReplace = false;
                if (const size_t length = std::strlen(mText))
                    mText[length - 1] = 0;
            }
        }
        return ScreenResult::kNothing;
    }
    void Draw(sScreenData& block, float position, bool) override
    {
        const auto& data = static_cast<const sAddressEntryData&>(block);
        const float alpha = 1.0f - std::fmin(1.0f, std::fabs(position));
        const float top = DrawPopupTitleMessageY(data.mTitle, "", alpha, position, 0);
        const float left = SafeAreaLeft(false) + gLayout.mWindowX.Value();
        const float y = top + (gLayout.mWindowSpace.Value() - gLayout.mWindowHeight.Value()) * 0.5f;
        const MenuPoint topLeft{left, y};
        const MenuPoint bottomRight{left + gLayout.mWindowWidth.Value(), y + gLayout.mWindowHeight.Value()};
        DrawRect(topLeft, bottomRight, Colour{0, 0, 0, uint8_t(178.0f * alpha)});
        const TextStyle style = TextStyle::Init(gLayout.mFontSize.Value(), Colour{255, 255, 255, 255});
        DrawTextInBox(topLeft, bottomRight, style, mText, TextFlags::kMiddleCentre);
        // The cursor blinks: 32 frames on, 32 off, just right of the centred text.
        if (mFrames & 32u)
        {
            const MenuPoint at{(topLeft.x + bottomRight.x) * 0.5f + MeasureTextWidth(style, mText) * 0.5f +
                                   gLayout.mCursorXGap.Value(),
                               (topLeft.y + bottomRight.y) * 0.5f + gLayout.mCursorYGap.Value()};
            DrawText(at, style, "|", TextFlags::kMiddleLeft);
        }
    }

private:
    int32_t Apply(sAddressEntryData& data)
    {
        uint32_t ip = 0;
        uint16_t port = kGamePort;
        // Only a sound address is stored; the typing rules make one, but the text may have been cut short.
        if (!ParseTypedAddress(mText, ip, data.mPort ? &port : nullptr))
            return ScreenResult::kNothing;
        if (data.mAddress)
            *data.mAddress = ip;
        if (data.mPort)
            *data.mPort = port;
        return 0;
    }

    char mText[kAddressTextBytes] = {};
    bool mReplace = false;
    uint32_t mFrames = 0;
};

tRegisteredScreen<cAddressEntryScreen> gAddressEntry{ScreenContext::kFrontEnd};
} // namespace

bool IsCompleteAddress(const char* text)
{
    if (const char* colon = std::strchr(text, ':'))
        return colon[1] != 0;
    int32_t dots = 0;
    const char* last = nullptr;
    for (const char* p = text; *p; ++p)
        if (*p == '.')
        {
            ++dots;
            last = p;
        }
    return dots >= 3 && last && last[1] != 0;
}

void AddAddressChar(char (&text)[kAddressTextBytes], char c)
{
    bool isPort = false;
    int32_t dots = 0;
    const char* field = CurrentField(text, isPort, dots);
    const size_t digits = std::strlen(field);
    if (c >= '0' && c <= '9')
    {
        if (digits == 0)
        {
            Append(text, c);
            return;
        }
        const int32_t value = std::atoi(field) * 10 + (c - '0');
        if (value > (isPort ? kPortMax : kOctetMax) || digits > (isPort ? 4u : 2u))
            return;
        if (!Append(text, c))
            return;
        if (!isPort && dots < 3 && (value * 10 > kOctetMax || digits + 1 == 3))
            Append(text, '.');
        return;
    }
    if (c == '.' && digits > 0 && !isPort && dots < 3)
        Append(text, '.');
    else if (c == ':' && digits > 0 && !isPort && dots == 3)
        Append(text, ':');
}

bool ParseTypedAddress(const char* text, uint32_t& ip, uint16_t* port)
{
    int32_t fields[4] = {};
    int32_t n = 0;
    const char* p = text;
    while (n < 4)
    {
        int32_t value = 0, digits = 0;
        for (; *p >= '0' && *p <= '9' && digits < 4; ++p, ++digits)
            value = value * 10 + (*p - '0');
        if (digits == 0 || digits > 3 || value > kOctetMax)
            return false;
        fields[n++] = value;
        if (n < 4 && *p++ != '.')
            return false;
    }
    int32_t portValue = kGamePort;
    if (*p == ':')
    {
        ++p;
        int32_t digits = 0;
        portValue = 0;
        for (; *p >= '0' && *p <= '9' && digits < 6; ++p, ++digits)
            portValue = portValue * 10 + (*p - '0');
        if (digits == 0 || digits > 5 || portValue > kPortMax)
            return false;
    }
    if (*p != 0)
        return false;
    ip = Net::MakeIp(uint8_t(fields[0]), uint8_t(fields[1]), uint8_t(fields[2]), uint8_t(fields[3]));
    if (port)
        *port = uint16_t(portValue);
    return true;
}

void ShowAddressEntry(const sAddressEntryData& data, ScreenCallback callback)
{
    ShowScreen(gAddressEntry.Get(), callback, data, -1, ScreenLayer::kOwn, true, false);
}
