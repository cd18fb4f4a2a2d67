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

// No register is stage-wide: every shader declares where it wants the globals it reads (the legacy shaders
// hold c0 to c23 of the vertex stage for themselves).
const sGlobalFloatRecord kFloatRegisters[] = {
    {"Trans", 4, kNone, kNone},
    {"TransViewProj", 4, kNone, kNone},
    {"NormalTrans", 3, kNone, kNone},
    {"ObjectCameraPos", 1, kNone, kNone},
    {"WorldLightDir", 1, kNone, kNone},
    {"ObjectLightDir", 1, kNone, kNone},
    {"View", 4, kNone, kNone},
    {"Proj", 4, kNone, kNone},
    {"ViewProj", 4, kNone, kNone},
    {"WorldCameraPos", 1, kNone, kNone},
    {"WorldCameraRight", 1, kNone, kNone},
    {"WorldCameraFront", 1, kNone, kNone},
    {"WorldCameraUp", 1, kNone, kNone},
    {"ObjectCameraRight", 1, kNone, kNone},
    {"ObjectCameraFront", 1, kNone, kNone},
    {"ObjectCameraUp", 1, kNone, kNone},
    {"anim_frame_count", 1, kNone, kNone},
    {"sky_brightness", 1, kNone, kNone},
    {"light_ambient", 1, kNone, kNone},
    {"light_diffuse", 1, kNone, kNone},
    {"light_specular", 1, kNone, kNone},
    {"light_sun_direction", 1, kNone, kNone},
    {"lightscattering_gLS_C1", 1, kNone, kNone},
    {"lightscattering_gLS_C2", 1, kNone, kNone},
    {"lightscattering_gLS_C3", 1, kNone, kNone},
    {"lightscattering_gLS_TERRAIN_REFLECTANCE", 1, kNone, kNone},
    {"cloudshadow_Cloud_Shadow_MatU", 1, kNone, kNone},
    {"cloudshadow_Cloud_Shadow_MatV", 1, kNone, kNone},
    {"envshadow_EnvShadowActive", 1, kNone, kNone},
    {"envshadow_Shadow1Proj", 4, kNone, kNone},
    {"envshadow_Shadow2Proj", 4, kNone, kNone},
    {"bikelight_ColourScale", 1, kNone, kNone},
    {"bikelight_Glow", 1, kNone, kNone},
    {"bikelight_Shine", 1, kNone, kNone},
    {"lightning_Flash", 1, kNone, kNone},
    {"realtimeshadow_test_WorldToTightMapRow0", 1, kNone, kNone},
    {"realtimeshadow_test_WorldToTightMapRow1", 1, kNone, kNone},
    {"realtimeshadow_test_WorldToTightMapRow2", 1, kNone, kNone},
    {"realtimeshadow_test_WorldToTightMapRow3", 1, kNone, kNone},
    {"realtimeshadow_test_WorldToWideMapRow0", 1, kNone, kNone},
    {"realtimeshadow_test_WorldToWideMapRow1", 1, kNone, kNone},
    {"realtimeshadow_test_WorldToWideMapRow2", 1, kNone, kNone},
    {"realtimeshadow_test_WorldToWideMapRow3", 1, kNone, kNone},
    {"bonebind_JointToModelMatrices", 192, kNone, kNone},
    {"bonebind_BindToJointMatrices", 192, kNone, kNone},
    {"crew_base_texture_g_uvoffsets", 22, kNone, kNone},
    {"BloomBrightPassExp_Threshold", 1, kNone, kNone},
    {"BloomBrightPassExp_Scale", 1, kNone, kNone},
    {"BloomBrightPassExp_ThresholdAlpha", 1, kNone, kNone},
    {"BloomBrightPassExp_ScaleAlpha", 1, kNone, kNone},
    {"BloomBrightPassExp_MidLum", 1, kNone, kNone},
    {"BloomBrightPassExp_ExpScale", 1, kNone, kNone},
    {"GaussianFilter_SampleOffsets", 16, kNone, kNone},
    {"ToneMapper_Consts", 1, kNone, kNone},
    {"BloomAdd_Curve", 1, kNone, kNone},
    {"LogLuminance_Consts", 1, kNone, kNone},
    {"LogLuminance_SampleOffsets", 16, kNone, kNone},
    {"ExpLuminance_Consts", 1, kNone, kNone},
    {"AdaptLuminance_Weights", 128, kNone, kNone},
    {"DownSample8x8_Consts", 1, kNone, kNone},
    {"DownSample1x1LOD_SampleOffsets", 1, kNone, kNone},
    {"dof_16bit_constants", 1, kNone, kNone},
    {"dof_16bit_invZ", 1, kNone, kNone},
    {"dof_24bit_constants", 1, kNone, kNone},
    {"dof_24bit_invZ", 1, kNone, kNone},
    {"track_reflection_Fade", 1, kNone, kNone},
    {"dust_intensity_darkening", 1, kNone, kNone},
    {"DropletShader_normalalphascale", 1, kNone, kNone},
    {"coloralpha_0_fadeout", 1, kNone, kNone},
    {"uvscroll_0_scroll", 1, kNone, kNone},
    {"tree_g_matWind", 16, kNone, kNone},
    {"tree_g_vWorldPos", 1, kNone, kNone},
    {"tree_leafs_g_vFaceMe", 16, kNone, kNone},
    {"tree_tex_selfshadow_g_matSelfShadow", 4, kNone, kNone},
    {"tree_alphabooster_g_fAlphaBooster", 1, kNone, kNone},
    {"VeggieFaceme_PC_g_vWorldOffset", 1, kNone, kNone},
    {"VeggieFaceme_PC_g_vScale", 4, kNone, kNone},
    {"VeggieFaceme_PC_g_vExpand", 32, kNone, kNone},
    {"VeggieFaceme_PC_g_vUV_and_vFade", 64, kNone, kNone},
    {"VeggieFaceme_PC_g_fAlphaBooster", 1, kNone, kNone},
    {"veggietint_veggietint", 1, kNone, kNone},
};

