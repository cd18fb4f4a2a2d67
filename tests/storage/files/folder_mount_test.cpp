#include "mount_fixture.h"

#include <sys/resource.h>

#include "storage/files/compress/compressor.h"

#include <algorithm>
#include <csignal>
#include <thread>

using FolderMount = MountFixture;

TEST_F(FolderMount, ReadsWhateverTheCaseAndSlashDirection)
{
    mFolder.Write("Tracks/Larkspur/Info.TXT", "hello");
    for (const char* path : {"data|tracks/larkspur/info.txt", "data|TRACKS\\LARKSPUR\\INFO.txt",
                             "data|Tracks/./Larkspur/../Larkspur/Info.TXT", "tracks\\larkspur\\info.txt"})
    {
        Loader loader(path);
        ASSERT_TRUE(loader.IsOpen()) << path;
        EXPECT_EQ(ReadAll(loader), "hello") << path;
    }
    EXPECT_TRUE(gReports().empty());
}

TEST_F(FolderMount, MissingFilesReportTheirPathUnlessQuiet)
{
    mFolder.Write("there.txt", "x");
    {
        Loader missing("data|nothere.txt");
        EXPECT_FALSE(missing.IsOpen());
        EXPECT_EQ(missing.Error(), VesError::FILE_NOT_FOUND);
        EXPECT_EQ(missing.Remaining(), 0u);
        EXPECT_EQ(missing.ReadU32(), 0u);
        Loader noFolder("data|nofolder/x.txt");
        EXPECT_EQ(noFolder.Error(), VesError::PATH_NOT_FOUND);
    }
    ASSERT_EQ(gReports().size(), 2u);
    EXPECT_EQ(gReports()[0].mCode, VesError::FILE_NOT_FOUND);
    EXPECT_EQ(gReports()[0].mPath, "data|nothere.txt");

    gReports().clear();
    Loader silenced("data(noassert)|nothere.txt");
    EXPECT_EQ(silenced.Error(), VesError::FILE_NOT_FOUND);
    Loader quiet;
    EXPECT_FALSE(quiet.OpenQuiet("data|nothere.txt"));
    EXPECT_FALSE(VesProbe("data|nothere.txt"));
    EXPECT_TRUE(VesProbe("data|THERE.txt"));
    EXPECT_FALSE(Loader("nomount|x").IsOpen());
    EXPECT_TRUE(gReports().empty());

    Loader loud("data(noassert=0)|nothere.txt");
    EXPECT_EQ(gReports().size(), 1u);
}

TEST_F(FolderMount, PathsCannotLeaveTheFolder)
{
    mFolder.Write("inside.txt", "x");
    for (const char* path : {"data|..\\outside.txt", "data|a/../../outside.txt", "..\\x"})
    {
        Loader loader(path);
        EXPECT_EQ(loader.Error(), VesError::ACCESS_DENIED) << path;
        Saver saver(path);
        EXPECT_EQ(saver.Error(), VesError::ACCESS_DENIED) << path;
    }
}

TEST_F(FolderMount, SeeksAndReadsAcrossRefills)
{
    std::vector<uint8_t> bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i);
    mFolder.Write("seq.bin", bytes);
    Loader loader("small|seq.bin");
    ASSERT_TRUE(loader.IsOpen());
    EXPECT_EQ(loader.Remaining(), 100u);
    ASSERT_TRUE(loader.Seek(14, false));
    EXPECT_EQ(loader.ReadU32(), 0x11100F0Eu); // Two bytes in the first buffer, two in the next
    EXPECT_TRUE(loader.Seek(-10, true));
    EXPECT_EQ(loader.Tell(), 8u);
    EXPECT_EQ(loader.ReadU8(), 8);
    EXPECT_TRUE(loader.Seek(70, false));
    EXPECT_EQ(loader.ReadU16(), 70 | 71 << 8);
    EXPECT_TRUE(loader.Seek(100, false));
    EXPECT_EQ(loader.Remaining(), 0u);
    EXPECT_EQ(loader.Error(), VesError::OK);
    EXPECT_FALSE(loader.Seek(101, false));
    EXPECT_EQ(loader.Error(), VesError::END_OF_FILE);
    EXPECT_EQ(loader.Remaining(), 0u);
}

TEST_F(FolderMount, ReadingPastTheEndGivesZeroAndEndOfFile)
{
    mFolder.Write("two.bin", std::vector<uint8_t>{7, 9});
    Loader loader("data(noassert)|two.bin");
    EXPECT_EQ(loader.ReadU16(), 7 | 9 << 8);
    EXPECT_EQ(loader.ReadU8(), 0);
    EXPECT_EQ(loader.Error(), VesError::END_OF_FILE);
    EXPECT_TRUE(gReports().empty());
    Loader loud("data|two.bin");
    loud.Seek(2, false);
    loud.ReadU8();
    ASSERT_EQ(gReports().size(), 1u);
    EXPECT_EQ(gReports()[0].mCode, VesError::END_OF_FILE);
}

