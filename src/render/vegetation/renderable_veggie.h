#pragma once
// Grass and bushes: a track model's renderable whose vertices are quads of four, drawn under the face-me
// set it shares with other renderables of the same card shapes.

#include "render/renderable/renderable.h"
#include "render/vegetation/veggie_manager.h"

namespace Veggie
{

class cRenderableVeggie : public Pigmo2::cRenderable
{
public:
    static constexpr uint32_t kVeggieFlags = 0x40;
    /// Quads of one draw: as many as the shared quad index buffer's indices hold as whole triangle pairs.
    static constexpr uint32_t kQuadsPerBatch = 4 * Pigmo2::cQuadIndexBuffer::kMaxQuads / 6;

    bool LoadOld(Loader& loader, Pigmo2::cTextureManager*, Pigmo2::cMaterialComboManager*,
                 std::span<Pigmo2::cVertexData* const> vertexData) override;
    void PreDraw() override;
    void Draw() override;
    const sRenderableBox& GetBox() const override { return mBox; }
    const sRenderableSphere& GetSphere() const override { return mSphere; }
    uint32_t GetStride() const override { return mDrawCall.mStride; }
    const Pigmo2::sDrawCall* GetDrawCall() const override { return &mDrawCall; }
    bool BreaksBatch() const override;

    int32_t SetIndex() const { return mSetIndex; }
    float CullDistance() const { return mCullDistance; }
    const Vector3& WorldOffset() const { return mWorldOffset; }

    Pigmo2::sDrawCall mDrawCall; ///< mActive is the number of quads

private:
    Vector3 mWorldOffset;
    int32_t mSetIndex = -1;
    float mCullDistance = 0.0f; ///< Metres from the camera to the sphere's centre
    sRenderableBox mBox;
    sRenderableSphere mSphere;
};

/// Enters "cRenderableVeggie" into the renderable factory; false when the factory is full.
bool RegisterRenderableVeggie(Pigmo2::cRenderableFactory& factory);

} // namespace Veggie
