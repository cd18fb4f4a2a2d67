// The shader data the builder writes from the one catalogue: it loads without a single "not found" line,
// and every program compiles on the OpenGL device.

#include "../../video_environment.h"
#include "../gl_test_device.h"
#include "../shader_test_support.h"
#include "catalogue_files.h"

#include "render/shader/catalogue/shader_catalogue.h"
#include "render/shader/material_combo_manager.h"
#include "render/shader/shader_key.h"
#include "render/shader/shader_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace ShaderTest;

namespace
{
using CatalogueTest::CatalogueFiles;
using CatalogueTest::ReadShaderAsset;

constexpr const char* kGameSets[] = {"Riders", "Bikes",         "CutScenes", "MovingAssets",
                                     "Models", "CustomShaders", "Instances", "Crowds"};

/// Loads the game's shader sets and the library as the game does.
void LoadAll(const std::map<std::string, std::vector<uint8_t>>& files, cShaderManager& manager, cShaderLibrary& library)
{
    for (const char* set : kGameSets)
    {
        const std::string path = std::string("shaders/") + set;
        EXPECT_NE(manager.LoadShaderBytes(files.at(path + ".fxc"), files.at(path + ".shaders"), set), 0u) << set;
    }
    library.Adopt(std::make_unique<Pigmo2::cMaterialComboManager>(kCustomShaderSet,
                                                                  files.at("custom_shaders.shaderinst"), nullptr));
}

constexpr const char* kLibraryMaterials[] = {"SpriteShader", "SpriteShaderForFX", "SpriteShader_ReflectionCopier",
                                             "verticalblur", "DownSample1x1LOD"};
/// The shaders that track, bike and rider materials name.
constexpr const char* kMaterialShaders[] = {"track_surface",
                                            "lit_object",
                                            "sky",
                                            "vegetation",
                                            "tree_branches",
                                            "tree_leaves",
                                            "bike_paint",
                                            "bike_part",
                                            "rider_skinned",
                                            "KV_Real_time_shadow_caster_A",
                                            "KV_Real_time_shadow_caster_Z",
                                            "KV_ReflectionCaster_A_Track",
                                            "KV_ReflectionCaster_O_Track",
                                            "KV_ReflectionCaster_A_BikeRider",
                                            "KV_ReflectionCaster_O_BikeRider",
                                            "KV_ReflectionCaster_O_Sky"};
} // namespace

TEST(ShaderCatalogue, WritesEveryFile)
{
    const auto files = CatalogueFiles();
    EXPECT_EQ(files.size(), 1u + 8u * 4u + 1u + 142u);
    EXPECT_TRUE(files.count("default.global_regs"));
    EXPECT_TRUE(files.count("shaders/CustomShaders_sm2.fxc"));
    EXPECT_TRUE(files.count("legacyshader/tex_wet_mul2_amul_fog.pso"));
    EXPECT_TRUE(files.count("legacyshader/gouraud_tex1.vso"));
    std::vector<sShaderDataFile> none;
    std::string reason;
    EXPECT_FALSE(BuildShaderDataFiles([](const std::string&, std::string&) { return false; }, none, &reason));
    EXPECT_EQ(reason, "missing shader source custom/error.vert");
}

TEST(ShaderCatalogue, LoadsWithoutAnyLookUpMissing)
{
    const auto files = CatalogueFiles();
    auto device = Gfx::CreateNullDevice(Gfx::sDeviceSettings());
    SetCurrentGfxDevice(device.get());
    cDebugCapture capture;
    {
        cGlobalShaderRegisters globals(files.at("default.global_regs"));
        cShaderManager manager(false);
        cShaderLibrary library;
        LoadAll(files, manager, library);
        for (const char* name : kLibraryMaterials)
        {
            cShaderInstance* material = library.FindShader(name);
            ASSERT_NE(material, nullptr) << name;
            ASSERT_NE(material->Shader(), nullptr) << name;
            EXPECT_EQ(material->Shader()->Key(), ShaderKey(name));
        }
        EXPECT_NE(manager.FindShader(ShaderKey("error")), nullptr);
        for (const char* name : kMaterialShaders)
        {
            // A material made from the name finds its shader, and the lighting comes from the globals.
            cShaderInstance material(name);
            EXPECT_NE(material.Shader(), nullptr) << name;
            EXPECT_EQ(material.FindBinding("light_diffuse"), nullptr) << name;
        }
        cShaderInstance fx("SpriteShaderForFX");
        EXPECT_NE(fx.FindBinding("SpriteShaderForFX_texture"), nullptr);
        cShaderInstance sprite("SpriteShader");
        EXPECT_EQ(sprite.FindBinding("SpriteShader_texture"), nullptr) << "a global register";
    }
    EXPECT_EQ(capture.Text().find("not found"), std::string::npos) << capture.Text();
    EXPECT_EQ(capture.Text().find("find shader"), std::string::npos) << capture.Text();
    SetCurrentGfxDevice(nullptr);
}

TEST(ShaderCatalogue, EveryProgramCompilesOnOpenGl)
{
    std::unique_ptr<Gfx::IDevice> device;
    MakeTestGlDevice(64, 64, device);
    if (!device)
        return;
    SetCurrentGfxDevice(device.get());
    const auto files = CatalogueFiles();
    {
        cDebugCapture capture;
        cGlobalShaderRegisters globals(files.at("default.global_regs"));
        cShaderManager manager(false);
        cShaderLibrary library;
        LoadAll(files, manager, library);
        for (const char* name : kLibraryMaterials)
            EXPECT_TRUE(library.FindShader(name)->Shader()->IsValid()) << name;
        EXPECT_TRUE(manager.FindShader(ShaderKey("error"))->IsValid());
        for (const char* name : kMaterialShaders)
            EXPECT_TRUE(manager.FindShader(ShaderKey(name))->IsValid()) << name;
        EXPECT_EQ(capture.Text(), "");
    }
    SetCurrentGfxDevice(nullptr);
}
