#pragma once
// The starter bike's handling files in a scratch "bike_kv_design_data_archive" folder, and its model
// record, set up once per process: what a race bike with a physics body needs outside the game data.
#include "../scratch_folder.h"
#include "physics/bike/phys_bike_config.h"
#include "scripting/records/records.h"
#include "storage/files/folder/folder_factory.h"
#include "storage/files/ves_factory.h"

#include <filesystem>

inline BikeModelData& StarterBikeModel()
{
    static BikeModelData model;
    return model;
}

/// Points design at a scratch folder of the handling files and registers it; false when that fails.
inline bool UseStarterBikeDesign(WinFileFactory& design, const char* scratchName)
{
    const std::filesystem::path folder = MakeScratchFolder(scratchName);
    const std::filesystem::path assets = std::filesystem::path(KORVAN_SOURCE_DIR) / "assets" / "handling";
    for (const char* name : {"generic_phys.params", "ai_control.params", "starter_phys.params"})
        std::filesystem::copy_file(assets / name, folder / name, std::filesystem::copy_options::overwrite_existing);
    design.SetFolder(folder.string() + "/");
    if (!VesRegisterFactory(&design))
        return false;
    static const bool setUp = [] {
        StarterBikeModel().mParams = Scripting::Spaghetto("starter");
        StarterBikeModel().mModel = Scripting::Spaghetto("starter_model");
        const BikeModelData* models[] = {&StarterBikeModel()};
        LoadBikeSetupData(models, 1);
        return true;
    }();
    (void)setUp;
    LoadBikeDesignData(0);
    return true;
}
