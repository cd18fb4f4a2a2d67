#include "../files/temp_folder.h"

#include "storage/files/folder/folder_factory.h"
#include "storage/store/async/async_plugin_fs.h"
#include "storage/store/file_adapters.h"
#include "storage/store/file_system_super.h"
#include "storage/store/store_paths.h"
#include "storage/store/vesh/vesh_file_system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Store;

namespace
{

/// A file system of memory files that records what reached it and can be told to fail.
class cFakeFileSystem : public cFileSystem
{
public:
    std::string mLastPath;
    std::string mContents = "0123456789";
    int32_t mFailWith = 0;
    int mCalls = 0;

    bool Exists(const char* path) override { return Note(path); }
    bool Remove(const char* path) override { return Note(path); }
    bool MakeDir(const char* path) override { return Note(path); }
    bool RemoveDir(const char* path) override { return Note(path); }
    cFile* OpenFile(const char* path, int32_t mode, int32_t) override
    {
        Note(path);
        return path[0] ? new cFileAsyncITOSync(path, this, mode, 0) : nullptr;
    }
    cFileSystem* Implementation(const char*) override { return this; }
    void FreeSpace(uint64_t& bytes) override { bytes = 7; }
    int64_t FileRead(cFile&, void* buffer, int64_t count) override
    {
        ++mCalls;
        mLastError = mFailWith;
        if (mFailWith)
            return -1;
        const int64_t n = std::min<int64_t>(count, static_cast<int64_t>(mContents.size()));
        std::memcpy(buffer, mContents.data(), static_cast<size_t>(n));
        return n;
    }
    int64_t FileWrite(cFile&, const void*, int64_t count) override
    {
        ++mCalls;
        mLastError = mFailWith;
        return mFailWith ? -1 : count;
    }
    int64_t FileSeek(cFile&, int32_t low, int32_t, int32_t) override { return low; }
    int64_t FileTell(cFile&) override { return 0; }
    int64_t FileSize(cFile&) override { return static_cast<int64_t>(mContents.size()); }
    int32_t FileClose(cFile& file) override
    {
        delete &file;
        return 0;
    }
    bool FileReadAsync(cFile&, void*, int64_t) override { return false; }
    bool FileWaitRead(cFile&, int64_t&, bool) override { return false; }
    bool FileWriteAsync(cFile&, const void*, int64_t) override { return false; }
    bool FileWaitWrite(cFile&, int64_t&, bool) override { return false; }

private:
    bool Note(const char* path)
    {
        mLastPath = path;
        mLastError = 0;
        return true;
    }
};

class Super : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cFileSystemSuper::Destroy();
        mSuper = &cFileSystemSuper::GetOrCreate();
        mFirst = new cFakeFileSystem;
        mSecond = new cFakeFileSystem;
        mSuper->Mount(mFirst, "ves");
        mSuper->Mount(mSecond, "other");
    }
    void TearDown() override { cFileSystemSuper::Destroy(); }

    cFileSystemSuper* mSuper = nullptr;
    cFakeFileSystem* mFirst = nullptr;
    cFakeFileSystem* mSecond = nullptr;
};

} // namespace

TEST_F(Super, RoutesByMountNameWithoutRegardToCase)
{
    EXPECT_TRUE(mSuper->Exists("VES|a/b"));
    EXPECT_EQ(mFirst->mLastPath, "a/b");
    EXPECT_TRUE(mSuper->Exists("Other|c"));
    EXPECT_EQ(mSecond->mLastPath, "c");
    EXPECT_TRUE(mSuper->Exists("plain")); // The first mount is the default
    EXPECT_EQ(mFirst->mLastPath, "plain");
    EXPECT_TRUE(mSuper->Exists("|x"));
    EXPECT_EQ(mFirst->mLastPath, "|x");
    mSuper->SetWriteDefault("other");
    EXPECT_TRUE(mSuper->Remove("y"));
    EXPECT_EQ(mSecond->mLastPath, "y");

    EXPECT_FALSE(mSuper->Exists("nowhere|x")); // An unknown mount fails instead of calling nothing
    EXPECT_EQ(mSuper->OpenFile("nowhere|x", kModeRead, 0), nullptr);
    EXPECT_EQ(mSuper->ResolvePath("nowhere|x"), nullptr);

    const std::string longRest = "ves|" + std::string(300, 'a');
    EXPECT_EQ(mSuper->OpenFile(longRest.c_str(), kModeRead, 0), nullptr);
    EXPECT_EQ(mSuper->Ioctl("ves|x", 1), kIoctlNotSupported);
}

