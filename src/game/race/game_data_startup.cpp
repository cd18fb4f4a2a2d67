#include "game/race/game_data_startup.h"

#include "game/challenge/challenge_table.h"
#include "game/flow/fixed_step_runner.h"
#include "game/race/race_crowd.h"
#include "game/race/race_load.h"
#include "game/race/start_placement.h"
#include "game/season/season_rules.h"
#include "game/settings/game_settings.h"

#include "core/debug_output.h"
#include "core/format.h"
#include "core/heap/kv_heap_interface.h"
#include "data/game_tables.h"
#include "data/split_times.h"
#include "frontend/text/font.h"
#include "frontend/text/text_style.h"
#include "pc/game_window.h"
#include "physics/bike/phys_bike_config.h"
#include "scripting/lua_state.h"
#include "storage/files/archive/ark_cache.h"

#include <cstring>
#include <memory>

namespace
{

// A data script by its table name, in the current language: the data builder leaves the record scripts
// loose in the data folder, and the AI lists in the scripts archive.
std::unique_ptr<Scripting::LuaScript> FindGameScript(const char* name)
{
    char path[256];
    if (std::strcmp(name, "ailist") == 0)
        StrFormat(path, sizeof(path), "scripts/%s.%s.lua", name, GetLanguageName());
    else
        StrFormat(path, sizeof(path), "data|scripts/%s.%s.lua", name, GetLanguageName());
    return std::make_unique<Scripting::LuaScript>(path);
}

// Every loader reports its own failure; the race checks for the records it needs when it loads.
void LoadGameTables()
{
    LoadTeams();
    LoadBikeModels();
    LoadRiders();
    LoadLiveryTables();
    LoadTracks();
    // The reference laps are keyed by track: read after the tracks.
    if (!LoadSplitTimes())
        DebugPrintf("Game data: the script \"split_times\" could not be run; no track has a reference lap\n");
    LoadSeasonRules();
    // The physics' set-up records of every bike model.
    LoadBikeSetupData();
    LoadRollingStartParams();
    // The challenges name the tracks by their keys.
    BuildChallengeTable();
}

} // namespace

void GameDataStartup()
{
    Scripting::SetScriptLookupHook(&FindGameScript);
    LoadGameTables();
    if (gGameSettings.mTrack.Text()[0] && RaceTrackId() != kNoTrack)
        DebugPrintf("Current track %s\n", gGameSettings.mTrack.Text());
    // The menu font and the button icons outlive every race: they are made before the first game level is
    // pushed.
    LoadMenuFont();
    AllocButtonIconTextures();
    LoadButtonIcons();
    VesSetArchiveKeepOpen(true);
    // The crowd's manager lives for the process; each race fills and empties it.
    CreateCrowdManager();
    if (cKvHeapInterface* heap = GetGameHeap())
        heap->PushGameLevel();
    GameStepRunner().ResetGameTime();
}
