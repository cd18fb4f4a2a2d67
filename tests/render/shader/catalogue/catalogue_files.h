#pragma once
// The shader data files that the builder writes from the catalogue, made from the project's assets.

#include "render/shader/catalogue/shader_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace CatalogueTest
{

inline bool ReadShaderAsset(const std::string& name, std::string& text)
{
    std::ifstream in(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets" / "shaders" / name);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

/// Every file by its path in the data folder.
inline std::map<std::string, std::vector<uint8_t>> CatalogueFiles()
{
    std::vector<sShaderDataFile> files;
    std::string reason;
    EXPECT_TRUE(BuildShaderDataFiles(ReadShaderAsset, files, &reason)) << reason;
    std::map<std::string, std::vector<uint8_t>> byPath;
    for (sShaderDataFile& f : files)
        EXPECT_TRUE(byPath.emplace(f.mPath, std::move(f.mBytes)).second) << f.mPath;
    return byPath;
}

} // namespace CatalogueTest