const char* const kSamplerRegisters[] = {
    "SpriteShader_texture",
    "cockpit_telem_cockpit_render_to_texture",
    "crowd_imposter_texture_texture",
    "DownSample1x1LOD_texture",
    "cloudshadow_CloudShadow",
    "cloudshadow_cubemap",
    "envshadow_EnvShadow1",
    "envshadow_EnvShadow2",
    "BloomAdd_tex",
    "ToneMapper_AveLum",
    "ExpLuminance_LastLum",
    "BloomBrightPassExp_AveLum",
    "dof_16bit_FinalSceneTex",
    "dof_16bit_FinalSceneBlurTex",
    "dof_16bit_FinalSceneDepthTex",
    "dof_24bit_FinalSceneTex",
    "dof_24bit_FinalSceneBlurTex",
    "dof_24bit_FinalSceneDepthTex",
    "realtimeshadow_test_lookupzTight",
    "realtimeshadow_test_lookupzWide",
    "track_reflection_reflecttexture",
    "DropletShader_framebuffertexture",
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
    /// Material shaders get the shared lighting code of materials/common.vert and .frag in front.
    bool mMaterial = false;
    /// A custom shader that the library holds a material for.
    bool mLibrary = true;
    /// A custom shader whose vertex program calls kvHaze (materials/haze.vert, which materials get too).
    bool mHazed = false;
};

struct sCatalogueSet
{
    const char* mPath; ///< Without extension
    std::vector<sCatalogueShader> mShaders;
};

