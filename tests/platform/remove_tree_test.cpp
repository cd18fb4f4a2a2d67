#include "platform/files/native_files.h"

#include "../scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

namespace fs = std::filesystem;
using namespace Platform::Files;

void Touch(const fs::path& path)
{
    std::ofstream(path) << "x";
}

// A folder holding files, a sub-folder and links to a folder and a file outside it: the folder goes, what
// the links point at stays.
TEST(RemoveTreeTest, RemovesTheFolderButNothingItsLinksPointAt)
{
    const fs::path root = MakeScratchFolder("remove_tree");
    const fs::path outside = root / "outside";
    fs::create_directories(outside / "deep");
    Touch(outside / "keep.txt");
    Touch(outside / "deep" / "keep.txt");
    const fs::path folder = root / "Player Someone";
    fs::create_directories(folder / "sub");
    Touch(folder / "profile");
    Touch(folder / "sub" / "replay");
    fs::create_directory_symlink(outside, folder / "linked");
    fs::create_directory_symlink(outside, folder / "sub" / "linked");
    fs::create_symlink(outside / "keep.txt", folder / "file_link");

    EXPECT_EQ(RemoveTree(folder.string()), eError::None);
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder)));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
    EXPECT_TRUE(fs::exists(outside / "deep" / "keep.txt"));

    // A link given as the folder is only unlinked.
    fs::create_directory_symlink(outside, root / "link_folder");
    EXPECT_EQ(RemoveTree((root / "link_folder").string()), eError::None);
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "link_folder")));
    EXPECT_TRUE(fs::exists(outside / "deep" / "keep.txt"));

    EXPECT_NE(RemoveTree((root / "missing").string()), eError::None);
}

// Every file written by replacement (saves, settings, reports, replays) clears what a killed write of it
// left beside it, and nothing else.
TEST(RemoveTreeTest, AReplacingWriteRemovesTheTemporariesAKilledWriteOfItsFileLeft)
{
    const fs::path root = MakeScratchFolder("stale_temporaries");
    const fs::path target = root / "korvan.cfg";
    Touch(root / ".korvan.cfg.Ab12Cd");
    Touch(root / ".korvan.cfg.keep");
    Touch(root / ".other.cfg.Ab12Cd");
    cFile file;
    ASSERT_EQ(file.Open(target.string(), eOpen::Replace), eError::None);
    ASSERT_EQ(file.Write("a = 1\n", 6), eError::None);
    ASSERT_EQ(file.Close(), eError::None);
    EXPECT_FALSE(fs::exists(root / ".korvan.cfg.Ab12Cd"));
    EXPECT_TRUE(fs::exists(root / ".korvan.cfg.keep"));
    EXPECT_TRUE(fs::exists(root / ".other.cfg.Ab12Cd"));
    EXPECT_EQ(fs::file_size(target), 6u);
    fs::remove_all(root);
}

} // namespace
