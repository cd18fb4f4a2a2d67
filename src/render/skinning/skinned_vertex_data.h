#pragma once
// The processor-side copy of a skinned renderable's vertices: captured from the model's buffers when the
// model loads, then unpacked into one 80-byte record per vertex that skinning reads (position, normal, blend
// weights and indices, texture coordinates with the atlas quadrant in the third component). Vertex layouts
// are described by element lists; a game may read its own layout through a vertex callback.
#include "render/draw/buffered_vertex_data.h"
#include "render/geometry/vertex_declaration.h"

#include <cstdint>
#include <span>
#include <vector>

namespace SkinnedModel
{

struct sUnpackedVertex
{
    float mPosition[4];
    float mNormal[4];
    float mWeights[4];
    int32_t mIndices[4];
    float mTexCoord[4]; ///< u, v, the atlas quadrant, unused
};
static_assert(sizeof(sUnpackedVertex) == 80);

/// Element usages as the model files code them.
enum class eVertexUsage : uint32_t
{
    Position = 0,
    BlendWeights = 1,
    BlendIndices = 2,
    Normal = 3,
    PointSize = 4,
    TexCoord = 5,
    Count
};

/// Where a vertex's attributes lie, each readable as four floats.
struct sVertexAttributes
{
    const float* mPosition = nullptr;
    const float* mNormal = nullptr;
    const float* mTexCoord = nullptr;
    const float* mWeights = nullptr;
    const float* mIndices = nullptr;
    float mScratch[5][4] = {};
};

/// A game's own vertex layout.
class cVertexCallback
{
public:
    virtual ~cVertexCallback() = default;
    virtual void ReadVertex(const uint8_t* vertex, sVertexAttributes& attributes,
                            std::span<const sVertexElementDesc> declaration) const = 0;
    virtual void WriteVertex(uint8_t* vertex, const sVertexAttributes& attributes,
                             std::span<const sVertexElementDesc> declaration) const = 0;
};

/// The four floats of an element (types 0 to 3 are one to four floats; 14 is three signed 10-bit values);
/// other types leave the scratch as it is.
const float* ReadElement(const uint8_t* vertex, const sVertexElementDesc& element, float* scratch);
void UnpackDec3N(uint32_t word, float* out);

class cSkinnedVertexData : public Pigmo2::cBufferedVertexData
{
public:
    /// Copies the draw call's vertices and indices (a triangle list of 16-bit indices from the part's own
    /// first vertex). False when the call reads outside its buffers.
    bool InitFromGeometry(const Pigmo2::sDrawCall& drawCall);
    /// Records the layout and unpacks the vertices; false when it has no position or the stride does not
    /// cover an element.
    bool SetVertexFormat(std::span<const sVertexElementDesc> declaration, const cVertexCallback* callback);

    uint32_t VertexCount() const { return uint32_t(mUnpacked.size()); }
    uint32_t IndexCount() const { return uint32_t(mIndices.size()); }
    std::span<const sUnpackedVertex> Unpacked() const { return mUnpacked; }
    std::span<const uint16_t> PartIndices() const { return mIndices; }
    uint32_t Stride() const { return mStride; }
    /// The largest blend index used, or -1 without vertices.
    int32_t LargestBone() const { return mLargestBone; }

private:
    uint32_t mStride = 0;
    std::vector<sUnpackedVertex> mUnpacked;
    int32_t mLargestBone = -1;
};

} // namespace SkinnedModel
