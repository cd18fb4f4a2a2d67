#include "fx/particles/particle_pool.h"

#include "fx/particles/particle_element_write.h"
#include "fx/particles/particle_model.h"

#include "platform/gfx/device.h"
#include "render/resources/current_device.h"

#include <algorithm>

cParticle::cParticle(int32_t ringDepth, int32_t capacity, bool vertexBuffers, bool indexBuffers)
    : mCapacity(capacity > 0 ? capacity : 0), mDepth(ringDepth > 0 ? ringDepth : 1), mHasVertexBuffers(vertexBuffers),
      mHasIndexBuffers(indexBuffers)
{
    mRing.mEntries.resize(size_t(mDepth));
}

cParticle::~cParticle() = default;

void cParticle::MakeEntryBuffers(sParticleRingEntry& entry)
{
    Gfx::IDevice* device = CurrentGfxDevice();
    entry.mCount = 0;
    if (!device)
        return;
    const uint32_t usage = Gfx::kUsageDynamic | Gfx::kUsageWriteOnly;
    if (mHasVertexBuffers && mVerticesPerElement > 0)
    {
        const uint32_t bytes = uint32_t(mStride) * uint32_t(mCapacity) * uint32_t(mVerticesPerElement);
        if (bytes > 0)
            entry.mVertices = device->CreateVertexBuffer(bytes, usage, Gfx::ePool::Lost);
    }
    if (mHasIndexBuffers && mIndicesPerElement > 0)
    {
        const uint32_t perElement = uint32_t(mIndicesPerElement + (mExtraIndices ? 2 : 0));
        const uint32_t bytes = 2u * uint32_t(mCapacity) * perElement;
        if (bytes > 0)
            entry.mIndices = device->CreateIndexBuffer(bytes, usage, Gfx::ePool::Lost);
    }
}

void cParticle::CreateBuffers(int32_t stride, int32_t verticesPerElement, int32_t indicesPerElement, bool extraIndices)
{
    mStride = stride;
    mVerticesPerElement = verticesPerElement;
    mIndicesPerElement = indicesPerElement;
    mExtraIndices = extraIndices;
    mBuffersMade = true;
    for (sParticleRingEntry& entry : mRing.mEntries)
        MakeEntryBuffers(entry);
}

void cParticle::Restore(Gfx::IDevice&)
{
    if (!mBuffersMade)
        return;
    for (sParticleRingEntry& entry : mRing.mEntries)
        MakeEntryBuffers(entry);
}

void cParticle::Release()
{
    for (sParticleRingEntry& entry : mRing.mEntries)
    {
        if (entry.mLockedVertices && entry.mVertices)
            entry.mVertices->Unlock();
        if (entry.mLockedIndices && entry.mIndices)
            entry.mIndices->Unlock();
        entry.mLockedVertices = nullptr;
        entry.mLockedIndices = nullptr;
        entry.mVertices.reset();
        entry.mIndices.reset();
    }
    // The renderable must not keep pointing at buffers that are gone.
    if (mModel)
        mModel->Renderable().ForgetBuffers();
}

void cParticle::OpenWriteEntry()
{
    sParticleRingEntry& entry = mRing.mEntries[size_t(mRing.mWrite)];
    if (entry.mIndices && !entry.mLockedIndices)
        entry.mLockedIndices = reinterpret_cast<uint16_t*>(entry.mIndices->Lock(0, 0, Gfx::kLockDiscard));
    if (entry.mVertices && !entry.mLockedVertices)
        entry.mLockedVertices = entry.mVertices->Lock(0, 0, Gfx::kLockDiscard);
}

void cParticle::CloseWriteEntry()
{
    FinishParticleElementWrites();
    sParticleRingEntry& entry = mRing.mEntries[size_t(mRing.mWrite)];
    if (entry.mLockedIndices)
        entry.mIndices->Unlock();
    if (entry.mLockedVertices)
        entry.mVertices->Unlock();
    entry.mLockedIndices = nullptr;
    entry.mLockedVertices = nullptr;
}

uint8_t* cParticle::AppendElement(eIndexPattern pattern)
{
    sParticleRingEntry& entry = mRing.mEntries[size_t(mRing.mWrite)];
    if (!entry.mLockedVertices && mHasVertexBuffers)
        OpenWriteEntry();
    // Without buffers (creation failed, or a device reset released them) nothing is written or counted.
    if (!entry.mLockedVertices || (mHasIndexBuffers && !entry.mLockedIndices) || entry.mCount >= mCapacity)
        return nullptr;
    const int32_t k = entry.mCount++;
    if (entry.mLockedIndices && pattern == eIndexPattern::Quads)
    {
        const int32_t perElement = mIndicesPerElement + (mExtraIndices ? 2 : 0);
        uint16_t* index = entry.mLockedIndices + size_t(k) * size_t(perElement);
        const uint16_t first = uint16_t(k * kQuadVertices);
        const uint16_t quad[kQuadIndices] = {0, 1, 2, 0, 2, 3};
        for (int32_t i = 0; i < kQuadIndices && i < perElement; ++i)
            index[i] = uint16_t(first + quad[i]);
    }
    else if (entry.mLockedIndices)
    {
        const int32_t n = mVerticesPerElement;
        uint16_t* index = entry.mLockedIndices + size_t(k) * size_t(mIndicesPerElement + (mExtraIndices ? 2 : 0));
        const int32_t first = k * n;
        for (int32_t i = 0; i < mIndicesPerElement; ++i)
            index[i] = uint16_t(first + std::min(i, n - 1));
        if (mExtraIndices)
        {
            // The last vertex again and the next element's first: two degenerate triangles between them.
            index[mIndicesPerElement] = uint16_t(first + n - 1);
            index[mIndicesPerElement + 1] = uint16_t(first + n);
        }
    }
    return entry.mLockedVertices + size_t(k) * size_t(mVerticesPerElement) * size_t(mStride);
}