// Material shaders. Every one reads the lighting registers below; the vertex program may add registers
// from c16 and the pixel program from c8 (see assets/shaders/materials/common.*).
const std::vector<sShaderRegisterDescriptor> kLitVertexRegisters = {
    {"TransViewProj", kFloat, 0, 4},
    {"Trans", kFloat, 4, 4},
    {"NormalTrans", kFloat, 8, 3},
    {"WorldCameraPos", kFloat, 11, 1},
    {"light_sun_direction", kFloat, 12, 1},
    {"lightscattering_gLS_C1", kFloat, 13, 1},
    {"lightscattering_gLS_C2", kFloat, 14, 1},
    {"lightscattering_gLS_C3", kFloat, 15, 1},
    // The shadow maps' and the clouds' coordinates are affine in the world position, so the vertex program
    // works them out and the pixels only interpolate them; above every material's own registers.
    {"realtimeshadow_test_WorldToTightMapRow0", kFloat, 240, 1},
    {"realtimeshadow_test_WorldToTightMapRow1", kFloat, 241, 1},
    {"realtimeshadow_test_WorldToTightMapRow2", kFloat, 242, 1},
    {"realtimeshadow_test_WorldToTightMapRow3", kFloat, 243, 1},
    {"realtimeshadow_test_WorldToWideMapRow0", kFloat, 244, 1},
    {"realtimeshadow_test_WorldToWideMapRow1", kFloat, 245, 1},
    {"realtimeshadow_test_WorldToWideMapRow2", kFloat, 246, 1},
    {"realtimeshadow_test_WorldToWideMapRow3", kFloat, 247, 1},
    {"cloudshadow_Cloud_Shadow_MatU", kFloat, 248, 1},
    {"cloudshadow_Cloud_Shadow_MatV", kFloat, 249, 1},
};
const std::vector<sShaderRegisterDescriptor> kLitPixelRegisters = {
    {"light_ambient", kFloat, 0, 1},
    {"light_diffuse", kFloat, 1, 1},
    {"light_specular", kFloat, 2, 1},
    {"light_sun_direction", kFloat, 3, 1},
    {"WorldCameraPos", kFloat, 4, 1},
    {"sky_brightness", kFloat, 5, 1},
    {"realtimeshadow_test_lookupzTight", kSampler, 6, 1},
    {"realtimeshadow_test_lookupzWide", kSampler, 7, 1},
    {"cloudshadow_Cloud_Shadow_MatU", kFloat, 24, 1},
    {"cloudshadow_Cloud_Shadow_MatV", kFloat, 25, 1},
    {"envshadow_EnvShadowActive", kFloat, 26, 1},
    {"envshadow_Shadow1Proj", kFloat, 27, 4},
    {"envshadow_Shadow2Proj", kFloat, 31, 4},
    {"envshadow_EnvShadow1", kSampler, 3, 1},
    {"envshadow_EnvShadow2", kSampler, 4, 1},
    {"cloudshadow_CloudShadow", kSampler, 5, 1},
};

std::vector<std::string> Names(const std::vector<sShaderRegisterDescriptor>& registers)
{
    std::vector<std::string> names;
    for (const sShaderRegisterDescriptor& d : registers)
        names.push_back(d.mName);
    return names;
}

/// A material shader: the lighting registers, then its own (named after the shader).
sCatalogueShader Material(const char* name, const char* vertex, const char* pixel,
                          std::vector<sShaderRegisterDescriptor> ownVertex,
                          std::vector<sShaderRegisterDescriptor> ownPixel, bool ownVertexGlobal = false)
{
    sCatalogueShader s{name,
                       vertex,
                       pixel,
                       kLitVertexRegisters,
                       kLitPixelRegisters,
                       Names(kLitVertexRegisters),
                       Names(kLitPixelRegisters),
                       true};
    for (sShaderRegisterDescriptor& d : ownVertex)
    {
        if (ownVertexGlobal)
            s.mVertexGlobals.push_back(d.mName);
        s.mVertexRegisters.push_back(std::move(d));
    }
    for (sShaderRegisterDescriptor& d : ownPixel)
        s.mPixelRegisters.push_back(std::move(d));
    return s;
}

