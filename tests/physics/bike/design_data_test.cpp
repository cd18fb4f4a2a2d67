#include "physics/bike/design_data.h"
#include "physics/bike/handling_vars.h"
#include "storage/files/folder/folder_factory.h"
#include "tweak/korvan_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

TEST(DesignData, PathsFollowTheTrackAndTheBikeModel)
{
    EXPECT_EQ(GenericDesignPath(0), "bike_kv_design_data_archive|generic_phys.params");
    // On a street-bike track the shared files come from the street archive, whatever the bike.
    EXPECT_EQ(GenericDesignPath(1), "bike_ex_design_data_archive|generic_phys.params");
    EXPECT_EQ(AiControlDesignPath(1), "bike_ex_design_data_archive|ai_control.params");
    std::string path = "x:";
    BuildBikeDesignPath(0, "starter", path);
    EXPECT_EQ(path, "x:bike_kv_design_data_archive|starter_phys.params");
    path.clear();
    BuildBikeDesignPath(2, "starter", path);
    EXPECT_EQ(path, "bike_ex_design_data_archive|starter_phys.params");
}

TEST(DesignData, TheAiFileOverridesTheGenericFileThroughTheArchiveMount)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("korvan_design_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "generic_phys.params")
        << "/bike/BaseHandling/crash:\nMaxAngVel = 8.0;\nMaxBumpVel = 15.0;\n";
    std::ofstream(folder / "ai_control.params") << "/bike/BaseHandling/crash:\nMaxAngVel = 9.5;\n";
    WinFileFactory mount(kChampionshipDesignArchive, 4096);
    mount.SetFolder(folder.string() + "/");
    ASSERT_TRUE(VesRegisterFactory(&mount));

    for (const std::string& path : {GenericDesignPath(0), AiControlDesignPath(0)})
    {
        KorvanLoader loader(path.c_str());
        ASSERT_TRUE(loader.HasInput()) << path;
        loader.Parse();
    }
    EXPECT_EQ(gPhysBikeTweakVars.mCrash.mMaxAngVel.Value(), 9.5f);
    EXPECT_EQ(gPhysBikeTweakVars.mCrash.mMaxBumpVel.Value(), 15.0f);

    VesClearFactories();
    std::filesystem::remove_all(folder);
}
