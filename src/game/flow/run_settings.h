#pragma once
// How the game runs and where it starts ("run/...", "main/start_mode"; "telnet" belongs to the debug
// console). The fixed-step runner and the start of the game states read them.
#include <cstdint>

enum class eStartMode : uint8_t
{
    Attract,
    Frontend,
    Game,
};

struct sRunSettings
{
    bool mUpdateInput = true;
    bool mGo = true;
    bool mPrintUpdateDiagnostics = false;
    int32_t mStep = 0;           ///< 0..10000
    int32_t mGrab = 0;           ///< 0..1000
    float mSpeed = 1.0f;         ///< 0.01..10
    int32_t mUpdateThrottle = 0; ///< "Profiler_Qelm/game_update_throttle", 0..6
    bool mBreak = false;         ///< Declared; nothing reads it
};

extern sRunSettings gRunSettings;

/// "main/start_mode": where the game starts.
eStartMode StartMode();