sShaderRegisterDescriptor Sampler(const std::string& name, uint32_t index)
{
    return {name, kSampler, index, 1};
}

sShaderRegisterDescriptor Constant(const std::string& name, uint32_t first)
{
    return {name, kFloat, first, 1};
}

/// The track also reads the wet track's reflection, a global of the race, in sampler 2 and c10.
sCatalogueShader TrackSurface()
{
    sCatalogueShader s = Material(
        "track_surface", "materials/lit.vert", "materials/track_surface.frag", {},
        {Sampler("track_surface_diffuse", 0), Sampler("track_surface_detail", 1), Constant("track_surface_params", 8)});
    for (sShaderRegisterDescriptor d :
         {Sampler("track_reflection_reflecttexture", 2), Constant("track_reflection_Fade", 10)})
    {
        s.mPixelGlobals.push_back(d.mName);
        s.mPixelRegisters.push_back(d);
    }
    return s;
}

/// The rain's spray plumes: each tail's fade (c9.x, 1 invisible) and texture scroll (c16: per tick, ticks)
/// are globals that its render environment sets before it is drawn.
sCatalogueShader RoosterTail()
{
    sCatalogueShader s = Material("rooster_tail", "materials/rooster_tail.vert", "materials/rooster_tail.frag",
                                  {{"uvscroll_0_scroll", kFloat, 16, 1}},
                                  {Sampler("rooster_tail_diffuse", 0), Constant("rooster_tail_tint", 8)}, true);
    s.mPixelGlobals.push_back("coloralpha_0_fadeout");
    s.mPixelRegisters.push_back(Constant("coloralpha_0_fadeout", 9));
    return s;
}

/// Trees bend with the vegetation's wind: each part's tree position and the wind matrices are globals that
/// the part writes before it is drawn.
std::vector<sShaderRegisterDescriptor> TreeSway()
{
    return {{"tree_g_vWorldPos", kFloat, 16, 1}, {"tree_g_matWind", kFloat, 17, 16}};
}

/// The sky also takes the lightning's flash, a global of the race, in c8.
sCatalogueShader Sky()
{
    sCatalogueShader s = Material("sky", "materials/sky.vert", "materials/sky.frag", {}, {Sampler("sky_texture", 0)});
    s.mPixelGlobals.push_back("lightning_Flash");
    s.mPixelRegisters.push_back(Constant("lightning_Flash", 8));
    return s;
}

std::vector<sCatalogueShader> ModelShaders()
{
    const char* lit = "materials/lit.vert";
    const char* sway = "materials/tree_sway.vert";
    std::vector<sCatalogueShader> shaders = {
        TrackSurface(),
        RoosterTail(),
        Material("lit_object", lit, "materials/lit_object.frag", {},
                 {Sampler("lit_object_diffuse", 0), Constant("lit_object_tint", 8), Constant("lit_object_params", 9)}),
        Sky(),
        Material("vegetation", lit, "materials/vegetation.frag", {},
                 {Sampler("vegetation_diffuse", 0), Constant("vegetation_tint", 8)}),
        Material("tree_branches", sway, "materials/lit_object.frag", TreeSway(),
                 {Sampler("tree_branches_diffuse", 0), Constant("tree_branches_tint", 8),
                  Constant("tree_branches_params", 9)},
                 true),
        Material("tree_leaves", sway, "materials/vegetation.frag", TreeSway(),
                 {Sampler("tree_leaves_diffuse", 0), Constant("tree_leaves_tint", 8)}, true),
    };
    // Only the cut-out casters' bucket tests alpha.
    for (const char* caster : {"KV_Real_time_shadow_caster_A", "KV_Real_time_shadow_caster_Z"})
        shaders.push_back(Material(caster, "materials/caster.vert",
                                   std::string(caster).back() == 'A' ? "materials/shadow_caster.frag"
                                                                     : "materials/opaque_caster.frag",
                                   {}, {Sampler(std::string(caster) + "_texture", 0)}));
    for (const char* caster :
         {"KV_ReflectionCaster_A_Track", "KV_ReflectionCaster_O_Track", "KV_ReflectionCaster_A_BikeRider",
          "KV_ReflectionCaster_O_BikeRider", "KV_ReflectionCaster_O_Sky"})
        shaders.push_back(Material(caster, "materials/reflection_caster.vert", "materials/reflection_caster.frag", {},
                                   {Sampler(std::string(caster) + "_texture", 0)}));
    return shaders;
}

