#include "render/shader/legacy/legacy_mesh.h"

#include "render/bucket/render_env.h"
#include "render/legacy/legacy_device.h"
#include "render/legacy/legacy_texture.h"
#include "render/legacy/legacy_texture_stages.h"
#include "render/shader/legacy/legacy_shader_set.h"
#include "render/shader/shader_bytes.h"

#include "core/debug_output.h"
#include "platform/gfx/device.h"
#include "storage/files/handles.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>
#include <cstring>

namespace Legacy
{

namespace
{
sLegacyMeshSettings gSettings;

constexpr uint32_t kStages = 4;
constexpr uint32_t kRenderNoCulling = 1u << 1;
constexpr int32_t kLodFromSector = -2;
constexpr size_t kPrimitiveBytes = 7 * 4;

uint32_t Mode(uint32_t modes, uint32_t stage)
{
    return (modes >> (8 * stage)) & 0xFF;
}

/// What the first group that uses a vertex buffer says of its vertices.
struct sBufferFormat
{
    bool mKnown = false;
    sLegacyVertexFormat mStored;
    std::vector<std::pair<uint32_t, uint32_t>> mDropped; ///< Byte ranges {offset, length} left out
    uint32_t mKeptStride = 0;
};

/// Applies the texture-layer limit to a group; returns the stages whose coordinates are left out.
std::array<bool, kStages> LimitStages(sLegacyMeshGroup& g, const sLegacyVertexFormat& format)
{
    std::array<bool, kStages> dropped{};
    const uint32_t limit = uint32_t(std::clamp(gSettings.mTextureLayers.Value(), 1, 4));
    auto setMode = [&](uint32_t stage, uint32_t mode) {
        g.mModes = (g.mModes & ~(0xFFu << (8 * stage))) | (mode << (8 * stage));
    };
    if (limit == 2 && (g.mFlags & kMeshStage2IntoStage1) && Mode(g.mModes, 2))
    {
        // Stage 2 takes stage 1's place; its coordinates stay where they lie in the vertex.
        dropped[1] = format.mCoordinateOffset[1] >= 0;
        g.mTextures[1] = g.mTextures[2];
        setMode(1, Mode(g.mModes, 2));
        setMode(2, 0);
        g.mTextures[2] = -1;
        const uint32_t b1 = kMeshSharedCoordinates0 << 1, b2 = kMeshSharedCoordinates0 << 2;
        const uint32_t swapped = ((g.mFlags & b1) ? b2 : 0) | ((g.mFlags & b2) ? b1 : 0);
        g.mFlags = (g.mFlags & ~(b1 | b2)) | swapped;
    }
    for (uint32_t stage = limit; stage < kStages; ++stage)
        if (Mode(g.mModes, stage))
        {
            dropped[stage] = dropped[stage] || format.mCoordinateOffset[stage] >= 0;
            setMode(stage, 0);
            g.mTextures[stage] = -1;
        }
    return dropped;
}

Gfx::ePrimitive PrimitiveOf(uint32_t kind, uint32_t indices, uint32_t& primitives)
{
    switch (eLegacyPrimitive(kind))
    {
    case eLegacyPrimitive::List: primitives = indices / 3; return Gfx::ePrimitive::Triangles;
    case eLegacyPrimitive::Strip: primitives = indices >= 3 ? indices - 2 : 0; return Gfx::ePrimitive::TriangleStrip;
    case eLegacyPrimitive::Fan: primitives = indices >= 3 ? indices - 2 : 0; return Gfx::ePrimitive::TriangleFan;
    }
    primitives = 0;
    return Gfx::ePrimitive::Triangles;
}

cLegacyShaderSet* gActiveSet = nullptr;
} // namespace

sLegacyMeshSettings& LegacyMeshSettings()
{
    return gSettings;
}

sLegacyVertexFormat LegacyVertexStride(uint32_t modes, uint32_t flags)
{
    sLegacyVertexFormat f;
    const bool p16 = flags & kMeshPosition16, p6 = flags & kMeshPosition6;
    uint32_t offset = p16 && p6 ? 10 : p16 ? 16 : p6 ? 6 : 12;
    if (flags & kMeshNormal)
        offset += 12;
    f.mColourOffset = offset;
    f.mColourSets = flags & kMeshColourSets;
    if (f.mColourSets)
        offset += 4;
    if (flags & kMeshExtraBytes)
        offset += 8;
    f.mCoordinateBytes = (flags & kMeshShortCoordinates) ? 4 : 8;
    for (uint32_t stage = 0; stage < kStages; ++stage)
        if (Mode(modes, stage) && !(flags & (kMeshSharedCoordinates0 << stage)))
        {
            f.mCoordinateOffset[stage] = int32_t(offset);
            offset += f.mCoordinateBytes;
        }
    f.mStride = offset;
    return f;
}

void SetActiveLegacyShaderSet(cLegacyShaderSet* set)
{
    gActiveSet = set;
}

cLegacyMesh::cLegacyMesh() = default;
cLegacyMesh::~cLegacyMesh() = default;

void cLegacyMesh::Clear()
{
    mSectors.clear();
    mNodes.clear();
    mVertexBuffers.clear();
    mIndexBuffers.clear();
    mStrides.clear();
    mTextures.clear();
    mOwnTextures.clear();
    mOwnTextureCount = 0;
    mLevels = 0;
}

bool cLegacyMesh::Load(const char* path, std::span<const uint32_t> nodeKinds, uint32_t extraSlots, uint32_t colourSet)
{
    Clear();
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, false))
    {
        DebugPrintf("%s: legacy mesh not found\n", path);
        return false;
    }
    return LoadBytes(bytes, path, nodeKinds, extraSlots, colourSet);
}

