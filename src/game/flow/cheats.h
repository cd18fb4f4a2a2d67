#pragma once
// The cheats, each three times: the menus' choice ("cheats/"), the value taken into the next race
// ("cheats/init/") and the value in effect while the race runs ("cheats/render/"). A cheat that is locked
// has only "off" allowed in its mask, so every move between the sets leaves it off.

#include "tweak/tweak.h"

#include <cstdint>

enum class eCheat : uint8_t
{
    None,
    MirrorTrack,
    ReverseTrack,
    Toon,
    Wireframe,
    GrowColor,
    Sketch,
    Brringadingding,
    Emboss,
    KillColor,
    Turbo,
    PopVideo,
    Mosaic,
    Edged,
    Kalidescope,
    Count
};
inline constexpr int kCheatCount = int(eCheat::Count);

struct sCheatSet
{
    BoolTweakVariable* mCheats[kCheatCount];

    BoolTweakVariable& operator[](eCheat cheat) const { return *mCheats[int(cheat)]; }
    bool On(eCheat cheat) const { return mCheats[int(cheat)]->Value(); }
};

/// The menus' choices, the values for the next race and those in effect.
const sCheatSet& ChosenCheats();
const sCheatSet& RaceCheats();
const sCheatSet& RenderCheats();

/// Race and render values off (or their first allowed value from off): no cheat works while loading.
void ResetCheats();
/// The race values from the menus' choices; the race load runs it.
void ApplyCheatsForRace();
/// The render values from the race values; run when the race state is installed.
void ApplyCheatsToRender();

/// The debug switches that the unlock and credit logic reads ("debugcheat/...").
struct sDebugCheats
{
    BoolTweakVariable mFreePurchases{false, "debugcheat/freepurchases"}; ///< Bikes cost nothing in the career
    BoolTweakVariable mFreeCredits{false, "debugcheat/freecredits"};
    BoolTweakVariable mUnlockTracks{false, "debugcheat/unlock all tracks"};
    BoolTweakVariable mUnlockRiders{false, "debugcheat/unlock all riders"};
    BoolTweakVariable mUnlockChampionships{false, "debugcheat/unlock all championships"};
    BoolTweakVariable mUnlockLiveries{false, "debugcheat/unlock all liveries"};
    BoolTweakVariable mUnlockChallenges{false, "debugcheat/unlock all challenges"};
    BoolTweakVariable mUnlockEverything{false, "debugcheat/unlock everything"};   ///< The master switch
    BoolTweakVariable mMinigamesUnlocked{false, "debugcheat/minigames_unlocked"}; ///< No minigame exists yet
};
extern sDebugCheats gDebugCheats;

/// Single settings of the same unit.
struct sCheatUnitSettings
{
    FloatTweakVariable mCockpitSteerFactor{0.05f, "display/cockpit/steer_factor", -2.0f, 2.0f};
    BoolTweakVariable mDebugText{true, "overlays/debug_text"};         ///< Nothing reads it
    BoolTweakVariable mDebugTextD3D{false, "overlays/debug_text_D3D"}; ///< Nothing reads it
};
extern sCheatUnitSettings gCheatUnitSettings;
