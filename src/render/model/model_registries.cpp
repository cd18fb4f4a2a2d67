#include "render/model/model_registries.h"

#include "render/model/model_file.h"
#include "render/shader/material_combo_manager.h"
#include "render/texture/texture_manager.h"

namespace Model
{

namespace
{
cModelRegistries* gRegistries = nullptr;
}

cModelRegistries::cModelRegistries()
{
    gRegistries = this;
}

cModelRegistries::~cModelRegistries()
{
    DeleteAll();
    if (gRegistries == this)
        gRegistries = nullptr;
}

void cModelRegistries::DeleteAll()
{
    mTextureManagers.DeleteAll();
    mModels.DeleteAll();
    mBigModels.DeleteAll();
    mMaterialCombos.DeleteAll();
}

cModelRegistries* Registries()
{
    return gRegistries;
}

} // namespace Model
