#pragma once
// The race-cheat menu: one of the drawing cheats, previewed on the menus while it is chosen, and two
// further switches, kept in the caller's cheat word. No menu opens it.
#include "game/flow/cheats.h"

#include <cstdint>

/// The caller's word: bits 0-13 the chosen cheat, bit 14 the turbo switch, bit 15 the bell switch.
namespace RaceCheatWord
{
constexpr uint16_t kCheatMask = 0x3FFF;
constexpr uint16_t kTurbo = 0x4000;
constexpr uint16_t kBell = 0x8000;
} // namespace RaceCheatWord

/// The drawing cheats the menu offers, in its list order after "none" (choice 0).
inline constexpr int kRaceCheatChoices = 11;
/// The cheat of a list choice; eCheat::None for 0 and for any choice outside the list.
eCheat CheatOfRaceCheatChoice(int32_t choice);
/// The list choice of a cheat; 0 for a cheat the list does not offer.
int32_t RaceCheatChoiceOf(eCheat cheat);

/// Shows the menu for the word, which must outlive it; back writes the choices into it.
void ShowRaceCheatScreen(uint16_t* word);
