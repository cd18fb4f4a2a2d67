#pragma once
// The built game data's front-end archive mounted as the game mounts it ("root_archive|frontend/..."), for
// tests of the files the data builder ships.
#include "storage/files/archive/ark_loader.h"
#include "storage/files/folder/folder_factory.h"
#include "storage/files/ves_error.h"

#include <filesystem>
#include <string>

class cShippedFrontEnd
{
public:
    /// False when no game data is built (the test then skips) or the mounts are refused.
    bool Mount()
    {
        if (!std::filesystem::exists(Folder() / "frontend.ark"))
            return false;
        VesClearFactories();
        mFolder.SetFolder(Folder().string() + "/");
        return VesRegisterFactory(&mFolder) && VesRegisterFactory(&mArchive);
    }
    ~cShippedFrontEnd() { VesClearFactories(); }

    static std::filesystem::path Folder() { return std::filesystem::path(KORVAN_BINARY_DIR) / "bin" / "pcdata"; }

private:
    WinFileFactory mFolder{"data", 65536};
    ArkFactory mArchive{"root_archive", "data|"};
};
