#pragma once
// Models read from "<name>.caff". Models of one name share their texture manager and material set through
// the registries, even when each has its own file.

#include "render/model/model_base.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

class Loader;

class cRenderItem;

namespace Pigmo2
{
class cRenderableBucket;
class cGeometry;
class cVertexData;
class cRenderable;
class cTextureManager;
class cMaterialComboManager;
} // namespace Pigmo2

namespace Model
{

/// Renderable flag bits that models read.
enum eModelRenderableFlags : uint32_t
{
    kCastsShadows = 0x02,
    kReflectedInTrack = 0x10,
    kReflectedOther = 0x20,
    kRiderPartA = 0x80,
    kRiderPartB = 0x100,
};

/// One render-item record of a model file: the bucket it names (null when none has the name), the level
/// it draws at and the item, made for its renderable with the declaration and material the record names.
struct sModelRenderItem
{
    Pigmo2::cRenderableBucket* mBucket = nullptr;
    int32_t mLevel = -1;
    std::unique_ptr<cRenderItem> mItem;
};
/// False when the record does not fit the bytes left.
bool ReadModelRenderItem(Loader& loader, Pigmo2::cRenderable* renderable, Pigmo2::cMaterialComboManager* materials,
                         sModelRenderItem& out);

class cModelFile : public cModelBase
{
public:
    static constexpr uint32_t kEntryCapacity = 70;

    /// Managers given as null are found in the registries under the model's name, or made and registered.
    cModelFile(std::string_view name, Pigmo2::cTextureManager* textures, Pigmo2::cMaterialComboManager* materials,
               bool loadSideShaders, bool deferLoad);
    /// A copy that draws the source's renderables in other materials: it shares the source's geometry and
    /// device buffers, and each of its items takes the material of the source item's key from `materials`
    /// (none where `materials` lacks the key). Many instances of one model in different liveries thus hold
    /// one set of vertices between them.
    cModelFile(const cModelFile& source, Pigmo2::cTextureManager* textures, Pigmo2::cMaterialComboManager* materials);
    ~cModelFile() override;

    /// Reads "<name>.caff". False when the file is missing, foreign or damaged; what was read before the damage
    /// stays.
    bool Load(std::string_view name);

    Box3 GetBoundingBox() const override { return mBox; }
    sSphere GetBoundingSphere() const override { return mSphere; }

    bool HasRenderableFlags(uint32_t mask) const;
    bool CastsShadows() const { return HasRenderableFlags(kCastsShadows); }
    bool IsReflectedInTrack() const { return HasRenderableFlags(kReflectedInTrack); }
    bool IsReflectedOther() const { return HasRenderableFlags(kReflectedOther); }
    /// Numbers the renderables in order and lets each add itself to the scene.
    void AttachRenderables(Pigmo2::cRenderEnv* env);

    size_t RenderableCount() const { return mParts->mRenderables.size(); }
    Pigmo2::cRenderable& Renderable(size_t i) const { return *mParts->mRenderables[i]; }
    size_t GeometryCount() const { return mParts->mGeometries.size(); }
    size_t VertexDataCount() const { return mParts->mVertexData.size(); }
    /// Whether another model file draws the same geometry (a copy, or the source of one).
    bool SharesGeometry() const { return mParts.use_count() > 1; }
    Pigmo2::cTextureManager* Textures() const { return mTextures; }
    Pigmo2::cMaterialComboManager* Materials() const { return mMaterials; }
    uint32_t Flags() const { return mFlags; }
    const std::array<float, 3>& Parameters() const { return mParameters; }
    bool PackedCount() const { return mPackedCount; }

private:
    void TakeManagers(Pigmo2::cTextureManager* textures, Pigmo2::cMaterialComboManager* materials);
    bool ReadBody(Loader& loader, const char* path);
    bool ReadGeometryLayout(Loader& loader, const char* path);
    bool ReadVertexDataLayout(Loader& loader, const char* path);
    /// Null, with a debug line, for a class the factory does not know.
    std::unique_ptr<Pigmo2::cRenderable> CreateRenderable(Loader& loader, const char* path);
    /// Drops the items of a renderable whose record is damaged; always false.
    bool DiscardRenderable(const Pigmo2::cRenderable* renderable, const char* path);
    bool ReadRenderItems(Loader& loader, Pigmo2::cRenderable* renderable, const char* path);
    bool ReadBounds(Loader& loader);

    /// What a file holds besides its items; copies in other materials share it.
    struct sParts
    {
        std::vector<std::unique_ptr<Pigmo2::cGeometry>> mGeometries;
        std::vector<std::unique_ptr<Pigmo2::cRenderable>> mRenderables; ///< File order
        std::vector<std::unique_ptr<Pigmo2::cVertexData>> mVertexData;
    };
    std::shared_ptr<sParts> mParts;
    Pigmo2::cMaterialComboManager* mMaterials = nullptr;
    Pigmo2::cTextureManager* mTextures = nullptr;
    // Managers made while no registries exist belong to the model.
    std::unique_ptr<Pigmo2::cTextureManager> mOwnTextures;
    std::unique_ptr<Pigmo2::cMaterialComboManager> mOwnMaterials;
    Box3 mBox;
    sSphere mSphere;
    std::array<float, 3> mParameters{};
    uint32_t mFlags = 0;
    bool mPackedCount = false;
};

/// A big model (the track): kept in the big-model registry, and always loads its side shader files.
class cBigModelFile : public cModelFile
{
public:
    cBigModelFile(std::string_view name, Pigmo2::cTextureManager* textures, Pigmo2::cMaterialComboManager* materials,
                  bool deferLoad)
        : cModelFile(name, textures, materials, true, deferLoad)
    {
    }
};

} // namespace Model
