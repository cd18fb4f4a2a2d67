#pragma once
// A track folder for the map-file tests: "track_archive|oval/oval.map" is the file that WriteMap writes, in
// a scratch folder of the test program's own. Open errors are kept quiet; the tests check the results.

#include "scratch_folder.h"

#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"
#include "storage/files/ves_error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class MapFileFolder : public ::testing::Test
{
protected:
    static constexpr const char* kMapPath = "track_archive|oval/oval.map";

    /// name is the scratch folder's, one per test program.
    void OpenFolder(const std::string& name)
    {
        mRoot = MakeScratchFolder(name);
        std::filesystem::create_directories(mRoot / "oval");
        VesClearFactories();
        mTracks.SetFolder(mRoot.string() + "/");
        VesRegisterFactory(&mTracks);
        mPrevious = VesSetErrorCallback([](VesError, const char*, const char*) {});
    }
    void TearDown() override
    {
        VesSetErrorCallback(mPrevious);
        VesClearFactories();
    }
    void WriteMap(const std::vector<uint8_t>& bytes)
    {
        std::ofstream(mRoot / "oval" / "oval.map", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    std::filesystem::path mRoot;
    WinFileFactory mTracks{"track_archive", 4096};
    VesErrorCallback mPrevious = nullptr;
};
