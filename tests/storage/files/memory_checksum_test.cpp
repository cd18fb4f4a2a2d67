#include "mount_fixture.h"

#include "storage/files/archive/ark_writer.h"
#include "storage/files/checksum/checksum_file.h"
#include "storage/files/memory/async_file.h"
#include "storage/files/memory/mem_cache.h"

class MemoryMounts : public MountFixture
{
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        for (VesFactory* factory :
             std::initializer_list<VesFactory*>{&mCache, &mBikes, &mAsync, &mFrontEnd, &mChecksum})
            VesRegisterFactory(factory);
    }
    void TearDown() override
    {
        VesCacheReleaseAll();
        WinAsyncFileClose();
        MountFixture::TearDown();
    }

    MemLoaderFactory mCache;
    ArkFactory mBikes{"bike_kv_archive", "cache|data|bikes_main\\"};
    WinAsyncFileFactory mAsync;
    ArkFactory mFrontEnd{"fe_load", "fe_async|"};
    ChecksumFactory mChecksum;
};

TEST_F(MemoryMounts, CacheSharesOneEntryPerPath)
{
    mFolder.Write("bank.bin", "sound bank");
    {
        Loader first("cache|data|bank.bin");
        Loader second("cache|DATA|Bank.BIN");
        EXPECT_EQ(VesCacheCount(), 1u); // Entries are matched without regard to case
        EXPECT_EQ(ReadAll(second), "sound bank");
        first.Close();
        EXPECT_EQ(VesCacheCount(), 1u);
    }
    EXPECT_EQ(VesCacheCount(), 0u);

    ASSERT_TRUE(VesCacheAcquire("data|bank.bin"));
    mFolder.Write("bank.bin", "changed on disk");
    Loader cached("cache|data|bank.bin");
    EXPECT_EQ(ReadAll(cached), "sound bank");
    VesCacheRelease("data|absent.bin"); // Ignored
    VesCacheRelease("data|bank.bin");
    EXPECT_EQ(VesCacheCount(), 1u); // The loader still holds it
    VesCacheReleaseAll();
    EXPECT_EQ(VesCacheCount(), 0u);
    EXPECT_EQ(cached.Remaining(), 0u);

    Loader missing("cache(noassert)|data|absent.bin");
    EXPECT_EQ(missing.Error(), VesError::FILE_NOT_FOUND);
    EXPECT_TRUE(gReports().empty());
}

TEST_F(MemoryMounts, CachedArchivesAndTheAsynchronousFile)
{
    cArkWriter writer;
    writer.Add("frame.model", {'m', 'o', 'd', 'e', 'l'}, eVesCompression::Lzss);
    writer.Add("frame.tex", {'t', 'e', 'x'}, eVesCompression::Stored);
    mFolder.Write("bikes_main/kv500.ark", writer.Build(eVesCompression::Stored));
    Loader model("bike_kv_archive|kv500/frame.model");
    EXPECT_EQ(ReadAll(model), "model");
    Loader texture("bike_kv_archive|KV500/FRAME.TEX");
    EXPECT_EQ(ReadAll(texture), "tex");
    model.Close();
    texture.Close();
    EXPECT_EQ(VesCacheCount(), 1u); // The cached archive keeps its file in memory between entries
    ArkCloseArchive();
    EXPECT_EQ(VesCacheCount(), 0u);

    EXPECT_FALSE(WinAsyncFilePoll());
    EXPECT_FALSE(WinAsyncFileStartRead((mFolder.Folder() + "bikes_main\\missing.ark").c_str()));
    EXPECT_FALSE(WinAsyncFilePoll());
    ASSERT_TRUE(WinAsyncFileStartRead((mFolder.Folder() + "BIKES_MAIN\\Kv500.ark").c_str()));
    EXPECT_TRUE(WinAsyncFilePoll());
    Loader any("fe_async|whatever");
    EXPECT_EQ(any.Remaining(), mFolder.Read("bikes_main/kv500.ark").size());
    EXPECT_FALSE(any.Seek(any.Remaining() + 1, false));
    EXPECT_EQ(any.Error(), VesError::END_OF_FILE);
    ArkCloseArchive();
    Loader fromFrontEnd("fe_load|kv500/frame.model");
    EXPECT_EQ(ReadAll(fromFrontEnd), "model");
    EXPECT_TRUE(WinAsyncFileClose());
    EXPECT_FALSE(WinAsyncFilePoll());
}

TEST_F(MemoryMounts, ChecksummedFiles)
{
    VesChecksumHash hash;
    hash.Init(0);
    hash.Update(reinterpret_cast<const uint8_t*>("abc"), 3);
    const uint8_t* result = hash.Result();
    EXPECT_EQ(result[0] | result[1] << 8 | result[2] << 16 | result[3] << 24, 96354);
    {
        Saver saver("checksum|data|x");
        saver.Write("abc", 3);
    }
    EXPECT_EQ(mFolder.Read("x"), std::string("abc\x62\x78\x01\x00", 7));
    {
        Loader loader("checksum|data|x");
        EXPECT_EQ(ReadAll(loader), "abc");
    }
    {
        Saver seeded("checksum(hash=7)|data|seeded");
        seeded.Write("abc", 3);
    }
    EXPECT_TRUE(Loader("checksum(hash=7)|data|seeded").IsOpen());
    Loader unseeded("checksum(noassert)|data|seeded");
    EXPECT_EQ(unseeded.Error(), VesError::BAD_CHECKSUM);

    mFolder.Write("short", "abc");
    EXPECT_EQ(Loader("checksum(noassert)|data|short").Error(), VesError::BAD_CHECKSUM);
    mFolder.Write("empty", std::vector<uint8_t>{7, 0, 0, 0});
    Loader empty("checksum(hash=7)|data|empty");
    EXPECT_TRUE(empty.IsOpen());
    EXPECT_EQ(empty.Remaining(), 0u);
    std::string damaged = mFolder.Read("x");
    damaged[1] = 'B';
    mFolder.Write("x", damaged);
    EXPECT_EQ(Loader("checksum(noassert)|data|x").Error(), VesError::BAD_CHECKSUM);
    EXPECT_TRUE(gReports().empty());
}
