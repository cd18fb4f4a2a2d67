#include "render/model/model_file.h"

#include "render/bucket/bucket_manager.h"
#include "render/bucket/render_env.h"
#include "render/geometry/vertex_data.h"
#include "render/geometry/vertex_declaration.h"
#include "render/model/model_file_format.h"
#include "render/model/model_registries.h"
#include "render/renderable/renderable.h"
#include "render/renderable/stream_read.h"
#include "render/shader/material_combo_manager.h"
#include "render/shader/shader_set.h"
#include "render/texture/texture_manager.h"

#include "core/debug_output.h"
#include "core/format.h"

#include "storage/files/buffered_loader.h"
#include "storage/files/handles.h"

#include <string>

namespace Model
{

namespace
{
// Smallest records, to refuse counts that the bytes left cannot hold before anything is allocated.
constexpr uint32_t kMinGeometryBytes = 8;
constexpr uint32_t kMinVertexDataBytes = 6 * 4 + 1 + 4;
constexpr uint32_t kMinRenderableBytes = 4;
constexpr uint32_t kMinItemBytes = 4 * 4 + 4 + (kDeclarationStreams + 1) * 4 + 4 + 4 + 4;

Box3 ZeroBox()
{
    Box3 box;
    box.SetCleared(0, 0, 0, 0, 0, 0);
    return box;
}

/// Reads a declaration record. A record that is whole but gives no declaration (a full cache) leaves the
/// reader in step and the declaration null; false only when the record does not fit. The record is read
/// front to back only: a packed archive entry cannot seek backwards, so the cache reads a copy of it.
bool ReadDeclaration(Loader& loader, cVertexDeclaration*& declaration)
{
    declaration = nullptr;
    if (loader.Remaining() < 4)
        return false;
    const uint32_t count = loader.ReadU32();
    const uint32_t bodyBytes = (count * 5 + kDeclarationStreams) * 4;
    if (count > kMaxDeclarationElements || loader.Remaining() < bodyBytes)
    {
        DebugPrintf("Vertex declaration of %u elements does not fit\n", count);
        return false;
    }
    uint8_t record[4 + (kMaxDeclarationElements * 5 + kDeclarationStreams) * 4];
    for (uint32_t i = 0; i < 4; ++i)
        record[i] = static_cast<uint8_t>(count >> (8 * i));
    if (loader.Read(record + 4, bodyBytes) != bodyBytes)
        return false;
    if (cVertexDeclarationCache* cache = cVertexDeclarationCache::Get())
    {
        VesMemoryLoader copy(record, 4 + bodyBytes);
        copy.Open("");
        Loader view(&copy);
        declaration = cache->Read(view);
    }
    return true;
}
} // namespace

bool ReadModelRenderItem(Loader& loader, Pigmo2::cRenderable* renderable, Pigmo2::cMaterialComboManager* materials,
                         sModelRenderItem& out)
{
    char bucketName[kNameCapacity];
    char unused[kNameCapacity];
    std::string shaderName;
    if (loader.Remaining() < 4)
        return false;
    loader.ReadU32(); // start marker, not checked
    if (!ReadSizedString(loader, bucketName, kNameCapacity) || !ReadSizedString(loader, unused, kNameCapacity) ||
        loader.Remaining() < 4)
        return false;
    out.mLevel = int32_t(loader.ReadU32());
    out.mItem = std::make_unique<cRenderItem>(renderable);
    cVertexDeclaration* declaration = nullptr;
    if (!ReadDeclaration(loader, declaration))
        return false;
    out.mItem->SetVertexDeclaration(declaration);
    if (!ReadSizedStringObject(loader, shaderName, kShaderNameCapacity) || loader.Remaining() < 8)
        return false;
    const uint32_t key = loader.ReadU32();
    out.mItem->SetShaderInstance(materials ? materials->Find(key) : nullptr);
    cRenderableBucketManager* buckets = BucketManager();
    out.mBucket = buckets ? buckets->FindBucket(bucketName) : nullptr;
    loader.ReadU32(); // end marker, not checked
    return true;
}

cModelFile::cModelFile(std::string_view name, Pigmo2::cTextureManager* textures,
                       Pigmo2::cMaterialComboManager* materials, bool loadSideShaders, bool deferLoad)
    : cModelBase(name), mParts(std::make_shared<sParts>()), mBox(ZeroBox())
{
    if (loadSideShaders)
        if (cShaderManager* shaders = ShaderManager())
        {
            const std::string fxc = Name() + ".fxc";
            const std::string sets = Name() + ".shaders";
            shaders->LoadShaderFiles(fxc.c_str(), sets.c_str());
        }
    TakeManagers(textures, materials);
    if (!deferLoad)
        Load(Name());
}

cModelFile::cModelFile(const cModelFile& source, Pigmo2::cTextureManager* textures,
                       Pigmo2::cMaterialComboManager* materials)
    : cModelBase(source.Name()), mParts(source.mParts), mMaterials(materials), mTextures(textures), mBox(source.mBox),
      mSphere(source.mSphere), mParameters(source.mParameters), mFlags(source.mFlags), mPackedCount(source.mPackedCount)
{
    ReserveRenderItems(kEntryCapacity);
    for (size_t e = 0; e < source.EntryCount(); ++e)
    {
        const cModelBucketEntry& entry = source.Entry(e);
        for (const auto& item : entry.mItems)
        {
            auto copy = std::make_unique<cRenderItem>(item->mRenderable);
            copy->SetVertexDeclaration(item->mDeclaration);
            uint32_t key = 0;
            if (materials && source.mMaterials && source.mMaterials->KeyOf(item->mInstance, key))
                copy->SetShaderInstance(materials->Find(key));
            AddRenderItem(entry.mBucket, std::move(copy), entry.mLevel);
        }
    }
}

cModelFile::~cModelFile()
{
    // Items point at renderables: the entries go first.
    ReserveRenderItems(0);
}

void cModelFile::TakeManagers(Pigmo2::cTextureManager* textures, Pigmo2::cMaterialComboManager* materials)
{
    cModelRegistries* registries = Registries();
    mTextures = textures;
    if (!mTextures && registries)
        mTextures = registries->mTextureManagers.FindValue(Name());
    if (!mTextures)
    {
        auto made = std::make_unique<Pigmo2::cTextureManager>(Name(), true);
        mTextures = made.get();
        if (registries && registries->mTextureManagers.Insert(made.get()).second)
            made.release();
        else
            mOwnTextures = std::move(made);
    }
    mMaterials = materials;
    if (!mMaterials && registries)
        mMaterials = registries->mMaterialCombos.FindValue(Name());
    if (!mMaterials)
    {
        auto made = std::make_unique<Pigmo2::cMaterialComboManager>(Name(), mTextures);
        mMaterials = made.get();
        if (registries && registries->mMaterialCombos.Insert(made.get()).second)
            made.release();
        else
            mOwnMaterials = std::move(made);
    }
}

bool cModelFile::Load(std::string_view name)
{
    char path[512];
    StrFormat(path, sizeof(path), "%s.%s", std::string(name).c_str(), kModelFileExtension);
    // A model read again starts afresh.
    ReserveRenderItems(0);
    // Copies that share the old parts keep them.
    mParts = std::make_shared<sParts>();
    mBox = ZeroBox();
    mSphere = {};
    mPackedCount = false;
    Loader loader;
    if (!loader.OpenQuiet(path) || !CheckTagAndVersion(loader, kModelFileTag, kModelFileVersion))
        return false;
    ReserveRenderItems(kEntryCapacity);
    const bool ok = ReadBody(loader, path);
    loader.Close();
    return ok;
}

bool cModelFile::ReadBody(Loader& loader, const char* path)
{
    if (loader.Remaining() < 5 * 4)
    {
        DebugPrintf("%s: header cut short\n", path);
        return false;
    }
    mFlags = loader.ReadU32();
    for (float& parameter : mParameters)
        parameter = loader.ReadFloat();
    const uint32_t layout = loader.ReadU32();
    const bool ok = layout == kGeometryLayout ? ReadGeometryLayout(loader, path) : ReadVertexDataLayout(loader, path);
    if (!ok)
        return false;
    if (!ReadBounds(loader))
    {
        DebugPrintf("%s: bounds cut short\n", path);
        return false;
    }
    return true;
}

bool cModelFile::ReadGeometryLayout(Loader& loader, const char* path)
{
    if (loader.Remaining() < 4)
        return false;
    const uint32_t geometries = loader.ReadU32();
    if (geometries > loader.Remaining() / kMinGeometryBytes)
    {
        DebugPrintf("%s: %u geometries do not fit the file\n", path, geometries);
        return false;
    }
    mParts->mGeometries.reserve(geometries);
    std::vector<Pigmo2::cGeometry*> table;
    for (uint32_t i = 0; i < geometries; ++i)
    {
        mParts->mGeometries.push_back(std::make_unique<Pigmo2::cGeometry>());
        table.push_back(mParts->mGeometries.back().get());
        if (!mParts->mGeometries.back()->Load(loader))
        {
            DebugPrintf("%s: geometry %u is damaged\n", path, i);
            return false;
        }
    }
    if (loader.Remaining() < 4)
        return false;
    const int32_t total = int32_t(loader.ReadU32());
    if (total > 0 && uint32_t(total) > loader.Remaining() / kMinRenderableBytes)
    {
        DebugPrintf("%s: %d renderables do not fit the file\n", path, total);
        return false;
    }
    mParts->mRenderables.reserve(total > 0 ? size_t(total) : 0);
    for (int64_t sum = 0; sum < total;)
    {
        std::unique_ptr<Pigmo2::cRenderable> renderable = CreateRenderable(loader, path);
        if (!renderable)
            return false;
        if (!ReadRenderItems(loader, renderable.get(), path) || !renderable->Load(loader, mTextures, mMaterials, table))
            return DiscardRenderable(renderable.get(), path);
        sum += int64_t(renderable->GetExtraRecordCount()) + 1;
        mParts->mRenderables.push_back(std::move(renderable));
    }
    return true;
}

bool cModelFile::ReadVertexDataLayout(Loader& loader, const char* path)
{
    if (loader.Remaining() < 8)
        return false;
    uint32_t count = loader.ReadU32();
    mPackedCount = (count & kPackedCountMarker) == kPackedCountMarker;
    if (mPackedCount)
        count &= 0xFFFF;
    const uint32_t vertexData = loader.ReadU32();
    if (count > loader.Remaining() / kMinRenderableBytes || vertexData > loader.Remaining() / kMinVertexDataBytes)
    {
        DebugPrintf("%s: %u renderables or %u vertex data do not fit the file\n", path, count, vertexData);
        return false;
    }
    mParts->mRenderables.reserve(count);
    mParts->mVertexData.reserve(vertexData);
    std::vector<Pigmo2::cVertexData*> table;
    for (uint32_t i = 0; i < vertexData; ++i)
    {
        mParts->mVertexData.push_back(std::make_unique<Pigmo2::cVertexData>());
        table.push_back(mParts->mVertexData.back().get());
        if (!mParts->mVertexData.back()->Load(loader))
        {
            DebugPrintf("%s: vertex data %u is damaged\n", path, i);
            return false;
        }
    }
    for (uint64_t sum = 0; sum < count;)
    {
        std::unique_ptr<Pigmo2::cRenderable> renderable = CreateRenderable(loader, path);
        if (!renderable)
            return false;
        if (loader.Remaining() < 4)
            return false;
        renderable->mIndex = int32_t(loader.ReadU32());
        if (!ReadRenderItems(loader, renderable.get(), path) ||
            !renderable->LoadOld(loader, mTextures, mMaterials, table))
            return DiscardRenderable(renderable.get(), path);
        sum += uint64_t(renderable->GetExtraRecordCount()) + 1;
        mParts->mRenderables.push_back(std::move(renderable));
    }
    // The skinned parts have taken their copies while loading; from here the vertex data is only drawn.
    for (const std::unique_ptr<Pigmo2::cVertexData>& data : mParts->mVertexData)
        data->KeepOnlyOnDevice();
    return true;
}

bool cModelFile::DiscardRenderable(const Pigmo2::cRenderable* renderable, const char* path)
{
    DebugPrintf("%s: renderable %u is damaged\n", path, uint32_t(mParts->mRenderables.size()));
    RemoveItemsOf(renderable);
    return false;
}

std::unique_ptr<Pigmo2::cRenderable> cModelFile::CreateRenderable(Loader& loader, const char* path)
{
    char className[kNameCapacity];
    if (!ReadSizedString(loader, className, kNameCapacity))
    {
        DebugPrintf("%s: renderable class name cut short\n", path);
        return nullptr;
    }
    std::unique_ptr<Pigmo2::cRenderable> renderable(Pigmo2::cRenderableFactory::Instance().Create(className));
    // The body of an unknown class cannot be measured, so nothing after it can be read.
    if (!renderable)
        DebugPrintf("%s: unknown renderable class \"%s\"; the rest of the model is not read\n", path, className);
    return renderable;
}

bool cModelFile::ReadRenderItems(Loader& loader, Pigmo2::cRenderable* renderable, const char* path)
{
    if (loader.Remaining() < 4)
        return false;
    const uint32_t count = loader.ReadU32();
    if (count > loader.Remaining() / kMinItemBytes)
    {
        DebugPrintf("%s: %u render items do not fit the file\n", path, count);
        return false;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        sModelRenderItem read;
        if (!ReadModelRenderItem(loader, renderable, mMaterials, read))
            return false;
        AddRenderItem(read.mBucket, std::move(read.mItem), read.mLevel);
    }
    return true;
}

bool cModelFile::ReadBounds(Loader& loader)
{
    sRenderableBox box;
    sRenderableSphere sphere;
    if (!ReadRenderableBounds(loader, box, sphere))
        return false;
    mBox.SetCleared(box.mMin[0], box.mMax[0], box.mMin[1], box.mMax[1], box.mMin[2], box.mMax[2]);
    mSphere.mCentre = Vector3(sphere.mCentre[0], sphere.mCentre[1], sphere.mCentre[2]);
    mSphere.mRadius = sphere.mRadius;
    return true;
}

bool cModelFile::HasRenderableFlags(uint32_t mask) const
{
    for (const auto& renderable : mParts->mRenderables)
        if (renderable->mFlags & mask)
            return true;
    return false;
}

void cModelFile::AttachRenderables(Pigmo2::cRenderEnv* env)
{
    int32_t index = 0;
    for (const auto& renderable : mParts->mRenderables)
    {
        renderable->mIndex = index++;
        renderable->AddToScene(env);
    }
}

} // namespace Model
