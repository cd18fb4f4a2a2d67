#pragma once
// The shader data files that the builder writes from the catalogue, made from the project's assets.

#include "render/shader/catalogue/shader_catalogue.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/shader_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace CatalogueTest
{

/// The project's root: four folders above this header (its path may hold ".." parts), for the benchmarks
/// that share it too.
inline std::filesystem::path ProjectRoot()
{
#ifdef KORVAN_SOURCE_DIR
    return KORVAN_SOURCE_DIR;
#else
    return std::filesystem::path(__FILE__)
        .lexically_normal()
        .parent_path()
        .parent_path()
        .parent_path()
        .parent_path()
        .parent_path();
#endif
}

inline bool ReadShaderAsset(const std::string& name, std::string& text)
{
    std::ifstream in(ProjectRoot() / "assets" / "shaders" / name);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

/// Every file by its path in the data folder; false with the reason when a source is missing.
inline bool ReadCatalogue(std::map<std::string, std::vector<uint8_t>>& byPath, std::string* reason)
{
    std::vector<sShaderDataFile> files;
    if (!BuildShaderDataFiles(ReadShaderAsset, files, reason))
        return false;
    for (sShaderDataFile& f : files)
        byPath.emplace(f.mPath, std::move(f.mBytes));
    return true;
}

/// The same for tests, which also check that no path is written twice.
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

/// The model and custom shader sets into the renderer's shader manager, as the game's start-up loads them.
/// Call it inside ASSERT_NO_FATAL_FAILURE.
inline void LoadSceneShaderSets(const std::map<std::string, std::vector<uint8_t>>& files)
{
    ASSERT_NE(ShaderManager(), nullptr);
    ASSERT_NE(
        ShaderManager()->LoadShaderBytes(files.at("shaders/Models.fxc"), files.at("shaders/Models.shaders"), "Models"),
        0u);
    ASSERT_NE(ShaderManager()->LoadShaderBytes(files.at("shaders/CustomShaders.fxc"),
                                               files.at("shaders/CustomShaders.shaders"), "CustomShaders"),
              0u);
}

/// A test world (with `mGlobals` and `mShaders`, as the bucket tests' world has) switched to the builder's
/// global register file and the named shader sets of the catalogue ("Models", "Bikes", ...). Call it inside
/// ASSERT_NO_FATAL_FAILURE.
template <class tWorld>
void UseCatalogueShaders(tWorld& world, const std::map<std::string, std::vector<uint8_t>>& files,
                         std::initializer_list<const char*> sets)
{
    world.mGlobals.reset();
    world.mGlobals = std::make_unique<cGlobalShaderRegisters>(files.at("default.global_regs"));
    for (const char* set : sets)
    {
        const std::string base = std::string("shaders/") + set;
        ASSERT_NE(world.mShaders->LoadShaderBytes(files.at(base + ".fxc"), files.at(base + ".shaders"), set), 0u)
            << set;
    }
}

} // namespace CatalogueTest
