#include "render/model/model_instance.h"

#include "render/shadow/static_shadow_manager.h"

#include "render/bucket/view.h"
#include "render/model/model_file.h"
#include "render/model/model_registries.h"
#include "render/renderable/renderable.h"

#include "core/maths/matrix44.h"
#include "core/maths/vector4.h"

namespace Model
{

using Slot = Pigmo2::cLocalRenderEnv::eSlot;

cModelInstanceBase::cModelInstanceBase(std::unique_ptr<Pigmo2::cLocalRenderEnv> env)
    : mEnv(env ? std::move(env) : std::make_unique<Pigmo2::cLocalRenderEnv>())
{
}

cModelInstanceBase::~cModelInstanceBase() = default;

void cModelInstanceBase::SetTransform(float)
{
    Pigmo2::cLocalRenderEnv& env = *mEnv;
    env.Written(Slot::kTrans).SetTransform(mWorld);
    Matrix33 normal;
    normal.SetInverseTranspose(mWorld);
    env.Written(Slot::kNormalTrans).SetRotation(normal);
    const Vector3& l = mLightDirection;
    env.Written(Slot::kWorldLightDir).SetVector4({l.x, l.y, l.z, 1.0f});
    Vector3 object(Vector3Dot(normal[0], l), Vector3Dot(normal[1], l), Vector3Dot(normal[2], l));
    object.NormaliseSafe();
    env.Written(Slot::kObjectLightDir).SetVector4({object.x, object.y, object.z, 1.0f});
    env.mFrames[env.BufferIndex()].mFrame = mWorld;
}

void cModelInstanceBase::UpdateForView(Pigmo2::cView& view, uint32_t pass)
{
    if (pass == kShadowPass && !mShadowPass)
        return;
    Pigmo2::cLocalRenderEnv& env = *mEnv;
    const Matrix43& frame = env.mFrames[env.BufferIndex() ^ 1].mFrame;
    Matrix43 inverse;
    inverse.SetInverse(frame);
    Vector3 camera;
    Matrix43TransformPoint(camera, view.mCamera.mPosition, inverse);
    env.Drawn(Slot::kObjectCameraPos).SetVector4({camera.x, camera.y, camera.z, 1.0f});
    Matrix44 world;
    world.FromRotationTranslation(frame, frame.mTranslation);
    Matrix44 clip;
    MatrixMultiply(clip, world, view.mCamera.mViewProjection);
    env.Drawn(Slot::kTransViewProj).SetMatrix(clip);
    mShadowPass = false;
}

void cModelInstanceBase::SubmitShadowCaster(int32_t level)
{
    RequestShadowPass();
    const int32_t chosen = mEnv->mLevelOfDetail;
    mEnv->mLevelOfDetail = level;
    Submit(0);
    mEnv->mLevelOfDetail = chosen;
}

int32_t cModelInstanceBase::ChosenLevel() const
{
    return mEnv->mLevelOfDetail;
}

void cModelInstanceBase::FlipBuffers()
{
    mEnv->ToggleBuffer();
}

sSphere TransformSphere(const sSphere& local, const Matrix43& frame)
{
    sSphere world;
    Matrix43TransformPoint(world.mCentre, local.mCentre, frame);
    world.mRadius = local.mRadius;
    return world;
}

Box3 TransformBox(const Box3& local, const Matrix43& frame)
{
    const Vector3 half = (local.mMax - local.mMin) * 0.5f;
    Vector3 centre;
    Matrix43TransformPoint(centre, (local.mMin + local.mMax) * 0.5f, frame);
    Box3 world;
    for (int corner = 0; corner < 8; ++corner)
    {
        Vector3 p = centre;
        for (int axis = 0; axis < 3; ++axis)
        {
            const float sign = (corner >> axis) & 1 ? 1.0f : -1.0f;
            p += frame.mRow[axis] * (half[axis] * sign);
        }
        world.AddPoint(p);
    }
    return world;
}

cModelInstance::cModelInstance(cModelBase* model) : mModel(model) {}

void cModelInstance::SetTransform(float timeStep)
{
    mWorldSphere = TransformSphere(GetLocalSphere(), WorldMatrix());
    mWorldBox = TransformBox(GetLocalBox(), WorldMatrix());
    cModelInstanceBase::SetTransform(timeStep);
}

void cModelInstance::Submit(uint32_t exclusionMask)
{
    if (mModel)
        mModel->Submit(Env(), exclusionMask);
}

cModelInstanceFile::cModelInstanceFile(std::string_view name, std::unique_ptr<Pigmo2::cLocalRenderEnv> env,
                                       Pigmo2::cTextureManager* textures, Pigmo2::cMaterialComboManager* materials,
                                       bool loadSideShaders, bool privateCopy)
    : cModelInstanceBase(std::move(env))
{
    LoadModel(name, textures, materials, loadSideShaders, privateCopy);
}

cModelInstanceFile::cModelInstanceFile(const cModelFile& source, std::unique_ptr<Pigmo2::cLocalRenderEnv> env,
                                       Pigmo2::cTextureManager* textures, Pigmo2::cMaterialComboManager* materials)
    : cModelInstanceBase(std::move(env)), mOwnModel(std::make_unique<cModelFile>(source, textures, materials))
{
    mModel = mOwnModel.get();
}

cModelInstanceFile::~cModelInstanceFile() = default;

void cModelInstanceFile::LoadModel(std::string_view name, Pigmo2::cTextureManager* textures,
                                   Pigmo2::cMaterialComboManager* materials, bool loadSideShaders, bool privateCopy)
{
    cModelRegistries* registries = Registries();
    if (registries && !privateCopy)
        mModel = registries->mModels.FindValue(name);
    if (mModel)
        return;
    auto model = std::make_unique<cModelFile>(name, textures, materials, loadSideShaders, false);
    mModel = model.get();
    if (registries && registries->mModels.Insert(model.get()).second)
        model.release();
    else
        mOwnModel = std::move(model);
}

void cModelInstanceFile::SetTransform(float timeStep)
{
    mWorldSphere = TransformSphere(GetLocalSphere(), WorldMatrix());
    mWorldBox = TransformBox(GetLocalBox(), WorldMatrix());
    cModelInstanceBase::SetTransform(timeStep);
}

void cModelInstanceFile::Submit(uint32_t exclusionMask)
{
    if (mModel)
        mModel->Submit(Env(), exclusionMask);
}

sSphere cModelInstanceFile::GetLocalSphere() const
{
    return mModel ? mModel->GetBoundingSphere() : sSphere{};
}

Box3 cModelInstanceFile::GetLocalBox() const
{
    return mModel ? mModel->GetBoundingBox() : Box3{};
}

cBigModelInstanceFile::cBigModelInstanceFile(std::string_view name, Pigmo2::cTextureManager* textures,
                                             Pigmo2::cMaterialComboManager* materials,
                                             std::unique_ptr<Pigmo2::cLocalRenderEnv> env, bool deferLoad)
    : cModelInstanceBase(std::move(env)), mStaticShadows(std::make_unique<Pigmo2::cStaticShadowManager>(name))
{
    cModelRegistries* registries = Registries();
    if (registries)
        mModel = registries->mBigModels.FindValue(name);
    if (mModel)
        return;
    auto model = std::make_unique<cBigModelFile>(name, textures, materials, deferLoad);
    mModel = model.get();
    if (registries && registries->mBigModels.Insert(model.get()).second)
        model.release();
    else
        mOwnModel = std::move(model);
}

cBigModelInstanceFile::cBigModelInstanceFile(std::unique_ptr<Pigmo2::cLocalRenderEnv> env)
    : cModelInstanceBase(std::move(env))
{
}

cBigModelInstanceFile::~cBigModelInstanceFile() = default;

void cBigModelInstanceFile::LoadStaticShadows(std::string_view name)
{
    mStaticShadows = std::make_unique<Pigmo2::cStaticShadowManager>(name);
}

void cBigModelInstanceFile::UpdateForView(Pigmo2::cView& view, uint32_t pass)
{
    RequestShadowPass();
    mFrustum = view.mCamera.mFrustum;
    cModelInstanceBase::UpdateForView(view, pass);
}

void cBigModelInstanceFile::Submit(uint32_t)
{
    if (!mModel)
        return;
    for (size_t e = 0; e < mModel->EntryCount(); ++e)
    {
        const cModelBucketEntry& entry = mModel->Entry(e);
        if (!entry.mBucket->mActive)
            continue;
        for (const auto& item : entry.mItems)
        {
            if (!item->mRenderable)
                continue;
            const sRenderableSphere& s = item->mRenderable->GetSphere();
            if (mFrustum.IsSphereVisible({s.mCentre[0], s.mCentre[1], s.mCentre[2], s.mRadius}))
                entry.mBucket->Add(item.get(), Env());
        }
    }
}

} // namespace Model
