#include "race/drawn/drawn_track.h"

#include "race/loaded_track.h"
#include "render/bucket/render_bucket.h"
#include "render/model/model_file.h"
#include "render/model/model_instance.h"
#include "render/renderable/renderable.h"
#include "render/scene/scene_manager.h"
#include "render/scene/scene_manager_directory.h"
#include "render/scene/scene_object.h"
#include "render/shader/shader_set.h"
#include "render/texture/texture.h"
#include "render/texture/texture_manager.h"
#include "render/vegetation/renderable_veggie.h"
#include "render/vegetation/veggie_manager.h"
#include "storage/files/handles.h"

#include <cstring>

namespace
{

/// The track texture set's cube of its surroundings.
constexpr const char* kSurroundingsCube = "surroundings_cube";

constexpr const char* kListNames[] = {"main", "shadowcaster", "reflection_track", "reflection_other"};
static_assert(std::size(kListNames) == static_cast<size_t>(eTrackSceneList::Count));

/// Renderable flags of the track's big model.
constexpr uint32_t kFlagShadowCaster = 0x02;
constexpr uint32_t kFlagReflectedInTrack = 0x10;
constexpr uint32_t kFlagReflectedOther = 0x20;
constexpr uint32_t kFlagVeggie = 0x40;
/// Drawn only when the race rides the lap in node order, or only when it is reversed: each direction's
/// grid boxes.
constexpr uint32_t kFlagForwardRaceOnly = 0x1000;
constexpr uint32_t kFlagReversedRaceOnly = 0x2000;
constexpr uint32_t kPassFilterable = 0x02;
/// Metres beyond which a vegetation item that is not the vegetation renderable (which carries its own) is
/// dropped.
constexpr float kVeggieCullDistance = 250.0f;

float VeggieCullDistance(const Pigmo2::cRenderable* renderable)
{
    const auto* veggie = dynamic_cast<const Veggie::cRenderableVeggie*>(renderable);
    return veggie ? veggie->CullDistance() : kVeggieCullDistance;
}

Scene::cSceneManager* Manager(eTrackSceneList list)
{
    Scene::cSceneManagerDirectory* directory = Scene::cSceneManagerDirectory::Get();
    return directory != nullptr ? directory->Find(kListNames[static_cast<size_t>(list)]) : nullptr;
}

bool ModelExists(const std::string& name)
{
    return VesProbe((name + ".caff").c_str());
}

/// The big model read by the track itself, so that a damaged file is seen.
class cTrackModelInstance : public Model::cBigModelInstanceFile
{
public:
    cTrackModelInstance(std::unique_ptr<Model::cBigModelFile> model, std::string_view name)
        : cBigModelInstanceFile(nullptr), mModel(std::move(model))
    {
        SetModelFile(mModel.get());
        LoadStaticShadows(name);
    }

private:
    std::unique_ptr<Model::cBigModelFile> mModel;
};

} // namespace

std::string TrackModelName(const std::string& folder, const char* suffix, bool rainy)
{
    const std::string dry = "track_archive|" + folder + "/" + folder + suffix;
    constexpr const char* kWet = "_rainy";
    const bool wetFolder = folder.size() > std::strlen(kWet) &&
                           folder.compare(folder.size() - std::strlen(kWet), std::string::npos, kWet) == 0;
    if (!rainy || wetFolder)
        return dry;
    const std::string wet = "track_archive|" + folder + "/" + folder + kWet + suffix;
    return ModelExists(wet) ? wet : dry;
}

cDrawnTrack::cDrawnTrack() = default;

cDrawnTrack::~cDrawnTrack()
{
    for (auto& list : mObjects)
        list.clear();
    mSky.reset();
    mTrack.reset();
    if (mShaderSet != 0)
    {
        cShaderManager* shaders = ShaderManager();
        if (shaders != nullptr && shaders->Top() == mShaderSet)
            shaders->PopShaderSet();
    }
}

bool cDrawnTrack::Load(const cLoadedTrack& track, std::string& error)
{
    const std::string name = TrackModelName(track.Folder(), "", track.Rainy());
    cShaderManager* shaders = ShaderManager();
    const uint32_t top = shaders != nullptr ? shaders->Top() : 0;
    // The track's vegetation renderables and trees bring their card sets and tree types with them.
    if (Veggie::cVeggieManager* vegetation = Veggie::cVeggieManager::Get())
        vegetation->ResetForTrack();
    auto model = std::make_unique<Model::cBigModelFile>(name, nullptr, nullptr, true);
    if (shaders != nullptr && shaders->Top() > top)
        mShaderSet = shaders->Top();
    if (!model->Load(name))
    {
        error = name + ".caff: the track model is missing or damaged";
        return false;
    }
    mTrack = std::make_unique<cTrackModelInstance>(std::move(model), name);
    mTrack->ModelFile()->AttachRenderables(mTrack->Env());
    AddTrackObjects(track.Reversed() ? kFlagForwardRaceOnly : kFlagReversedRaceOnly);

    const std::string sky = TrackModelName(track.Folder(), "_sky", track.Rainy());
    if (ModelExists(sky))
        mSky = std::make_unique<cSceneModel>(sky);
    return true;
}

