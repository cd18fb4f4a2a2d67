#include "../../scratch_folder.h"
#include "game/settings/track_display_settings.h"

#include "storage/files/folder/folder_factory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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

    sInstanceDescription cone;
    std::string error;
    ASSERT_TRUE(ReadInstanceDescription("cone", cone, error)) << error;
    EXPECT_EQ(cone.mType, eObjectType::Barrel) << "the type of the instance before";
    EXPECT_FLOAT_EQ(cone.mMass, 1.5f);
    for (float size : cone.mCuboid)
        EXPECT_FLOAT_EQ(size, 1.0f);
    EXPECT_EQ(cone.mRenderState, 0);

    sInstanceDescription missing;
    ASSERT_TRUE(ReadInstanceDescription("no_such_kind", missing, error)) << error;
    EXPECT_FLOAT_EQ(missing.mMass, 1.5f) << "a kind without a file keeps what was there";
    gInstanceSettings.mMass.SetClamped(0.5f);
    gInstanceSettings.mType.Set(int(eObjectType::Invalid));
}

TEST(InstanceDescriptionTest, AFileCutShortIsAnErrorNamingIt)
{
    const auto cone = DataFolder() / "instances" / "cone.params";
    struct sCase
    {
        const char* text;
        const char* error; ///< Empty for a file that is read
    };
    const sCase cases[] = {
        {"# the traffic cone\n\n  \ninstance/type = cone # light\ninstance/mass = 0.5\n", ""},
        {"instance/type = cone\ninstance/mass = 0.5\ninstance/cub", "line 3 sets no instance setting"},
        {"instance/t", "line 1 sets no instance setting"},
        {"", "without an object type"},
        {"instance/mass = 0.5\n", "without an object type"},
    };
    for (const sCase& c : cases)
    {
        gInstanceSettings.mType.Set(int(eObjectType::Invalid));
        std::ofstream(cone, std::ios::trunc) << c.text;
        sInstanceDescription description;
        std::string error;
        const bool read = ReadInstanceDescription("cone", description, error);
        EXPECT_EQ(read, c.error[0] == '\0') << c.text;
        if (!read)
        {
            EXPECT_NE(error.find("instances/cone.params"), std::string::npos) << error;
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    gInstanceSettings.mType.Set(int(eObjectType::Invalid));
    gInstanceSettings.mMass.SetClamped(0.5f);
}

} // namespace
