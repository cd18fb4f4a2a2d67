#include "platform/gfx/resources.h"

#include "platform/gfx/format_info.h"

#include <algorithm>

namespace Gfx
{

cResource::~cResource()
{
    if (mOwner)
        mOwner->ForgetResource(*this);
}

cTexture::cTexture(IResourceOwner* owner, uint64_t serial, const sTextureDesc& desc)
    : cResource(owner, eResourceKind::Texture, desc.mPool, serial), mDesc(desc)
{
    if (mDesc.mShape == eTextureShape::Cube)
        mDesc.mHeight = mDesc.mWidth;
    mDesc.mWidth = std::max(mDesc.mWidth, 1u);
    mDesc.mHeight = std::max(mDesc.mHeight, 1u);
    const uint32_t full = FullChainLevels(mDesc.mWidth, mDesc.mHeight);
    if (mDesc.mLevels == 0 || mDesc.mLevels > full)
        mDesc.mLevels = full;
    const size_t slots = size_t(Faces()) * mDesc.mLevels;
    mDirty.assign(slots, 0);
    mLockCount.assign(slots, 0);
    if (!IsTarget())
    {
        mLevels.resize(slots);
        for (uint32_t face = 0; face < Faces(); ++face)
            for (uint32_t level = 0; level < mDesc.mLevels; ++level)
                mLevels[Slot(level, face)] = cZeroedBytes(FormatLevelBytes(mDesc.mFormat, Width(level), Height(level)));
        // A new texture reads as zeros, like the level memory, until it is filled.
        std::fill(mDirty.begin(), mDirty.end(), uint8_t(1));
        mAnyDirty.store(true);
    }
}

uint32_t cTexture::Width(uint32_t level) const
{
    return LevelExtent(mDesc.mWidth, level);
}

uint32_t cTexture::Height(uint32_t level) const
{
    return LevelExtent(mDesc.mHeight, level);
}

bool cTexture::IsDepth() const
{
    return FormatInfo(mDesc.mFormat).mDepth;
}

sMappedLevel cTexture::Lock(uint32_t level, eCubeFace face)
{
    const uint32_t f = uint32_t(face);
    if (mLevels.empty() || level >= mDesc.mLevels || f >= Faces())
        return {};
    std::lock_guard lock(mMutex);
    if (LevelsGone() || mReadBack)
        return {};
    ++mLockCount[Slot(level, f)];
    return {mLevels[Slot(level, f)].data(), FormatPitch(mDesc.mFormat, Width(level))};
}

void cTexture::Unlock(uint32_t level, eCubeFace face)
{
    const uint32_t f = uint32_t(face);
    if (mLevels.empty() || level >= mDesc.mLevels || f >= Faces())
        return;
    std::lock_guard lock(mMutex);
    uint16_t& count = mLockCount[Slot(level, f)];
    if (count == 0 || LevelsGone())
        return;
    --count;
    mDirty[Slot(level, f)] = 1;
    mAnyDirty.store(true, std::memory_order_release);
}

std::vector<cTexture::sPendingLevel> cTexture::TakeDirtyLevels()
{
    std::vector<sPendingLevel> out;
    std::lock_guard lock(mMutex);
    bool left = false;
    for (uint32_t face = 0; face < Faces(); ++face)
        for (uint32_t level = 0; level < mDesc.mLevels; ++level)
        {
            const size_t slot = Slot(level, face);
            if (!mDirty[slot])
                continue;
            if (mLockCount[slot] != 0)
                left = true;
            else
            {
                mDirty[slot] = 0;
                out.push_back({level, face});
            }
        }
    mAnyDirty.store(left, std::memory_order_release);
    return out;
}

void cTexture::MarkAllDirty()
{
    if (mLevels.empty())
        return;
    std::lock_guard lock(mMutex);
    std::fill(mDirty.begin(), mDirty.end(), uint8_t(1));
    mAnyDirty.store(true, std::memory_order_release);
}

const uint8_t* cTexture::LevelBits(uint32_t level, uint32_t face) const
{
    if (mLevels.empty() || level >= mDesc.mLevels || face >= Faces())
        return nullptr;
    return mLevels[Slot(level, face)].data();
}

void cTexture::KeepOnlyOnDevice()
{
    // Formats of at most eight bits a channel, which 8-bit RGBA read back holds exactly.
    switch (mDesc.mFormat)
    {
    case eFormat::A8R8G8B8:
    case eFormat::X8R8G8B8:
    case eFormat::A8:
    case eFormat::DXT1:
    case eFormat::DXT2:
    case eFormat::DXT3:
    case eFormat::DXT4:
    case eFormat::DXT5: break;
    default: return;
    }
    if (IsTarget())
        return;
    std::lock_guard lock(mMutex);
    mOnlyOnDevice = true;
}

bool cTexture::HoldsCopy() const
{
    std::lock_guard lock(mMutex);
    return !LevelsGone();
}

void cTexture::DropSentCopy()
{
    std::lock_guard lock(mMutex);
    if (!mOnlyOnDevice || LevelsGone() || mAnyDirty.load(std::memory_order_acquire))
        return;
    for (uint16_t count : mLockCount)
        if (count != 0)
            return;
    for (cZeroedBytes& level : mLevels)
        level = cZeroedBytes();
    mReadBack = false;
}

bool cTexture::MakeReadBackLevels()
{
    std::lock_guard lock(mMutex);
    if (!LevelsGone())
        return false;
    for (uint32_t face = 0; face < Faces(); ++face)
        for (uint32_t level = 0; level < mDesc.mLevels; ++level)
            mLevels[Slot(level, face)] = cZeroedBytes(size_t(Width(level)) * Height(level) * 4);
    mReadBack = true;
    return true;
}

uint8_t* cTexture::ReadBackBits(uint32_t level, uint32_t face)
{
    if (!mReadBack || level >= mDesc.mLevels || face >= Faces())
        return nullptr;
    return mLevels[Slot(level, face)].data();
}

cBuffer::cBuffer(IResourceOwner* owner, eResourceKind kind, uint64_t serial, uint32_t bytes, uint32_t usage, ePool pool)
    : cResource(owner, kind, pool, serial), mData(bytes), mBytes(uint32_t(mData.size())), mUsage(usage)
{
    mDirty = {0, bytes, true};
}

uint8_t* cBuffer::Lock(uint32_t offset, uint32_t bytes, uint32_t lockFlags)
{
    const uint32_t size = Bytes();
    if (offset > size || (bytes == 0 && offset == size && size != 0))
        return nullptr;
    if (bytes == 0)
        bytes = size - offset;
    if (bytes > size - offset || size == 0)
        return nullptr;
    std::lock_guard lock(mMutex);
    if (!mData.data())
        return nullptr;
    mLockBegin = offset;
    mLockEnd = offset + bytes;
    mLockFlags = lockFlags;
    ++mLocks;
    return mData.data() + offset;
}

void cBuffer::Unlock()
{
    std::lock_guard lock(mMutex);
    if (mLocks == 0)
        return;
    --mLocks;
    if (mLockFlags & kLockReadOnly)
        return;
    mAnyDirty.store(true, std::memory_order_release);
    if (mLockFlags & kLockDiscard)
    {
        // The device's copy may go whole; only the new range needs sending.
        mDirty = {mLockBegin, mLockEnd, true};
        return;
    }
    if (mDirty.mEnd == mDirty.mBegin)
        mDirty = {mLockBegin, mLockEnd, mDirty.mOrphan};
    else
    {
        mDirty.mBegin = std::min(mDirty.mBegin, mLockBegin);
        mDirty.mEnd = std::max(mDirty.mEnd, mLockEnd);
    }
}

cBuffer::sPendingRange cBuffer::TakeDirtyRange()
{
    std::lock_guard lock(mMutex);
    sPendingRange out = mDirty;
    mDirty = {0, 0, false};
    mAnyDirty.store(false, std::memory_order_release);
    return out;
}

void cBuffer::MarkAllDirty()
{
    std::lock_guard lock(mMutex);
    mDirty = {0, Bytes(), true};
    mAnyDirty.store(true, std::memory_order_release);
}

void cBuffer::KeepOnlyOnDevice()
{
    std::lock_guard lock(mMutex);
    mOnlyOnDevice = true;
}

bool cBuffer::HoldsCopy() const
{
    std::lock_guard lock(mMutex);
    return mData.data() != nullptr;
}

void cBuffer::DropSentCopy()
{
    std::lock_guard lock(mMutex);
    if (mOnlyOnDevice && mLocks == 0 && mDirty.mEnd == mDirty.mBegin)
        mData = cZeroedBytes();
}

uint8_t* cBuffer::CopyToRestore()
{
    std::lock_guard lock(mMutex);
    if (mData.data() || mBytes == 0)
        return nullptr;
    mData = cZeroedBytes(mBytes);
    return mData.data();
}

cVertexLayout::cVertexLayout(IResourceOwner* owner, uint64_t serial, const sVertexElement* elements, size_t count)
    : cResource(owner, eResourceKind::VertexLayout, ePool::Managed, serial), mElements(elements, elements + count)
{
}

uint32_t cQuery::DataSize() const
{
    switch (mType)
    {
    case eQueryType::Timestamp:
    case eQueryType::TimestampFrequency: return 8;
    default: return 4;
    }
}

} // namespace Gfx
