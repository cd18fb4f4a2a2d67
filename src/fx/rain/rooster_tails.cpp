#include "fx/rain/rooster_tails.h"

#include "game/settings/game_settings.h"
#include "race/race_bike.h"

#include "core/maths/matrix44.h"
#include "core/maths/vector4.h"
#include "render/bucket/view.h"
#include "render/model/model_instance_list.h"
#include "render/scene/scene_manager.h"
#include "render/scene/scene_manager_directory.h"
#include "render/scene/scene_object.h"
#include "render/shader/global_shader_registers.h"

#include <algorithm>
#include <string>

namespace
{
cRoosterTailEffects* gTails = nullptr;
sRoosterTweaks gRoosterTweaks;

constexpr const char* kModelPath = "models/bike_effects/";
constexpr const char* kSideNames[cRoosterTailEffects::kSides] = {"front", "rear"};
constexpr float kKmhPerMph = 1.609f;
constexpr float kRestWheelbase = 1.4f; ///< Metres from the front axle, the bike's origin, back to the rear
// The pass that draws what the wet track reflects (other than the track itself).
constexpr uint32_t kReflectionPass = 2;

Scene::cSceneManager* Manager(const char* name)
{
    Scene::cSceneManagerDirectory* directory = Scene::cSceneManagerDirectory::Get();
    return directory ? directory->Find(name) : nullptr;
}

/// The frame mirrored in the plane y = height.
Matrix43 MirroredInGround(const Matrix43& frame, float height)
{
    Matrix43 mirrored = frame;
    for (int r = 0; r < 3; ++r)
        mirrored.Row(r).y = -frame.Row(r).y;
    mirrored.Translation().y = 2.0f * height - frame.Translation().y;
    return mirrored;
}

Matrix43 Translation(const Vector3& offset)
{
    Matrix43 m = Matrix43::Identity;
    m.Translation() = offset;
    return m;
}
} // namespace

sRoosterTweaks& RoosterTweaks()
{
    return gRoosterTweaks;
}

cRoosterTailRenderEnv::cRoosterTailRenderEnv()
{
    SetName("Rooster Tail Effect");
    if (cGlobalShaderRegisters* globals = GlobalShaderRegisters())
    {
        mFadeRegister = globals->FindConstant("coloralpha_0_fadeout");
        mScrollRegister = globals->FindConstant("uvscroll_0_scroll");
    }
}

void cRoosterTailRenderEnv::ApplyHook()
{
    const uint32_t drawn = BufferIndex() ^ 1;
    if (mFadeRegister)
        mFadeRegister->SetVector4({Fade(drawn), 0.0f, 0.0f, 0.0f});
    if (mScrollRegister)
        mScrollRegister->SetVector4({Scroll(drawn)[0], Scroll(drawn)[1], 0.0f, 0.0f});
}

cRoosterTailModelInstance::cRoosterTailModelInstance(const char* name, std::unique_ptr<cRoosterTailRenderEnv> env)
    : cModelInstanceFile(std::string(kModelPath) + name, std::move(env), nullptr, nullptr, false, false)
{
    mTailEnv = static_cast<cRoosterTailRenderEnv*>(Env());
    SetWorldMatrix(Matrix43::Identity);
    if (cModelInstanceList* list = cModelInstanceList::Get())
        list->Add(this);
    for (const char* manager : {"main", "reflection_other"})
        mObjects.push_back(std::make_unique<Scene::cSceneObjectModelInstance>(Manager(manager), this));
    for (const auto& object : mObjects)
        if (Scene::cSceneManager* manager = object->Manager())
            manager->Add(object.get());
}

cRoosterTailModelInstance::~cRoosterTailModelInstance()
{
    mObjects.clear();
    if (cModelInstanceList* list = cModelInstanceList::Get())
        list->Remove(this);
}

Box3 cRoosterTailModelInstance::GetLocalBox() const
{
    const Model::sSphere s = GetLocalSphere();
    Box3 box;
    box.AddPoint(s.mCentre - Vector3(s.mRadius, s.mRadius, s.mRadius));
    box.AddPoint(s.mCentre + Vector3(s.mRadius, s.mRadius, s.mRadius));
    return box;
}

void cRoosterTailModelInstance::StartFading(float value, float rate)
{
    mFading = true;
    mFadeValue = value;
    mFadeRate = rate;
}

void cRoosterTailModelInstance::SetTransform(float timeStep)
{
    if (!mVisible)
        return;
    cRoosterTailRenderEnv& env = *mTailEnv;
    if (mFading)
    {
        mFadeValue = std::max(0.0f, mFadeValue - timeStep * mFadeRate);
        env.WrittenFade() = 1.0f - mFadeValue;
    }
    // A frame without a step keeps the values of the last one.
    if (!env.mDirty)
    {
        env.WrittenFade() = env.Fade(env.BufferIndex() ^ 1);
        env.WrittenScroll() = env.Scroll(env.BufferIndex() ^ 1);
    }
    cModelInstanceFile::SetTransform(timeStep);
    env.mDirty = false;
}

