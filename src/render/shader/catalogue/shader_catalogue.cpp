#include "render/shader/catalogue/shader_catalogue.h"

#include "render/shader/global_register_file.h"
#include "render/shader/legacy/legacy_shader_set.h"
#include "render/shader/legacy/legacy_shader_source.h"
#include "render/shader/shader_file_writer.h"
#include "render/shader/shader_key.h"
#include "render/shader/shader_library.h"

namespace
{
constexpr uint32_t kFloat = 2;
constexpr uint32_t kSampler = 3;
/// No stage-wide register.
constexpr int32_t kNone = -1;

// Stage-wide registers start at c96: the legacy shaders use the vertex registers below.
const sGlobalFloatRecord kFloatRegisters[] = {
    {"Trans", 4, kNone, kNone},
    {"TransViewProj", 4, kNone, kNone},
    {"NormalTrans", 3, kNone, kNone},
    {"ObjectCameraPos", 1, kNone, kNone},
    {"WorldLightDir", 1, kNone, kNone},
    {"ObjectLightDir", 1, kNone, kNone},
    {"View", 4, 96, kNone},
    {"Proj", 4, 100, kNone},
    {"ViewProj", 4, 104, kNone},
    {"WorldCameraPos", 1, 108, 96},
    {"WorldCameraRight", 1, 109, kNone},
    {"WorldCameraFront", 1, 110, kNone},
    {"WorldCameraUp", 1, 111, kNone},
    {"ObjectCameraRight", 1, kNone, kNone},
    {"ObjectCameraFront", 1, kNone, kNone},
    {"ObjectCameraUp", 1, kNone, kNone},
    {"anim_frame_count", 1, 112, kNone},
    {"sky_brightness", 1, kNone, 97},
};

const char* const kSamplerRegisters[] = {
    "SpriteShader_texture",
    "cockpit_telem_cockpit_render_to_texture",
    "crowd_imposter_texture_texture",
    "cloudshadow_CloudShadow",
    "cloudshadow_cubemap",
};

struct sCatalogueShader
{
    const char* mName;
    const char* mVertexFile;
    const char* mPixelFile;
    std::vector<sShaderRegisterDescriptor> mVertexRegisters;
    std::vector<sShaderRegisterDescriptor> mPixelRegisters;
    std::vector<std::string> mVertexGlobals;
    std::vector<std::string> mPixelGlobals;
};

struct sCatalogueSet
{
    const char* mPath; ///< Without extension
    std::vector<sCatalogueShader> mShaders;
};

std::vector<sCatalogueSet> Sets()
{
    const auto sprite = [](const char* name, const char* pixel, std::vector<sShaderRegisterDescriptor> registers) {
        return sCatalogueShader{name, "custom/screen_quad.vert", pixel, {}, std::move(registers), {}, {}};
    };
    const auto texture = [](const std::string& shader) {
        return sShaderRegisterDescriptor{shader + "_texture", kSampler, 0, 1};
    };
    sCatalogueSet custom{"shaders/CustomShaders", {}};
    custom.mShaders.push_back({"error",
                               "custom/error.vert",
                               "custom/error.frag",
                               {{"TransViewProj", kFloat, 0, 4}},
                               {},
                               {"TransViewProj"},
                               {}});
    sCatalogueShader spriteShader = sprite("SpriteShader", "custom/sprite.frag", {texture("SpriteShader")});
    spriteShader.mPixelGlobals = {"SpriteShader_texture"};
    custom.mShaders.push_back(spriteShader);
    custom.mShaders.push_back(sprite("SpriteShaderForFX", "custom/sprite.frag", {texture("SpriteShaderForFX")}));
    custom.mShaders.push_back(
        sprite("SpriteShader_ReflectionCopier", "custom/copy.frag", {texture("SpriteShader_ReflectionCopier")}));
    custom.mShaders.push_back(sprite("verticalblur", "custom/vertical_blur.frag",
                                     {texture("verticalblur"), {"verticalblur_offsets", kFloat, 0, 1}}));
    custom.mShaders.push_back(sprite("DownSample1x1LOD", "custom/down_sample_lod.frag",
                                     {texture("DownSample1x1LOD"), {"DownSample1x1LOD_level", kFloat, 0, 1}}));
    return {custom};
}

/// The library's materials: one per custom shader, sampling clamped, with their starting constants.
std::vector<sMaterialRecord> LibraryMaterials(const std::vector<sCatalogueSet>& sets)
{
    // File codes: states 0 and 1 are the u and v addressing, value 2 clamps.
    const std::vector<std::pair<uint32_t, uint32_t>> clamp = {{0, 2}, {1, 2}};
    std::vector<sMaterialRecord> materials;
    for (const sCatalogueShader& s : sets[0].mShaders)
    {
        if (std::string(s.mName) == "error")
            continue;
        sMaterialRecord m{ShaderNameHash(s.mName), s.mName, ShaderKey(s.mName), {}, {}};
        for (const sShaderRegisterDescriptor& d : s.mPixelRegisters)
        {
            if (d.mKind == kSampler)
                m.mPixelValues.push_back({d.mName, kSampler, {}, 0xFFFFFFFFu, clamp});
            else if (d.mName == "verticalblur_offsets")
                m.mPixelValues.push_back({d.mName, kFloat, {0.0f, 1.0f / 256.0f, 0.0f, 0.0f}});
            else
                m.mPixelValues.push_back({d.mName, kFloat, {10.0f, 0.0f, 0.0f, 0.0f}});
        }
        materials.push_back(std::move(m));
    }
    return materials;
}
} // namespace

