#pragma once

#include "platform/events.h"
#include "platform/window.h"

#include <cstdint>

/// The game's one window; others draw on it.
extern Platform::cWindow gGameWindow;

/// 1 while the window has the keyboard focus (always, unattended).
extern int32_t HasFocus;
/// Frames still run after the focus was lost.
extern int32_t FocusGraceFrames;
/// The game is the active application.
extern bool AppActive;
/// Mouse buttons held: 1 left, 2 right, 4 middle.
extern uint32_t MouseButtonBits;

enum eMouseButtonBit : uint32_t
{
    kMouseLeft = 1,
    kMouseRight = 2,
    kMouseMiddle = 4,
};

constexpr int32_t kFocusGraceFrames = 30;

/// The video mode that the window is sized for.
struct sWindowMode
{
    bool mWindowed = true;
    int mWidth = 640;
    int mHeight = 480;
};
extern sWindowMode gWindowMode;

/// The client size a window asked for at width x height gets on a desktop area of that size: its own when
/// it fits with room for the window's frame, else the largest standard size below it that does (the
/// smallest standard size when none does).
void FitWindowToDesktop(int& width, int& height, int desktopWidth, int desktopHeight);
/// A windowed mode is fitted to the desktop the window opens on.
void FitWindowModeToDesktop();

/// Creates the window, hidden, at its first place; api says whether it will be drawn with OpenGL.
bool CreateGameWindow(Platform::eWindowApi api);
/// Handles one event, as the window procedure does. Returns true when it ends the loop (Quit, or the
/// window's close); quitCode then holds its code. A close keeps the window: the race, the graphics and
/// then the window go in the shut-down's own order, with no frame drawn in between.
bool HandleWindowEvent(const Platform::sEvent& event, int& quitCode);

/// Game key code of a key (see eGameKey), or -1 for keys the table does not record.
int TranslateVirtualKey(Platform::eKey key);
void KeyUp(Platform::eKey key);

/// Clears what is held when the window loses the focus: mouse buttons, typed text, every port's buttons.
void ResetInputOnFocusLoss();

/// When set, the window counts as focused whatever happens (unattended runs).
void SetAlwaysFocused(bool always);

/// Sizes and places the window for the current mode and shows it on the first call.
void ApplyWindowMode();
void RestoreWindowPosition(int clientWidth, int clientHeight);
void SaveWindowPosition();
void RestoreWindowedPlacement();
/// The file of the stored window position.
void SetStoredValuesPath(const char* path);

/// The name of the configured language (or the user's), such as "German"; "English" for others.
const char* GetLanguageName();
/// The language number: the setting "language" when not 0, else the user's language.
int GetLanguageId();
bool IsCzechPolishOrRussian();
bool IsUSVersion();
