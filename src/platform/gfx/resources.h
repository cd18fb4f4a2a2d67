#pragma once
// Resources of the graphics device. Each keeps its description and, where the device may need to restore or
// read it back, a copy of its contents in memory; the back end makes its own objects from these on first use
// on the render thread. So a resource may be created, locked and filled on any thread.

#include "platform/gfx/types.h"
#include "platform/gfx/zeroed_bytes.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Gfx
{

class cResource;

/// What a resource tells its device when it goes.
class IResourceOwner
{
public:
    virtual void ForgetResource(cResource& resource) = 0;

protected:
    ~IResourceOwner() = default;
};

/// Objects of the back end behind one resource; the device's own, nobody else reads or writes them.
struct sNative
{
    static constexpr size_t kNames = 9;
    std::array<uint32_t, kNames> mNames{}; ///< 0 = none yet
    uint32_t mGeneration = 0;              ///< Of the context the names belong to
    bool mFailed = false;                  ///< Making the object failed; not tried again
};

class cResource
{
public:
    cResource(const cResource&) = delete;
    cResource& operator=(const cResource&) = delete;
    virtual ~cResource();

    eResourceKind Kind() const { return mKind; }
    ePool Pool() const { return mPool; }
    /// Creation number, unique per device; sort by it where an order by address would be random.
    uint64_t Serial() const { return mSerial; }

    sNative& Native() { return mNative; }
    const sNative& Native() const { return mNative; }
    void DetachOwner() { mOwner = nullptr; }

protected:
    cResource(IResourceOwner* owner, eResourceKind kind, ePool pool, uint64_t serial)
        : mOwner(owner), mKind(kind), mPool(pool), mSerial(serial)
    {
    }

private:
    IResourceOwner* mOwner;
    eResourceKind mKind;
    ePool mPool;
    uint64_t mSerial;
    sNative mNative;
};

struct sTextureDesc
{
    eTextureShape mShape = eTextureShape::Flat;
    uint32_t mWidth = 1;  ///< The edge length for a cube
    uint32_t mHeight = 1; ///< Ignored for a cube
    uint32_t mLevels = 1; ///< 0 = the full chain
    eFormat mFormat = eFormat::A8R8G8B8;
    uint32_t mUsage = kUsageNone; ///< eUsage bits
    ePool mPool = ePool::Managed;
};

struct sMappedLevel
{
    uint8_t* mBits = nullptr; ///< Null when the level cannot be locked
    uint32_t mPitch = 0;      ///< Bytes per row of pixels, or of 4 x 4 blocks when compressed
};

/// A 2D or cube texture, a render target or a depth surface. Textures that are not drawn into keep every level
/// in memory, so locking works on any thread and a lost device restores them.
class cTexture : public cResource
{
public:
    cTexture(IResourceOwner* owner, uint64_t serial, const sTextureDesc& desc);

    const sTextureDesc& Desc() const { return mDesc; }
    eFormat Format() const { return mDesc.mFormat; }
    uint32_t Levels() const { return mDesc.mLevels; }
    uint32_t Faces() const { return mDesc.mShape == eTextureShape::Cube ? 6 : 1; }
    uint32_t Width(uint32_t level = 0) const;
    uint32_t Height(uint32_t level = 0) const;
    bool IsTarget() const { return (mDesc.mUsage & (kUsageRenderTarget | kUsageDepthStencil)) != 0; }
    bool IsDepth() const;

    /// Null for render targets and depth surfaces, whose contents live only on the device, and once only the
    /// device holds a texture's levels.
    sMappedLevel Lock(uint32_t level, eCubeFace face = eCubeFace::PositiveX);
    void Unlock(uint32_t level, eCubeFace face = eCubeFace::PositiveX);

    /// For a loaded texture that nothing locks again: after the device has every level, the memory copy goes.
    /// A device that makes new objects (a reset) reads the texels back first, as 8-bit RGBA, which holds
    /// every texel of the formats this applies to; other formats keep their copy.
    void KeepOnlyOnDevice();
    bool OnlyOnDevice() const { return mOnlyOnDevice; }
    bool HoldsCopy() const;

    // For the back end, on the render thread.
    struct sPendingLevel
    {
        uint32_t mLevel;
        uint32_t mFace;
    };
    /// Takes the levels changed since the last call (all of them after MarkAllDirty), skipping any still locked.
    std::vector<sPendingLevel> TakeDirtyLevels();
    bool HasDirtyLevels() const { return mAnyDirty.load(std::memory_order_acquire); }
    void MarkAllDirty();
    const uint8_t* LevelBits(uint32_t level, uint32_t face) const;
    /// Lets the levels go when the texture is kept only on the device and the device has all of them.
    void DropSentCopy();
    /// Gives the texture zeroed 8-bit RGBA levels to read the device's texels back into; false when the copy
    /// is still there.
    bool MakeReadBackLevels();
    uint8_t* ReadBackBits(uint32_t level, uint32_t face);
    /// The levels hold texels read back from the device, as 8-bit RGBA, not the texture's own format.
    bool HoldsReadBack() const { return mReadBack; }

private:
    size_t Slot(uint32_t level, uint32_t face) const { return size_t(face) * mDesc.mLevels + level; }
    bool LevelsGone() const { return !mLevels.empty() && !mLevels[0].data(); }

    sTextureDesc mDesc;
    std::vector<cZeroedBytes> mLevels; ///< Per face, per level; empty for targets
    std::vector<uint8_t> mDirty;       ///< Per slot
    std::vector<uint16_t> mLockCount;  ///< Per slot
    std::atomic<bool> mAnyDirty{false};
    bool mOnlyOnDevice = false;
    bool mReadBack = false;
    mutable std::mutex mMutex;
};

/// A vertex or index buffer. Its contents stay in memory, so write-only buffers can be read back, and only the
/// locked range is sent to the device; unless its owner says that nothing reads it after it is filled.
class cBuffer : public cResource
{
public:
    uint32_t Bytes() const { return mBytes; }
    uint32_t Usage() const { return mUsage; }

    /// Bytes 0 locks to the end. Null when the range lies outside the buffer, or once only the device holds it.
    uint8_t* Lock(uint32_t offset, uint32_t bytes, uint32_t lockFlags = kLockNone);
    void Unlock();

    /// For static contents that nothing locks again once they are written: after the device has the whole
    /// buffer, its memory copy goes and Lock gives null. A device that makes new objects (a reset) reads the
    /// contents back first, and lets the copy go again once they are sent.
    void KeepOnlyOnDevice();
    bool OnlyOnDevice() const { return mOnlyOnDevice; }
    bool HoldsCopy() const;

    // For the back end, on the render thread.
    struct sPendingRange
    {
        uint32_t mBegin = 0;
        uint32_t mEnd = 0;    ///< Equal to mBegin when nothing changed
        bool mOrphan = false; ///< The device's old contents may be dropped
    };
    sPendingRange TakeDirtyRange();
    bool HasDirtyRange() const { return mAnyDirty.load(std::memory_order_acquire); }
    void MarkAllDirty();
    const uint8_t* Bits() const { return mData.data(); }
    /// Lets the memory copy go when the buffer is kept only on the device and the device has all of it.
    void DropSentCopy();
    /// A zeroed copy to read the device's contents back into, or null when the copy is still there.
    uint8_t* CopyToRestore();

protected:
    cBuffer(IResourceOwner* owner, eResourceKind kind, uint64_t serial, uint32_t bytes, uint32_t usage, ePool pool);

private:
    cZeroedBytes mData; ///< Empty while only the device holds the contents
    uint32_t mBytes;
    uint32_t mUsage;
    bool mOnlyOnDevice = false;
    uint32_t mLockBegin = 0, mLockEnd = 0, mLockFlags = 0;
    uint32_t mLocks = 0;
    sPendingRange mDirty;
    std::atomic<bool> mAnyDirty{true};
    mutable std::mutex mMutex;
};

class cVertexBuffer : public cBuffer
{
public:
    cVertexBuffer(IResourceOwner* owner, uint64_t serial, uint32_t bytes, uint32_t usage, ePool pool)
        : cBuffer(owner, eResourceKind::VertexBuffer, serial, bytes, usage, pool)
    {
    }
};

/// Always 16-bit indices.
class cIndexBuffer : public cBuffer
{
public:
    cIndexBuffer(IResourceOwner* owner, uint64_t serial, uint32_t bytes, uint32_t usage, ePool pool)
        : cBuffer(owner, eResourceKind::IndexBuffer, serial, bytes, usage, pool)
    {
    }
    uint32_t Count() const { return Bytes() / 2; }
};

class cVertexLayout : public cResource
{
public:
    cVertexLayout(IResourceOwner* owner, uint64_t serial, const sVertexElement* elements, size_t count);
    const std::vector<sVertexElement>& Elements() const { return mElements; }

private:
    std::vector<sVertexElement> mElements;
};

/// GLSL source of one stage. The device supplies the version line, the register arrays, the vertex inputs and
/// the varyings; see program_interface.h for the names a source may use.
class cProgram : public cResource
{
public:
    const std::string& Source() const { return mSource; }

protected:
    cProgram(IResourceOwner* owner, eResourceKind kind, uint64_t serial, std::string_view source)
        : cResource(owner, kind, ePool::Managed, serial), mSource(source)
    {
    }

private:
    std::string mSource;
};

class cVertexProgram : public cProgram
{
public:
    cVertexProgram(IResourceOwner* owner, uint64_t serial, std::string_view source)
        : cProgram(owner, eResourceKind::VertexProgram, serial, source)
    {
    }
};

class cPixelProgram : public cProgram
{
public:
    cPixelProgram(IResourceOwner* owner, uint64_t serial, std::string_view source)
        : cProgram(owner, eResourceKind::PixelProgram, serial, source)
    {
    }
};

/// A GPU query. Its back end keeps the native object; the state here is shared by both back ends.
class cQuery : public cResource
{
public:
    enum class eState : uint8_t
    {
        Idle,     ///< Never issued, or lost with its context
        Building, ///< Begun, not yet ended
        Issued,   ///< Ended; the result comes when the GPU reaches the end
    };

    cQuery(IResourceOwner* owner, uint64_t serial, eQueryType type)
        : cResource(owner, eResourceKind::Query, ePool::Managed, serial), mType(type)
    {
    }
    eQueryType Type() const { return mType; }
    /// Bytes of the result.
    uint32_t DataSize() const;

    // For the back end, on the render thread.
    eState mState = eState::Idle;
    uint64_t mValue = 0; ///< Results the back end computes itself

private:
    eQueryType mType;
};

} // namespace Gfx
