#include "race/rider_draw/drawn_rider.h"

#include "data/game_tables.h"
#include "data/player_game_data.h"
#include "physics/coll_triangle.h"
#include "race/loaded_track.h"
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
constexpr float kStepSeconds = 1.0f / 60.0f;
/// Share of the way to its target posture a rider moves each step.
constexpr float kPostureEase = 0.2f;
/// Weight of each frame of the look back over the posture: the clip leads and the body follows, so that
/// it eases in from whatever posture the rider is in.
constexpr float kLookBackWeight = 0.35f;
/// Steps between looks back, and each rider's offset into that cycle.
constexpr int32_t kLookBackPeriod = 900;
constexpr int32_t kLookBackOffset = 97;
/// A look back starts only on a straight, off the brakes, at a moderate speed.
constexpr float kLookBackMaxLean = 6.0f;
constexpr float kLookBackMinMph = 20.0f;
constexpr float kLookBackMaxMph = 105.0f;
/// Steps over which a thrown rider's frame turns from the bike's to the crash's own.
constexpr int32_t kLeavingSteps = 20;
/// How far above and below a point the ground is looked for, metres.
constexpr float kGroundAbove = 1.0f;
constexpr float kGroundBelow = 3.0f;
/// How far skinned limbs may reach beyond the model's rest box, metres.
constexpr float kBoundsMargin = 1.2f;

Scene::cSceneManager* Manager(const char* name)
{
    Scene::cSceneManagerDirectory* directory = Scene::cSceneManagerDirectory::Get();
    return directory != nullptr ? directory->Find(name) : nullptr;
}

float BrakeOf(const cRaceBike& bike)
{
    return float(bike.mControls.mInput.mBrake) / 255.0f;
}
} // namespace

bool sRiderAnimData::Load(std::string& error)
{
    if (!mSkeleton.Load(RiderFiles::kSkeleton, error) || !mRiding.Load(RiderFiles::kRidingGrid, error) ||
        !mLookBack.Load(RiderFiles::kLookBack, error) || !mTumble.Load(RiderFiles::kTumble, error) ||
        !mSlide.Load(RiderFiles::kSlide, error))
        return false;
    const int32_t bones = mSkeleton.BoneCount();
    if (mRiding.EntriesPerFrame() != bones || mRiding.FrameCount() < kLeanColumns * kPostureRows)
    {
        error = std::string("rider pose table '") + RiderFiles::kRidingGrid + "' does not fit the rider's skeleton";
        return false;
    }
    mInverseRest.assign(size_t(bones), Matrix43::Identity);
    InverseRestFrames(mSkeleton.BindFrames(), mInverseRest);
    return true;
}

sRiderLook RiderLookOf(const PlayerGameData& block)
{
    sRiderLook look;
    for (const auto& rider : GameTables().mRiders)
        if (rider && std::strcmp(rider->mName.Text(), block.mFullName.Text()) == 0)
        {
            if (const TeamData* team = GetTeamData(rider->mTeam.mIndex))
                look.mTeam = team->mKey.Text();
            look.mRider = rider->mKey.Text();
        }
    return look;
}

bool cTrackRiderGround::GroundHeight(const Vector3& point, float& height) const
{
    // A short reach: a long line may meet another part of the track (a bridge, a bank) first.
    const Vector3 top = point + Vector3(0.0f, kGroundAbove, 0.0f);
    const Vector3 bottom = point - Vector3(0.0f, kGroundBelow, 0.0f);
    float fraction = 0.0f;
    if (mTrack == nullptr || !mTrack->LineTest(top, bottom, fraction))
        return false;
    height = top.y + (bottom.y - top.y) * fraction;
    return true;
}

bool cTrackRiderGround::LineHit(const Vector3& from, const Vector3& to, float& fraction, Vector3& normal) const
{
    sPlane plane;
    if (mTrack == nullptr || !mTrack->LineTest(from, to, fraction, &plane))
        return false;
    normal = plane.mNormal;
    return true;
}

