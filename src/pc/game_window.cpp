#include "pc/game_window.h"

#include "core/format.h"
#include "core/str.h"
#include "core/utf8.h"
#include "game/settings/detail_settings.h"
#include "pc/controller_ports.h"
#include "pc/text_input.h"
#include "platform/platform.h"
#include "platform/stored_values.h"
#include "platform/system_info.h"
#include "tweak/tweak.h"

#include <algorithm>
#include <iterator>

using Platform::eEventKind;
using Platform::eKey;

Platform::cWindow gGameWindow;
int32_t HasFocus = 1;
int32_t FocusGraceFrames = 0;
bool AppActive = true;
uint32_t MouseButtonBits = 0;
sWindowMode gWindowMode;

namespace
{

bool gAlwaysFocused = false;
bool gFirstShow = true;
Platform::sWindowPoint gPlacement; // the normal position, kept while windowed
char gStoredValuesPath[4096] = "korvan.values";

constexpr const char* kWindowX = "window_x_pos";
constexpr const char* kWindowY = "window_y_pos";
constexpr int kFirstX = 128;
constexpr int kFirstY = 128;
constexpr int kFrameHeight = 40; ///< Pixels kept for a window's title bar and frame
constexpr int kFrameWidth = 16;

/// Client sizes a window falls back to, largest first.
constexpr struct
{
    int mWidth;
    int mHeight;
} kStandardSizes[] = {{1600, 1200}, {1280, 1024}, {1280, 960}, {1152, 864}, {1024, 768}, {800, 600}, {640, 480}};

IntTweakVariable gLanguage(0, "language");
BoolTweakVariable gUsVersion(false, "us");

void HandleCharacter(char32_t c)
{
    switch (c)
    {
    case 13: PushTextInput(kTextEnter); return;
    case 1: PushTextInput(kTextHome); return; // control-A
    case 5: PushTextInput(kTextEnd); return;  // control-E
    case 27:
    case 21: PushTextInput(kTextEscape); return; // escape, control-U
    case 8: PushTextInput(kTextBackspace); return;
    default: break;
    }
    if (c >= 32 && c != 127)
        PushTextInput(uint32_t(c));
}

void HandleKeyDown(const Platform::sEvent& event)
{
    if (event.mKey == eKey::F4 && KeyTable[kGameKeyAlt])
    {
        Platform::PostCloseRequest();
        return;
    }
    const int code = TranslateVirtualKey(event.mKey);
    if (code >= 0 && code <= 255)
        KeyTable[code] = 1;
    if (KeyTable[kGameKeyAlt])
        return;
    switch (event.mKey)
    {
    case eKey::Left: PushTextInput(kTextCursorLeft); break;
    case eKey::Right: PushTextInput(kTextCursorRight); break;
    case eKey::Home: PushTextInput(kTextHome); break;
    case eKey::End: PushTextInput(kTextEnd); break;
    case eKey::Delete: PushTextInput(kTextDelete); break;
    default: break;
    }
}

void UpdateCursor()
{
    if (!gWindowMode.mWindowed)
        gGameWindow.SetCursorVisible(false);
    else
        gGameWindow.SetCursorVisible(MouseButtonBits == 0);
}

uint32_t MouseBit(uint8_t button)
{
    return button == 1   ? uint32_t(kMouseLeft)
           : button == 2 ? uint32_t(kMouseRight)
           : button == 3 ? uint32_t(kMouseMiddle)
                         : 0u;
}

} // namespace

void SetAlwaysFocused(bool always)
{
    gAlwaysFocused = always;
    if (always)
        HasFocus = 1;
}

void SetStoredValuesPath(const char* path)
{
    StrCopy(gStoredValuesPath, sizeof(gStoredValuesPath), path);
}

