#include "frontend/carousel/carousel_stand.h"

#include "render/bucket/render_env.h"
#include "render/model/model_file.h"
#include "render/model/model_instance.h"
#include "render/model/model_instance_list.h"
#include "render/scene/scene_manager.h"
#include "render/scene/scene_manager_directory.h"
#include "render/scene/scene_object.h"
#include "render/shader/material_combo_manager.h"
#include "render/texture/texture_manager.h"
#include "scripting/records/records.h"

#include <algorithm>
#include <cstring>

const char* CarouselStandModel(const BikeModelData* model)
{
    return model && std::strcmp(model->mStand.Text(), "single") == 0 ? "stand_single" : "stand";
}

cCarouselStand::cCarouselStand(const std::string& shapeFolder, const char* model, Model::cSharedModels& shared,
                               std::string& error)
{
    const std::string base = shapeFolder + "/bike";
    const std::string name = shapeFolder + "/" + model;
    const Model::cModelFile* source = shared.Model(name, base);
    if (source == nullptr)
    {
        error = "cannot read the stand model '" + name + "'";
        return;
    }
    Pigmo2::cTextureManager* textures = shared.Textures(base);
    mMaterials = std::make_unique<Pigmo2::cMaterialComboManager>(base, textures);
    mInstance = std::make_unique<Model::cModelInstanceFile>(*source, nullptr, textures, mMaterials.get());
    mHeight = std::max(0.0f, float(source->GetBoundingBox().mMax.y));
    mLeft = std::strcmp(model, "stand_single") == 0 ? kSingleSidedStandOffset : 0.0f;
    if (cModelInstanceList* list = cModelInstanceList::Get())
        list->Add(mInstance.get());
    Scene::cSceneManagerDirectory* directory = Scene::cSceneManagerDirectory::Get();
    Scene::cSceneManager* main = directory != nullptr ? directory->Find("main") : nullptr;
    mObjects.push_back(std::make_unique<Scene::cSceneObjectModelInstance>(main, mInstance.get()));
    for (const auto& object : mObjects)
        if (Scene::cSceneManager* manager = object->Manager())
            manager->Add(object.get());
}

cCarouselStand::~cCarouselStand()
{
    mObjects.clear();
    if (cModelInstanceList* list = cModelInstanceList::Get(); list && mInstance)
        list->Remove(mInstance.get());
    mInstance.reset();
    mMaterials.reset();
}

void cCarouselStand::Place(const Matrix43& frame)
{
    if (!mInstance)
        return;
    Matrix43 placed = frame;
    placed.Translation() = frame.Translation() - frame.Row(0) * mLeft;
    mInstance->SetWorldMatrix(placed);
    mInstance->SetTransform(0.0f);
    if (Pigmo2::cLocalRenderEnv* env = mInstance->Env())
        env->mLevelOfDetail = 0;
    for (const auto& object : mObjects)
        if (Scene::cSceneManager* manager = object->Manager())
            manager->ObjectMoved(object.get());
}

void cCarouselStand::SetDrawn(bool drawn)
{
    for (const auto& object : mObjects)
        object->mEnabled = drawn;
}
