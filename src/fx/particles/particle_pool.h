#pragma once
// The common base of every particle pool: a fixed array of records (in the kind), a slot allocator, and a
// small ring of dynamic vertex and index buffers into which the pool writes its particles once per frame.
// The update fills the ring's write entry; the drawing hands the read entry to the pool's renderable, so the
// screen shows the particles of the previous frame's update while the next entry is being written.
//
// Per frame: FlipBuffers (fill the write entry, move the write index on), SetupDraw (hand the read entry to
// the renderable's back half), AdvanceRead (after the draw), EndFrame (the back half becomes the drawn one,
// and a requested clear is carried out).
#include "render/resources/device_resource.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Gfx
{
class cIndexBuffer;
class cVertexBuffer;
} // namespace Gfx

class cParticleModel;

/// One set of buffers of a pool's ring.
struct sParticleRingEntry
{
    int32_t mCount = 0;       ///< Elements written into the entry
    int32_t mSecondCount = 0; ///< Zeroed when the entry is opened
    std::unique_ptr<Gfx::cVertexBuffer> mVertices;
    std::unique_ptr<Gfx::cIndexBuffer> mIndices;
    uint8_t* mLockedVertices = nullptr;
    uint16_t* mLockedIndices = nullptr;
    bool mReady = false; ///< Filled and not yet drawn
};

struct sParticleBufferRing
{
    std::vector<sParticleRingEntry> mEntries;
    int32_t mWrite = 0;
    int32_t mRead = 0;
};

class cParticle : public Pigmo::cDeviceResourceManager
{
public:
    static constexpr int32_t kQuadVertices = 4;
    static constexpr int32_t kQuadIndices = 6;

    cParticle(int32_t ringDepth, int32_t capacity, bool vertexBuffers, bool indexBuffers);
    ~cParticle() override;
    cParticle(const cParticle&) = delete;
    cParticle& operator=(const cParticle&) = delete;

    /// Device reset: the buffers go (the particles stay), and come back empty.
    void Restore(Gfx::IDevice& device) override;
    void Release() override;

    /// What the manager calls to only rewrite the buffers; the kinds that move use FlipBuffers.
    virtual void Flip() {}
    /// Writes one element per live particle into the write entry.
    virtual void Fill() {}
    virtual void RequestClear() { mClearPending = true; }
    /// Empties the kind's particles and the ring's counts.
    virtual void Clear() {}

    /// Makes every ring entry's buffers: stride x capacity x vertices per element bytes, and 16-bit indices,
    /// capacity x (indices per element, + 2 with extra indices). Creation failures leave the entry without
    /// buffers, and the pool then writes and counts nothing into it.
    void CreateBuffers(int32_t stride, int32_t verticesPerElement, int32_t indicesPerElement, bool extraIndices);
    /// Fills the write entry and moves the write index on, never onto the read entry.
    void FlipBuffers();
    /// Hands the read entry to the model's renderable (its back half).
    void SetupDraw();
    /// After the draw: the read entry is no longer ready and the read index moves on.
    void AdvanceRead();
    /// After the frame: the renderable's back half becomes the drawn one, and a pending clear runs.
    void EndFrame();

    void SetModel(cParticleModel* model) { mModel = model; }
    cParticleModel* Model() const { return mModel; }
    bool ClearPending() const { return mClearPending; }
    int32_t Capacity() const { return mCapacity; }
    int32_t Stride() const { return mStride; }
    /// Whether the ring's buffers were made (the kinds that make them late, once a model is bound).
    bool BuffersMade() const { return mBuffersMade; }
    int32_t Counter() const { return mCounter; }
    const sParticleBufferRing& Ring() const { return mRing; }
    /// The element count of the ring entry last filled.
    int32_t LastFilledCount() const;

protected:
    /// Vertex memory of the next element of the write entry (its indices written), counted; null when the
    /// entry has no buffers or is full. Quads take indices 0 1 2 0 2 3 of their four vertices; a strip
    /// element takes its vertices in order and two more that join it to the next element without a triangle.
    enum class eIndexPattern : uint8_t
    {
        Quads,
        Strips,
    };
    uint8_t* AppendElement(eIndexPattern pattern = eIndexPattern::Quads);
    /// Up to wanted elements at once (quads, or a kind without indices), as many as fit (granted): the
    /// vertex memory of the first, the others following it. Null (and granted 0) when nothing fits.
    uint8_t* AppendElements(int32_t wanted, int32_t& granted);
    void ZeroRingCounts();
    /// For the strip kinds that make their buffers late: makes them when a model is bound and they do not
    /// exist yet (true then, so that the kind makes its slots too), and fills the write entry once they do.
    bool FlipOnceBound(int32_t stride, int32_t verticesPerElement);
    void OpenWriteEntry();

    int32_t mCounter = 0; ///< Meaning given by each kind

private:
    void CloseWriteEntry();
    void MakeEntryBuffers(sParticleRingEntry& entry);

    int32_t mCapacity;
    int32_t mDepth;
    bool mHasVertexBuffers;
    bool mHasIndexBuffers;
    sParticleBufferRing mRing;
    cParticleModel* mModel = nullptr; ///< Not owned; bound by the race's drawing while a track is loaded
    bool mClearPending = false;
    int32_t mStride = 0;
    int32_t mVerticesPerElement = 0;
    int32_t mIndicesPerElement = 0;
    bool mExtraIndices = false;
    bool mBuffersMade = false;
};