uint8_t* cParticle::AppendElements(int32_t wanted, int32_t& granted)
{
    granted = 0;
    sParticleRingEntry& entry = mRing.mEntries[size_t(mRing.mWrite)];
    if (!entry.mLockedVertices && mHasVertexBuffers)
        OpenWriteEntry();
    if (wanted <= 0 || !entry.mLockedVertices || (mHasIndexBuffers && !entry.mLockedIndices) ||
        entry.mCount >= mCapacity)
        return nullptr;
    const int32_t first = entry.mCount;
    granted = std::min(wanted, mCapacity - first);
    entry.mCount += granted;
    const int32_t perElement = mIndicesPerElement + (mExtraIndices ? 2 : 0);
    if (entry.mLockedIndices && perElement == kQuadIndices)
        WriteQuadIndices(entry.mLockedIndices + size_t(first) * size_t(perElement), first, granted);
    else if (entry.mLockedIndices)
    {
        const uint16_t quad[kQuadIndices] = {0, 1, 2, 0, 2, 3};
        const int32_t written = std::min(kQuadIndices, perElement);
        for (int32_t k = first; k < first + granted; ++k)
        {
            uint16_t* index = entry.mLockedIndices + size_t(k) * size_t(perElement);
            const uint16_t base = uint16_t(k * kQuadVertices);
            for (int32_t i = 0; i < written; ++i)
                index[i] = uint16_t(base + quad[i]);
        }
    }
    return entry.mLockedVertices + size_t(first) * size_t(mVerticesPerElement) * size_t(mStride);
}

void cParticle::ZeroRingCounts()
{
    for (sParticleRingEntry& entry : mRing.mEntries)
    {
        entry.mCount = 0;
        entry.mSecondCount = 0;
    }
}

bool cParticle::FlipOnceBound(int32_t stride, int32_t verticesPerElement)
{
    const bool made = !mBuffersMade && mModel;
    if (made)
        CreateBuffers(stride, verticesPerElement, verticesPerElement, true);
    if (mBuffersMade)
        FlipBuffers();
    return made;
}

void cParticle::FlipBuffers()
{
    OpenWriteEntry();
    sParticleRingEntry& entry = mRing.mEntries[size_t(mRing.mWrite)];
    entry.mCount = 0;
    entry.mSecondCount = 0;
    Fill();
    entry.mReady = true;
    CloseWriteEntry();
    if (mDepth < 2)
        return;
    do
        mRing.mWrite = (mRing.mWrite + 1) % mDepth;
    while (mRing.mWrite == mRing.mRead);
}

int32_t cParticle::LastFilledCount() const
{
    const int32_t last = (mRing.mWrite + mDepth - 1) % mDepth;
    return mRing.mEntries[size_t(last)].mCount;
}

void cParticle::SetupDraw()
{
    if (!mModel)
        return;
    const sParticleRingEntry& entry = mRing.mEntries[size_t(mRing.mRead)];
    sParticleDrawDesc desc;
    const int32_t n = entry.mCount;
    if (n >= 1 && entry.mVertices && (!mHasIndexBuffers || entry.mIndices))
    {
        desc.mVertices = entry.mVertices.get();
        desc.mIndices = mHasIndexBuffers ? entry.mIndices.get() : nullptr;
        desc.mStride = uint32_t(mStride);
        desc.mVertexCount = uint32_t(n * mVerticesPerElement);
        desc.mIndexCount = mHasIndexBuffers ? uint32_t(n * mIndicesPerElement) : 0;
        desc.mLines = !mHasIndexBuffers;
        desc.mDrawCount = uint32_t(n);
    }
    mModel->Renderable().SetBack(desc);
}

void cParticle::AdvanceRead()
{
    mRing.mEntries[size_t(mRing.mRead)].mReady = false;
    mRing.mRead = (mRing.mRead + 1) % mDepth;
}

void cParticle::EndFrame()
{
    // A clear stays pending until a model is bound.
    if (!mModel)
        return;
    mModel->Renderable().FlipHalves();
    if (mClearPending)
    {
        mModel->Renderable().ClearCounts();
        Clear();
        mClearPending = false;
    }
}
