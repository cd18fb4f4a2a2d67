#pragma once
// Prepared models ("<name>.model"): renderables, device buffers and render items laid out ahead, read in one
// go. Nothing in the game makes them yet; the ordinary model file is ".caff".

#include "render/model/model_file.h"
#include "render/renderable/renderable.h"

#include "platform/gfx/resources.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Model
{

/// One indexed primitive group of a prepared model.
class cModelRenderable : public Pigmo2::cRenderable
{
public:
    cModelRenderable(ePrimitiveType primitive, Gfx::cVertexBuffer* vertices, uint32_t vertexCount, uint32_t stride,
                     Gfx::cIndexBuffer* indices, uint32_t indexCount, uint32_t flags);
    void Draw() override;
    const sRenderableBox& GetBox() const override { return mBox; }
    const sRenderableSphere& GetSphere() const override { return mSphere; }
    uint32_t GetStride() const override { return mStride; }

    ePrimitiveType Primitive() const { return mPrimitive; }
    uint32_t IndexCount() const { return mIndexCount; }

private:
    ePrimitiveType mPrimitive;
    Gfx::cVertexBuffer* mVertices;
    uint32_t mVertexCount;
    uint32_t mStride;
    Gfx::cIndexBuffer* mIndices;
    uint32_t mIndexCount;
    sRenderableBox mBox;
    sRenderableSphere mSphere;
};

class cLoadedModel : public cModelFile
{
public:
    /// Reads "<name>.model"; managers given as null are found or made under the name, as for a model file.
    cLoadedModel(std::string_view name, Pigmo2::cTextureManager* textures, Pigmo2::cMaterialComboManager* materials);
    /// Reads the path as it is.
    cLoadedModel(std::string_view path, Pigmo2::cMaterialComboManager* materials);
    ~cLoadedModel() override;

    /// False, with a debug line naming the file, when it is missing or damaged; a damaged model keeps nothing.
    bool LoadPrepared(const char* path);
    bool Loaded() const { return mLoaded; }

    // The form stores no bounds: the model passes every culling test.
    Box3 GetBoundingBox() const override { return UnboundedBox(); }
    sSphere GetBoundingSphere() const override { return UnboundedSphere(); }

    size_t PreparedRenderableCount() const { return mRenderables.size(); }
    cModelRenderable& PreparedRenderable(size_t i) const { return *mRenderables[i]; }
    size_t VertexBufferCount() const { return mVertexBuffers.size(); }
    size_t IndexBufferCount() const { return mIndexBuffers.size(); }

private:
    struct sTables;
    bool ReadTables(Loader& loader, const char* path, sTables& tables);
    bool ReadImage(const std::vector<uint8_t>& image, const char* path, sTables& tables);
    void Clear();

    std::vector<std::unique_ptr<cModelRenderable>> mRenderables;
    std::vector<std::unique_ptr<Gfx::cVertexBuffer>> mVertexBuffers;
    std::vector<std::unique_ptr<Gfx::cIndexBuffer>> mIndexBuffers;
    bool mLoaded = false;
};

} // namespace Model
