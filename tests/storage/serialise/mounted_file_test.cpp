// Serialised files read and written through a folder mount of the file library.

#include "storage/serialise/serialise_bin.h"
#include "storage/serialise/serialise_xml.h"

#include "sample_object.h"

#include "storage/files/folder/folder_factory.h"
#include "storage/files/ves_error.h"
#include "storage/store/vesh/vesh_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace Pemm;

namespace
{
class MountedFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = std::filesystem::temp_directory_path() / ("korvan_serialise_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        VesClearFactories();
        mMount.SetFolder(mFolder.string() + "/");
        VesRegisterFactory(&mMount);
        mPrevious = VesSetErrorCallback([](VesError, const char*, const char*) {});
    }
    void TearDown() override
    {
        VesSetErrorCallback(mPrevious);
        VesClearFactories();
        std::filesystem::remove_all(mFolder);
    }

    template <class T>
    bool SaveSample(const char* path, sSampleObject& object)
    {
        Store::cFile* file = mFileSystem.OpenFile(path, Store::kModeWrite, 0);
        if (!file)
            return false;
        T s(file, 0, 1.0f);
        s.Begin();
        object.Serialise(s);
        return s.End(); // closes, and so destroys, the file
    }

    template <class T>
    bool LoadSample(const char* path, sSampleObject& object)
    {
        Store::cFile* file = mFileSystem.OpenFile(path, Store::kModeRead, 0);
        if (!file)
            return false;
        T s(file, 0, 1.0f);
        if (!s.Begin())
            return false;
        const bool ok = object.Serialise(s);
        s.End();
        return ok && s.ErrorCount() == 0;
    }

    Store::VeshFileSystem mFileSystem;

    std::filesystem::path mFolder;
    WinFileFactory mMount{"save", 4096};
    VesErrorCallback mPrevious = nullptr;
};
} // namespace

TEST_F(MountedFileTest, BothFormatsRoundTripThroughTheMount)
{
    sSampleObject original;
    ASSERT_TRUE(SaveSample<cSerialiseXML>("save|Profile.xml", original));
    ASSERT_TRUE(SaveSample<cSerialiseBIN>("save|Profile.bin", original));
    for (const bool binary : {false, true})
    {
        sSampleObject loaded;
        loaded.Scramble();
        EXPECT_TRUE(binary ? LoadSample<cSerialiseBIN>("save|PROFILE.BIN", loaded)
                           : LoadSample<cSerialiseXML>("save|profile.xml", loaded));
        EXPECT_TRUE(loaded == original) << binary;
    }
    EXPECT_EQ(std::filesystem::file_size(mFolder / "Profile.bin") % 4, 0u);
}

TEST_F(MountedFileTest, UnparsableFileFailsBeginAndIsClosed)
{
    std::ofstream(mFolder / "broken.xml") << "<Root FileVersion='1.0'>";
    std::ofstream(mFolder / "broken.bin") << "BIN!";
    sSampleObject object;
    EXPECT_FALSE(LoadSample<cSerialiseXML>("save|broken.xml", object));
    EXPECT_FALSE(LoadSample<cSerialiseBIN>("save|broken.bin", object));
    // Both files were closed (and destroyed) by the failed Begin: the folder can be emptied.
    std::filesystem::remove(mFolder / "broken.xml");
    std::filesystem::remove(mFolder / "broken.bin");
    EXPECT_TRUE(std::filesystem::is_empty(mFolder));
}