cDrawnRider::cDrawnRider(const sRiderAnimData& anim, const sRiderLook& look, int32_t index, std::string& error)
    : mAnim(&anim), mIndex(index)
{
    const std::string base = look.mFolder + "/rider";
    if (anim.mSkeleton.BoneCount() > int32_t(SkinnedModel::cRiderRenderEnv::kMaxBones))
    {
        error = "the rider's skeleton has more bones than a rider can be drawn with";
        return;
    }
    mTextures = std::make_unique<Pigmo2::cTextureManager>(base, true);
    Pigmo2::cTextureManager* textures = mTextures.get();
    // The rider's own numbered leathers, else the team's.
    for (const std::string& livery : {look.mRider, look.mTeam})
    {
        if (livery.empty() || textures != mTextures.get())
            continue;
        mLiveryTextures =
            std::make_unique<Pigmo2::cLocalTextureManager>(look.mFolder + "/livery_" + livery, mTextures.get(), true);
        if (mLiveryTextures->Count() > 0)
            textures = mLiveryTextures.get();
    }
    mMaterials = std::make_unique<Pigmo2::cMaterialComboManager>(base, textures);
    auto env = std::make_unique<SkinnedModel::cRiderRenderEnv>();
    mEnv = env.get();
    mInstance = std::make_unique<Pigmo2::cModelInstanceFileKv>(base, std::move(env), textures, mMaterials.get(),
                                                               kBoundsMargin, true);
    const Model::cModelFile* model = mInstance->ModelFile();
    if (model == nullptr || model->RenderableCount() == 0)
    {
        error = "cannot read the rider model '" + base + "'";
        return;
    }
    mPose.Init(anim.mSkeleton);
    mPlayer.Init(anim.mSkeleton);
    mSkin.assign(size_t(anim.mSkeleton.BoneCount()), Matrix43::Identity);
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
    Reset();
    mOk = true;
}

cDrawnRider::~cDrawnRider()
{
    mObjects.clear();
    if (cModelInstanceList* list = cModelInstanceList::Get(); list && mInstance)
        list->Remove(mInstance.get());
    mInstance.reset();
    mMaterials.reset();
    mLiveryTextures.reset();
    mTextures.reset();
}

void cDrawnRider::Reset()
{
    mCrash.Stop();
    mPlayer.Reset();
    mGesture = false;
    mTumbling = false;
    mSnap = true;
}

void cDrawnRider::StepRiding(const cRaceBike& bike)
{
    sRiderPostureInput input;
    input.mLeanDegrees = bike.mPose.mLean;
    input.mSpeedMph = bike.mPose.mSpeedMph;
    input.mBrake = BrakeOf(bike);
    const sRiderPostureTarget target = RiderPostureTarget(input);
    mPose.BlendFrom(mAnim->mRiding.Frame(RidingFrame(target.mColumn, target.mRow)), mSnap ? 1.0f : kPostureEase, false);
    mSnap = false;

    // Now and then, on a straight and off the brakes, a look back over the shoulder; riders alternate
    // sides by their number.
    const bool calm = std::fabs(input.mLeanDegrees) < kLookBackMaxLean && input.mBrake < 0.1f &&
                      input.mSpeedMph > kLookBackMinMph && input.mSpeedMph < kLookBackMaxMph;
    if (!mGesture && calm && (mStepCount + mIndex * kLookBackOffset) % kLookBackPeriod == 0)
    {
        mPlayer.Start(mAnim->mLookBack);
        mGesture = true;
    }
    if (mGesture)
    {
        const sRiderFrameEntry* frame = mPlayer.NextFrame();
        if (frame == nullptr)
            mGesture = false;
        else
            mPose.BlendFrom({frame, size_t(mAnim->mSkeleton.BoneCount())}, kLookBackWeight, (mIndex & 1) != 0);
    }
}

void cDrawnRider::StepCrashed(const IRiderGround& ground)
{
    mCrash.Step(kStepSeconds, ground);
    // The tumble, which starts from the seated pose and lands on the back, then the slide on the back,
    // looped until the rider comes to rest, where it stays as it lies.
    if (mTumbling && mPlayer.IsFinished())
        mTumbling = false;
    if (!mTumbling)
    {
        if (mCrash.Phase() == eRiderCrashPhase::AtRest)
            return;
        if (mPlayer.IsFinished())
            mPlayer.Start(mAnim->mSlide);
    }
    if (const sRiderFrameEntry* frame = mPlayer.NextFrame())
        mPose.BlendFrom({frame, size_t(mAnim->mSkeleton.BoneCount())}, 1.0f, false);
}

