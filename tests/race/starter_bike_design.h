#pragma once
// The starter bike's design data for tests that build a race bike with its physics body: the handling
// files copied from the assets into a scratch folder mounted as the championship design archive, and
// the model record that names them.
#include "../scratch_folder.h"
#include "physics/bike/design_data.h"
#include "physics/bike/phys_bike_config.h"
#include "scripting/records/records.h"
#include "storage/files/folder/folder_factory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace StarterBike
{

inline BikeModelData& Model()
{
    static BikeModelData model;
    return model;
}

/// Mounts the design files through the factory and loads the design data and the starter's set-up.
inline void LoadDesign(WinFileFactory& design, const char* scratch)
{
    const std::filesystem::path folder = MakeScratchFolder(scratch);
    const std::filesystem::path assets = std::filesystem::path(KORVAN_SOURCE_DIR) / "assets" / "handling";
    for (const char* name : {"generic_phys.params", "ai_control.params", "starter_phys.params"})
        std::filesystem::copy_file(assets / name, folder / name, std::filesystem::copy_options::overwrite_existing);
    design.SetFolder(folder.string() + "/");
    ASSERT_TRUE(VesRegisterFactory(&design));
    static const bool setUp = [] {
        Model().mParams = Scripting::Spaghetto("starter");
        Model().mModel = Scripting::Spaghetto("starter_model");
        const BikeModelData* models[] = {&Model()};
        LoadBikeSetupData(models, 1);
        return true;
    }();
    (void)setUp;
    LoadBikeDesignData(0);
}

} // namespace StarterBike
