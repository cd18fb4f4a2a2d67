#pragma once
// A small mount table over a temporary folder, with an error callback that records what it is told.

#include "temp_folder.h"

#include "storage/files/archive/ark_loader.h"
#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct sReport
{
    VesError mCode;
    std::string mPath;
};

class MountFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VesClearFactories();
        mData.SetFolder(mFolder.Folder());
        mEmpty.SetFolder(mFolder.Folder());
        mSmall.SetFolder(mFolder.Folder());
        mStdio.SetFolder(mFolder.Folder());
        for (VesFactory* factory : std::initializer_list<VesFactory*>{&mData, &mTracks, &mEmpty, &mSmall, &mStdio})
            VesRegisterFactory(factory);
        VesSetArchiveKeepOpen(true);
        gReports().clear();
        mPrevious = VesSetErrorCallback([](VesError code, const char*, const char* path) {
            gReports().push_back({code, path});
        });
    }
    void TearDown() override
    {
        ArkCloseArchive();
        VesSetErrorCallback(mPrevious);
        VesClearFactories();
    }

    static std::vector<sReport>& gReports()
    {
        static std::vector<sReport> reports;
        return reports;
    }
    static std::string ReadAll(Loader& loader)
    {
        std::string text(loader.Remaining(), '\0');
        text.resize(loader.Read(text.data(), static_cast<uint32_t>(text.size())));
        return text;
    }

    cTempFolder mFolder;
    WinFileFactory mData{"data", 131072};
    ArkFactory mTracks{"track_archive", "data|tracks\\"};
    WinFileFactory mEmpty{"", 131072};
    WinFileFactory mSmall{"small", 16}; ///< Tiny buffers, so that reads cross refills
    stdioFactory mStdio{"stdio", 1024};
    VesErrorCallback mPrevious = nullptr;
};
