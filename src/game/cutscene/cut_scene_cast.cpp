#include "game/cutscene/cut_scene_cast.h"

#include "anim/crowd/character_resources.h"
#include "core/debug_output.h"
#include "game/crowd/crowd_render_envs.h"
#include "game/crowd/kv_crowd_manager.h"
#include "render/model/model_instance_list.h"
#include "render/scene/scene_manager.h"
#include "render/scene/scene_manager_directory.h"
#include "render/scene/scene_object.h"
#include "render/shader/material_combo_manager.h"
#include "render/skinning/model_instance_file_kv.h"
#include "render/texture/texture_manager.h"
#include "storage/files/handles.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>
#include <array>

namespace
{

constexpr const char* kCrewTextureSet = "cutscenes/Crew/Crew";
/// Metres a skinned limb may reach beyond the model's rest bounds.
constexpr float kBoundsMargin = 0.5f;
/// The crowd database's crew outfits that dress the teams' umbrella girls, and the custom rider's.
constexpr int32_t kTeamUmbrellaOutfits = 6;
constexpr int32_t kCustomUmbrellaOutfit = 12, kCustomCrewOutfit = 13;

/// Metres a second that the walking kinds keep along their paths.
struct sCutSceneWalkSpeeds
{
    TypedTweakVariable<float> mCrew{1.4f, "Cut Scene/Crew Man Anim Speed", 0.0f, 2.0f};
    TypedTweakVariable<float> mCameraMan{0.35f, "Cut Scene/Camera Man Anim Speed", 0.0f, 2.0f};
    TypedTweakVariable<float> mSoundMan{0.75f, "Cut Scene/Sound Man Anim Speed", 0.0f, 2.0f};
};
sCutSceneWalkSpeeds gWalkSpeeds;

bool Walks(eCutSceneModelKind kind)
{
    return kind == eCutSceneModelKind::Crew || kind == eCutSceneModelKind::CameraMan ||
           kind == eCutSceneModelKind::SoundMan;
}

float WalkSpeed(eCutSceneModelKind kind)
{
    switch (kind)
    {
    case eCutSceneModelKind::Crew: return gWalkSpeeds.mCrew.Value();
    case eCutSceneModelKind::CameraMan: return gWalkSpeeds.mCameraMan.Value();
    case eCutSceneModelKind::SoundMan: return gWalkSpeeds.mSoundMan.Value();
    default: return 0.0f;
    }
}

Matrix44 FromRows(const Matrix43& m)
{
    Matrix44 out;
    for (int r = 0; r < 4; ++r)
        out[r] = Vector4(m[r].x, m[r].y, m[r].z, r == 3 ? 1.0f : 0.0f);
    return out;
}

Matrix43 ToRows(const Matrix44& m, float scale)
{
    Matrix43 out;
    for (int r = 0; r < 3; ++r)
        out[r] = Vector3(m[r].x * scale, m[r].y * scale, m[r].z * scale);
    out[3] = Vector3(m[3].x, m[3].y, m[3].z);
    return out;
}

/// A prop's bones at rest: its vertices stay where the model put them.
void WriteRestPose(cCrowdGpuRenderEnv& env)
{
    static const std::array<Matrix44, cCrowdGpuRenderEnv::kMaxBones> identity = [] {
        std::array<Matrix44, cCrowdGpuRenderEnv::kMaxBones> m;
        m.fill(Matrix44::Identity);
        return m;
    }();
    env.WriteMatrices(cCrowdGpuRenderEnv::kJointSlot, identity);
}

} // namespace

eCutSceneModelKind CutSceneModelKind(const std::string& model, bool animated)
{
    if (!animated)
        return model == "ParcFerme" ? eCutSceneModelKind::ParcFerme : eCutSceneModelKind::Prop;
    if (model == "Umbrella_Girl")
        return eCutSceneModelKind::UmbrellaGirl;
    if (model == "CameraMan")
        return eCutSceneModelKind::CameraMan;
    if (model == "Soundboom_man")
        return eCutSceneModelKind::SoundMan;
    return eCutSceneModelKind::Crew;
}

int32_t UmbrellaGirlCrewOutfit(int32_t umbrellaOutfit)
{
    if (umbrellaOutfit >= 0 && umbrellaOutfit < kTeamUmbrellaOutfits)
        return umbrellaOutfit;
    return umbrellaOutfit == kCustomUmbrellaOutfit ? kCustomCrewOutfit : -1;
}

