#pragma once
// A renderable is one drawable piece of a model: it knows its primitives and bounds and draws itself once
// the bucket has bound its declaration, shader and environment. The factory makes renderables by the class
// name a model file stores.

#include "render/geometry/vertex_data.h"
#include "render/renderable/stream_read.h"

#include <span>
#include <vector>

class Loader;

namespace Pigmo2
{

class cTextureManager;
class cMaterialComboManager;

enum eRenderableFlags : uint32_t
{
    kRenderableDoubleSided = 1u << 0,
    kRenderableShadowCaster = 1u << 1, ///< Trees add a shadow-casting scene object too
    kRenderableBatched = 1u << 9,      ///< Drawn through the shared vertex batch
    kRenderableAnimated = 1u << 10,
    /// The data builder found every texel, vertex and tint alpha of the renderable's materials whole, so
    /// only what the game changes at run time can bring its drawn alpha under an alpha test.
    kRenderableOpaqueAlpha = 1u << 14,
};

class cRenderable
{
public:
    cRenderable() = default;
    virtual ~cRenderable() = default;
    cRenderable(const cRenderable&) = delete;
    cRenderable& operator=(const cRenderable&) = delete;

    virtual void Reserved1(uint32_t, uint32_t, uint32_t, uint32_t) {}
    /// Newer model format. False when the record does not fit; the model then stops reading.
    virtual bool Load(Loader&, cTextureManager*, cMaterialComboManager*, std::span<cGeometry* const>) { return true; }
    /// Older model format.
    virtual bool LoadOld(Loader&, cTextureManager*, cMaterialComboManager*, std::span<cVertexData* const>)
    {
        return true;
    }
    /// Further records of the model that this one consumed or stands for.
    virtual uint32_t GetExtraRecordCount() const { return 0; }
    virtual void PreDraw() {}
    virtual void Draw() = 0;
    virtual void Reserved7(uint32_t, uint32_t, uint32_t) {}
    virtual void AddToScene(const void* placement) { (void)placement; }
    virtual const sRenderableBox& GetBox() const = 0;
    virtual const sRenderableSphere& GetSphere() const = 0;
    virtual uint32_t GetStride() const { return 0; }
    virtual const sDrawCall* GetDrawCall() const { return nullptr; }
    virtual bool BreaksBatch() const { return true; }
    virtual void FlushBatch() {}

    uint32_t mFlags = 0;
    uint32_t mShadowFlag = 0;
    int32_t mIndex = -1;
};

/// Initial values of a cRenderableGeom made in memory.
struct sRenderableGeomDesc
{
    uint32_t mFlags = 0;
    sDrawCallDesc mDrawCall;
    sRenderableBox mBox;
    sRenderableSphere mSphere;
};

/// One primitive group inside a model's vertex data (older format).
class cRenderableGeom : public cRenderable
{
public:
    bool LoadOld(Loader& loader, cTextureManager*, cMaterialComboManager*,
                 std::span<cVertexData* const> vertexData) override;
    void Draw() override;
    const sRenderableBox& GetBox() const override { return mBox; }
    const sRenderableSphere& GetSphere() const override { return mSphere; }
    uint32_t GetStride() const override { return mDrawCall.mStride; }
    const sDrawCall* GetDrawCall() const override { return &mDrawCall; }
    virtual void Init(const sRenderableGeomDesc& desc, uint32_t, uint32_t, std::span<cVertexData* const> vertexData);

    sDrawCall mDrawCall;
    sRenderableBox mBox;
    sRenderableSphere mSphere;
};

/// One primitive group of a cGeometry (newer format).
class cRenderableGeom2 : public cRenderable
{
public:
    bool Load(Loader& loader, cTextureManager*, cMaterialComboManager*, std::span<cGeometry* const> geometry) override;
    void Draw() override;
    const sRenderableBox& GetBox() const override { return mBox; }
    const sRenderableSphere& GetSphere() const override { return mSphere; }
    uint32_t GetStride() const override { return mGeometry ? mGeometry->Stride() : 0; }

    cGeometry* mGeometry = nullptr;
    ePrimitiveType mType = ePrimitiveType::TriangleStrip;
    uint32_t mElements = 0;
    uint32_t mFirstIndex = 0;
    uint32_t mExtra = 0;
    uint32_t mPrimitives = 0;
    sRenderableBox mBox;
    sRenderableSphere mSphere;
};

using RenderableCreator = cRenderable* (*)();

/// Renderable classes by name, sorted byte-wise; room for 16, and it does not grow.
class cRenderableFactory
{
public:
    static constexpr size_t kCapacity = 16;
    struct sEntry
    {
        const char* mName; ///< Not copied: it must outlive the factory
        RenderableCreator mCreator;
    };

    cRenderableFactory();
    ~cRenderableFactory();
    cRenderableFactory(const cRenderableFactory&) = delete;
    cRenderableFactory& operator=(const cRenderableFactory&) = delete;

    static cRenderableFactory* Get();
    /// Creates the factory on first use.
    static cRenderableFactory& Instance();

    /// A name already registered keeps its first creator; a full factory drops the registration.
    std::pair<size_t, bool> Register(const char* name, RenderableCreator creator);
    bool RegisterChecked(const char* name, RenderableCreator creator);
    /// Null for an unregistered name.
    const sEntry* Find(const char* name) const;
    cRenderable* Create(const char* name) const;
    void Clear() { mEntries.clear(); }
    size_t Count() const { return mEntries.size(); }

private:
    std::vector<sEntry> mEntries;
};

} // namespace Pigmo2
