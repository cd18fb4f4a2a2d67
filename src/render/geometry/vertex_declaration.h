#pragma once
// Vertex declarations, made once per distinct element list (keyed by its checksum) and shared.

#include "platform/gfx/resources.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class Loader;

/// One element as files store it: five u32.
struct sVertexElementDesc
{
    uint32_t mStream = 0;
    uint32_t mOffset = 0;
    uint32_t mType = 0;
    uint32_t mUsage = 0;
    uint32_t mUsageIndex = 0;
};
static_assert(sizeof(sVertexElementDesc) == 20);

Gfx::eElementType DeclTypeFromFileCode(uint32_t code);
Gfx::eElementUsage DeclUsageFromFileCode(uint32_t code);

class cVertexDeclaration
{
public:
    static constexpr uint32_t kStreams = 16;

    cVertexDeclaration(std::unique_ptr<Gfx::cVertexLayout> layout, uint32_t key, std::span<const uint32_t> strides);
    Gfx::cVertexLayout* Layout() const { return mLayout.get(); }
    uint32_t Key() const { return mKey; }
    uint32_t Stride(uint32_t stream) const { return stream < kStreams ? mStrides[stream] : 0; }

private:
    std::unique_ptr<Gfx::cVertexLayout> mLayout;
    uint32_t mKey;
    std::array<uint32_t, kStreams> mStrides{};
};

class cVertexDeclarationCache
{
public:
    static constexpr uint32_t kMaxRecordElements = 32;

    explicit cVertexDeclarationCache(uint32_t capacity);
    ~cVertexDeclarationCache();
    cVertexDeclarationCache(const cVertexDeclarationCache&) = delete;
    cVertexDeclarationCache& operator=(const cVertexDeclarationCache&) = delete;
    static cVertexDeclarationCache* Get();

    /// The first declaration made from the same element list, or a new one. Null when the cache is full or
    /// the device refuses.
    cVertexDeclaration* FindOrCreate(std::span<const sVertexElementDesc> elements, std::span<const uint32_t> strides);
    /// Null, with the reader out of step, when the record does not fit.
    cVertexDeclaration* Read(Loader& loader);
    void Clear();
    /// Makes the declaration current and sets its layout on the device.
    void SetCurrent(cVertexDeclaration* declaration);
    cVertexDeclaration* Current() const { return mCurrent; }
    void ForgetCurrent() { mCurrent = nullptr; }
    size_t Count() const { return mDeclarations.size(); }

private:
    uint32_t mCapacity;
    std::vector<std::unique_ptr<cVertexDeclaration>> mDeclarations;
    cVertexDeclaration* mCurrent = nullptr;
};
