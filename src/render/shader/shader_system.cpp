#include "render/shader/shader_system.h"

#include "render/shader/builtin_shaders.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/shader.h"
#include "render/shader/shader_library.h"
#include "render/shader/shader_set.h"

#include "tweak/tweak_tree.h"

#include <memory>
#include <string>

namespace
{
struct sShaderSystem
{
    std::unique_ptr<cShaderManager> mManager;
    std::unique_ptr<cGlobalShaderRegisters> mGlobals;
    std::unique_ptr<cShaderLibrary> mLibrary;
};
sShaderSystem gSystem;

constexpr const char* kShaderFilterPath = "renderer/filter_dup_shader";
constexpr const char* kInstanceFilterPath = "renderer/filter_dup_shaderinst";

constexpr const char* kGameShaderSets[] = {
    "shaders\\Riders", "shaders\\Bikes",         "shaders\\CutScenes", "shaders\\MovingAssets",
    "shaders\\Models", "shaders\\CustomShaders", "shaders\\Instances", "shaders\\Crowds",
};
} // namespace

bool ChooseSimpleShaders(bool force, bool allow, unsigned vertexMajor, unsigned pixelMajor)
{
    return force || (allow && vertexMajor == 2 && pixelMajor == 2);
}

void StartShaders(bool simpleShaders)
{
    gSystem.mManager = std::make_unique<cShaderManager>(simpleShaders);
    gSystem.mLibrary = std::make_unique<cShaderLibrary>();
    CompileBuiltinShaders();
    gSystem.mGlobals = std::make_unique<cGlobalShaderRegisters>();
    TweakVar::RegisterBool(kShaderFilterPath, &ShaderBindFilters().mShader);
    TweakVar::RegisterBool(kInstanceFilterPath, &ShaderBindFilters().mInstance);
}

void StopShaders()
{
    TweakVar::Unregister(kShaderFilterPath);
    TweakVar::Unregister(kInstanceFilterPath);
    ReleaseBuiltinShaders();
    gSystem.mGlobals.reset();
    gSystem.mLibrary.reset();
    gSystem.mManager.reset();
    ForgetBoundShader();
}

void LoadGameShaderSets()
{
    cShaderManager* manager = ShaderManager();
    if (!manager)
        return;
    for (const char* set : kGameShaderSets)
        manager->LoadShaderFiles((std::string(set) + ".fxc").c_str(), (std::string(set) + ".shaders").c_str());
    if (cShaderLibrary* library = ShaderLibrary())
        library->Load(kCustomShaderSet);
}