TEST_F(Super, FilesKeepTheirFirstErrorUntilTaken)
{
    cFile* file = mSuper->OpenFile("ves|f", kModeRead, 0);
    ASSERT_NE(file, nullptr);
    char buffer[4];
    mFirst->mFailWith = 5;
    EXPECT_EQ(file->Read(buffer, 4), -1);
    mFirst->mFailWith = 13;
    const int calls = mFirst->mCalls;
    EXPECT_EQ(file->Write(buffer, 4), -1);
    EXPECT_EQ(mFirst->mCalls, calls); // The file system is not asked while the latch holds
    EXPECT_FALSE(file->ReadAsync(buffer, 4));
    int64_t count = 0;
    EXPECT_TRUE(file->WaitRead(count, true)); // The deferred read still runs, and fails
    EXPECT_EQ(count, -1);
    EXPECT_EQ(file->TakeError(), 5);
    mFirst->mFailWith = 0;
    EXPECT_EQ(file->Read(buffer, 4), 4);
    EXPECT_EQ(file->Close(), 0);
}

TEST_F(Super, ReadsWholeFilesWithATerminator)
{
    cFile* file = mSuper->OpenFile("ves|f", kModeRead, 0);
    sReadAllRequest request;
    request.mTerminator = kTerminate;
    std::unique_ptr<sFileBuffer> all = file->ReadAll(request);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->mSize, 11);
    EXPECT_EQ(all->mData[10], 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(all->mData) % 16, 0u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(all->mData)), "0123456789");
    sReadAllRequest part;
    part.mCount = 4;
    EXPECT_EQ(file->ReadAll(part)->mSize, 4);
    EXPECT_TRUE(file->ReadAllAsync(part));
    std::unique_ptr<sFileBuffer> later;
    EXPECT_TRUE(file->FinishReadAll(later, true));
    EXPECT_TRUE(later);
    file->Close();
}

TEST(StoreText, ErrorsAndPaths)
{
    EXPECT_STREQ(ErrorText(32), "Broken pipe");
    EXPECT_STREQ(ErrorText(-999971), "No storage stick\xC2\x99");
    EXPECT_STREQ(ErrorText(3), "Unknown error 3");
    EXPECT_STREQ(ErrorText(-999995), "Unknown error -999995");
    EXPECT_TRUE(IsAbsolutePath("C:x"));
    EXPECT_TRUE(IsUncPath("\\\\server"));
    EXPECT_FALSE(IsAbsolutePath("a/b"));
    EXPECT_EQ(EnsureTrailingSeparator("a\\b\\", '/'), "a\\b/");
    EXPECT_EQ(DirectoryPart("a/b\\c.txt"), "a/b\\");
    EXPECT_EQ(MakeRooted("x", '/'), "/x");
}

TEST(StoreText, ResolvePathRootsRelativePaths)
{
    VeshFileSystem fileSystem;
    EXPECT_STREQ(fileSystem.ResolvePath("a\\b/c"), "/a/b/c");
    EXPECT_STREQ(fileSystem.ResolvePath("D:\\x\\y"), "D:/x/y");
    EXPECT_EQ(fileSystem.Ioctl("x", 3), kIoctlNotSupported);
}

TEST(NullFile, HoldsNothing)
{
    cNullFile file("null", kModeWrite);
    char buffer[4];
    EXPECT_EQ(file.Read(buffer, 4), 0);
    EXPECT_EQ(file.Write(buffer, 4), 4);
    EXPECT_EQ(file.Size(), 0);
    EXPECT_EQ(file.Close(), 0);
}

class VeshAdapter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VesClearFactories();
        mData.SetFolder(mFolder.Folder());
        VesRegisterFactory(&mData);
        cFileSystemSuper::Destroy();
        MountVeshFileSystem();
    }
    void TearDown() override
    {
        cFileSystemSuper::Destroy();
        VesClearFactories();
    }

    cTempFolder mFolder;
    WinFileFactory mData{"data", 4096};
};

TEST_F(VeshAdapter, ReadsThroughTheFileLibrary)
{
    mFolder.Write("rider.xml", "0123456789");
    cFileSystemSuper& super = *cFileSystemSuper::Instance();
    EXPECT_EQ(super.OpenFile("ves|data(noassert)|missing.xml", kModeRead, 0), nullptr);
    EXPECT_TRUE(super.Exists("VES|data|*.XML"));
    EXPECT_FALSE(super.Exists("ves|data|*.bin"));

    cFile* file = super.OpenFile("ves|data|Rider.xml", kModeRead, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Size(), 10);
    char buffer[16] = {};
    EXPECT_EQ(file->Read(buffer, 5), 5);
    EXPECT_EQ(file->Size(), 5);            // What remains
    EXPECT_EQ(file->Seek(2, 0, 2), 2);     // Origin 2 counts from the start
    EXPECT_EQ(file->Read(buffer, 20), -1); // More than remains fails as a whole
    EXPECT_FALSE(file->ReadAsync(buffer, 1));
    EXPECT_EQ(file->Close(), kBrokenPipe);
}