/// Every bike and rider material scales its highlights by the shine of the race's weather, a global that
/// each part's render environment writes, in c12.
sCatalogueShader BikeShine(sCatalogueShader s)
{
    s.mPixelGlobals.push_back("bikelight_Shine");
    s.mPixelRegisters.push_back(Constant("bikelight_Shine", 12));
    return s;
}

/// The paint and rider materials also take the bike lighting's colour scale and glow, globals that each
/// part's render environment writes, in c10 and c11.
sCatalogueShader BikeLit(sCatalogueShader s)
{
    for (sShaderRegisterDescriptor d : {Constant("bikelight_ColourScale", 10), Constant("bikelight_Glow", 11)})
    {
        s.mPixelGlobals.push_back(d.mName);
        s.mPixelRegisters.push_back(d);
    }
    return BikeShine(std::move(s));
}

/// The paint also reflects the environment's cube map, a global in sampler 8. Only the paint reads it, so
/// no other lit material binds it.
std::vector<sCatalogueShader> BikeShaders()
{
    sCatalogueShader paint = BikeLit(
        Material("bike_paint", "materials/lit.vert", "materials/bike_paint.frag", {},
                 {Sampler("bike_paint_diffuse", 0), Constant("bike_paint_tint", 8), Constant("bike_paint_params", 9)}));
    paint.mPixelGlobals.push_back("cloudshadow_cubemap");
    paint.mPixelRegisters.push_back(Sampler("cloudshadow_cubemap", 8));
    // The other parts are lit as the trackside objects are.
    sCatalogueShader part = BikeShine(
        Material("bike_part", "materials/lit.vert", "materials/bike_part.frag", {},
                 {Sampler("bike_part_diffuse", 0), Constant("bike_part_tint", 8), Constant("bike_part_params", 9)}));
    return {paint, part};
}

std::vector<sCatalogueShader> RiderShaders()
{
    const std::vector<sShaderRegisterDescriptor> bones = {{"bonebind_JointToModelMatrices", kFloat, 16, 192}};
    return {BikeLit(Material("rider_skinned", "materials/rider_skinned.vert", "materials/rider_skinned.frag", bones,
                             {Sampler("rider_skinned_diffuse", 0), Constant("rider_skinned_tint", 8),
                              Constant("rider_skinned_params", 9)},
                             true)),
            // The riders' shadows: the bones bend the caster as they bend the rider.
            Material("rider_skinned_caster", "materials/skinned_caster.vert", "materials/opaque_caster.frag", bones,
                     {Sampler("rider_skinned_caster_texture", 0)}, true)};
}

/// The crowd's people. Skinned on the processor, the batch's vertices are already posed and placed relative
/// to the frame's camera; skinned on the graphics card (crews, cut scenes), the vertex program bends them by
/// their skin matrices and moves their atlas coordinates to the outfit's tiles.
std::vector<sCatalogueShader> CrowdShaders()
{
    return {Material("crowd_skinned", "materials/crowd_skinned.vert", "materials/crowd_skinned.frag", {},
                     {Sampler("crowd_skinned_diffuse", 0), Constant("crowd_skinned_tint", 8)}),
            Material("crowd_gpu_skinned", "materials/crowd_gpu_skinned.vert", "materials/crowd_skinned.frag",
                     {{"bonebind_JointToModelMatrices", kFloat, 16, 192},
                      {"crew_base_texture_g_uvoffsets", kFloat, 208, 22}},
                     {Sampler("crowd_gpu_skinned_diffuse", 0), Constant("crowd_gpu_skinned_tint", 8)}, true)};
}