TEST_F(FolderMount, ReopeningClosesThePreviousStream)
{
    mFolder.Write("a.txt", "aaa");
    mFolder.Write("b.txt", "bb");
    Loader loader("data|a.txt");
    VesLoader* first = loader.Object();
    ASSERT_TRUE(loader.Open("data|b.txt"));
    EXPECT_EQ(loader.Object(), first);
    EXPECT_EQ(ReadAll(loader), "bb");
}

TEST_F(FolderMount, SaveReplacesTheFileWhole)
{
    mFolder.Write("save/Player 1", "old contents");
    {
        Saver saver("data|SAVE/player 1");
        ASSERT_TRUE(saver.IsOpen());
        saver.Write("new", 3);
        EXPECT_EQ(mFolder.Read("save/Player 1"), "old contents"); // Nothing shows before the close
        EXPECT_TRUE(saver.Close());
    }
    EXPECT_EQ(mFolder.Read("save/Player 1"), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mFolder / "save"), {}), 1);
}

TEST_F(FolderMount, SaveThatFailsHalfWayLeavesTheOldFile)
{
    mFolder.Write("profile", std::string(100, 'o'));
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous;
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limit = previous;
    limit.rlim_cur = 4096; // The disk "fills up" after 4 KB
    setrlimit(RLIMIT_FSIZE, &limit);
    bool closed = true;
    {
        Saver saver("data(noassert)|profile");
        const std::vector<uint8_t> big(100000, 'n');
        saver.Write(big.data(), static_cast<uint32_t>(big.size()));
        closed = saver.Close();
    }
    setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_FALSE(closed);
    EXPECT_EQ(mFolder.Read("profile"), std::string(100, 'o'));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mFolder / ""), {}), 1); // No leftovers
}

TEST_F(FolderMount, StdioAppendsOnlyWhenAsked)
{
    {
        Saver first("stdio|log.txt");
        first.Write("one ", 4);
    }
    {
        Saver append("stdio(a)|log.txt");
        append.Write("two", 3);
    }
    EXPECT_EQ(mFolder.Read("log.txt"), "one two");
    {
        Saver truncate("stdio(a=0)|log.txt");
        truncate.Write("three", 5);
    }
    EXPECT_EQ(mFolder.Read("log.txt"), "three");
    Loader loader("stdio|LOG.TXT");
    EXPECT_EQ(ReadAll(loader), "three");
}

TEST_F(FolderMount, FindsSortedFilesOrDirectories)
{
    mFolder.Write("Replay/zeta", "z");
    mFolder.Write("Replay/Alpha", "a");
    mFolder.Write("Replay/.hidden", "h");
    mFolder.Write("Replay/beta.bin", "b");
    std::filesystem::create_directories(mFolder / "Replay/Run1");
    std::filesystem::create_directories(mFolder / "Replay/run0");

    std::vector<std::string> files;
    FileFinder finder("data|replay\\*", eVesFindMode::Files);
    sVesFindInfo info;
    while (const char* name = finder.Next(&info))
        files.push_back(name);
    EXPECT_EQ(files, (std::vector<std::string>{"replay\\Alpha", "replay\\beta.bin", "replay\\zeta"}));
    EXPECT_STREQ(info.mName, "zeta");
    EXPECT_EQ(info.mSize, 1u);
    EXPECT_GT(info.mWriteTime, 116444736000000000ull);

    std::vector<std::string> folders;
    FileFinder directories("data|Replay/*", eVesFindMode::Directories);
    while (const char* name = directories.Next())
        folders.push_back(name);
    EXPECT_EQ(folders, (std::vector<std::string>{"Replay\\Run1", "Replay\\run0"}));

    EXPECT_TRUE(FileMatchExists("data|replay/*.BIN", eVesFindMode::Files));
    EXPECT_FALSE(FileMatchExists("data|replay/*.txt", eVesFindMode::Files));
    FileFinder none("data|replay/*.txt", eVesFindMode::Files);
    EXPECT_EQ(none.Error(), VesError::OK);
    FileFinder missing("data(noassert)|nowhere/*", eVesFindMode::Files);
    EXPECT_EQ(missing.Error(), VesError::PATH_NOT_FOUND);
}