const Pigmo2::cTexture* cDrawnTrack::SurroundingsCube() const
{
    const Pigmo2::cTextureManager* textures = mTrack && mTrack->ModelFile() ? mTrack->ModelFile()->Textures() : nullptr;
    const Pigmo2::cTexture* cube = textures ? textures->FindByName(kSurroundingsCube) : nullptr;
    return cube && cube->IsCube() ? cube : nullptr;
}

void cDrawnTrack::AddTrackObjects(uint32_t leftOut)
{
    Model::cBigModelFile& model = *mTrack->ModelFile();
    Pigmo2::cRenderEnv* env = mTrack->Env();
    Scene::cSceneManager* main = Manager(eTrackSceneList::Main);
    for (size_t e = 0; e < model.EntryCount(); ++e)
    {
        const Model::cModelBucketEntry& entry = model.Entry(e);
        Pigmo2::cRenderableBucket* bucket = entry.mBucket;
        const char* bucketName = bucket->Name() != nullptr ? bucket->Name() : "";
        const bool deferred =
            std::strstr(bucketName, "alpha") != nullptr || std::strstr(bucketName, "faceme") != nullptr;
        for (const auto& owned : entry.mItems)
        {
            cRenderItem* item = owned.get();
            const uint32_t flags = item->mRenderable != nullptr ? item->mRenderable->mFlags : 0;
            if (flags & leftOut)
                continue;
            std::unique_ptr<Scene::cSceneObjectBucketEntry> object;
            if (flags & kFlagVeggie)
                object = std::make_unique<Scene::cSceneObjectRenderableVeggie>(main, bucket, item, env,
                                                                               VeggieCullDistance(item->mRenderable));
            else
                object = std::make_unique<Scene::cSceneObjectBucketEntry>(main, bucket, item, env);
            object->mFilterable = (bucket->mPassMask & kPassFilterable) != 0;
            object->mDeferred = deferred;
            Add(eTrackSceneList::Main, std::move(object));
            if (flags & kFlagShadowCaster)
                Add(eTrackSceneList::ShadowCaster, std::make_unique<Scene::cSceneObjectBucketEntryShadow>(
                                                       Manager(eTrackSceneList::ShadowCaster), bucket, item, env));
            if (flags & kFlagReflectedInTrack)
                Add(eTrackSceneList::ReflectionTrack,
                    std::make_unique<Scene::cSceneObjectBucketEntry>(Manager(eTrackSceneList::ReflectionTrack), bucket,
                                                                     item, env));
            if (flags & kFlagReflectedOther)
                Add(eTrackSceneList::ReflectionOther,
                    std::make_unique<Scene::cSceneObjectBucketEntry>(Manager(eTrackSceneList::ReflectionOther), bucket,
                                                                     item, env));
        }
    }
}

void cDrawnTrack::Add(eTrackSceneList list, std::unique_ptr<Scene::cSceneObject> object)
{
    if (Scene::cSceneManager* manager = object->Manager())
        manager->Add(object.get());
    mObjects[static_cast<size_t>(list)].push_back(std::move(object));
}

void cDrawnTrack::PlaceSky(const Vector3& camera)
{
    if (!mSky)
        return;
    Matrix43 frame = mSky->Instance().WorldMatrix();
    frame.Translation() = camera;
    mSky->SetTransform(frame);
}

size_t cDrawnTrack::ObjectCount(eTrackSceneList list) const
{
    return mObjects[static_cast<size_t>(list)].size();
}

size_t cDrawnTrack::FilterableCount() const
{
    size_t count = 0;
    for (const auto& object : mObjects[static_cast<size_t>(eTrackSceneList::Main)])
        count += object->mFilterable ? 1 : 0;
    return count;
}

size_t cDrawnTrack::DeferredCount() const
{
    size_t count = 0;
    for (const auto& object : mObjects[static_cast<size_t>(eTrackSceneList::Main)])
        count += object->mDeferred ? 1 : 0;
    return count;
}
