#pragma once
// The prepared ".model" form: a model laid out ready for the device. Little-endian throughout; no pointer is
// stored, every link is an index or an offset.
//
//   u32 data size; that many bytes of vertex and index data (the data block); u32 unused
//   bucket table:      u32 count; per bucket a u8 length and that many bytes of name
//   declarations:      u32 count; per declaration a u32 stride (stream 0), a u32 element count and that many
//                      20-byte elements {stream, offset, type, usage, usage index}
//   zero bytes up to the next multiple of 8 from the start of the file
//   image block:       the rest of the file, with offsets counted from its start:
//     header           sLoadedModelImageHeader
//     renderables      sLoadedRenderableRecord each
//     vertex buffers   sLoadedBufferRecord each (16 bytes); index buffers sLoadedIndexBufferRecord (8 bytes)
//     item groups      sLoadedItemGroupRecord each: one render item of a renderable in a bucket at a level

#include <cstdint>

namespace Model
{

constexpr const char* kLoadedModelExtension = "model";
constexpr uint32_t kLoadedModelTableCapacity = 512; ///< Buckets and declarations each

struct sLoadedModelImageHeader
{
    uint32_t mRenderableCount, mRenderableOffset;
    uint32_t mVertexBufferCount, mVertexBufferOffset;
    uint32_t mIndexBufferCount, mIndexBufferOffset;
    uint32_t mGroupCount, mGroupOffset;
};
static_assert(sizeof(sLoadedModelImageHeader) == 32);

struct sLoadedRenderableRecord
{
    uint32_t mPrimitive;    ///< Primitive type code (1 points ... 6 fan)
    uint32_t mVertexBuffer; ///< Index into the vertex buffers
    uint32_t mVertexCount;
    uint32_t mStride; ///< Bytes
    uint32_t mIndexBuffer;
    uint32_t mIndexCount;
    uint32_t mFlags; ///< Bit 0: double-sided
    uint32_t mReserved;
};
static_assert(sizeof(sLoadedRenderableRecord) == 32);

struct sLoadedBufferRecord
{
    uint32_t mDataOffset; ///< In the data block
    uint32_t mSize;       ///< Bytes
    uint32_t mReserved[2];
};
static_assert(sizeof(sLoadedBufferRecord) == 16);

struct sLoadedIndexBufferRecord
{
    uint32_t mDataOffset;
    uint32_t mSize;
};
static_assert(sizeof(sLoadedIndexBufferRecord) == 8);

struct sLoadedItemGroupRecord
{
    uint32_t mRenderable;
    uint32_t mBucket;      ///< Index into the bucket table
    uint32_t mDeclaration; ///< Index into the declarations
    uint32_t mMaterialKey;
    int32_t mLevel; ///< -1 = every level
    uint32_t mReserved[9];
};
static_assert(sizeof(sLoadedItemGroupRecord) == 56);

} // namespace Model