/// The particle pools' shaders, each named like the bucket it is drawn from. The pools make their own
/// materials, one per texture, so the library holds none of them; their pixel stages read the scene's light.
std::vector<sCatalogueShader> ParticleShaders()
{
    const auto shader = [](const char* name, const char* vertex, const char* pixel, bool facing,
                           std::vector<sShaderRegisterDescriptor> pixelGlobals) {
        std::vector<sShaderRegisterDescriptor> vertexRegisters = {{"TransViewProj", kFloat, 0, 4}};
        if (facing)
        {
            vertexRegisters.push_back({"ObjectCameraRight", kFloat, 4, 1});
            vertexRegisters.push_back({"ObjectCameraUp", kFloat, 5, 1});
        }
        std::vector<sShaderRegisterDescriptor> pixelRegisters = {Sampler(std::string(name) + "_texture", 0)};
        for (const sShaderRegisterDescriptor& d : pixelGlobals)
            pixelRegisters.push_back(d);
        sCatalogueShader s{
            name, vertex, pixel, vertexRegisters, pixelRegisters, Names(vertexRegisters), Names(pixelGlobals)};
        s.mLibrary = false;
        return s;
    };
    const std::vector<sShaderRegisterDescriptor> light = {Constant("light_ambient", 1), Constant("light_diffuse", 2)};
    std::vector<sShaderRegisterDescriptor> smokeGlobals = light;
    smokeGlobals.insert(smokeGlobals.begin(), Constant("dust_intensity_darkening", 0));
    return {shader("smoke", "particles/faceme.vert", "particles/smoke.frag", true, smokeGlobals),
            shader("skidmark", "particles/skidmark.vert", "particles/skidmark.frag", false, {}),
            shader("alpha", "particles/grass_bit.vert", "particles/grass_bit.frag", true, light),
            shader("particles", "particles/glow.vert", "particles/glow.frag", false, {})};
}

