#pragma once
// Loads the game tables from a folder of data scripts, found by table name as the game's lookup hook finds
// them, and clears them again after each test.
#include "data/game_tables.h"

#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline std::unique_ptr<Scripting::LuaScript> OpenFromData(const char* name)
{
    const std::string path = std::string("data|") + name + ".lua";
    return std::make_unique<Scripting::LuaScript>(path.c_str());
}

class GameTablesFixture : public ::testing::Test
{
protected:
    /// folder ends with a slash.
    void LoadTablesFrom(const std::string& folder)
    {
        VesClearFactories();
        mData.SetFolder(folder);
        VesRegisterFactory(&mData);
        Scripting::SetScriptLookupHook(OpenFromData);
        ASSERT_TRUE(LoadTeams());
        ASSERT_TRUE(LoadBikeModels());
        ASSERT_TRUE(LoadRiders());
        ASSERT_TRUE(LoadTracks());
        ASSERT_TRUE(LoadLiveryTables());
    }
    void TearDown() override
    {
        ClearGameTables();
        Scripting::SetScriptLookupHook(nullptr);
        VesClearFactories();
    }

    WinFileFactory mData{"data", 65536};
};
