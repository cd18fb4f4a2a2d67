#include "race/rider_draw/drawn_rider.h"

#include "data/game_tables.h"
#include "data/player_game_data.h"
#include "race/bike_draw/detail_levels.h"
#include "race/custom_livery/livery_manager.h"
#include "race/custom_livery/livery_texture.h"
#include "race/race_bike.h"
#include "race/race_bike_list.h"
#include "render/model/model_file.h"
#include "render/model/model_instance_list.h"
#include "render/scene/scene_manager.h"
#include "render/scene/scene_manager_directory.h"
#include "render/scene/scene_object.h"
#include "render/shader/material_combo_manager.h"
#include "render/skinning/model_instance_file_kv.h"
#include "render/skinning/rider_render_env.h"
#include "render/skinning/skin_matrices.h"
#include "render/texture/texture_manager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
/// How far skinned limbs may reach beyond the model's rest box, metres.
constexpr float kBoundsMargin = 1.2f;
/// The rider texture that the riders script gives the street class's riders.
constexpr const char* kStreetRiderTexture = "rider_extreme";

Scene::cSceneManager* Manager(const char* name)
{
    Scene::cSceneManagerDirectory* directory = Scene::cSceneManagerDirectory::Get();
    return directory != nullptr ? directory->Find(name) : nullptr;
}

} // namespace

sRiderLook RiderLookOf(const BuiltInRiderData& rider)
{
    sRiderLook look;
    if (const TeamData* team = GetTeamData(rider.mTeam.mIndex))
        look.mTeam = team->mKey.Text();
    look.mRider = rider.mKey.Text();
    if (rider.mType == GameType::Extreme)
        look.mFolder = kStreetRiderFolder;
    return look;
}

sRiderLook RiderLookOf(const PlayerGameData& block)
{
    sRiderLook look;
    for (const auto& rider : GameTables().mRiders)
        if (rider && std::strcmp(rider->mName.Text(), block.mFullName.Text()) == 0)
            look = RiderLookOf(*rider);
    if (std::strcmp(block.mRiderTexture.Text(), kStreetRiderTexture) == 0)
        look.mFolder = kStreetRiderFolder;
    if (block.mCustomRider.Value())
    {
        if (block.mCustomLook.mLookKind != eLookKind::ChampionshipRider)
            look.mFolder = kStreetRiderFolder;
        auto leathers = std::make_shared<sLiveryImage>();
        ComposeCustomLeathers(block.mCustomLook, block.mBikeNumber.Value(), &block.mCustomPersonalLogo, *leathers);
        look.mCustomLeathers = std::move(leathers);
    }
    return look;
}

cDrawnRider::cDrawnRider(const cRiderSkeleton& skeleton, const std::vector<Matrix43>& inverseRest,
                         const sRiderLook& look, Model::cSharedModels& shared, std::string& error)
    : mInverseRest(&inverseRest)
{
    const std::string base = look.mFolder + "/" + look.mModel;
    if (skeleton.BoneCount() > int32_t(SkinnedModel::cRiderRenderEnv::kMaxBones))
    {
        error = "the rider's skeleton has more bones than a rider can be drawn with";
        return;
    }
    const Model::cModelFile* source = shared.Model(base, base);
    if (source == nullptr)
    {
        error = "cannot read the rider model '" + base + "'";
        return;
    }
    Pigmo2::cTextureManager* const baseTextures = shared.Textures(base);
    Pigmo2::cTextureManager* textures = baseTextures;
    // The rider's own numbered leathers, else the team's.
    for (const std::string& livery : {look.mRider, look.mTeam})
    {
        if (livery.empty() || textures != baseTextures)
            continue;
        mLiveryTextures =
            std::make_unique<Pigmo2::cLocalTextureManager>(look.mFolder + "/livery_" + livery, baseTextures, true);
        if (mLiveryTextures->Count() > 0)
            textures = mLiveryTextures.get();
    }
    if (look.mCustomLeathers)
    {
        auto custom = std::make_unique<cLiveryTextureSet>(textures);
        if (cLiveryTexture* leathers = custom->Texture("leathers"); leathers && leathers->Upload(*look.mCustomLeathers))
        {
            textures = custom.get();
            mCustomTextures = std::move(custom);
        }
    }
    mMaterials = std::make_unique<Pigmo2::cMaterialComboManager>(base, textures);
    auto env = std::make_unique<SkinnedModel::cRiderRenderEnv>();
    mEnv = env.get();
    mInstance = std::make_unique<Pigmo2::cModelInstanceFileKv>(*source, std::move(env), textures, mMaterials.get(),
                                                               kBoundsMargin);
    const Model::cModelFile* model = mInstance->ModelFile();
    mPose.Init(skeleton);
    mScratch.Init(skeleton);
    mSkin.assign(size_t(skeleton.BoneCount()), Matrix43::Identity);
    if (cModelInstanceList* list = cModelInstanceList::Get())
        list->Add(mInstance.get());
    auto main = std::make_unique<cViewMaskedObject>(Manager("main"), mInstance.get(), ~0u);
    mMain = main.get();
    mObjects.push_back(std::move(main));
    if (model->CastsShadows())
        mObjects.push_back(
            std::make_unique<Scene::cSceneObjectModelInstanceShadow>(Manager("shadowcaster"), mInstance.get()));
    if (model->IsReflectedInTrack())
        mObjects.push_back(
            std::make_unique<Scene::cSceneObjectModelInstance>(Manager("reflection_track"), mInstance.get()));
    for (const auto& object : mObjects)
        if (Scene::cSceneManager* manager = object->Manager())
            manager->Add(object.get());
    mOk = true;
}