bool cLegacyMesh::LoadBytes(std::span<const uint8_t> bytes, const char* path, std::span<const uint32_t> nodeKinds,
                            uint32_t extraSlots, uint32_t colourSet)
{
    Clear();
    mNodeKinds.assign(nodeKinds.begin(), nodeKinds.end());
    if (!Parse(bytes, path, extraSlots, colourSet))
    {
        Clear();
        return false;
    }
    return true;
}

bool cLegacyMesh::Parse(std::span<const uint8_t> bytes, const char* path, uint32_t extraSlots, uint32_t colourSet)
{
    auto fail = [&](const char* why) {
        DebugPrintf("%s: legacy mesh damaged: %s\n", path ? path : "mesh in memory", why);
        return false;
    };
    cShaderBytes in(bytes);
    const uint32_t sectors = in.ReadU32();
    if (in.Failed() || size_t(sectors) * 24 > in.Left())
        return fail("sector count");
    mSectors.resize(sectors);
    for (sLegacyMeshSector& s : mSectors)
    {
        for (float& v : s.mMin)
            v = in.ReadFloat();
        for (float& v : s.mMax)
            v = in.ReadFloat();
    }
    const uint32_t nodes = in.ReadU32();
    mLevels = std::min<uint32_t>(in.ReadU32(), sLegacyMeshRecord::kLevels);
    if (in.Failed() || size_t(nodes) * 4 > in.Left())
        return fail("node count");
    mNodeKinds.resize(nodes, 0);

    std::vector<sBufferFormat> formats;
    mNodes.resize(nodes);
    for (auto& node : mNodes)
    {
        const uint32_t groups = in.ReadU32();
        if (in.Failed() || size_t(groups) * 12 > in.Left())
            return fail("group count");
        node.resize(groups);
        for (sLegacyMeshGroup& g : node)
        {
            g.mFlags = in.ReadU32();
            g.mModes = in.ReadU32();
            for (uint32_t stage = 0; stage < kStages && Mode(g.mModes, stage); ++stage)
            {
                uint8_t index[2] = {};
                in.ReadBytes(index, 2);
                g.mTextures[stage] = int16_t(uint16_t(index[0] | index[1] << 8));
            }
            const sLegacyVertexFormat stored = LegacyVertexStride(g.mModes, g.mFlags);
            const std::array<bool, kStages> dropped = LimitStages(g, stored);
            const uint32_t records = in.ReadU32();
            if (in.Failed() || size_t(records) * 12 > in.Left())
                return fail("record count");
            g.mRecords.resize(records);
            for (sLegacyMeshRecord& r : g.mRecords)
            {
                r.mSector = in.ReadU32();
                uint8_t counts[8] = {};
                in.ReadBytes(counts, 8);
                size_t total = 0;
                for (uint32_t l = 0; l < sLegacyMeshRecord::kLevels; ++l)
                    total += r.mCounts[l] = uint16_t(counts[2 * l] | counts[2 * l + 1] << 8);
                if (in.Failed() || total * kPrimitiveBytes > in.Left())
                    return fail("primitive count");
                r.mPrimitives.resize(total);
                for (sLegacyMeshPrimitive& p : r.mPrimitives)
                {
                    p = {in.ReadU32(), in.ReadU32(), in.ReadU32(), in.ReadU32(),
                         in.ReadU32(), in.ReadU32(), in.ReadU32()};
                    if (p.mVertexBuffer >= 1u << 16)
                        return fail("vertex buffer index");
                    if (p.mVertexBuffer >= formats.size())
                        formats.resize(p.mVertexBuffer + 1);
                    sBufferFormat& f = formats[p.mVertexBuffer];
                    if (f.mKnown)
                        continue;
                    f.mKnown = true;
                    f.mStored = stored;
                    f.mKeptStride = stored.mStride;
                    for (uint32_t stage = 0; stage < kStages; ++stage)
                        if (dropped[stage])
                        {
                            f.mDropped.push_back({uint32_t(stored.mCoordinateOffset[stage]), stored.mCoordinateBytes});
                            f.mKeptStride -= stored.mCoordinateBytes;
                        }
                }
            }
        }
    }

    const uint32_t vertexBuffers = in.ReadU32();
    if (in.Failed() || vertexBuffers < formats.size() || size_t(vertexBuffers) * 4 > in.Left())
        return fail("vertex buffer count");
    formats.resize(vertexBuffers);
    for (uint32_t b = 0; b < vertexBuffers; ++b)
    {
        const sBufferFormat& f = formats[b];
        const uint32_t vertices = in.ReadU32();
        if (!f.mKnown)
            return fail("a vertex buffer no group uses");
        const size_t storedBytes = size_t(vertices) * f.mStored.mStride;
        const size_t colourSets = f.mStored.mColourSets ? f.mStored.mColourSets - 1 : 0;
        if (in.Failed() || storedBytes + colourSets * vertices * 4 > in.Left())
            return fail("vertex data");
        std::unique_ptr<Gfx::cVertexBuffer> buffer;
        if (vertices)
            buffer = CreateVertexBufferChecked(int(size_t(vertices) * f.mKeptStride), LegacyBufferUsage(false, false));
        uint8_t* out = buffer ? LockVertexBuffer(buffer.get()) : nullptr;
        const std::span<const uint8_t> stored = in.Take(storedBytes);
        for (uint32_t v = 0; out && v < vertices; ++v)
        {
            const uint8_t* src = stored.data() + size_t(v) * f.mStored.mStride;
            uint8_t* dst = out + size_t(v) * f.mKeptStride;
            uint32_t at = 0;
            for (const auto& [offset, length] : f.mDropped)
            {
                std::memcpy(dst, src + at, offset - at);
                dst += offset - at;
                at = offset + length;
            }
            std::memcpy(dst, src + at, f.mStored.mStride - at);
        }
        for (size_t set = 1; set <= colourSets; ++set)
        {
            const std::span<const uint8_t> colours = in.Take(size_t(vertices) * 4);
            if (out && set == colourSet)
                for (uint32_t v = 0; v < vertices; ++v)
                    std::memcpy(out + size_t(v) * f.mKeptStride + f.mStored.mColourOffset, colours.data() + v * 4, 4);
        }
        if (out)
            UnlockVertexBuffer(buffer.get());
        mVertexBuffers.push_back(std::move(buffer));
        mStrides.push_back(f.mKeptStride);
    }

    const uint32_t indexBuffers = in.ReadU32();
    if (in.Failed() || size_t(indexBuffers) * 4 > in.Left())
        return fail("index buffer count");
    std::vector<uint32_t> indexCounts;
    for (uint32_t b = 0; b < indexBuffers; ++b)
    {
        const uint32_t indices = in.ReadU32();
        const std::span<const uint8_t> data = in.Take(size_t(indices) * 2);
        if (in.Failed())
            return fail("index data");
        std::unique_ptr<Gfx::cIndexBuffer> buffer;
        if (indices)
            buffer = CreateIndexBufferChecked(int(indices * 2), LegacyBufferUsage(false, false));
        if (uint8_t* out = buffer ? LockIndexBuffer(buffer.get()) : nullptr)
        {
            std::memcpy(out, data.data(), data.size());
            UnlockIndexBuffer(buffer.get());
        }
        mIndexBuffers.push_back(std::move(buffer));
        indexCounts.push_back(indices);
    }
    for (const auto& node : mNodes)
        for (const sLegacyMeshGroup& g : node)
            for (const sLegacyMeshRecord& r : g.mRecords)
                for (const sLegacyMeshPrimitive& p : r.mPrimitives)
                    if (p.mIndexBuffer >= indexBuffers ||
                        size_t(p.mStartIndex) + p.mIndexCount > indexCounts[p.mIndexBuffer])
                        return fail("primitive outside its index buffer");

    const uint32_t textures = in.ReadU32();
    if (in.Failed() || textures > in.Left())
        return fail("texture count");
    mOwnTextureCount = textures;
    std::vector<bool> used(textures, false);
    for (const auto& node : mNodes)
        for (const sLegacyMeshGroup& g : node)
            for (int32_t index : g.mTextures)
                if (index >= 0 && uint32_t(index) < textures)
                    used[size_t(index)] = true;
    mTextures.assign(size_t(textures) + extraSlots, nullptr);
    if (textures)
    {
        // Texture streams are read through the file library's loader, from where the table ended.
        Loader loader;
        if (!path || !loader.Open(path) || !loader.Seek(int64_t(in.Position()), false))
            return fail("texture streams");
        for (uint32_t t = 0; t < textures; ++t)
        {
            if (!used[t])
            {
                if (!SkipLegacyTexture(loader))
                    return fail("texture stream");
                continue;
            }
            auto texture = std::make_unique<Texture>(loader, false);
            if (texture->Failed())
                return fail("texture stream");
            mTextures[t] = texture.get();
            mOwnTextures.push_back(std::move(texture));
        }
    }
    return true;
}

