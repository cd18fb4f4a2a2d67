#pragma once
// A folder mount "exe" over a scratch folder of the build, for tests that read and write files.
#include "storage/files/folder/folder_factory.h"

#include <filesystem>
#include <string>

inline const std::filesystem::path& TestExeFolder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path path = std::filesystem::path(KORVAN_BINARY_DIR) / "tweak_test_exe";
        std::filesystem::create_directories(path);
        static WinFileFactory factory("exe", 4096);
        factory.SetFolder(path.string() + "/");
        VesRegisterFactory(&factory);
        return path;
    }();
    return folder;
}
