#pragma once
// A test whose program writes korvan.log: the log goes to a folder of this process's own, read back whole.

#include "pc/sys_log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class cLogFolderTest : public testing::Test
{
protected:
    explicit cLogFolderTest(const char* name)
        : mFolder(std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(getpid())))
    {
    }
    void SetUp() override
    {
        std::filesystem::create_directories(mFolder);
        SetSysLogFolder(mFolder.c_str());
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }
    std::string Log() const
    {
        std::stringstream s;
        s << std::ifstream(mFolder / "korvan.log").rdbuf();
        return s.str();
    }

    std::filesystem::path mFolder;
};
