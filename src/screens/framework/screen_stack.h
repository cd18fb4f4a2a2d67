#pragma once
// The one stack of nine layers that every menu screen lives on, in the front end and during a race. A
// screen is shown on a layer with a callback and a data block; the stack runs the entry and exit
// transitions, gives the topmost screen its player's menu buttons, calls the callback with what the screen
// returns, keeps a history per layer so that "back" returns to the previous screen with its block as it
// was, and draws the layers from the bottom up.
//
// The owner of a context calls InitScreenStack when it starts, UpdateScreens once per update and
// DrawScreens once per drawn frame (see race_screens.h for the race).

#include "screens/framework/screen.h"

#include <cstdint>

/// The history depth both contexts use.
inline constexpr int32_t kScreenHistoryDepth = 16;

/// Builds empty tables with a history of depth entries per layer; a later call starts afresh.
void InitScreenStack(int32_t historyDepth = kScreenHistoryDepth);
/// Empties every layer and history without calling any screen; used before the screens of a context go.
void ClearScreenStack();

/// The stack's default callback, which does nothing.
void NoScreenCallback(sScreenData& data, int32_t result);

/// Shows screen on layer (ScreenLayer::kOwn for its default). data is copied; the caller's block may be a
/// temporary. player -1 means any signed-in player. record pushes the layer's current entry into its
/// history first; immediate skips the transitions.
void ShowScreen(Screen* screen, ScreenCallback callback, const sScreenData& data, int32_t player, int32_t layer,
                bool record, bool immediate);
/// The same with an empty block.
void ShowScreen(Screen* screen, ScreenCallback callback, int32_t player, int32_t layer, bool record, bool immediate);
void GoBackScreen(int32_t layer);
void CloseScreenLayer(int32_t layer, bool immediate);
/// Closes the topmost layer whose current screen is screen; nothing when it is not shown.
void CloseScreen(const Screen* screen);

void UpdateScreens();
void UpdateScreenTransitions();
void DrawScreens();

/// The menu buttons of a player this frame (-1: any player). entryScreen is the screen that asks.
uint32_t ReadMenuButtons(int32_t player, const Screen* entryScreen);

void PushLayerHistory(int32_t layer);
/// Removes the newest history entry; returns its screen (or none). Its block is dropped.
Screen* PopLayerHistory(int32_t layer);
/// Pops layer 2's history down to screen; returns the newest entry's screen then (screen, or none).
Screen* DropLayerHistoryTo(const Screen* screen);

/// The block of the entry showing screen (searched from layer 8 down, current entries first, then, with
/// includeLeaving, leaving ones), and its layer; null when it is not shown.
sScreenData* FindScreenEntry(const Screen* screen, int32_t* layerOut, bool includeLeaving);
bool IsScreenShown(const Screen* screen);
int32_t GetShownScreenPlayer(const Screen* screen);
ScreenCallback GetShownScreenCallback(const Screen* screen);
/// The current screen of a layer; for ScreenLayer::kOwn the topmost non-empty layer other than 3.
Screen* GetLayerScreen(int32_t layer);
/// True when some layer's current (or, with includeLeaving, leaving) screen has every bit of mask.
bool FindLayerWithScreenFlags(uint32_t mask, bool includeLeaving);
/// Entries of a layer's history that hold a screen.
int32_t LayerHistoryCount(int32_t layer);
/// The transition position of the layer's current entry; 1 when the layer is empty.
float LayerPosition(int32_t layer);

/// The player who may act in the menus, -1 for any.
int32_t ActingPlayer();
void SetActingPlayer(int32_t player);
/// Items of the new block minus those of the block it replaced, at the last ShowScreen.
int32_t MenuItemCountChange();
/// True only while DrawScreens draws a focused screen.
bool FocusedScreenDrawing();
/// Set by UpdateScreens when this frame's buttons held accept, back or start, until a screen change plays
/// the menu sound for them; screens that change screens themselves clear it.
bool MenuSoundPending();
void ClearMenuSoundPending();
uint32_t LastMenuButtons();

/// Where the menu buttons come from: the player's newly pressed and repeat words. The race and the front
/// end install the controller ports; tests install their own.
struct sMenuInput
{
    uint32_t mPressed = 0;
    uint32_t mRepeat = 0;
    bool mUsesPad = false; ///< The player's controller is a pad: texts show pad button icons
    uint32_t mHeld = 0;
    int8_t mStickY = 0; ///< -127..127, up positive
    int8_t mStickX = 0; ///< -127..127, right positive
};
using MenuInputSource = bool (*)(int32_t player, sMenuInput& out);
void SetMenuInputSource(MenuInputSource source, int32_t playerCount);
/// The raw words of a player's controller this frame, for screens that steer with held buttons.
bool ReadMenuInput(int32_t player, sMenuInput& out);
