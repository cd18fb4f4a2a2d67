#include "game/race/game_data_startup.h"

#include "game/challenge/challenge_table.h"
#include "game/flow/fixed_step_runner.h"
#include "game/race/race_crowd.h"
#include "game/race/race_load.h"
#include "game/race/start_placement.h"
#include "game/season/season_rules.h"
#include "game/settings/game_settings.h"

#include "core/debug_output.h"
#include "core/fatal_error.h"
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
#include "storage/files/handles.h"
#include "storage/files/ves_factory.h"

#include <cstring>
#include <memory>
#include <string>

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

// A record script that is there but gives none of its records (empty, damaged, or another table's script)
// leaves the game with nothing to race: the start ends, naming the file. A missing one has been reported
// by the file library, and the game starts without its records.
void RequireRecords(const char* name, bool loaded, size_t records)
{
    if (loaded && records > 0)
        return;
    char path[256];
    StrFormat(path, sizeof(path), "data|scripts/%s.%s.lua", name, GetLanguageName());
    if (!VesProbe(path))
        return;
    const std::string file = VesFileOnDisk(path);
    char text[600];
    StrFormat(text, sizeof(text), "The game data script %s %s no \"%s\" table.", file.c_str(),
              loaded ? "holds" : "could not be run and gave", name);
    FatalError(text);
}

// Every loader reports its own failure; the race checks for the records it needs when it loads.
void LoadGameTables()
{
    const sGameTables& tables = GameTables();
    const bool teams = LoadTeams();
    RequireRecords("teams", teams, tables.mTeams.size());
    const bool bikes = LoadBikeModels();
    RequireRecords("bikes", bikes, tables.mBikes.size());
    const bool riders = LoadRiders();
    RequireRecords("riders", riders, tables.mRiders.size());
    const bool liveries = LoadLiveryTables();
    RequireRecords("liveries", liveries, tables.mBikeLiveries.size());
    const bool tracks = LoadTracks();
    RequireRecords("tracks", tracks, tables.mTracks.size());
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
