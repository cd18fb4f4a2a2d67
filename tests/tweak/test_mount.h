#pragma once
// A folder mount "exe" over a scratch folder of the build, for tests that read and write files.
#include "../scratch_folder.h"
#include "storage/files/folder/folder_factory.h"

#include <filesystem>
#include <string>

inline const std::filesystem::path& TestExeFolder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path path = MakeScratchFolder("tweak_test_exe");
        static WinFileFactory factory("exe", 4096);
        factory.SetFolder(path.string() + "/");
        VesRegisterFactory(&factory);
        return path;
    }();
    return folder;
}
