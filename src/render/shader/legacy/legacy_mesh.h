#pragma once
// Legacy meshes: sectored, levelled scenery with its own vertex and index buffers and embedded textures,
// drawn node by node through the legacy texture stages and shaders.

#include "core/heap/newable.h"
#include "tweak/numeric_tweak_variable.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class Texture;

namespace Gfx
{
class cIndexBuffer;
class cVertexBuffer;
} // namespace Gfx

namespace Legacy
{

enum class eLegacyPrimitive : uint32_t
{
    List = 0,
    Strip = 1,
    Fan = 2,
};

struct sLegacyMeshPrimitive
{
    uint32_t mVertexBuffer, mIndexBuffer, mKind, mMinIndex, mVertexCount, mStartIndex, mIndexCount;
};

struct sLegacyMeshRecord
{
    static constexpr uint32_t kLevels = 3;
    uint32_t mSector = 0;
    std::array<uint16_t, kLevels> mCounts{};
    std::vector<sLegacyMeshPrimitive> mPrimitives; ///< The three levels in order
};

struct sLegacyMeshGroup
{
    uint32_t mFlags = 0;
    std::array<int32_t, 4> mTextures{-1, -1, -1, -1};
    uint32_t mModes = 0;
    std::vector<sLegacyMeshRecord> mRecords;
};

struct sLegacyMeshSector
{
    float mMin[3] = {};
    float mMax[3] = {};
    int32_t mLevel = 0; ///< Set by the game; negative hides the sector
};

/// Group flag bits.
enum eLegacyMeshFlags : uint32_t
{
    kMeshColourSets = 3u << 0,
    kMeshNormal = 1u << 2,
    kMeshNoCulling = 1u << 3,
    kMeshStage2IntoStage1 = 1u << 4,
    kMeshExtraBytes = 1u << 5,
    kMeshPosition16 = 1u << 6,
    kMeshPosition6 = 1u << 7,
    kMeshShortCoordinates = 1u << 8,
    kMeshSharedCoordinates0 = 1u << 12, ///< Stage s shares coordinates: bit 12 + s
};

struct sLegacyVertexFormat
{
    uint32_t mStride = 0;
    uint32_t mColourOffset = 0;
    uint32_t mColourSets = 0;
    std::array<int32_t, 4> mCoordinateOffset{-1, -1, -1, -1}; ///< Per stage; -1 without coordinates of its own
    uint32_t mCoordinateBytes = 8;
};

/// The vertex of a group with these modes and flags.
sLegacyVertexFormat LegacyVertexStride(uint32_t modes, uint32_t flags);

struct sLegacyMeshSettings
{
    TypedTweakVariable<int> mTextureLayers{4, "display/texture/layers", 1, 4};
    TypedTweakVariable<int> mLodSector{-1, "lod/sector", -1, 1 << 20}; ///< -1 draws every sector
};
sLegacyMeshSettings& LegacyMeshSettings();

class cLegacyMesh : public DeclareNewable
{
public:
    cLegacyMesh();
    ~cLegacyMesh();
    cLegacyMesh(const cLegacyMesh&) = delete;
    cLegacyMesh& operator=(const cLegacyMesh&) = delete;

    /// Reads the file; nodeKinds holds one vertex-shader kind per node; extraSlots texture slots follow the
    /// mesh's own; colour set 0 keeps the stored colours, n >= 1 takes the n-th appended array. False, with a
    /// debug line naming the file, when it is missing or damaged; nothing of it is kept then.
    bool Load(const char* path, std::span<const uint32_t> nodeKinds, uint32_t extraSlots, uint32_t colourSet);
    /// The same from the file's bytes; embedded textures are read again from path, so without one the mesh
    /// may hold none.
    bool LoadBytes(std::span<const uint8_t> bytes, const char* path, std::span<const uint32_t> nodeKinds,
                   uint32_t extraSlots, uint32_t colourSet);

    void SetExtraTexture(uint32_t slot, const Texture* texture);
    const Texture* ExtraTexture(uint32_t slot) const;

    std::vector<sLegacyMeshSector> mSectors;
    float mValues[2] = {1.0f, 1.0f}; ///< The second is sent as c14.z
    std::vector<uint32_t> mNodeKinds;
    uint32_t mLevels = 0;
    std::vector<std::vector<sLegacyMeshGroup>> mNodes;
    std::vector<std::unique_ptr<Gfx::cVertexBuffer>> mVertexBuffers;
    std::vector<std::unique_ptr<Gfx::cIndexBuffer>> mIndexBuffers;
    std::vector<uint32_t> mStrides;
    std::vector<std::unique_ptr<Texture>> mOwnTextures;
    std::vector<const Texture*> mTextures; ///< Own (null when unused), then the extra slots
    uint32_t mOwnTextureCount = 0;

private:
    bool Parse(std::span<const uint8_t> bytes, const char* path, uint32_t extraSlots, uint32_t colourSet);
    void Clear();
};

class cLegacyShaderSet;
/// The legacy shader set that receives the mesh's c14.z value.
void SetActiveLegacyShaderSet(cLegacyShaderSet* set);

/// Draws one node; lod -2 takes each record's sector's level.
void DrawLegacyMeshNode(cLegacyMesh& mesh, uint32_t node, uint32_t renderFlags, int32_t lod);

} // namespace Legacy