void cDrawnRider::Step(const cRaceBike& bike, const IRiderGround& ground)
{
    ++mStepCount;
    const bool crashed = bike.mCrash.mCrashed;
    if (crashed && !mCrash.Active())
    {
        // Thrown from the seat with the bike's speed (its velocity is per step).
        mCrashStart = bike.mPose.Matrix();
        mCrash.Start(mCrashStart, bike.mPose.mVelocity * 60.0f);
        mPlayer.Start(mAnim->mTumble);
        mGesture = false;
        mTumbling = true;
    }
    else if (!crashed && mCrash.Active())
        Reset();
    if (mCrash.Active())
        StepCrashed(ground);
    else
        StepRiding(bike);
}

void cDrawnRider::Update(const cRaceBike& bike, int32_t steps, const IRiderGround& ground, const Vector3& camera,
                         const sBikeDetailRanges& ranges, uint32_t cockpitViews)
{
    if (!mOk)
        return;
    // From the saddle the rider's own body would fill the view; once thrown off it is seen again.
    mMain->mViews = mCrash.Active() ? ~0u : ~cockpitViews;
    for (int32_t i = 0; i < steps; ++i)
        Step(bike, ground);
    if (mSnap && !mCrash.Active())
        StepRiding(bike);
    mPose.BuildMatrices();
    SkinMatrices(mAnim->mInverseRest, mPose.Matrices(), mSkin);
    mEnv->WriteBoneMatrices(mSkin);
    mFrame = mCrash.Active() ? CrashFrame() : bike.mPose.Matrix();
    mInstance->Show(!bike.mView.mHidden);
    mInstance->SetWorldMatrix(mFrame);
    mInstance->SetTransform(0.0f);
    mEnv->mLevelOfDetail = BikeDetailLevel(Vector3Length(mFrame.mTranslation - camera), ranges);
    for (const auto& object : mObjects)
        if (Scene::cSceneManager* manager = object->Manager())
            manager->ObjectMoved(object.get());
}

Matrix43 cDrawnRider::CrashFrame() const
{
    const Matrix43 frame = mCrash.Frame();
    if (mCrash.Steps() >= kLeavingSteps)
        return frame;
    const float t = float(mCrash.Steps()) / float(kLeavingSteps);
    Vector4 from, to, turned;
    from.QuatFromMatrix33(mCrashStart);
    to.QuatFromMatrix33(frame);
    RiderSlerp(turned, from, to, t);
    Matrix43 out;
    out.SetRotationFromQuat(turned);
    out.mTranslation = mCrashStart.mTranslation + (frame.mTranslation - mCrashStart.mTranslation) * t;
    return out;
}

bool cDrawnRiders::Create(const RaceBikeList& bikes, std::string& error)
{
    Release();
    mAnim = std::make_unique<sRiderAnimData>();
    if (!mAnim->Load(error))
        return false;
    for (int i = 0; i < bikes.Count(); ++i)
    {
        auto rider = std::make_unique<cDrawnRider>(*mAnim, RiderLookOf(bikes.Bike(i).GameData()), i, error);
        if (!rider->Ok())
            return false;
        mRiders.push_back(std::move(rider));
    }
    return true;
}

void cDrawnRiders::Update(const RaceBikeList& bikes, const cLoadedTrack* track, int32_t raceFrame,
                          const Vector3& camera, const std::vector<uint32_t>& cockpitViews)
{
    int32_t steps = 0;
    if (mStarted && raceFrame >= mLastFrame)
        steps = int32_t(std::min<int64_t>(int64_t(raceFrame) - mLastFrame, kMostStepsADrawnFrame));
    else
        for (auto& rider : mRiders)
            rider->Reset();
    mStarted = true;
    mLastFrame = raceFrame;
    const cTrackRiderGround ground(track);
    const size_t count = std::min(mRiders.size(), size_t(bikes.Count()));
    for (size_t i = 0; i < count; ++i)
        mRiders[i]->Update(bikes.Bike(int(i)), steps, ground, camera, {},
                           i < cockpitViews.size() ? cockpitViews[i] : 0u);
}

void cDrawnRiders::Release()
{
    mRiders.clear();
    mAnim.reset();
    mStarted = false;
}