cCutSceneModelInstance::cCutSceneModelInstance(const sCutSceneModelRecord& record, int32_t focalPoint,
                                               const Matrix44& world, const cAnimatedNodeSpline* path,
                                               const Matrix44& pathBase,
                                               tCutSceneArenaPtr<Pigmo2::cModelInstanceFileKv> model,
                                               cCrowdGpuRenderEnv* env, Scene::cSceneManager* scene, cRandom& random,
                                               cCutSceneArena& arena)
    : mKind(CutSceneModelKind(record.mModelFile, !record.mClip.empty())), mFocalPoint(focalPoint), mWorld(world),
      mPathBase(pathBase), mPath(path), mModel(std::move(model)), mEnv(env), mScene(scene)
{
    const std::string folder = "cutscenes/" + record.mModelFile + "/";
    if (!record.mClip.empty())
    {
        SkinnedModel::cCharacterResources& resources = SkinnedModel::cCharacterResources::Get();
        const std::string skeletonPath = folder + record.mModelFile + ".skel";
        const std::string clipPath = folder + record.mClip + ".anim";
        const Vetrin::cSkeleton* skeleton =
            VesProbe(skeletonPath.c_str()) ? resources.GetSkeleton(skeletonPath.c_str()) : nullptr;
        const Vetrin::cAnimClip* clip =
            skeleton && VesProbe(clipPath.c_str()) ? resources.GetClip(clipPath.c_str()) : nullptr;
        if (!skeleton || !mAnimation.BindSkeleton(skeleton) || !clip || !mAnimation.BindClip(clip))
            DebugPrintf("Cut scene %s stands still: %s did not load\n", record.mModelFile.c_str(),
                        skeleton ? clipPath.c_str() : skeletonPath.c_str());
        mAnimation.mLoop = true;
        mAnimation.mTime = record.mStart;
    }
    if (Walks(mKind))
        mScale = 0.9f + random.NextFloat(0.1f);
    if (mPath)
    {
        mWalk = CutSceneArenaNew<cNodeSplineInstancePosition>(arena, *mPath);
        if (Walks(mKind) && mPath->Speed() > 0.0f)
            mWalkRate = WalkSpeed(mKind) / mPath->Speed();
    }
    mModel->Show(false);
    mObject = CutSceneArenaNew<Scene::cSceneObjectModelInstance>(arena, mScene, mModel.get());
    if (mObject)
        mScene->Add(mObject.get());
    WritePose();
}

cCutSceneModelInstance::~cCutSceneModelInstance()
{
    Hide();
    if (mObject)
        mScene->Remove(mObject.get());
}

void cCutSceneModelInstance::Show(int32_t outfit, cRandom& random)
{
    if (mWalk)
        mWalk->Reset();
    if (Animated())
        mAnimation.SetPhase(random.NextFloat(1.0f));
    mOutfit = outfit;
    if (Walks(mKind))
        mEnv->SetOutfit(outfit, true);
    else if (mKind == eCutSceneModelKind::UmbrellaGirl)
        mEnv->SetOutfit(UmbrellaGirlCrewOutfit(outfit), true);
    else
        mEnv->SetUvOffsets({});
    if (!mVisible)
        if (cModelInstanceList* list = cModelInstanceList::Get())
            list->Add(mModel.get());
    mVisible = true;
    mModel->Show(true);
    WritePose();
}

void cCutSceneModelInstance::Hide()
{
    if (mVisible)
        if (cModelInstanceList* list = cModelInstanceList::Get())
            list->Remove(mModel.get());
    mVisible = false;
    mModel->Show(false);
}

void cCutSceneModelInstance::Update(float seconds, bool paused)
{
    if (!mVisible)
        return;
    if (!paused)
    {
        if (mWalk)
            mWalk->Advance(seconds * mWalkRate);
        if (Animated())
        {
            mAnimation.Sample(seconds, false);
            Vetrin::BuildJointMatrices(mAnimation.mJointMatrices, mAnimation.mPose);
        }
    }
    WritePose();
    mModel->SetTransform(seconds);
}

void cCutSceneModelInstance::WritePose()
{
    Matrix44 world = mWorld;
    if (mWalk)
        world = CutSceneCompose(CutSceneCompose(FromRows(mWalk->Transform()), FromRows(mPath->Transform())), mPathBase);
    mModel->SetWorldMatrix(ToRows(world, mScale));
    // Each frame, since the bones are written into the half being updated.
    if (Animated())
        mEnv->WritePose(*mAnimation.Skeleton(), mAnimation.mJointMatrices);
    else
        WriteRestPose(*mEnv);
}

const Matrix43& cCutSceneModelInstance::World() const
{
    return mModel->WorldMatrix();
}

double cCutSceneModelInstance::Walked() const
{
    return mWalk ? mWalk->Driven() : 0.0;
}

