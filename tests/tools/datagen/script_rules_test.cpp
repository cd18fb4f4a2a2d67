// The data scripts as the builder places them: found through the game's mounts on the paths the game's
// script look-up forms, unchanged, and a script that does not compile stopping the build at its line.

#include "datagen_run.h"

#include "data/game_tables.h"
#include "data/split_times.h"
#include "rules/script_rules.h"
#include "storage/files/mounting/mount_table.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace
{

/// The game's look-up for English: the AI lists from the scripts archive, the rest loose.
std::unique_ptr<Scripting::LuaScript> FindEnglishScript(const char* name)
{
    const std::string path =
        std::string(std::string(name) == "ailist" ? "root_archive|" : "") + "scripts/" + name + ".English.lua";
    return std::make_unique<Scripting::LuaScript>(path.c_str());
}

TEST(DatagenScripts, TheGameFindsTheScriptsUnchangedAndLoadsThem)
{
    cDatagenWorkspace work;
    const sDatagenRun run = work.Run();
    ASSERT_EQ(run.mExitCode, 0) << run.mErrors;
    for (const char* name : {"tracks", "teams", "bikes", "riders", "liveries", "season", "split_times"})
        EXPECT_EQ(ReadBytes(work.Out() / "scripts" / (std::string(name) + ".English.lua")),
                  ReadBytes(work.Assets() / "scripts" / (std::string(name) + ".lua")))
            << name;
    const fs::path data = work.Out().parent_path() / "pcdata";
    fs::rename(work.Out(), data);

    sMountSettings settings;
    settings.mFolders.mCommandLine = "'" + (data.parent_path() / "korvan").string() + "'";
    settings.mFolders.mHome = (data.parent_path() / "home").string();
    ASSERT_TRUE(MountFileSystems(settings));
    Scripting::SetScriptLookupHook(FindEnglishScript);
    EXPECT_TRUE(LoadTeams());
    EXPECT_TRUE(LoadBikeModels());
    EXPECT_TRUE(LoadRiders());
    EXPECT_TRUE(LoadTracks());
    EXPECT_TRUE(LoadLiveryTables());
    EXPECT_EQ(GameTables().mRiders.size(), 42u);
    EXPECT_EQ(GameTables().mTracks.size(), static_cast<size_t>(kNoTrack));
    EXPECT_FALSE(GameTables().mBikeLiveries.empty());
    // Every track's lap goals and simulated sessions are reckoned from its reference lap.
    ASSERT_TRUE(LoadSplitTimes());
    for (int track = 0; track < kNoTrack; ++track)
        EXPECT_GT(SplitTimesOfTrack(track).mLap, 20 * 60) << TrackKey(track);

    auto ailist = Scripting::CallScriptLookupHook("ailist");
    ASSERT_TRUE(ailist->Ran());
    EXPECT_TRUE(ailist->State().HasFieldIn(nullptr, Scripting::ScriptKey("ailist")));
    ClearGameTables();
    Scripting::SetScriptLookupHook(nullptr);
}

TEST(DatagenScripts, AScriptThatDoesNotCompileStopsTheBuildAtItsLine)
{
    cDatagenWorkspace work;
    const std::string teams = work.ReadAsset("scripts/teams.lua");
    const size_t line = std::count(teams.begin(), teams.begin() + teams.find("crew_outfit = 2"), '\n') + 1;
    work.EditAsset("scripts/teams.lua", "crew_outfit = 2", "crew_outfit 2");
    const sDatagenRun run = work.Run();
    EXPECT_EQ(run.mExitCode, 1);
    EXPECT_NE(run.mErrors.find("assets/scripts/teams.lua:" + std::to_string(line) + ": "), std::string::npos)
        << run.mErrors;

    // A precompiled chunk is refused as the game refuses it.
    work.WriteAsset("scripts/riders.lua", "\x1bLua\x51");
    cBuildContext context(work.Assets());
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(CheckedScript(context, "scripts/riders.lua", bytes));
    ASSERT_EQ(context.Faults().size(), 1u);
    EXPECT_NE(context.Faults()[0].find("assets/scripts/riders.lua: a precompiled chunk"), std::string::npos);
}

TEST(DatagenScripts, ADamagedSeasonTableStopsTheBuildNamingIt)
{
    cDatagenWorkspace work;
    work.EditAsset("scripts/season.lua", "form_spread = 60", "form_spread = -3");
    const sDatagenRun run = work.Run();
    EXPECT_EQ(run.mExitCode, 1);
    EXPECT_NE(run.mErrors.find("assets/scripts/season.lua"), std::string::npos) << run.mErrors;
    EXPECT_NE(run.mErrors.find("form_spread"), std::string::npos) << run.mErrors;
}

} // namespace
