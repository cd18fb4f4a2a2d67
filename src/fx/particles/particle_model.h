#pragma once
// The bridge between a pool and the render engine. A particle model is an in-memory model with one
// renderable that draws whatever buffers its pool handed over; a particle instance places such a model in
// the scene manager "main", so that the main pass draws it from its bucket.
//
// The renderable keeps two halves of a draw description: the pool writes the back half during the frame's
// drawing preparation, and the frame end makes it the drawn one, so a half is never changed while it may be
// drawn.
#include "render/model/model_base.h"
#include "render/model/model_instance.h"
#include "render/renderable/renderable.h"

#include <memory>
#include <string>

namespace Gfx
{
class cIndexBuffer;
class cVertexBuffer;
} // namespace Gfx
namespace Pigmo2
{
class cTexture;
}
namespace Scene
{
class cSceneObject;
}
class cRenderItem;
class cShaderInstance;
class cVertexDeclaration;

/// What one half of the renderable draws. The buffers belong to the pool.
struct sParticleDrawDesc
{
    Gfx::cVertexBuffer* mVertices = nullptr;
    Gfx::cIndexBuffer* mIndices = nullptr; ///< Null for a line list
    uint32_t mStride = 0;
    uint32_t mVertexCount = 0;
    uint32_t mIndexCount = 0;
    uint32_t mDrawCount = 0; ///< Elements; 0 draws nothing
    bool mLines = false;     ///< Two vertices a segment, no indices
};

class cParticleFaceRenderable : public Pigmo2::cRenderable
{
public:
    cParticleFaceRenderable() = default;

    void Draw() override;
    /// Unbounded, so particles are never culled.
    const sRenderableBox& GetBox() const override;
    const sRenderableSphere& GetSphere() const override;

    void SetBack(const sParticleDrawDesc& desc) { mHalves[mCurrent ^ 1] = desc; }
    void FlipHalves() { mCurrent ^= 1; }
    /// Both halves draw nothing.
    void ClearCounts();
    /// The pool's buffers went with a device reset: nothing is drawn until the next hand-over.
    void ForgetBuffers() { ClearCounts(); }
    const sParticleDrawDesc& Current() const { return mHalves[mCurrent]; }

private:
    sParticleDrawDesc mHalves[2];
    uint32_t mCurrent = 0;
};

/// The vertex layouts of the pools.
enum class eParticleVertex : uint8_t
{
    Faceme,   ///< 60 bytes
    Skidmark, ///< 36 bytes
    GrassBit, ///< 44 bytes
    Spark,    ///< 36 bytes: position 4, colour 4, one float
    Glow,     ///< 44 bytes
};

class cParticleModel : public Model::cModelBase
{
public:
    /// The renderable is drawn from the bucket with the material shader of that name, its sampler given the
    /// texture (none: the shared transparent texture).
    cParticleModel(const std::string& name, const std::string& bucketAndShader, const Pigmo2::cTexture* texture,
                   eParticleVertex vertex);
    ~cParticleModel() override;

    cParticleFaceRenderable& Renderable() { return mRenderable; }
    /// False when the bucket, the shader or the declaration was missing: the model then draws nothing.
    bool IsDrawable() const { return mDrawable; }

private:
    cParticleFaceRenderable mRenderable;
    std::unique_ptr<cShaderInstance> mMaterial;
    bool mDrawable = false;
};

/// A particle model placed in "main" at the identity transform.
class cParticleInstance
{
public:
    cParticleInstance(cParticleModel& model, const char* debugName);
    ~cParticleInstance();
    cParticleInstance(const cParticleInstance&) = delete;
    cParticleInstance& operator=(const cParticleInstance&) = delete;

    const char* DebugName() const { return mDebugName; }

private:
    const char* mDebugName;
    std::unique_ptr<Model::cModelInstance> mInstance;
    std::unique_ptr<Scene::cSceneObject> mObject;
};

/// The vertex declaration of a layout (made once and shared by the declaration cache); null without a
/// device or cache.
cVertexDeclaration* ParticleVertexDeclaration(eParticleVertex vertex);
