#include "mount_fixture.h"

#include "storage/files/archive/ark_writer.h"

#include <filesystem>
#include <thread>

namespace
{

std::vector<uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::string Pattern(size_t size, char seed)
{
    std::string text;
    for (size_t i = 0; text.size() < size; ++i)
        text += "lap " + std::to_string(i % 97) + seed;
    text.resize(size);
    return text;
}

} // namespace

class Archive : public MountFixture
{
protected:
    /// tracks/larkspur.ark with entries of every kind; "a@.dat" and "b!.dat" share a hash.
    void WriteLarkspur(eVesCompression archiveType)
    {
        cArkWriter writer;
        writer.Add("larkspur.spline", Bytes("spline data"), eVesCompression::Stored);
        writer.Add("Packed.LZSS", Bytes(Pattern(5000, 'x')), eVesCompression::Lzss);
        writer.Add("packed.lzah", Bytes(Pattern(7000, 'y')), eVesCompression::Lzah);
        writer.Add("a@.dat", Bytes("first of a pair"), eVesCompression::Stored);
        writer.Add("b!.dat", Bytes("second of a pair"), eVesCompression::Lzss);
        mFolder.Write("tracks/larkspur.ark", writer.Build(archiveType));
    }
};

TEST_F(Archive, ReadsEntriesOfEveryKindWhateverTheCase)
{
    ASSERT_EQ(ArkHashName("a@.dat"), ArkHashName("B!.DAT"));
    for (const eVesCompression archiveType : {eVesCompression::Stored, eVesCompression::Lzss, eVesCompression::Lzah})
    {
        WriteLarkspur(archiveType);
        ArkCloseArchive();
        const struct
        {
            const char* mPath;
            std::string mText;
        } cases[] = {
            {"track_archive|larkspur/larkspur.spline", "spline data"},
            {"track_archive|LARKSPUR\\Larkspur.SPLINE", "spline data"},
            {"track_archive|larkspur/packed.lzss", Pattern(5000, 'x')},
            {"track_archive|Larkspur/PACKED.LZAH", Pattern(7000, 'y')},
            {"track_archive|larkspur/A@.dat", "first of a pair"},
            {"track_archive|larkspur/b!.DAT", "second of a pair"},
        };
        for (const auto& c : cases)
        {
            Loader loader(c.mPath);
            ASSERT_TRUE(loader.IsOpen()) << c.mPath << " in archive type " << static_cast<int>(archiveType);
            EXPECT_EQ(ReadAll(loader), c.mText) << c.mPath;
            EXPECT_EQ(loader.Error(), VesError::OK);
        }
    }
    EXPECT_TRUE(gReports().empty());
}

// The smallest archive, written out byte by byte: one stored, hashed entry "ab" holding "XY".
TEST_F(Archive, ReadsHandMadeBytes)
{
    const uint32_t hash = 97 * 31 + 98;
    const std::vector<uint8_t> bytes = {0,
                                        0,
                                        0,
                                        0, // stored archive
                                        32,
                                        0,
                                        0,
                                        0, // directory size
                                        1,
                                        0,
                                        0,
                                        0,
                                        16,
                                        0,
                                        0,
                                        0,
                                        0,
                                        0,
                                        0,
                                        0,
                                        32,
                                        0,
                                        0,
                                        0, // one hashed entry at 16, no named ones
                                        0,
                                        0,
                                        0,
                                        0,
                                        40,
                                        0,
                                        0,
                                        0,
                                        2,
                                        0,
                                        0,
                                        0, // stored, file offset 40, 2 bytes
                                        static_cast<uint8_t>(hash),
                                        static_cast<uint8_t>(hash >> 8),
                                        0,
                                        0,
                                        'X',
                                        'Y'};
    ASSERT_EQ(ArkHashName("ab"), hash);
    mFolder.Write("tracks/tiny.ark", bytes);
    Loader loader("track_archive|tiny/AB");
    EXPECT_EQ(ReadAll(loader), "XY");

    cArkWriter writer;
    writer.Add("ab", Bytes("XY"), eVesCompression::Stored);
    EXPECT_EQ(writer.Build(eVesCompression::Stored), bytes);
}

TEST_F(Archive, MissingEntriesAndArchivesReportUnlessQuiet)
{
    WriteLarkspur(eVesCompression::Stored);
    Loader missingEntry("track_archive|larkspur/none.bin");
    EXPECT_EQ(missingEntry.Error(), VesError::FILE_NOT_FOUND);
    Loader missingArchive("track_archive|nowhere/none.bin");
    EXPECT_EQ(missingArchive.Error(), VesError::FILE_NOT_FOUND);
    ASSERT_EQ(gReports().size(), 2u);
    EXPECT_EQ(gReports()[1].mPath, "track_archive|nowhere/none.bin");

    gReports().clear();
    Loader quietEntry("track_archive(noassert)|larkspur/none.bin");
    Loader quietArchive("track_archive(noassert)|nowhere/none.bin");
    EXPECT_EQ(quietArchive.Error(), VesError::FILE_NOT_FOUND);
    EXPECT_FALSE(VesProbe("track_archive|nowhere/none.bin"));
    EXPECT_TRUE(VesProbe("track_archive|larkspur/larkspur.spline"));
    EXPECT_TRUE(gReports().empty());
    EXPECT_TRUE(FileMatchExists("track_archive|anything/*", eVesFindMode::Files));
}

