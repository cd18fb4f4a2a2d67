#include "render/geometry/vertex_declaration.h"

#include "render/resources/current_device.h"

#include "core/crc.h"
#include "core/debug_output.h"
#include "platform/gfx/device.h"
#include "storage/files/handles.h"

#include <algorithm>

namespace
{
cVertexDeclarationCache* gCache = nullptr;
}

Gfx::eElementType DeclTypeFromFileCode(uint32_t code)
{
    return code <= 16 ? Gfx::eElementType(code) : Gfx::eElementType::Unused;
}

Gfx::eElementUsage DeclUsageFromFileCode(uint32_t code)
{
    if ((code >= 1 && code <= 8) || (code >= 10 && code <= 13))
        return Gfx::eElementUsage(code);
    return Gfx::eElementUsage::Position;
}

cVertexDeclaration::cVertexDeclaration(std::unique_ptr<Gfx::cVertexLayout> layout, uint32_t key,
                                       std::span<const uint32_t> strides)
    : mLayout(std::move(layout)), mKey(key)
{
    std::copy_n(strides.begin(), std::min<size_t>(strides.size(), kStreams), mStrides.begin());
}

cVertexDeclarationCache::cVertexDeclarationCache(uint32_t capacity) : mCapacity(capacity)
{
    mDeclarations.reserve(capacity);
    if (!gCache)
        gCache = this;
}

cVertexDeclarationCache::~cVertexDeclarationCache()
{
    Clear();
    if (gCache == this)
        gCache = nullptr;
}

cVertexDeclarationCache* cVertexDeclarationCache::Get()
{
    return gCache;
}

cVertexDeclaration* cVertexDeclarationCache::FindOrCreate(std::span<const sVertexElementDesc> elements,
                                                          std::span<const uint32_t> strides)
{
    const uint32_t key = Crc32(elements.data(), elements.size_bytes(), 0xFFFFFFFFu);
    for (const auto& declaration : mDeclarations)
        if (declaration->Key() == key)
            return declaration.get();
    if (mDeclarations.size() >= mCapacity)
    {
        DebugPrintf("Vertex declaration cache full (%u): declaration refused\n", mCapacity);
        return nullptr;
    }
    Gfx::IDevice* device = CurrentGfxDevice();
    if (!device)
        return nullptr;
    std::vector<Gfx::sVertexElement> gfx;
    gfx.reserve(elements.size());
    for (const sVertexElementDesc& e : elements)
    {
        const Gfx::eElementType type = DeclTypeFromFileCode(e.mType);
        if (type == Gfx::eElementType::Unused)
            continue;
        gfx.push_back({uint16_t(e.mStream & 0xFFFF), uint16_t(e.mOffset & 0xFFFF), type,
                       DeclUsageFromFileCode(e.mUsage), uint8_t(e.mUsageIndex & 0xFF)});
    }
    auto layout = device->CreateVertexLayout(gfx);
    if (!layout)
        return nullptr;
    mDeclarations.push_back(std::make_unique<cVertexDeclaration>(std::move(layout), key, strides));
    return mDeclarations.back().get();
}

cVertexDeclaration* cVertexDeclarationCache::Read(Loader& loader)
{
    if (loader.Remaining() < 4)
        return nullptr;
    const uint32_t count = loader.ReadU32();
    if (count > kMaxRecordElements)
    {
        DebugPrintf("Vertex declaration of %u elements exceeds %u\n", count, kMaxRecordElements);
        return nullptr;
    }
    if (loader.Remaining() < (count * 5 + cVertexDeclaration::kStreams) * 4)
        return nullptr;
    sVertexElementDesc elements[kMaxRecordElements];
    for (uint32_t i = 0; i < count; ++i)
    {
        elements[i].mStream = loader.ReadU32();
        elements[i].mOffset = loader.ReadU32();
        elements[i].mType = loader.ReadU32();
        elements[i].mUsage = loader.ReadU32();
        elements[i].mUsageIndex = loader.ReadU32();
    }
    uint32_t strides[cVertexDeclaration::kStreams];
    for (uint32_t& stride : strides)
        stride = loader.ReadU32();
    return FindOrCreate(std::span(elements, count), strides);
}

void cVertexDeclarationCache::Clear()
{
    if (Gfx::IDevice* device = CurrentGfxDevice())
        device->SetVertexLayout(nullptr);
    mCurrent = nullptr;
    mDeclarations.clear();
}

void cVertexDeclarationCache::SetCurrent(cVertexDeclaration* declaration)
{
    mCurrent = declaration;
    if (Gfx::IDevice* device = CurrentGfxDevice())
        device->SetVertexLayout(declaration ? declaration->Layout() : nullptr);
}
