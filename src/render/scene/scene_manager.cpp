#include "render/scene/scene_manager.h"

#include "render/bucket/view.h"
#include "render/resources/current_device.h"

#include "platform/gfx/device.h"

#include "core/debug_output.h"
#include "core/maths/vector4.h"

#include <algorithm>
#include <cmath>

namespace Scene
{

namespace
{
/// Nearest first; the creation number orders equal distances so that runs repeat.
void SortByDistance(cSceneObject** first, uint32_t count)
{
    std::sort(first, first + count, [](const cSceneObject* a, const cSceneObject* b) {
        return a->mDistance != b->mDistance ? a->mDistance < b->mDistance : a->Serial() < b->Serial();
    });
}

float RectArea(const Box3& rect)
{
    return (rect.mMax.x - rect.mMin.x) * (rect.mMax.y - rect.mMin.y);
}
} // namespace

Box3 ComputeScreenRect(const cSceneObject& object, Pigmo2::cView& view)
{
    const Box3 box = object.GetBoundingBox();
    Box3 rect;
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vector4 p(corner & 1 ? box.mMax.x : box.mMin.x, corner & 2 ? box.mMax.y : box.mMin.y,
                        corner & 4 ? box.mMax.z : box.mMin.z, 1.0f);
        Vector4 clip;
        Matrix44TransformVector4(clip, p, view.mCamera.mViewProjection);
        if (clip.w > 0.0f)
        {
            clip.x /= clip.w;
            clip.y /= clip.w;
            clip.z /= clip.w;
        }
        rect.AddPoint(clip.x, clip.y, clip.z);
    }
    Gfx::IDevice* device = CurrentGfxDevice();
    const Gfx::cTexture* back = device ? device->BackBuffer() : nullptr;
    const float width = back ? float(back->Width()) : 0.0f;
    const float height = back ? float(back->Height()) : 0.0f;
    const float minX = std::clamp(rect.mMin.x, -1.0f, 1.0f), maxX = std::clamp(rect.mMax.x, -1.0f, 1.0f);
    const float minY = std::clamp(rect.mMin.y, -1.0f, 1.0f), maxY = std::clamp(rect.mMax.y, -1.0f, 1.0f);
    Box3 pixels;
    pixels.Set((minX + 1.0f) * width * 0.5f, (maxX + 1.0f) * width * 0.5f, (1.0f - maxY) * height * 0.5f,
               (1.0f - minY) * height * 0.5f, rect.mMin.z, rect.mMax.z);
    return pixels;
}

cSceneManagerBasic::cSceneManagerBasic(const char* name)
    : mName(name), mTables(new cSceneObject*[size_t(kViews) * 2 * kVisibleCapacity]),
      mScratch(new cSceneObject*[kDeferredCapacity]), mDeferred(new cSceneObject*[kDeferredCapacity])
{
}

cSceneManagerBasic::~cSceneManagerBasic()
{
    // Objects that outlive the manager must not reach back into it.
    mObjects.Clear();
}

void cSceneManagerBasic::Add(cSceneObject* object)
{
    mObjects.PushBack(object);
}

cSceneObject* cSceneManagerBasic::Remove(cSceneObject* object)
{
    if (object->List() != &mObjects)
        return nullptr;
    cSceneObject* next = object->Next();
    mObjects.Remove(object);
    // The culled tables of both halves may still name it, and the draw half is read after the object has
    // gone (a race unloaded between two frames).
    for (uint32_t table = 0; table < kViews * 2; ++table)
    {
        cSceneObject** first = &mTables[table * kVisibleCapacity];
        cSceneObject** last = first + mCounts[table];
        mCounts[table] = uint32_t(std::remove(first, last, object) - first);
    }
    return next;
}

bool cSceneManagerBasic::CheckView(uint32_t viewIndex) const
{
    if (viewIndex < kViews)
        return true;
    DebugPrintf("Scene manager %s: view index %u is outside the %u views\n", mName, viewIndex, kViews);
    return false;
}