void FitWindowToDesktop(int& width, int& height, int desktopWidth, int desktopHeight)
{
    const auto fits = [&](int w, int h) {
        return w + kFrameWidth <= desktopWidth && h + kFrameHeight <= desktopHeight;
    };
    if (fits(width, height))
        return;
    for (const auto& size : kStandardSizes)
        if (size.mWidth <= width && size.mHeight <= height && fits(size.mWidth, size.mHeight))
        {
            width = size.mWidth;
            height = size.mHeight;
            return;
        }
    width = std::min(width, std::end(kStandardSizes)[-1].mWidth);
    height = std::min(height, std::end(kStandardSizes)[-1].mHeight);
}

void FitWindowModeToDesktop()
{
    Platform::sDesktopArea area;
    if (gWindowMode.mWindowed && Platform::GetDesktopArea(gDetailSettings.mAdapter, area))
        FitWindowToDesktop(gWindowMode.mWidth, gWindowMode.mHeight, area.mWidth, area.mHeight);
}

bool CreateGameWindow(Platform::eWindowApi api)
{
    Platform::sWindowDesc desc;
    desc.mTitle = "Korvan";
    desc.mX = kFirstX;
    desc.mY = kFirstY;
    desc.mClientWidth = gWindowMode.mWidth;
    desc.mClientHeight = gWindowMode.mHeight;
    desc.mApi = api;
    gFirstShow = true;
    return gGameWindow.Create(desc);
}

int TranslateVirtualKey(eKey key)
{
    const int k = int(key);
    if (k >= int(eKey::A) && k <= int(eKey::Z))
        return kGameKeyLetterA + (k - int(eKey::A));
    if (k >= int(eKey::Digit0) && k <= int(eKey::Digit9))
        return kGameKeyDigit0 + (k - int(eKey::Digit0));
    switch (key)
    {
    case eKey::Backspace: return kGameKeyBackspace;
    case eKey::Tab: return kGameKeyTab;
    case eKey::Enter:
    case eKey::PadEnter: return kGameKeyEnter;
    case eKey::LeftShift:
    case eKey::RightShift: return kGameKeyShift;
    case eKey::LeftControl:
    case eKey::RightControl: return kGameKeyControl;
    case eKey::LeftAlt:
    case eKey::RightAlt: return kGameKeyAlt;
    case eKey::PageUp: return kGameKeyPageUp;
    case eKey::PageDown: return kGameKeyPageDown;
    case eKey::End: return kGameKeyEnd;
    case eKey::Home: return kGameKeyHome;
    case eKey::Left: return kGameKeyLeft;
    case eKey::Up: return kGameKeyUp;
    case eKey::Right: return kGameKeyRight;
    case eKey::Down: return kGameKeyDown;
    case eKey::Insert: return kGameKeyInsert;
    case eKey::Delete: return kGameKeyDelete;
    case eKey::Escape: return kGameKeyEscape;
    case eKey::Space: return kGameKeySpace;
    default: return -1;
    }
}

void KeyUp(eKey key)
{
    const int code = TranslateVirtualKey(key);
    if (code >= 0 && code <= 255)
        KeyTable[code] = 0;
}

void ResetInputOnFocusLoss()
{
    MouseButtonBits = 0;
    TextInputReset();
    for (int port = 0; port < gControllerPortCount; ++port)
        gControllerPorts[port]->Clear();
}

bool HandleWindowEvent(const Platform::sEvent& event, int& quitCode)
{
    switch (event.mKind)
    {
    case eEventKind::Quit: quitCode = event.mQuitCode; return true;
    case eEventKind::CloseRequested:
        // Tearing the graphics down here would leave the race drawing into freed scene lists for the
        // frames before the loop ends; the loop ends at once instead.
        SaveWindowPosition();
        quitCode = 0;
        return true;
    case eEventKind::FocusGained:
        HasFocus = 1;
        FocusGraceFrames = 0;
        break;
    case eEventKind::FocusLost:
        ResetInputOnFocusLoss();
        if (gAlwaysFocused)
            break;
        HasFocus = 0;
        FocusGraceFrames = kFocusGraceFrames;
        break;
    case eEventKind::AppActivated: AppActive = true; break;
    case eEventKind::AppDeactivated: AppActive = gAlwaysFocused; break;
    case eEventKind::KeyDown: HandleKeyDown(event); break;
    case eEventKind::KeyUp: KeyUp(event.mKey); break;
    case eEventKind::Character: HandleCharacter(event.mChar); break;
    case eEventKind::MouseButtonDown:
        MouseButtonBits |= MouseBit(event.mButton);
        UpdateCursor();
        break;
    case eEventKind::MouseButtonUp:
        MouseButtonBits &= ~MouseBit(event.mButton);
        UpdateCursor();
        break;
    default: break;
    }
    return false;
}

