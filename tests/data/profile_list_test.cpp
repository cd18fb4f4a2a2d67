// The saved profiles that the sign-on lists, read from the save folder's profile folders.
#include "data/profile_slots.h"
#include "storage/files/folder/folder_factory.h"
#include "storage/files/ves_factory.h"

#include "../scratch_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace
{

namespace fs = std::filesystem;

// A hundred and one profile folders, and two whose names no profile may have: a hundred good ones are
// listed, and the list says that more were left out.
TEST(ProfileList, AHundredOfMoreFoldersAreListedAndNamesNoProfileMayHaveAreSkipped)
{
    const fs::path folder = MakeScratchFolder("profile_list_test");
    fs::create_directories(folder / "Player a|b");
    fs::create_directories(folder / "Player *");
    for (int i = 0; i < kProfileListSize + 1; ++i)
        fs::create_directories(folder / ("Player Rider " + std::to_string(i)));
    WinFileFactory save{"save", 4096};
    save.SetFolder(folder.string() + "/");
    VesClearFactories();
    VesRegisterFactory(&save);

    ProfileListEntry entries[kProfileListSize];
    EXPECT_TRUE(ListSavedProfiles(entries));
    int listed = 0;
    for (const ProfileListEntry& entry : entries)
    {
        EXPECT_EQ(entry.mSaved, 1);
        EXPECT_EQ(std::strncmp(entry.mName, "Rider ", 6), 0) << entry.mName;
        listed += entry.mSaved;
    }
    EXPECT_EQ(listed, kProfileListSize);
    VesClearFactories();
}

} // namespace