cCutSceneCast::cCutSceneCast() = default;

cCutSceneCast::~cCutSceneCast()
{
    Clear();
}

bool cCutSceneCast::MakeSharedSet()
{
    if (mTextures)
        return true;
    const std::string textures = std::string(kCrewTextureSet) + ".textures";
    const std::string materials = std::string(kCrewTextureSet) + ".shaderinst";
    for (const std::string* file : {&textures, &materials})
        if (!VesProbe(file->c_str()))
        {
            DebugPrintf("The cut scenes' people are left out: %s is missing\n", file->c_str());
            return false;
        }
    mTextures = std::make_unique<Pigmo2::cTextureManager>(kCrewTextureSet, true);
    mMaterials = std::make_unique<Pigmo2::cMaterialComboManager>(kCrewTextureSet, mTextures.get());
    return true;
}

bool cCutSceneCast::Build(const cCutScene& scene, cCutSceneArena& arena)
{
    Scene::cSceneManagerDirectory* scenes = Scene::cSceneManagerDirectory::Get();
    Scene::cSceneManager* manager = scenes ? scenes->Find("cutscenes") : nullptr;
    const sCutSceneDescription& description = scene.Description();
    if (!manager || description.mModels.empty() || !MakeSharedSet())
        return true;
    if (!LoadCrowdAssetDatabase())
        DebugPrintf("The cut scenes' people wear their first outfits: the people's database did not load\n");
    for (const sCutSceneModelRecord& record : description.mModels)
    {
        const std::string model = "cutscenes/" + record.mModelFile + "/" + record.mModelFile;
        if (!VesProbe((model + ".caff").c_str()))
        {
            if (std::find(mReported.begin(), mReported.end(), model) == mReported.end())
            {
                DebugPrintf("Cut scene model %s.caff is missing: left out\n", model.c_str());
                mReported.push_back(model);
            }
            continue;
        }
        const int32_t place = record.mFocalPoint == kDefaultPlace ? scene.DefaultPlace() : record.mFocalPoint;
        if (place < 0 || place >= kCutScenePlaces)
            continue;
        const Matrix44& focal = scene.Place(place).mTransform;
        const cAnimatedNodeSpline* path = nullptr;
        if (!record.mClip.empty() && !record.mSpline.empty() && scene.Paths())
            path = scene.Paths()->FindSpline(record.mSpline.c_str());
        auto env = std::make_unique<cCrowdGpuRenderEnv>();
        cCrowdGpuRenderEnv* envPointer = env.get();
        auto instance = CutSceneArenaNew<Pigmo2::cModelInstanceFileKv>(arena, model, std::move(env), mTextures.get(),
                                                                       mMaterials.get(), kBoundsMargin);
        if (!instance)
            return false;
        if (!instance->ModelFile())
            continue;
        auto made = CutSceneArenaNew<cCutSceneModelInstance>(arena, record, place,
                                                             CutSceneCompose(record.mTransform, focal), path, focal,
                                                             std::move(instance), envPointer, manager, mRandom, arena);
        if (!made)
            return false;
        mInstances.push_back(std::move(made));
    }
    return !arena.TakeFailure();
}

void cCutSceneCast::Show(const cCutScene& scene)
{
    int32_t shown = 0;
    for (const auto& instance : mInstances)
    {
        const cCutScene::sPlace& place = scene.Place(instance->FocalPoint());
        if (!place.mValid)
            continue;
        ++shown;
        switch (instance->Kind())
        {
        case eCutSceneModelKind::Crew: instance->Show(place.mCrewOutfit, mRandom); break;
        case eCutSceneModelKind::UmbrellaGirl: instance->Show(place.mUmbrellaOutfit, mRandom); break;
        case eCutSceneModelKind::ParcFerme: instance->Show(0, mRandom); break;
        default: instance->Show(-1, mRandom); break;
        }
    }
    DebugPrintf("Cut scene shows %d of %zu people and props\n", shown, mInstances.size());
}

void cCutSceneCast::Hide()
{
    double walked = 0.0;
    for (const auto& instance : mInstances)
    {
        walked = std::max(walked, instance->Walked());
        instance->Hide();
    }
    if (walked > 0.0)
        DebugPrintf("Cut scene people walked up to %.1f m\n", walked);
}

void cCutSceneCast::Update(float seconds, bool paused)
{
    for (const auto& instance : mInstances)
        instance->Update(seconds, paused);
}

void cCutSceneCast::Clear()
{
    mInstances.clear();
    mMaterials.reset();
    mTextures.reset();
    mReported.clear();
}
