#include "render/model/shared_models.h"

#include "render/model/model_file.h"
#include "render/shader/material_combo_manager.h"
#include "render/texture/texture_manager.h"

namespace Model
{

cSharedModels::cSharedModels() = default;

cSharedModels::~cSharedModels()
{
    Clear();
}

Pigmo2::cTextureManager* cSharedModels::Textures(const std::string& name)
{
    std::unique_ptr<Pigmo2::cTextureManager>& textures = mTextures[name];
    if (!textures)
        textures = std::make_unique<Pigmo2::cTextureManager>(name, true);
    return textures.get();
}

const cModelFile* cSharedModels::Model(const std::string& name, const std::string& materialName)
{
    if (auto found = mModels.find(name); found != mModels.end())
        return found->second.get();
    std::unique_ptr<Pigmo2::cMaterialComboManager>& materials = mMaterials[materialName];
    if (!materials)
        materials = std::make_unique<Pigmo2::cMaterialComboManager>(materialName, Textures(materialName));
    auto model = std::make_unique<cModelFile>(name, Textures(materialName), materials.get(), false, false);
    if (model->RenderableCount() == 0)
        model.reset();
    return (mModels[name] = std::move(model)).get();
}

void cSharedModels::Clear()
{
    mModels.clear();
    mMaterials.clear();
    mTextures.clear();
}

} // namespace Model