void cLegacyMesh::SetExtraTexture(uint32_t slot, const Texture* texture)
{
    if (mOwnTextureCount + slot < mTextures.size())
        mTextures[mOwnTextureCount + slot] = texture;
}

const Texture* cLegacyMesh::ExtraTexture(uint32_t slot) const
{
    return mOwnTextureCount + slot < mTextures.size() ? mTextures[mOwnTextureCount + slot] : nullptr;
}

void DrawLegacyMeshNode(cLegacyMesh& mesh, uint32_t node, uint32_t renderFlags, int32_t lod)
{
    Gfx::IDevice* device = LegacyDevice();
    if (!device || node >= mesh.mNodes.size() || mesh.mLevels == 0)
        return;
    if (gActiveSet)
        gActiveSet->SetMeshValue(mesh.mValues[1]);
    const int32_t sector = gSettings.mLodSector.Value();
    for (const sLegacyMeshGroup& g : mesh.mNodes[node])
    {
        const uint32_t flags = renderFlags | ((g.mFlags & kMeshNoCulling) ? kRenderNoCulling : 0);
        for (const sLegacyMeshRecord& r : g.mRecords)
        {
            if (!mesh.mSectors.empty() && sector != -1 && r.mSector != uint32_t(sector))
                continue;
            int32_t level = Pigmo2::DrawnLevelOfDetail(lod);
            if (level == kLodFromSector)
                level = mesh.mSectors.empty()              ? 0
                        : r.mSector < mesh.mSectors.size() ? mesh.mSectors[r.mSector].mLevel
                                                           : -1;
            if (level < 0)
                continue;
            level = std::min<int32_t>(level, int32_t(mesh.mLevels) - 1);
            size_t first = 0;
            for (int32_t l = 0; l < level; ++l)
                first += r.mCounts[size_t(l)];
            for (size_t i = first; i < first + r.mCounts[size_t(level)]; ++i)
            {
                const sLegacyMeshPrimitive& p = r.mPrimitives[i];
                BindTextureStages(mesh.mTextures.data(), g.mTextures.data(), g.mModes, flags, mesh.mNodeKinds[node],
                                  nullptr);
                device->SetStream(0, mesh.mVertexBuffers[p.mVertexBuffer].get(), 0, mesh.mStrides[p.mVertexBuffer]);
                device->SetIndices(mesh.mIndexBuffers[p.mIndexBuffer].get());
                uint32_t primitives = 0;
                const Gfx::ePrimitive type = PrimitiveOf(p.mKind, p.mIndexCount, primitives);
                if (primitives && mesh.mVertexBuffers[p.mVertexBuffer] && mesh.mIndexBuffers[p.mIndexBuffer])
                    device->DrawIndexed(type, 0, p.mVertexCount, p.mStartIndex, primitives);
            }
        }
    }
}

} // namespace Legacy
