#pragma once
// The registries that share models and their managers by name. The render set-up makes one
// cModelRegistries; a race unload empties it.

#include "render/model/named_resource_map.h"

namespace Pigmo2
{
class cTextureManager;
class cMaterialComboManager;
} // namespace Pigmo2

namespace Model
{

class cModelFile;
class cBigModelFile;

class cModelRegistries
{
public:
    static constexpr uint32_t kModelCapacity = 512;
    static constexpr uint32_t kManagerCapacity = 128;

    /// Becomes the registries that models use.
    cModelRegistries();
    ~cModelRegistries();
    cModelRegistries(const cModelRegistries&) = delete;
    cModelRegistries& operator=(const cModelRegistries&) = delete;

    /// Deletes every registered object: texture managers, models, big models, then material sets.
    void DeleteAll();

    cNamedResourceMap<Pigmo2::cTextureManager> mTextureManagers{kManagerCapacity};
    cNamedResourceMap<cModelFile> mModels{kModelCapacity};
    cNamedResourceMap<cBigModelFile> mBigModels{kModelCapacity};
    cNamedResourceMap<Pigmo2::cMaterialComboManager> mMaterialCombos{kManagerCapacity};
};

/// Null while no registries exist; models then keep private managers.
cModelRegistries* Registries();

} // namespace Model