TEST_F(VeshAdapter, WritesBesideAndRenames)
{
    mFolder.Write("colours.xml", "old");
    VeshFileSystem adapter;
    cFile* file = adapter.OpenFile("data|colours.xml", kModeWrite, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Write("new!", 4), 4);
    EXPECT_EQ(mFolder.Read("colours.xml"), "old");
    EXPECT_EQ(file->Close(), 0);
    EXPECT_EQ(mFolder.Read("colours.xml"), "new!");
    EXPECT_EQ(adapter.OpenFile("data|colours.xml", 3, 0), nullptr);
    EXPECT_TRUE(adapter.MakeDir("data|sub"));
    EXPECT_TRUE(adapter.RemoveDir("data|sub"));
    EXPECT_TRUE(adapter.Remove("data|colours.xml"));
    EXPECT_FALSE(adapter.Remove("data(noassert)|colours.xml"));
}

TEST(AsyncPlugin, ServesRequestsInTheBackground)
{
    cFakeFileSystem target;
    cAsyncPluginFS queue(target, 2);
    ASSERT_TRUE(queue.IsRunning());
    cNullFile a("a", kModeRead);
    cNullFile b("b", kModeRead);
    cNullFile c("c", kModeRead);
    char first[16];
    char second[16];
    ASSERT_TRUE(queue.QueueRead(a, first, 4));
    ASSERT_TRUE(queue.QueueWrite(b, second, 6));
    EXPECT_FALSE(queue.QueueRead(c, first, 1)); // Beyond the capacity
    EXPECT_EQ(queue.LastError(), kTooManyAsyncOps);
    int64_t result = 0;
    EXPECT_TRUE(queue.Collect(a, result, true));
    EXPECT_EQ(result, 4);
    EXPECT_EQ(std::string(first, 4), "0123");
    EXPECT_TRUE(queue.Collect(b, result, true));
    EXPECT_EQ(result, 6);
    EXPECT_FALSE(queue.Collect(c, result, true)); // Nothing queued: no wait for ever
    EXPECT_TRUE(queue.QueueRead(c, first, 2));
}

TEST_F(VeshAdapter, AccessorsKeepTheirOwnPositionAndProxiesPassErrorsOn)
{
    mFolder.Write("two.bin", "abcdef");
    VeshFileSystem adapter;
    cFile* file = adapter.OpenFile("data|two.bin", kModeRead, 0);
    ASSERT_NE(file, nullptr);
    cFileAccessor accessor(*file);
    char buffer[8] = {};
    EXPECT_EQ(accessor.Read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_EQ(accessor.Tell(), 3);
    EXPECT_EQ(file->Tell(), 0); // The inner file is back where it was
    EXPECT_EQ(file->Read(buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "ab");
    EXPECT_EQ(accessor.Read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "def");

    auto* proxy = new cFSProxyFile(*file, true);
    EXPECT_EQ(proxy->Size(), 4);
    EXPECT_EQ(proxy->Read(buffer, 4), 4);
    EXPECT_EQ(proxy->Close(), 0); // Closes the inner file and destroys the proxy
}

TEST(SearchPath, TriesTheFoldersOfTheExtension)
{
    class cListed : public cFakeFileSystem
    {
    public:
        bool Exists(const char* path) override { return std::string(path) == "/textures/a.TEX"; }
    };
    cListed fileSystem;
    cSearchPath search;
    search.Add("TEX", "/models/");
    search.Add("tex", "/textures/");
    search.Add("tex", "/textures/");
    fileSystem.SetSearchPath(&search);
    EXPECT_STREQ(fileSystem.ResolvePath("a.TEX"), "/textures/a.TEX");
    EXPECT_STREQ(fileSystem.ResolvePath("b.tex"), "/b.tex");
    search.Remove("tex", "/textures/");
    EXPECT_STREQ(fileSystem.ResolvePath("a.TEX"), "/textures/a.TEX"); // Still counted once
    search.Remove("tex", "/textures/");
    EXPECT_STREQ(fileSystem.ResolvePath("a.TEX"), "/a.TEX");
}
