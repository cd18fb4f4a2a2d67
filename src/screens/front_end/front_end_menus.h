#pragma once
// Which menu the player meets whenever the front end is entered (after start-up, after a race, after a
// notice, after leaving the profiles), and the main menu itself.

#include <cstdint>

/// The menu the player was in when a race started, so that the menus return there.
enum class eMenuState : int32_t
{
    SinglePlayer = 0,
    MainMenu = 1,
    QuickRace = 2,
    Career = 3,
    Championship = 4,
    TimeTrial = 6,
    Minigames = 7,
    Replays = 8,
    InsideOptions = 9,
};

eMenuState MenuState();
void SetMenuState(eMenuState state);

/// The entry to the menus: the sign-on screen when nobody is signed in, else the mode menu.
void EnterFrontEndMenus(bool keepTheme);
void ShowFrontEndEntryScreen();
/// The menu that fits MenuState.
void EnterModeMenu();
/// The main menu at an item.
void ShowMainMenu(int32_t item);
/// Back from a menu that the main menu opened: to the main menu in the history, or the main menu afresh.
void ReturnToMainMenu();

/// Asks whether to quit the game; Yes ends the program in good order.
void ShowQuitGamePrompt();
