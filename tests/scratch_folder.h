#pragma once
// A scratch folder of this test process's own, removed when the process ends. The test programs run side by
// side and write files of the same names, so a shared folder would let one program read another's file.

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

inline std::filesystem::path MakeScratchFolder(const std::string& name)
{
    struct cRemoveAtExit
    {
        std::vector<std::filesystem::path> mPaths;
        ~cRemoveAtExit()
        {
            std::error_code ignored;
            for (const auto& path : mPaths)
                std::filesystem::remove_all(path, ignored);
        }
    };
    static cRemoveAtExit removeAtExit;
    std::filesystem::path path = std::filesystem::path(KORVAN_BINARY_DIR) / name / std::to_string(::getpid());
    std::filesystem::create_directories(path);
    removeAtExit.mPaths.push_back(path);
    return path;
}