sCatalogueSet MaterialSet(const char* path, std::vector<sCatalogueShader> shaders)
{
    return {path, std::move(shaders)};
}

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
    // The drops on the screen refract a copy of the view (sampler 0) by c0 (normal scale, alpha scale).
    sCatalogueShader droplets{
        "DropletShader",
        "custom/droplet.vert",
        "custom/droplet.frag",
        {},
        {{"DropletShader_framebuffertexture", kSampler, 0, 1}, {"DropletShader_normalalphascale", kFloat, 0, 1}},
        {},
        {"DropletShader_framebuffertexture", "DropletShader_normalalphascale"}};
    custom.mShaders.push_back(droplets);
    custom.mShaders.push_back(
        sprite("SpriteShader_ReflectionCopier", "custom/copy.frag", {texture("SpriteShader_ReflectionCopier")}));
    custom.mShaders.push_back(sprite("verticalblur", "custom/vertical_blur.frag",
                                     {texture("verticalblur"), {"verticalblur_offsets", kFloat, 0, 1}}));
    // The imposter atlas's mip chain: the level to read and the atlas are globals the crowd sets.
    sCatalogueShader downSample =
        sprite("DownSample1x1LOD", "custom/down_sample_lod.frag",
               {texture("DownSample1x1LOD"), {"DownSample1x1LOD_SampleOffsets", kFloat, 0, 1}});
    downSample.mPixelGlobals = {"DownSample1x1LOD_texture", "DownSample1x1LOD_SampleOffsets"};
    custom.mShaders.push_back(downSample);
    // The crowd's far people: quads of the imposter atlas, turned to the camera by the vertex program.
    // They are hazed as the near people are, with the haze's registers where the materials keep them.
    const std::vector<sShaderRegisterDescriptor> quadVertex = {
        {"TransViewProj", kFloat, 0, 4},           {"WorldCameraRight", kFloat, 4, 1},
        {"WorldCameraPos", kFloat, 11, 1},         {"light_sun_direction", kFloat, 12, 1},
        {"lightscattering_gLS_C1", kFloat, 13, 1}, {"lightscattering_gLS_C2", kFloat, 14, 1},
        {"lightscattering_gLS_C3", kFloat, 15, 1}};
    sCatalogueShader quad{"crowd_imposter_quad",
                          "custom/crowd_imposter_quad.vert",
                          "custom/crowd_imposter_quad.frag",
                          quadVertex,
                          {{"crowd_imposter_texture_texture", kSampler, 0, 1}},
                          Names(quadVertex),
                          {"crowd_imposter_texture_texture"}};
    quad.mHazed = true;
    custom.mShaders.push_back(quad);
    for (sCatalogueShader& s : ParticleShaders())
        custom.mShaders.push_back(std::move(s));
    // The post-processing passes, found by key. Each reads its source through "SpriteShader_texture".
    const auto pass = [](const char* name, const char* pixel, std::vector<sShaderRegisterDescriptor> registers) {
        registers.insert(registers.begin(), {"SpriteShader_texture", kSampler, 0, 1});
        sCatalogueShader s{name, "custom/screen_quad.vert", pixel, {}, registers, {}, Names(registers)};
        s.mLibrary = false;
        return s;
    };
    custom.mShaders.push_back(pass("PosUVPassThru", "custom/copy.frag", {}));
    custom.mShaders.push_back(
        pass("DownSample8x8", "custom/down_sample_8x8.frag", {{"DownSample8x8_Consts", kFloat, 0, 1}}));
    custom.mShaders.push_back(
        pass("LogLuminance", "custom/log_luminance.frag",
             {{"LogLuminance_Consts", kFloat, 0, 1}, {"LogLuminance_SampleOffsets", kFloat, 1, 2}}));
    custom.mShaders.push_back(pass("ExpLuminance", "custom/exp_luminance.frag",
                                   {{"ExpLuminance_LastLum", kSampler, 1, 1}, {"ExpLuminance_Consts", kFloat, 0, 1}}));
    custom.mShaders.push_back(pass("AdaptLuminance", "custom/adapt_luminance.frag",
                                   {{"ExpLuminance_LastLum", kSampler, 1, 1},
                                    {"ExpLuminance_Consts", kFloat, 0, 1},
                                    {"AdaptLuminance_Weights", kFloat, 1, 128}}));
    custom.mShaders.push_back(pass("BloomBrightPassExp", "custom/bright_pass.frag",
                                   {{"BloomBrightPassExp_AveLum", kSampler, 1, 1},
                                    {"BloomBrightPassExp_Threshold", kFloat, 0, 1},
                                    {"BloomBrightPassExp_Scale", kFloat, 1, 1},
                                    {"BloomBrightPassExp_ThresholdAlpha", kFloat, 2, 1},
                                    {"BloomBrightPassExp_ScaleAlpha", kFloat, 3, 1},
                                    {"BloomBrightPassExp_MidLum", kFloat, 4, 1},
                                    {"BloomBrightPassExp_ExpScale", kFloat, 5, 1}}));
    custom.mShaders.push_back(
        pass("GaussianFilter", "custom/gaussian.frag", {{"GaussianFilter_SampleOffsets", kFloat, 0, 13}}));
    custom.mShaders.push_back(pass("PosUVPassThru ToneMapper BloomAdd", "custom/tone_map_bloom.frag",
                                   {{"BloomAdd_tex", kSampler, 1, 1},
                                    {"ToneMapper_AveLum", kSampler, 2, 1},
                                    {"ToneMapper_Consts", kFloat, 0, 1},
                                    {"BloomAdd_Curve", kFloat, 2, 1}}));
    // The two depth-of-field sets differ only in their names: the depth texture reads the same either way.
    for (const std::string prefix : {"dof_16bit", "dof_24bit"})
    {
        sCatalogueShader dof = pass("", "custom/depth_of_field.frag",
                                    {{prefix + "_FinalSceneBlurTex", kSampler, 1, 1},
                                     {prefix + "_FinalSceneDepthTex", kSampler, 2, 1},
                                     {prefix + "_constants", kFloat, 0, 1},
                                     {prefix + "_invZ", kFloat, 1, 1}});
        dof.mName = prefix == "dof_16bit" ? "dof_16bit" : "dof_24bit";
        custom.mShaders.push_back(dof);
    }
    return {custom,
            MaterialSet("shaders/Models", ModelShaders()),
            MaterialSet("shaders/Bikes", BikeShaders()),
            MaterialSet("shaders/Riders", RiderShaders()),
            MaterialSet("shaders/CutScenes", {}),
            MaterialSet("shaders/MovingAssets", {}),
            MaterialSet("shaders/Instances", {}),
            MaterialSet("shaders/Crowds", CrowdShaders())};
}

