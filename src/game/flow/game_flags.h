#pragma once
// The game flags word: which state is installed and, during a race, the race's own bits.

#include <cstdint>

enum eGameFlag : uint32_t
{
    kGameFlagRace = 0x1,           ///< The race state is installed
    kGameFlagFrontEnd = 0x2,       ///< The front-end state is installed
    kGameFlagLoading = 0x4,        ///< A loading sequence runs
    kGameFlagLoadingRace = 0x8,    ///< The loading sequence leads into a race
    kGameFlagReplay = 0x10,        ///< A replay of the race is watched; nothing is recorded
    kGameFlagRaceScreen = 0x20,    ///< Set and cleared by the in-race screens
    kGameFlagSessionOver = 0x40,   ///< Race phase 10 or later was reached
    kGameFlagPaused = 0x80,        ///< The race is paused
    kGameFlagLeaving = 0x100,      ///< The race is being left; frame counter and phases stop
    kGameFlagToAttract = 0x200,    ///< Leaving for the attract sequence
    kGameFlagNextRace = 0x400,     ///< Leaving for the next race
    kGameFlagQuitFromMenu = 0x800, ///< Quit from a menu (with kGameFlagLeaving)
    kGameFlagRestart = 0x1000,     ///< The race restarts in place
    kGameFlagFadeOut = 0x2000,     ///< The picture fades to black
    kGameFlagFastForward = 0x4000, ///< Each step runs four race steps
    kGameFlagTransition = 0x10000, ///< A state transition is in progress
    kGameFlagCutScene = 0x20000,   ///< A cut scene plays
};

/// The flags, shared by the whole game; whole values are written when a state is installed.
extern uint32_t GameFlags;
/// The value the flags had before the last change made through SetGameFlagsWord.
extern uint32_t PreviousGameFlags;

/// Stores a new flags word, keeping the old one in PreviousGameFlags; the same value changes nothing, so
/// a mode switched on twice is still switched back to what came before it.
void SetGameFlagsWord(uint32_t flags);