TEST_F(FolderMount, RemovesAndMakesFolders)
{
    mFolder.Write("doomed.txt", "x");
    EXPECT_TRUE(FileRemover("data|DOOMED.txt").IsOpen());
    EXPECT_FALSE(std::filesystem::exists(mFolder / "doomed.txt"));
    EXPECT_TRUE(DirectoryCreator("data|newdir").IsOpen());
    EXPECT_TRUE(std::filesystem::is_directory(mFolder / "newdir"));
    DirectoryCreator again("data(noassert)|newdir");
    EXPECT_EQ(again.Error(), VesError::FILE_EXISTS);
    EXPECT_TRUE(DirectoryRemover("data|NEWDIR").IsOpen());
    EXPECT_FALSE(std::filesystem::exists(mFolder / "newdir"));
}

namespace
{
int gFrames = 0;
int gDepth = 0;
int gDeepest = 0;
void DrawFrame()
{
    ++gFrames;
    gDeepest = std::max(gDeepest, ++gDepth);
    Loader inner("small(noassert)|seq.bin"); // A read from inside the frame must not draw again
    std::vector<uint8_t> bytes(64);
    inner.Read(bytes.data(), 64);
    --gDepth;
}
} // namespace

TEST_F(FolderMount, FillHookRunsOnItsOwnThreadAndNeverInsideItself)
{
    mFolder.Write("seq.bin", std::vector<uint8_t>(64, 1));
    const VesFillHook previous = VesSetFillHook(DrawFrame);
    {
        Loader loader("small|seq.bin");
        std::vector<uint8_t> bytes(64);
        loader.Read(bytes.data(), 64);
    }
    EXPECT_GE(gFrames, 4); // One per 16-byte refill
    EXPECT_EQ(gDeepest, 1);
    const int before = gFrames;
    std::thread other([] {
        Loader loader("small|seq.bin");
        std::vector<uint8_t> bytes(64);
        loader.Read(bytes.data(), 64);
    });
    other.join();
    EXPECT_EQ(gFrames, before);
    VesSetFillHook(previous);
}

TEST_F(FolderMount, CodecMountsUnpackFilesOfOtherMounts)
{
    lzssUnpackFactory lzss;
    lzahUnpackFactory lzah;
    VesRegisterFactory(&lzss);
    VesRegisterFactory(&lzah);
    const std::vector<uint8_t> data(5000, 'k');
    mFolder.Write("packed/a.lzss", VesCompress(eVesCompression::Lzss, data.data(), data.size()));
    mFolder.Write("packed/a.lzah", VesCompress(eVesCompression::Lzah, data.data(), data.size()));
    Loader first("lzss|data|PACKED\\a.lzss");
    EXPECT_EQ(ReadAll(first), std::string(5000, 'k'));
    Loader second("lzah|data|packed/a.lzah");
    EXPECT_EQ(ReadAll(second), std::string(5000, 'k'));
    Loader missing("lzss(noassert)|data|packed/none");
    EXPECT_EQ(missing.Error(), VesError::FILE_NOT_FOUND);
    Loader unknown("lzss(noassert)|nomount|x");
    EXPECT_EQ(unknown.Error(), VesError::UNKNOWN_FILESYSTEM);
    EXPECT_TRUE(gReports().empty());
}

TEST_F(FolderMount, PathsTooLongToTranslateAreRefusedNotCut)
{
    mFolder.Write("a.txt", "x");
    const std::string longPath = "data(noassert)|" + std::string(300, 'a') + "/../a.txt";
    Loader loader(longPath.c_str());
    EXPECT_EQ(loader.Error(), VesError::INVALID_ARGUMENT);
}

TEST_F(FolderMount, DeepInstallFoldersDoNotCountAgainstThePathLimit)
{
    std::string deep;
    for (int i = 0; i < 12; ++i)
        deep += "install_folder_level_" + std::to_string(i) + "/";
    mFolder.Write(deep + "pcdata/tracks/t.txt", "deep");
    WinFileFactory far("far", 1024);
    far.SetFolder(mFolder.Folder() + deep);
    VesRegisterFactory(&far);
    ASSERT_GT(far.Folder().size(), kVesPathSize);
    Loader loader("far|PCDATA/tracks/T.TXT");
    EXPECT_EQ(ReadAll(loader), "deep");
}

TEST_F(FolderMount, CompressorWritesStreamsInPieces)
{
    lzahUnpackFactory lzah;
    VesRegisterFactory(&lzah);
    const std::string text = "pieces of a stream, pieces of a stream, pieces";
    {
        Saver saver("data|pieces.lzah");
        cVesCompressor compressor(eVesCompression::Lzah, *saver.Object());
        EXPECT_TRUE(compressor.Encode(text.data(), 10, false));
        EXPECT_TRUE(compressor.Encode(text.data() + 10, text.size() - 10, true));
    }
    Loader loader("lzah|data|pieces.lzah");
    EXPECT_EQ(ReadAll(loader), text);
}
