#include "../../scratch_folder.h"
#include "game/settings/track_display_settings.h"

#include "storage/files/folder/folder_factory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

// Paths without a mount prefix, as the instance files are named, over a scratch folder.
const std::filesystem::path& DataFolder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path path = MakeScratchFolder("game_settings_test_data");
        std::filesystem::create_directories(path / "instances");
        static WinFileFactory factory("", 4096);
        factory.SetFolder(path.string() + "/");
        VesRegisterFactory(&factory);
        return path;
    }();
    return folder;
}

TEST(InstanceDescriptionTest, FileSetsWhatItNamesAndTypeCarriesOver)
{
    std::ofstream(DataFolder() / "instances" / "cone.params") << "instance/mass = 1.5\n";
    gInstanceSettings.mType.Parse(0.0f, "barrel", "barrel");
    gInstanceSettings.mCuboid[0].SetClamped(3.0f);
    gInstanceSettings.mRenderState.SetClamped(7);

    const sInstanceDescription cone = ReadInstanceDescription("cone");
    EXPECT_EQ(cone.mType, eObjectType::Barrel) << "the type of the instance before";
    EXPECT_FLOAT_EQ(cone.mMass, 1.5f);
    for (float size : cone.mCuboid)
        EXPECT_FLOAT_EQ(size, 1.0f);
    EXPECT_EQ(cone.mRenderState, 0);

    const sInstanceDescription missing = ReadInstanceDescription("no_such_kind");
    EXPECT_FLOAT_EQ(missing.mMass, 1.5f) << "a kind without a file keeps what was there";
    gInstanceSettings.mMass.SetClamped(0.5f);
    gInstanceSettings.mType.Set(int(eObjectType::Invalid));
}

} // namespace
