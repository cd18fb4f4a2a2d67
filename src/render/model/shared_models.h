#pragma once
// Models that many instances draw, each in its own materials (the riders and bikes of a race in their
// liveries). Every model file and texture file is read once; instances take copies of a model that share
// its geometry and device buffers, and local texture managers over the shared textures.
#include <map>
#include <memory>
#include <string>

namespace Pigmo2
{
class cTextureManager;
class cMaterialComboManager;
} // namespace Pigmo2

namespace Model
{

class cModelFile;

class cSharedModels
{
public:
    cSharedModels();
    ~cSharedModels();
    cSharedModels(const cSharedModels&) = delete;
    cSharedModels& operator=(const cSharedModels&) = delete;

    /// The textures of "<name>.textures", read on the first call for the name.
    Pigmo2::cTextureManager* Textures(const std::string& name);
    /// The model "<name>.caff", read on the first call for the name with the materials of
    /// "<materialName>.shaderinst" over Textures(materialName). Null when the file gives no renderable.
    const cModelFile* Model(const std::string& name, const std::string& materialName);
    /// Drops everything; no copy of a model may be drawn after it.
    void Clear();

    size_t ModelCount() const { return mModels.size(); }

private:
    // Destroyed in reverse: models before the materials their items use, materials before their textures.
    std::map<std::string, std::unique_ptr<Pigmo2::cTextureManager>> mTextures;
    std::map<std::string, std::unique_ptr<Pigmo2::cMaterialComboManager>> mMaterials;
    std::map<std::string, std::unique_ptr<cModelFile>> mModels; ///< Null for a file that could not be read
};

} // namespace Model