void cSceneManagerBasic::Cull(uint32_t viewIndex, Pigmo2::cView& view, uint32_t flags)
{
    if (!CheckView(viewIndex))
        return;
    const bool sorting = (flags & (kCullSortFirst | kCullSortSecond)) != 0;
    const bool deferApart = sorting && (flags & kCullDeferApart);
    cSceneObject** table = Table(viewIndex, mBufferIndex);
    uint32_t n = 0;
    mScratchCount = 0;
    for (cSceneObject& object : mObjects)
    {
        if (!object.mEnabled || !object.IsVisible(view))
            continue;
        if (sorting)
            object.mDistance = std::sqrt((view.mCamera.mPosition - object.GetBoundingSphere().mCentre).LengthSq());
        if (flags & kCullScreenRects)
            object.mScreenRect = ComputeScreenRect(object, view);
        if (object.mDeferred && deferApart)
        {
            if (mScratchCount < kDeferredCapacity)
                mScratch[mScratchCount++] = &object;
            continue;
        }
        table[n++] = &object;
        if (n == kVisibleCapacity)
            break;
    }
    if (deferApart)
    {
        SortByDistance(mScratch.get(), mScratchCount);
        if (n + mScratchCount < kVisibleCapacity)
        {
            std::copy_n(mScratch.get(), mScratchCount, table + n);
            n += mScratchCount;
        }
    }
    else if (sorting)
        SortByDistance(table, n);
    mCounts[viewIndex * 2 + mBufferIndex] = n;
}

void cSceneManagerBasic::AddVisible(uint32_t viewIndex, Pigmo2::cView& view, uint32_t pass,
                                    const cVisibilityFilter* filter)
{
    if (!CheckView(viewIndex))
        return;
    mDeferredCount = 0;
    for (cSceneObject* object : Visible(viewIndex, true))
    {
        if (filter && filter->mMinimumArea >= 0 && float(filter->mMinimumArea) > RectArea(object->mScreenRect))
            continue;
        if (filter && filter->mApply && object->mFilterable && !filter->mSections.empty())
        {
            const int32_t section = object->GetSection(false);
            // A section beyond the set counts as a clear bit.
            const size_t word = size_t(section) / 32;
            if (section >= 0 &&
                (word >= filter->mSections.size() || !(filter->mSections[word] & (1u << (section % 32)))))
                continue;
        }
        if (!object->mDeferred)
            object->AddToBuckets(view, pass);
        else if (mDeferredCount < kDeferredCapacity)
            mDeferred[mDeferredCount++] = object;
    }
    for (uint32_t i = mDeferredCount; i-- > 0;)
        mDeferred[i]->AddToBuckets(view, pass);
    CountSubmission();
}

void cSceneManagerBasic::AddUnculled()
{
    mDeferredCount = 0;
    for (cSceneObject& object : mObjects)
        if (object.mEnabled)
            object.AddUnculled();
}

void cSceneManagerBasic::CullAndAddAll(Pigmo2::cView& view, uint32_t pass)
{
    for (cSceneObject& object : mObjects)
        if (object.mEnabled)
            object.CullAndAdd(view, pass);
    CountSubmission();
}

void cSceneManagerBasic::DeleteAllObjects()
{
    while (cSceneObject* object = mObjects.Front())
    {
        delete object;
        // An object whose destructor did not leave the list is unlinked here, so the loop ends.
        if (mObjects.Front() == object)
            mObjects.Remove(object);
    }
    mCounts.fill(0);
    mDeferredCount = 0;
    mScratchCount = 0;
}

std::span<cSceneObject* const> cSceneManagerBasic::Visible(uint32_t viewIndex, bool drawHalf) const
{
    if (viewIndex >= kViews)
        return {};
    const uint32_t half = drawHalf ? mBufferIndex ^ 1 : mBufferIndex;
    return {&mTables[(viewIndex * 2 + half) * kVisibleCapacity], mCounts[viewIndex * 2 + half]};
}

bool cSceneManagerBasic::GetScreenRect(Pigmo2::cView& view, uint32_t index, Box3& rect)
{
    const std::span<cSceneObject* const> visible = Visible(0, true);
    if (index >= visible.size())
        return false;
    rect = ComputeScreenRect(*visible[index], view);
    return true;
}

void cSceneManagerBasic::MarkVisibleSections(uint32_t viewIndex, std::span<uint32_t> bits)
{
    std::fill(bits.begin(), bits.end(), 0u);
    for (const cSceneObject* object : Visible(viewIndex, true))
    {
        const int32_t section = object->GetSection(true);
        if (section >= 0 && size_t(section) / 32 < bits.size())
            bits[size_t(section) / 32] |= 1u << (section % 32);
    }
}

void cSceneManagerShadowCaster::AddAll(Pigmo2::cView& view, uint32_t pass)
{
    for (cSceneObject& object : Objects())
        object.AddToBuckets(view, pass);
    CountSubmission();
}

} // namespace Scene