void RestoreWindowPosition(int clientWidth, int clientHeight)
{
    int32_t x = 0;
    int32_t y = 0;
    if (!Platform::ReadStoredValue(gStoredValuesPath, kWindowX, x))
        x = 0;
    if (!Platform::ReadStoredValue(gStoredValuesPath, kWindowY, y))
        y = 0;
    // A stored place from another desktop is brought back onto this one.
    if (Platform::sDesktopArea area; gWindowMode.mWindowed && Platform::GetDesktopArea(gDetailSettings.mAdapter, area))
    {
        x = std::clamp(x, area.mX, std::max(area.mX, area.mX + area.mWidth - clientWidth - kFrameWidth));
        y = std::clamp(y, area.mY, std::max(area.mY, area.mY + area.mHeight - clientHeight - kFrameHeight));
    }
    gGameWindow.SetClientSize(clientWidth, clientHeight);
    gGameWindow.SetPosition(x, y);
    if (gFirstShow)
    {
        gGameWindow.Show();
        UpdateCursor();
    }
    if (gWindowMode.mWindowed || gFirstShow)
        gPlacement = {x, y};
    gFirstShow = false;
}

void SaveWindowPosition()
{
    if (!gGameWindow.IsOpen())
        return;
    if (gWindowMode.mWindowed)
        gPlacement = gGameWindow.GetPosition();
    // A failed write leaves the old position; the next start uses that.
    Platform::WriteStoredValue(gStoredValuesPath, kWindowX, gPlacement.mX);
    Platform::WriteStoredValue(gStoredValuesPath, kWindowY, gPlacement.mY);
}

void RestoreWindowedPlacement()
{
    if (!gWindowMode.mWindowed)
        return;
    gGameWindow.SetFullScreen(false);
    gGameWindow.SetClientSize(gWindowMode.mWidth, gWindowMode.mHeight);
    gGameWindow.SetPosition(gPlacement.mX, gPlacement.mY);
}

void ApplyWindowMode()
{
    RestoreWindowPosition(gWindowMode.mWidth, gWindowMode.mHeight);
    RestoreWindowedPlacement();
    gGameWindow.MoveToDisplay(gDetailSettings.mAdapter);
    if (!gWindowMode.mWindowed)
        gGameWindow.SetFullScreen(true);
}

int GetLanguageId()
{
    if (gLanguage.Value() != 0)
        return gLanguage.Value();
    static const struct
    {
        const char* mCode;
        int mId;
    } kLanguages[] = {{"cs", 5},  {"de", 7},  {"en", 9},  {"es", 10}, {"fr", 12},
                      {"it", 16}, {"ja", 17}, {"pl", 21}, {"ru", 25}};
    char code[8];
    Platform::GetUserLanguage(code, sizeof(code));
    for (const auto& language : kLanguages)
        if ((Utf8CompareNoCase(code, language.mCode) == 0))
            return language.mId;
    return 9;
}

const char* GetLanguageName()
{
    switch (GetLanguageId())
    {
    case 5: return "Czech";
    case 7: return "German";
    case 10: return "Spanish";
    case 12: return "French";
    case 16: return "Italian";
    case 17: return "Japanese";
    case 21: return "Polish";
    case 25: return "Russian";
    default: return "English";
    }
}

bool IsCzechPolishOrRussian()
{
    const int id = GetLanguageId();
    return id == 5 || id == 21 || id == 25;
}

bool IsUSVersion()
{
    return gUsVersion.Value();
}