/// The library's materials: one per custom shader, sampling clamped, with their starting constants.
std::vector<sMaterialRecord> LibraryMaterials(const std::vector<sCatalogueSet>& sets)
{
    // File codes: states 0 and 1 are the u and v addressing, value 2 clamps.
    const std::vector<std::pair<uint32_t, uint32_t>> clamp = {{0, 2}, {1, 2}};
    std::vector<sMaterialRecord> materials;
    for (const sCatalogueShader& s : sets[0].mShaders)
    {
        if (std::string(s.mName) == "error" || !s.mLibrary)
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
            const char* haze = s.mMaterial || s.mHazed ? "materials/haze.vert" : nullptr;
            const char* vertexCommon = s.mMaterial ? "materials/common.vert" : nullptr;
            const char* pixelCommon = s.mMaterial ? "materials/common.frag" : nullptr;
            for (auto [file, text] :
                 {std::pair{haze, &out.mVertexSource}, std::pair{vertexCommon, &out.mVertexSource},
                  std::pair{s.mVertexFile, &out.mVertexSource}, std::pair{pixelCommon, &out.mPixelSource},
                  std::pair{s.mPixelFile, &out.mPixelSource}})
            {
                std::string part;
                if (!file)
                    continue;
                if (!read(file, part))
                {
                    if (reason)
                        *reason = std::string("missing shader source ") + file;
                    return false;
                }
                *text += part;
            }
            sources.push_back(std::move(out));
        }
        files.push_back({std::string(set.mPath) + ".fxc", WriteFxcFile(sources)});
        files.push_back({std::string(set.mPath) + ".shaders", WriteShadersFile(sources)});
        // The simple-shader twins: the same programs without the moving shadows and highlights, the
        // costliest part of a pixel on a software renderer.
        for (sShaderSource& source : sources)
            if (!source.mPixelSource.empty())
                source.mPixelSource.insert(0, "#define KV_SIMPLE_SHADERS 1\n");
        files.push_back({std::string(set.mPath) + "_sm2.fxc", WriteFxcFile(sources)});
        files.push_back({std::string(set.mPath) + "_sm2.shaders", WriteShadersFile(sources)});
    }
    files.push_back({std::string(kCustomShaderSet) + ".shaderinst", WriteShaderInstanceFile(LibraryMaterials(sets))});

    const auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    for (const Legacy::sLegacyPixelShaderEntry& e : Legacy::LegacyPixelShaderTable())
        files.push_back({std::string("legacyshader/") + e.mName + ".pso", text(Legacy::LegacyPixelSource(e.mId))});
    for (const Legacy::sLegacyVertexShaderEntry& e : Legacy::LegacyVertexShaderTable())
        files.push_back({std::string("legacyshader/") + e.mName + ".vso", text(Legacy::LegacyVertexSource(e))});
    return true;
}