TEST_F(Archive, AnEntryLiesInItsArchiveOnDisk)
{
    // Through the archive mount and the data folder's mount beneath it, whatever the slashes.
    const std::string archive = VesFileOnDisk("track_archive|larkspur/larkspur.spline");
    EXPECT_EQ(std::filesystem::path(archive).lexically_normal(), (mFolder / "tracks/larkspur.ark").lexically_normal())
        << archive;
    EXPECT_EQ(VesFileOnDisk("no mount at all"), "no mount at all");
}

TEST_F(Archive, EntryReadsStopAtTheEntry)
{
    WriteLarkspur(eVesCompression::Stored);
    Loader loader("track_archive(noassert)|larkspur/larkspur.spline");
    ASSERT_TRUE(loader.Seek(11, false));
    EXPECT_EQ(loader.Remaining(), 0u);
    EXPECT_EQ(loader.Error(), VesError::OK);
    EXPECT_FALSE(loader.Seek(12, false));
    EXPECT_EQ(loader.Error(), VesError::END_OF_FILE);

    Loader reader("track_archive(noassert)|larkspur/larkspur.spline");
    char buffer[32] = {};
    EXPECT_EQ(reader.Read(buffer, sizeof(buffer)), 11u); // Never the next entry's bytes
    EXPECT_EQ(reader.Error(), VesError::END_OF_FILE);
    EXPECT_EQ(reader.ReadU32(), 0u);
}

TEST_F(Archive, KeepsTheDirectoryUntilAnotherArchiveIsNeeded)
{
    WriteLarkspur(eVesCompression::Stored);
    cArkWriter other;
    other.Add("other.spline", Bytes("other"), eVesCompression::Stored);
    mFolder.Write("tracks/ashford.ark", other.Build(eVesCompression::Stored));
    ArkCloseArchive();
    const uint32_t before = ArkLoadCount();
    Loader("track_archive|larkspur/larkspur.spline");
    Loader("track_archive|larkspur/a@.dat");
    EXPECT_EQ(ArkLoadCount(), before + 1);
    Loader("track_archive|ashford/other.spline");
    Loader("track_archive|larkspur/larkspur.spline");
    EXPECT_EQ(ArkLoadCount(), before + 3);
    VesSetArchiveKeepOpen(false);
    Loader("track_archive|larkspur/larkspur.spline");
    Loader("track_archive|larkspur/larkspur.spline");
    EXPECT_EQ(ArkLoadCount(), before + 5);
    VesSetArchiveKeepOpen(true);
}

TEST_F(Archive, DamagedDirectoriesAreRefused)
{
    WriteLarkspur(eVesCompression::Stored);
    std::string bytes = mFolder.Read("tracks/larkspur.ark");
    const struct
    {
        size_t mAt;
        uint8_t mValue;
    } damage[] = {{4, 0xFF}, {7, 0x7F}, {8, 0xF0}, {12, 0xFF}, {16, 0x7F}, {20, 0xFF}, {24 + 8, 0xFF}};
    for (const auto& d : damage)
    {
        std::string broken = bytes;
        broken[d.mAt] = static_cast<char>(d.mValue);
        mFolder.Write("tracks/broken.ark", std::vector<uint8_t>(broken.begin(), broken.end()));
        ArkCloseArchive();
        Loader loader("track_archive(noassert)|broken/larkspur.spline");
        if (loader.IsOpen())
            EXPECT_LE(loader.Remaining(), broken.size()) << d.mAt;
        else
            EXPECT_NE(loader.Error(), VesError::OK) << d.mAt;
    }
    mFolder.Write("tracks/short.ark", std::vector<uint8_t>{0, 0, 0, 0, 200, 0, 0, 0});
    Loader loader("track_archive(noassert)|short/x");
    EXPECT_FALSE(loader.IsOpen());
}

TEST_F(Archive, TwoThreadsReadEntriesOfOneArchiveAtOnce)
{
    for (const eVesCompression archiveType : {eVesCompression::Stored, eVesCompression::Lzah})
    {
        WriteLarkspur(archiveType);
        ArkCloseArchive();
        std::atomic<int> failures{0};
        auto reader = [&](const char* path, const std::string& expected) {
            for (int i = 0; i < 50; ++i)
            {
                Loader loader(path);
                std::string text(loader.Remaining(), '\0');
                // Small reads, so that the two threads interleave inside the entries.
                for (size_t at = 0; at < text.size(); at += 100)
                    loader.Read(&text[at], static_cast<uint32_t>(std::min<size_t>(100, text.size() - at)));
                if (text != expected || loader.Error() != VesError::OK)
                    ++failures;
            }
        };
        std::thread first(reader, "track_archive|larkspur/packed.lzss", Pattern(5000, 'x'));
        std::thread second(reader, "track_archive|larkspur/packed.lzah", Pattern(7000, 'y'));
        first.join();
        second.join();
        EXPECT_EQ(failures.load(), 0);
    }
}
