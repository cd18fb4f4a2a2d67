#pragma once
// The mounts that the game registers at start-up, in their fixed order, over the folders it finds.

#include "storage/files/mounting/data_folders.h"

struct sMountSettings
{
    sDataFolderSettings mFolders;
    /// Loads the settings file when it exists (the tweak variables' loader; null: not loaded).
    bool (*mLoadSettingsFile)(const char* path) = nullptr;
};

/// Finds the folders, registers the 29 mounts, makes sure the save folder exists and loads
/// "exe|korvan.cfg" when present. False when the data was not found (the caller exits with code 1).
bool MountFileSystems(const sMountSettings& settings);

/// The folders that MountFileSystems found.
const sDataFolders& VesDataFolders();

/// The native folder of one class of bikes (0 championship, 1 street), ending with a separator.
std::string BikeClassFolder(int bikeClass);