cDrawnRider::~cDrawnRider()
{
    mObjects.clear();
    if (cModelInstanceList* list = cModelInstanceList::Get(); list && mInstance)
        list->Remove(mInstance.get());
    mInstance.reset();
    mMaterials.reset();
    mCustomTextures.reset();
    mLiveryTextures.reset();
}

bool cDrawnRider::Repaint(const sLiveryImage& leathers)
{
    cLiveryTexture* texture = mCustomTextures ? mCustomTextures->Texture("leathers") : nullptr;
    return texture && texture->Upload(leathers);
}

void cDrawnRider::Update(const cRaceBike& bike, const Vector3& camera, uint32_t cockpitViews)
{
    mShown = false;
    if (!mOk || !bike.mRider)
        return;
    const cRiderAnimation& animation = bike.mRider->Animation();
    // From the saddle the rider's own body would fill the view; once thrown off it is seen again.
    mMain->mViews = animation.Crashed() ? ~0u : ~cockpitViews;
    mInstance->Show(!bike.mView.mHidden);
    if (bike.mView.mHidden)
        return;
    mShown = true;
    animation.Evaluate(mPose, mScratch);
    mPose.BuildMatrices();
    Place(mPose, animation.Frame(bike.mPose.Matrix()));
    mEnv->mLevelOfDetail = DetailLevelAlone(Vector3Length(mFrame.mTranslation - camera), gDetailLevels.Riders());
}

void cDrawnRider::ShowPosed(const cRiderPose& pose, const Matrix43& frame)
{
    mShown = false;
    if (!mOk || pose.BoneCount() != int32_t(mSkin.size()))
        return;
    mShown = true;
    mMain->mViews = ~0u;
    mInstance->Show(true);
    Place(pose, frame);
    mEnv->mLevelOfDetail = 0;
}

void cDrawnRider::Hide()
{
    mShown = false;
    if (mOk)
        mInstance->Show(false);
}

void cDrawnRider::Place(const cRiderPose& pose, const Matrix43& frame)
{
    SkinMatrices(*mInverseRest, pose.Matrices(), mSkin);
    mEnv->WriteBoneMatrices(mSkin);
    mFrame = frame;
    mInstance->SetWorldMatrix(mFrame);
    mInstance->SetTransform(0.0f);
    for (const auto& object : mObjects)
        if (Scene::cSceneManager* manager = object->Manager())
            manager->ObjectMoved(object.get());
}

bool cDrawnRiders::Create(const RaceBikeList& bikes, std::string& error)
{
    Release();
    for (int i = 0; i < bikes.Count(); ++i)
    {
        const RaceRider* raceRider = bikes.Bike(i).mRider.get();
        if (raceRider == nullptr || !raceRider->Animation().Ready())
        {
            error = "race bike " + std::to_string(i) + ": its rider has no animation";
            return false;
        }
        const sRiderAnimData& anim = raceRider->Animation().Data();
        if (mInverseRest.empty())
        {
            mInverseRest.assign(size_t(anim.mSkeleton.BoneCount()), Matrix43::Identity);
            InverseRestFrames(anim.mSkeleton.BindFrames(), mInverseRest);
        }
        auto rider = std::make_unique<cDrawnRider>(anim.mSkeleton, mInverseRest, RiderLookOf(bikes.Bike(i).GameData()),
                                                   mShared, error);
        if (!rider->Ok())
            return false;
        mRiders.push_back(std::move(rider));
    }
    return true;
}

void cDrawnRiders::Update(const RaceBikeList& bikes, const Vector3& camera, const std::vector<uint32_t>& cockpitViews)
{
    const size_t count = std::min(mRiders.size(), size_t(bikes.Count()));
    mDistances.resize(count);
    mLevels.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        cDrawnRider& rider = *mRiders[i];
        rider.Update(bikes.Bike(int(i)), camera, i < cockpitViews.size() ? cockpitViews[i] : 0u);
        // A thrown rider is ranked where he lies, not where his bike is.
        mDistances[i] = rider.Shown() ? Vector3Length(rider.Frame().mTranslation - camera) : -1.0f;
    }
    AssignDetailLevels(mDistances, gDetailLevels.Riders(), mLevels);
    for (size_t i = 0; i < count; ++i)
        if (mRiders[i]->Shown())
            mRiders[i]->SetLevel(mLevels[i]);
}

void cDrawnRiders::SetDrawn(bool drawn)
{
    for (const auto& rider : mRiders)
        rider->SetDrawn(drawn);
}

void cDrawnRider::SetDrawn(bool drawn)
{
    mDrawn = drawn;
    for (const auto& object : mObjects)
        object->mEnabled = drawn;
}

void cDrawnRider::SetLevel(int32_t level)
{
    if (mEnv)
        mEnv->mLevelOfDetail = std::clamp(level, 0, kDetailLevels - 1);
}

void cDrawnRiders::Release()
{
    mRiders.clear();
    mShared.Clear();
    mInverseRest.clear();
}
