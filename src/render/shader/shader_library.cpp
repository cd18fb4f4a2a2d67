#include "render/shader/shader_library.h"

#include "core/debug_output.h"
#include "render/texture/texture_manager.h"

#include <algorithm>

namespace
{
cShaderLibrary* gShaderLibrary = nullptr;
}

cShaderLibrary* ShaderLibrary()
{
    return gShaderLibrary;
}

cShaderLibrary::cShaderLibrary()
{
    gShaderLibrary = this;
}

cShaderLibrary::~cShaderLibrary()
{
    // The materials point at the textures: they go first.
    mByName.clear();
    mMaterials.reset();
    if (gShaderLibrary == this)
        gShaderLibrary = nullptr;
}

void cShaderLibrary::Load(std::string_view name)
{
    auto textures = std::make_unique<Pigmo2::cGenericTextureManager>(name);
    auto materials = std::make_unique<Pigmo2::cMaterialComboManager>(name, textures.get());
    Adopt(std::move(materials));
    mTextures = std::move(textures);
}

void cShaderLibrary::Adopt(std::unique_ptr<Pigmo2::cMaterialComboManager> materials)
{
    mByName.clear();
    mMaterials = std::move(materials);
    mByName.reserve(mMaterials->Count());
    for (size_t i = 0; i < mMaterials->Count(); ++i)
    {
        cShaderInstance& instance = mMaterials->At(i);
        auto it = std::lower_bound(mByName.begin(), mByName.end(), instance.Name(),
                                   [](const sEntry& e, const std::string& n) { return e.mName < n; });
        if (it == mByName.end() || it->mName != instance.Name())
            mByName.insert(it, {instance.Name(), &instance});
    }
}

cShaderInstance* cShaderLibrary::FindShader(std::string_view name) const
{
    auto it = std::lower_bound(mByName.begin(), mByName.end(), name,
                               [](const sEntry& e, std::string_view n) { return e.mName < n; });
    if (it != mByName.end() && it->mName == name)
        return it->mInstance;
    DebugPrintf("Couldn't find shader %s\n", std::string(name).c_str());
    return nullptr;
}