sGlobalRegisterFile ShaderCatalogueRegisters()
{
    sGlobalRegisterFile file;
    file.mFloats.assign(std::begin(kFloatRegisters), std::end(kFloatRegisters));
    file.mSamplers.assign(std::begin(kSamplerRegisters), std::end(kSamplerRegisters));
    return file;
}

bool BuildShaderDataFiles(const ShaderSourceReader& read, std::vector<sShaderDataFile>& files, std::string* reason)
{
    files.push_back({"default.global_regs", WriteGlobalRegisterFile(ShaderCatalogueRegisters())});
    const std::vector<sCatalogueSet> sets = Sets();
    for (const sCatalogueSet& set : sets)
    {
        std::vector<sShaderSource> sources;
        for (const sCatalogueShader& s : set.mShaders)
        {
            sShaderSource out{ShaderKey(s.mName), s.mVertexRegisters, {}, s.mPixelRegisters, {},
                              s.mVertexGlobals,   s.mPixelGlobals,    {}};
            for (auto [file, text] :
                 {std::pair{s.mVertexFile, &out.mVertexSource}, std::pair{s.mPixelFile, &out.mPixelSource}})
                if (!read(file, *text))
                {
                    if (reason)
                        *reason = std::string("missing shader source ") + file;
                    return false;
                }
            sources.push_back(std::move(out));
        }
        // The simple-shader twins hold the same programs: every device this runs on takes them.
        for (const char* suffix : {"", "_sm2"})
        {
            files.push_back({std::string(set.mPath) + suffix + ".fxc", WriteFxcFile(sources)});
            files.push_back({std::string(set.mPath) + suffix + ".shaders", WriteShadersFile(sources)});
        }
    }
    files.push_back({std::string(kCustomShaderSet) + ".shaderinst", WriteShaderInstanceFile(LibraryMaterials(sets))});

    const auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    for (const Legacy::sLegacyPixelShaderEntry& e : Legacy::LegacyPixelShaderTable())
        files.push_back({std::string("legacyshader/") + e.mName + ".pso", text(Legacy::LegacyPixelSource(e.mId))});
    for (const Legacy::sLegacyVertexShaderEntry& e : Legacy::LegacyVertexShaderTable())
        files.push_back({std::string("legacyshader/") + e.mName + ".vso", text(Legacy::LegacyVertexSource(e))});
    return true;
}
