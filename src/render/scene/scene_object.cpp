#include "render/scene/scene_object.h"

#include "render/bucket/render_bucket.h"
#include "render/bucket/render_item.h"
#include "render/bucket/view.h"
#include "render/model/model_instance.h"
#include "render/renderable/renderable.h"
#include "render/scene/scene_manager.h"

#include "core/debug_output.h"
#include "core/maths/global_transform.h"
#include "core/maths/matrix44.h"

#include <cstring>

namespace Scene
{

namespace
{
uint32_t gNextSerial = 0;

Model::sSphere RenderableSphere(const cRenderItem* item)
{
    if (!item || !item->mRenderable)
        return {};
    const sRenderableSphere& s = item->mRenderable->GetSphere();
    return {Vector3(s.mCentre[0], s.mCentre[1], s.mCentre[2]), s.mRadius};
}
} // namespace

bool SphereInView(Pigmo2::cView& view, const Model::sSphere& sphere)
{
    const Vector3& c = sphere.mCentre;
    return view.mCamera.mFrustum.IsSphereVisible({c.x, c.y, c.z, sphere.mRadius});
}

cSceneObject::cSceneObject(cSceneManager* manager) : mSerial(gNextSerial++), mManager(manager) {}

cSceneObject::~cSceneObject()
{
    if (mManager && IsLinked())
        mManager->Remove(this);
}

cSceneObjectModelInstance::cSceneObjectModelInstance(cSceneManager* manager, Model::cModelInstanceBase* instance)
    : cSceneObject(manager), mInstance(instance)
{
}

Model::sSphere cSceneObjectModelInstance::GetBoundingSphere() const
{
    return mInstance->GetWorldSphere();
}

Box3 cSceneObjectModelInstance::GetBoundingBox() const
{
    return mInstance->GetWorldBox();
}

bool cSceneObjectModelInstance::IsVisible(Pigmo2::cView& view)
{
    const bool visible = SphereInView(view, GetBoundingSphere());
    const int32_t index = view.mCamera.mViewIndex;
    Pigmo2::cLocalRenderEnv& env = *mInstance->Env();
    if (index >= 0 && index < int32_t(Pigmo2::sRenderEnvFrame::kViews))
        env.mFrames[env.BufferIndex()].mVisible[size_t(index)] = visible ? 1 : 0;
    return visible;
}

void cSceneObjectModelInstance::AddToBuckets(Pigmo2::cView& view, uint32_t pass)
{
    mInstance->UpdateForView(view, pass);
    mInstance->Submit(pass);
}

bool cSceneObjectModelInstance::CullAndAdd(Pigmo2::cView& view, uint32_t pass)
{
    if (!SphereInView(view, GetBoundingSphere()))
        return false;
    AddToBuckets(view, pass);
    return true;
}

bool cSceneObjectModelInstanceShadow::IsVisible(Pigmo2::cView& view)
{
    return SphereInView(view, GetBoundingSphere());
}

void cSceneObjectModelInstanceShadow::AddToBuckets(Pigmo2::cView&, uint32_t)
{
    mInstance->SubmitShadowCaster();
}

void cSceneObjectModelInstanceShadow::UpdateForView(Pigmo2::cView& view, uint32_t pass)
{
    mInstance->UpdateForView(view, pass);
}

cSceneObjectBucketEntry::cSceneObjectBucketEntry(cSceneManager* manager, Pigmo2::cRenderableBucket* bucket,
                                                 cRenderItem* item, Pigmo2::cRenderEnv* env)
    : cSceneObject(manager), mBucket(bucket), mItem(item), mEnv(env)
{
}

Model::sSphere cSceneObjectBucketEntry::GetBoundingSphere() const
{
    return RenderableSphere(mItem);
}

Box3 cSceneObjectBucketEntry::GetBoundingBox() const
{
    Box3 box;
    if (mItem && mItem->mRenderable)
    {
        const sRenderableBox& b = mItem->mRenderable->GetBox();
        box.Set(b.mMin[0], b.mMax[0], b.mMin[1], b.mMax[1], b.mMin[2], b.mMax[2]);
    }
    return box;
}

bool cSceneObjectBucketEntry::IsVisible(Pigmo2::cView& view)
{
    return SphereInView(view, GetBoundingSphere());
}

bool cSceneObjectBucketEntry::BucketActive() const
{
    return mBucket && mBucket->mActive;
}

void cSceneObjectBucketEntry::Add()
{
    if (BucketActive())
        mBucket->Add(mItem, mEnv);
}

namespace
{
// World geometry (the track's items) shares one environment that no model instance brings up to date for
// the view: its transforms follow the view here, once for each environment and view.
void PrepareSharedEnvForView(Pigmo2::cRenderEnv* shared, Pigmo2::cView& view)
{
    thread_local const Pigmo2::cRenderEnv* sLastEnv = nullptr;
    thread_local uint32_t sLastBuffer = 0;
    thread_local Matrix44 sLastViewProjection;
    auto* env = dynamic_cast<Pigmo2::cLocalRenderEnv*>(shared);
    if (!env)
        return;
    const Matrix44& viewProjection = view.mCamera.mViewProjection;
    if (env == sLastEnv && env->BufferIndex() == sLastBuffer &&
        std::memcmp(&viewProjection, &sLastViewProjection, sizeof(Matrix44)) == 0)
        return;
    sLastEnv = env;
    sLastBuffer = env->BufferIndex();
    sLastViewProjection = viewProjection;
    using Slot = Pigmo2::cLocalRenderEnv::eSlot;
    const Matrix43& frame = env->mFrames[env->BufferIndex() ^ 1].mFrame;
    env->Drawn(Slot::kTrans).SetTransform(frame);
    Matrix33 normal;
    normal.SetInverseTranspose(frame);
    env->Drawn(Slot::kNormalTrans).SetRotation(normal);
    Matrix44 world;
    world.FromRotationTranslation(frame, frame.mTranslation);
    Matrix44 clip;
    MatrixMultiply(clip, world, viewProjection);
    env->Drawn(Slot::kTransViewProj).SetMatrix(clip);
    Matrix43 inverse;
    inverse.SetInverse(frame);
    Vector3 camera;
    Matrix43TransformPoint(camera, view.mCamera.mPosition, inverse);
    env->Drawn(Slot::kObjectCameraPos).SetVector4({camera.x, camera.y, camera.z, 1.0f});
}
} // namespace

void cSceneObjectBucketEntry::AddToBuckets(Pigmo2::cView& view, uint32_t)
{
    if (!BucketActive())
        return;
    PrepareSharedEnvForView(mEnv, view);
    Add();
}

bool cSceneObjectBucketEntry::CullAndAdd(Pigmo2::cView& view, uint32_t pass)
{
    if (!BucketActive() || !IsVisible(view))
        return false;
    AddToBuckets(view, pass);
    return true;
}

int32_t cSceneObjectBucketEntry::GetSection(bool collecting) const
{
    if (!mItem || !mItem->mRenderable)
        return -1;
    if (collecting && mItem->mRenderable->mShadowFlag == 0)
        return -1;
    return mItem->mRenderable->mIndex;
}

cSceneObjectRenderableVeggie::cSceneObjectRenderableVeggie(cSceneManager* manager, Pigmo2::cRenderableBucket* bucket,
                                                           cRenderItem* item, Pigmo2::cRenderEnv* env,
                                                           float cullDistance)
    : cSceneObjectBucketEntry(manager, bucket, item, env), mCullDistance(cullDistance)
{
}

bool cSceneObjectRenderableVeggie::IsVisible(Pigmo2::cView& view)
{
    const Model::sSphere sphere = GetBoundingSphere();
    const float distanceSq = (view.mCamera.mPosition - sphere.mCentre).LengthSq();
    return distanceSq < mCullDistance * mCullDistance && SphereInView(view, sphere);
}

bool cSceneObjectBucketEntryShadow::CullAndAdd(Pigmo2::cView& view, uint32_t pass)
{
    if (!BucketActive())
        return false;
    AddToBuckets(view, pass);
    return true;
}

cSceneObjectFixed::cSceneObjectFixed(cSceneManager* manager, Pigmo2::cRenderEnv* env, uint32_t capacity,
                                     const Model::sSphere& sphere, const Box3& box)
    : cSceneObject(manager), mEnv(env), mCapacity(capacity), mSphere(sphere), mBox(box)
{
    mPairs.reserve(capacity);
}

bool cSceneObjectFixed::AddPair(Pigmo2::cRenderableBucket* bucket, cRenderItem* item)
{
    if (mPairs.size() >= mCapacity)
    {
        DebugPrintf("Fixed scene object full (%u pairs): pair dropped\n", mCapacity);
        return false;
    }
    mPairs.push_back({bucket, item});
    return true;
}

bool cSceneObjectFixed::IsVisible(Pigmo2::cView& view)
{
    return SphereInView(view, mSphere);
}

void cSceneObjectFixed::AddToBuckets(Pigmo2::cView&, uint32_t)
{
    for (const sPair& pair : mPairs)
        if (pair.mBucket && pair.mBucket->mActive)
            pair.mBucket->Add(pair.mItem, mEnv);
}

bool cSceneObjectFixed::CullAndAdd(Pigmo2::cView& view, uint32_t pass)
{
    if (!IsVisible(view))
        return false;
    AddToBuckets(view, pass);
    return true;
}

int32_t cSceneObjectFixed::GetSection(bool collecting) const
{
    if (!mOwner)
        return -1;
    if (collecting)
    {
        bool receives = false;
        for (const sPair& pair : mPairs)
            receives = receives || (pair.mItem && pair.mItem->mRenderable && pair.mItem->mRenderable->mShadowFlag);
        if (!receives)
            return -1;
    }
    return mOwner->mIndex;
}

} // namespace Scene