void cRoosterTailModelInstance::UpdateForView(Pigmo2::cView& view, uint32_t pass)
{
    if (pass != kReflectionPass)
    {
        cModelInstanceFile::UpdateForView(view, pass);
        return;
    }
    Pigmo2::cLocalRenderEnv& env = *Env();
    const std::optional<float>& ground = mGround[env.BufferIndex() ^ 1];
    if (!ground)
        return;
    const Matrix43 frame = MirroredInGround(env.mFrames[env.BufferIndex() ^ 1].mFrame, *ground);
    Matrix44 world;
    world.FromRotationTranslation(frame, frame.mTranslation);
    Matrix44 clip;
    MatrixMultiply(clip, world, view.mCamera.mViewProjection);
    env.Drawn(Pigmo2::cLocalRenderEnv::kTransViewProj).SetMatrix(clip);
}

void cRoosterTailModelInstance::Submit(uint32_t exclusionMask)
{
    if (!mVisible)
        return;
    // Left out of the reflection where no ground lies under it.
    if (exclusionMask == kReflectionPass && !mGround[Env()->BufferIndex() ^ 1])
        return;
    cModelInstanceFile::Submit(exclusionMask);
}

cRoosterTailEffects::cRoosterTailEffects()
{
    gTails = this;
}

cRoosterTailEffects::~cRoosterTailEffects()
{
    DestroyAll();
    if (gTails == this)
        gTails = nullptr;
}

cRoosterTailEffects* cRoosterTailEffects::Get()
{
    return gTails;
}

void cRoosterTailEffects::CreateAll()
{
    for (auto& slot : mSlots)
        for (int side = 0; side < kSides; ++side)
            slot[size_t(side)] = std::make_unique<cRoosterTailModelInstance>(
                (std::string("bike_rooster_") + kSideNames[side]).c_str(), std::make_unique<cRoosterTailRenderEnv>());
}

void cRoosterTailEffects::DestroyAll()
{
    for (auto& slot : mSlots)
        for (auto& tail : slot)
            tail.reset();
}

cRoosterTailModelInstance* cRoosterTailEffects::Tail(int slot, eSide side) const
{
    return slot >= 0 && slot < kSlots && side >= 0 && side < kSides ? mSlots[size_t(slot)][size_t(side)].get()
                                                                    : nullptr;
}

void cRoosterTailEffects::UpdateBike(int slot, float speedKmh, bool wheelie, const Matrix43& bike, const Vector3& front,
                                     const Vector3& rear)
{
    cRoosterTailModelInstance* f = Tail(slot, kFront);
    cRoosterTailModelInstance* r = Tail(slot, kRear);
    if (!f || !r)
        return;
    const sRoosterTweaks& t = gRoosterTweaks;
    Matrix43 frame;
    Matrix43Multiply(frame, Translation(front + Vector3(t.mFrontOffsetX, t.mFrontOffsetY, t.mFrontOffsetZ)), bike);
    f->SetWorldMatrix(frame);
    Matrix43Multiply(frame, Translation(rear + Vector3(t.mRearOffsetX, t.mRearOffsetY, t.mRearOffsetZ)), bike);
    r->SetWorldMatrix(frame);
    const float maxSpeed = std::max(float(t.mMaxFadeVel), 1.0f);
    const float ratio = std::clamp(speedKmh, 0.0f, maxSpeed) / maxSpeed;
    if (!wheelie)
    {
        f->StopFading();
        f->TailEnv().WrittenFade() = 1.0f - ratio;
    }
    else if (!f->Fading())
        // The front wheel is in the air: its plume dies away over ratio x FrontFadeSpeed seconds.
        f->StartFading(ratio, 1.0f / std::max(float(t.mFrontFadeSpeed), 0.01f));
    r->TailEnv().WrittenFade() = 1.0f - ratio;
    for (cRoosterTailModelInstance* tail : {f, r})
    {
        tail->SetVisible(true);
        tail->TailEnv().WrittenScroll() = {t.mUAnimMaxVel, mClock};
        tail->TailEnv().mDirty = true;
    }
}

void cRoosterTailEffects::UpdateInstances(float timeStep, const GroundHeightFn& ground)
{
    for (auto& slot : mSlots)
        for (auto& tail : slot)
        {
            if (!tail || !tail->Visible())
                continue;
            tail->SetGroundHeight(ground ? ground(tail->WorldMatrix().Translation()) : std::nullopt);
            tail->SetTransform(timeStep);
        }
}

void UpdateRoosterTails(const cRaceBike& bike)
{
    cRoosterTailEffects* tails = cRoosterTailEffects::Get();
    if (!tails || bike.Type() == eBikeType::Ghost || !gGameSettings.IsRainy())
        return;
    if (bike.mCrash.mCrashed || bike.mView.mHidden)
    {
        tails->UpdateBike(bike.Index(), 0.0f, false, Matrix43::Identity, Vector3(), Vector3());
        return;
    }
    // The wheels' ground points in bike space.
    Vector3 front = bike.mPose.mWheelCentre[0], rear = bike.mPose.mWheelCentre[1];
    front.x = rear.x = 0.0f;
    front.y = rear.y = 0.0f;
    if (front.z == rear.z)
    {
        // Not read back yet: the wheels of a bike at rest.
        front.z = 0.0f;
        rear.z = -kRestWheelbase;
    }
    tails->UpdateBike(bike.Index(), bike.mPose.mSpeedMph * kKmhPerMph, bike.mWheels.mWheelie, bike.GetMatrix(), front,
                      rear);
}
