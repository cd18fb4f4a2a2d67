#include "render/model/loaded_model.h"

#include "render/bucket/bucket_manager.h"
#include "render/bucket/render_item.h"
#include "render/geometry/draw_primitive.h"
#include "render/geometry/vertex_declaration.h"
#include "render/model/loaded_model_format.h"
#include "render/model/model_file_format.h"
#include "render/resources/current_device.h"
#include "render/shader/material_combo_manager.h"
#include "render/state/render_state_stack.h"

#include "core/debug_output.h"
#include "platform/gfx/device.h"
#include "storage/files/handles.h"

#include <cstring>
#include <string>

namespace Model
{

namespace
{
constexpr uint32_t kElementBytes = sizeof(sVertexElementDesc);

/// Reads a record of the image at an offset; false when it would leave the image.
template <typename T>
bool RecordAt(const std::vector<uint8_t>& image, uint64_t offset, T& out)
{
    if (offset > image.size() || image.size() - offset < sizeof(T))
        return false;
    std::memcpy(&out, image.data() + offset, sizeof(T));
    return true;
}

bool ValidPrimitive(uint32_t code)
{
    return code >= uint32_t(ePrimitiveType::PointList) && code <= uint32_t(ePrimitiveType::TriangleFan);
}

/// A table of count records of size bytes at offset, wholly inside the image.
bool TableFits(const std::vector<uint8_t>& image, uint32_t count, uint32_t offset, uint32_t size)
{
    return offset <= image.size() && uint64_t(count) * size <= image.size() - offset;
}
} // namespace

cModelRenderable::cModelRenderable(ePrimitiveType primitive, Gfx::cVertexBuffer* vertices, uint32_t vertexCount,
                                   uint32_t stride, Gfx::cIndexBuffer* indices, uint32_t indexCount, uint32_t flags)
    : mPrimitive(primitive), mVertices(vertices), mVertexCount(vertexCount), mStride(stride), mIndices(indices),
      mIndexCount(indexCount)
{
    mFlags = flags;
}

void cModelRenderable::Draw()
{
    Pigmo2::cDrawPrimitive* draw = Pigmo2::cDrawPrimitive::Get();
    if (!draw || !mVertices || !mIndices)
        return;
    cRenderStateStack* stack = cRenderStateStack::Current();
    if (stack)
    {
        stack->PushMark();
        if (mFlags & Pigmo2::kRenderableDoubleSided)
            stack->SetCullMode(Gfx::eCull::None);
        stack->Flush();
    }
    draw->DrawIndexedStatic(mPrimitive, mVertices, mVertexCount, mStride, 0, mIndices, mIndexCount, 0);
    if (stack)
        stack->Pop();
}

/// What the part before the image names: the buckets and declarations that the item groups index, and the
/// data block the buffers copy from.
struct cLoadedModel::sTables
{
    std::vector<Pigmo2::cRenderableBucket*> mBuckets;
    std::vector<cVertexDeclaration*> mDeclarations;
    std::vector<uint8_t> mData;
};

cLoadedModel::cLoadedModel(std::string_view name, Pigmo2::cTextureManager* textures,
                           Pigmo2::cMaterialComboManager* materials)
    : cModelFile(name, textures, materials, false, true)
{
    const std::string path = std::string(name) + "." + kLoadedModelExtension;
    LoadPrepared(path.c_str());
}

cLoadedModel::cLoadedModel(std::string_view path, Pigmo2::cMaterialComboManager* materials)
    : cModelFile(path, nullptr, materials, false, true)
{
    LoadPrepared(std::string(path).c_str());
}

cLoadedModel::~cLoadedModel()
{
    // The items point at the renderables, which point at the buffers.
    ReserveRenderItems(0);
    mRenderables.clear();
}

void cLoadedModel::Clear()
{
    ReserveRenderItems(0);
    mRenderables.clear();
    mVertexBuffers.clear();
    mIndexBuffers.clear();
    mLoaded = false;
}

bool cLoadedModel::LoadPrepared(const char* path)
{
    Clear();
    Loader loader;
    if (!loader.OpenQuiet(path))
        return false;
    sTables tables;
    bool ok = ReadTables(loader, path, tables);
    std::vector<uint8_t> image;
    if (ok)
    {
        image.resize(loader.Remaining());
        ok = loader.Read(image.data(), uint32_t(image.size())) == image.size();
    }
    loader.Close();
    if (ok)
    {
        ReserveRenderItems(kEntryCapacity);
        ok = ReadImage(image, path, tables);
    }
    if (!ok)
    {
        DebugPrintf("%s: damaged prepared model\n", path);
        Clear();
        return false;
    }
    mLoaded = true;
    return true;
}

bool cLoadedModel::ReadTables(Loader& loader, const char* path, sTables& tables)
{
    if (loader.Remaining() < 4)
        return false;
    const uint32_t dataSize = loader.ReadU32();
    if (loader.Remaining() < uint64_t(dataSize) + 8)
        return false;
    tables.mData.resize(dataSize);
    if (loader.Read(tables.mData.data(), dataSize) != dataSize)
        return false;
    loader.ReadU32(); // unused
    uint32_t consumed = 4 + dataSize + 4;

    const uint32_t buckets = loader.ReadU32();
    consumed += 4;
    if (buckets > kLoadedModelTableCapacity)
    {
        DebugPrintf("%s: %u buckets, more than %u\n", path, buckets, kLoadedModelTableCapacity);
        return false;
    }
    cRenderableBucketManager* manager = BucketManager();
    for (uint32_t i = 0; i < buckets; ++i)
    {
        if (loader.Remaining() < 1)
            return false;
        const uint32_t length = loader.ReadU8();
        std::string name(length, '\0');
        if (loader.Remaining() < length || loader.Read(name.data(), length) != length)
            return false;
        consumed += 1 + length;
        tables.mBuckets.push_back(manager ? manager->FindBucket(name.c_str()) : nullptr);
    }

    if (loader.Remaining() < 4)
        return false;
    const uint32_t declarations = loader.ReadU32();
    consumed += 4;
    if (declarations > kLoadedModelTableCapacity)
    {
        DebugPrintf("%s: %u declarations, more than %u\n", path, declarations, kLoadedModelTableCapacity);
        return false;
    }
    cVertexDeclarationCache* cache = cVertexDeclarationCache::Get();
    for (uint32_t i = 0; i < declarations; ++i)
    {
        if (loader.Remaining() < 8)
            return false;
        uint32_t strides[cVertexDeclaration::kStreams] = {};
        strides[0] = loader.ReadU32();
        const uint32_t count = loader.ReadU32();
        if (count > kMaxDeclarationElements || loader.Remaining() < count * kElementBytes)
            return false;
        sVertexElementDesc elements[kMaxDeclarationElements];
        for (uint32_t e = 0; e < count; ++e)
        {
            elements[e].mStream = loader.ReadU32();
            elements[e].mOffset = loader.ReadU32();
            elements[e].mType = loader.ReadU32();
            elements[e].mUsage = loader.ReadU32();
            elements[e].mUsageIndex = loader.ReadU32();
        }
        consumed += 8 + count * kElementBytes;
        tables.mDeclarations.push_back(cache ? cache->FindOrCreate({elements, count}, strides) : nullptr);
    }
    // The image starts on a multiple of 8.
    const uint32_t padding = (8 - consumed % 8) % 8;
    if (loader.Remaining() < padding)
        return false;
    for (uint32_t i = 0; i < padding; ++i)
        loader.ReadU8();
    return true;
}

bool cLoadedModel::ReadImage(const std::vector<uint8_t>& image, const char* path, sTables& tables)
{
    sLoadedModelImageHeader header;
    if (!RecordAt(image, 0, header) ||
        !TableFits(image, header.mRenderableCount, header.mRenderableOffset, sizeof(sLoadedRenderableRecord)) ||
        !TableFits(image, header.mVertexBufferCount, header.mVertexBufferOffset, sizeof(sLoadedBufferRecord)) ||
        !TableFits(image, header.mIndexBufferCount, header.mIndexBufferOffset, sizeof(sLoadedIndexBufferRecord)) ||
        !TableFits(image, header.mGroupCount, header.mGroupOffset, sizeof(sLoadedItemGroupRecord)))
        return false;
    Gfx::IDevice* device = CurrentGfxDevice();
    const auto copyInto = [&tables](Gfx::cBuffer* buffer, uint32_t offset, uint32_t size) {
        if (!buffer)
            return;
        if (uint8_t* bits = buffer->Lock(0, size))
        {
            std::memcpy(bits, tables.mData.data() + offset, size);
            buffer->Unlock();
        }
        // A prepared model's buffers are only ever drawn.
        buffer->KeepOnlyOnDevice();
    };
    const auto inData = [&tables](uint32_t offset, uint32_t size) {
        return size > 0 && offset <= tables.mData.size() && size <= tables.mData.size() - offset;
    };
    // Both kinds of buffer: a table of {data offset, size} records, each copied into a new device buffer.
    const auto readBuffers = [&](auto& buffers, uint32_t count, uint32_t offset, uint32_t recordBytes,
                                 uint32_t alignment, auto create) {
        for (uint32_t i = 0; i < count; ++i)
        {
            sLoadedIndexBufferRecord r; // Both records begin with the offset and the size
            RecordAt(image, offset + uint64_t(i) * recordBytes, r);
            if (!inData(r.mDataOffset, r.mSize) || r.mSize % alignment)
                return false;
            buffers.push_back(device ? create(*device, r.mSize) : nullptr);
            copyInto(buffers.back().get(), r.mDataOffset, r.mSize);
        }
        return true;
    };
    const auto vertexBuffer = [](Gfx::IDevice& d, uint32_t bytes) {
        return d.CreateVertexBuffer(bytes, Gfx::kUsageWriteOnly, Gfx::ePool::Managed);
    };
    const auto indexBuffer = [](Gfx::IDevice& d, uint32_t bytes) {
        return d.CreateIndexBuffer(bytes, Gfx::kUsageWriteOnly, Gfx::ePool::Managed);
    };
    if (!readBuffers(mVertexBuffers, header.mVertexBufferCount, header.mVertexBufferOffset, sizeof(sLoadedBufferRecord),
                     1, vertexBuffer) ||
        !readBuffers(mIndexBuffers, header.mIndexBufferCount, header.mIndexBufferOffset,
                     sizeof(sLoadedIndexBufferRecord), 2, indexBuffer))
        return false;
    for (uint32_t i = 0; i < header.mRenderableCount; ++i)
    {
        sLoadedRenderableRecord r;
        RecordAt(image, header.mRenderableOffset + uint64_t(i) * sizeof(r), r);
        // Every draw stays inside its buffers.
        if (!ValidPrimitive(r.mPrimitive) || r.mVertexBuffer >= mVertexBuffers.size() ||
            r.mIndexBuffer >= mIndexBuffers.size() || r.mStride == 0)
            return false;
        Gfx::cVertexBuffer* vertices = mVertexBuffers[r.mVertexBuffer].get();
        Gfx::cIndexBuffer* indices = mIndexBuffers[r.mIndexBuffer].get();
        if ((vertices && uint64_t(r.mVertexCount) * r.mStride > vertices->Bytes()) ||
            (indices && r.mIndexCount > indices->Count()))
            return false;
        mRenderables.push_back(std::make_unique<cModelRenderable>(
            ePrimitiveType(r.mPrimitive), vertices, r.mVertexCount, r.mStride, indices, r.mIndexCount, r.mFlags));
    }
    for (uint32_t i = 0; i < header.mGroupCount; ++i)
    {
        sLoadedItemGroupRecord r;
        RecordAt(image, header.mGroupOffset + uint64_t(i) * sizeof(r), r);
        if (r.mRenderable >= mRenderables.size() || r.mBucket >= tables.mBuckets.size() ||
            r.mDeclaration >= tables.mDeclarations.size())
        {
            DebugPrintf("%s: render item %u names what the model lacks\n", path, i);
            return false;
        }
        auto item = std::make_unique<cRenderItem>(mRenderables[r.mRenderable].get());
        item->SetVertexDeclaration(tables.mDeclarations[r.mDeclaration]);
        item->SetShaderInstance(Materials() ? Materials()->Find(r.mMaterialKey) : nullptr);
        AddRenderItem(tables.mBuckets[r.mBucket], std::move(item), r.mLevel);
    }
    return true;
}

} // namespace Model
