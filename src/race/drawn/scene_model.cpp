#include "race/drawn/scene_model.h"

#include "render/model/model_file.h"
#include "render/model/model_instance.h"
#include "render/model/model_instance_list.h"
#include "render/scene/scene_manager.h"
#include "render/scene/scene_manager_directory.h"
#include "render/scene/scene_object.h"

namespace
{

Scene::cSceneManager* Manager(const char* name)
{
    Scene::cSceneManagerDirectory* directory = Scene::cSceneManagerDirectory::Get();
    return directory != nullptr ? directory->Find(name) : nullptr;
}

} // namespace

cSceneModel::cSceneModel(const std::string& path)
    : mInstance(std::make_unique<Model::cModelInstanceFile>(path, nullptr, nullptr, true, false))
{
    Model::cModelInstanceFile* instance = mInstance.get();
    // The frame driver hands the written frame to the drawing side.
    if (cModelInstanceList* list = cModelInstanceList::Get())
        list->Add(instance);
    mObjects.push_back(std::make_unique<Scene::cSceneObjectModelInstance>(Manager("main"), instance));
    if (const Model::cModelFile* model = instance->ModelFile())
    {
        if (model->CastsShadows())
            mObjects.push_back(
                std::make_unique<Scene::cSceneObjectModelInstanceShadow>(Manager("shadowcaster"), instance));
        if (model->IsReflectedInTrack())
            mObjects.push_back(
                std::make_unique<Scene::cSceneObjectModelInstance>(Manager("reflection_track"), instance));
        else if (model->IsReflectedOther())
            mObjects.push_back(
                std::make_unique<Scene::cSceneObjectModelInstance>(Manager("reflection_other"), instance));
    }
    for (const auto& object : mObjects)
    {
        if (Scene::cSceneManager* manager = object->Manager())
            manager->Add(object.get());
    }
}

cSceneModel::~cSceneModel()
{
    mObjects.clear();
    if (cModelInstanceList* list = cModelInstanceList::Get())
        list->Remove(mInstance.get());
    mInstance.reset();
}

void cSceneModel::SetDrawn(bool drawn)
{
    for (const auto& object : mObjects)
        object->mEnabled = drawn;
}

void cSceneModel::SetTransform(const Matrix43& frame)
{
    mInstance->SetWorldMatrix(frame);
    mInstance->SetTransform(0.0f);
    for (const auto& object : mObjects)
    {
        if (Scene::cSceneManager* manager = object->Manager())
            manager->ObjectMoved(object.get());
    }
}

std::vector<std::string> cSceneModel::Lists() const
{
    std::vector<std::string> names;
    for (const auto& object : mObjects)
    {
        if (const Scene::cSceneManager* manager = object->Manager())
            names.push_back(manager->GetName());
    }
    return names;
}
