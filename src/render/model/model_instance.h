#pragma once
// Model instances place a model in the world. Each owns a local render environment whose registers are
// double-buffered: the update writes the half its buffer index names, the draw reads the other, and the
// halves swap once a frame.

#include "render/bucket/render_env.h"
#include "render/model/model_base.h"

#include "core/maths/box3.h"
#include "core/maths/frustum.h"
#include "core/maths/matrix43.h"
#include "core/maths/vector3.h"

#include <memory>
#include <string_view>

namespace Pigmo2
{
class cView;
class cTextureManager;
class cMaterialComboManager;
class cStaticShadowManager;
} // namespace Pigmo2

namespace Model
{

class cModelFile;
class cBigModelFile;

/// The shadow casters' pass: view updates for it run only when asked for.
constexpr uint32_t kShadowPass = 1;

class cModelInstanceBase
{
public:
    /// Takes the environment; without one it makes the six-register local environment.
    explicit cModelInstanceBase(std::unique_ptr<Pigmo2::cLocalRenderEnv> env = nullptr);
    virtual ~cModelInstanceBase();
    cModelInstanceBase(const cModelInstanceBase&) = delete;
    cModelInstanceBase& operator=(const cModelInstanceBase&) = delete;

    /// The per-frame update: publishes the world frame into the update half. Derived classes move the frame
    /// first.
    virtual void SetTransform(float timeStep);
    /// Fills the view-dependent registers of the draw half. Skipped for the shadow pass unless asked for.
    virtual void UpdateForView(Pigmo2::cView& view, uint32_t pass);
    virtual void Submit(uint32_t exclusionMask) = 0;
    /// Submits a level for the shadow maps (the finest unless told otherwise) and lets the next view update
    /// run for their pass. The level the views chose is kept: the main view, drawn after the maps, submits
    /// at it.
    void SubmitShadowCaster(int32_t level = 0);
    /// The level of detail the views draw at.
    int32_t ChosenLevel() const;
    virtual void FlipBuffers();
    virtual void SetWorldSphere(const sSphere&) {}
    virtual sSphere GetWorldSphere() const { return UnboundedSphere(); }
    virtual void SetWorldBox(const Box3&) {}
    virtual Box3 GetWorldBox() const { return UnboundedBox(); }
    virtual sSphere GetLocalSphere() const { return UnboundedSphere(); }
    virtual Box3 GetLocalBox() const { return UnboundedBox(); }

    /// Stores the frame only; the next SetTransform publishes it.
    void SetWorldMatrix(const Matrix43& frame) { mWorld = frame; }
    const Matrix43& WorldMatrix() const { return mWorld; }
    void SetLightDirection(const Vector3& direction) { mLightDirection = direction; }
    const Vector3& LightDirection() const { return mLightDirection; }
    /// Lets the next view update run for the shadow pass.
    void RequestShadowPass() { mShadowPass = true; }
    bool ShadowPassRequested() const { return mShadowPass; }
    Pigmo2::cLocalRenderEnv* Env() const { return mEnv.get(); }

private:
    std::unique_ptr<Pigmo2::cLocalRenderEnv> mEnv;
    Matrix43 mWorld;
    Vector3 mLightDirection{0.0f, -1.0f, 0.0f};
    bool mShadowPass = false;
};

/// World sphere and box of a local sphere and box placed by frame (the radius is not scaled).
sSphere TransformSphere(const sSphere& local, const Matrix43& frame);
Box3 TransformBox(const Box3& local, const Matrix43& frame);

/// An instance of a model built in memory (particles).
class cModelInstance : public cModelInstanceBase
{
public:
    explicit cModelInstance(cModelBase* model);

    void SetTransform(float timeStep) override;
    void Submit(uint32_t exclusionMask) override;
    sSphere GetWorldSphere() const override { return mWorldSphere; }
    /// The box computed by the update; GetWorldBox stays unbounded, so culling never drops the instance.
    virtual Box3 GetModelWorldBox() const { return mWorldBox; }

private:
    cModelBase* mModel;
    sSphere mWorldSphere = UnboundedSphere();
    Box3 mWorldBox = UnboundedBox();
};

/// An instance of a model file shared by name through the model registry.
class cModelInstanceFile : public cModelInstanceBase
{
public:
    cModelInstanceFile(std::string_view name, std::unique_ptr<Pigmo2::cLocalRenderEnv> env,
                       Pigmo2::cTextureManager* textures, Pigmo2::cMaterialComboManager* materials,
                       bool loadSideShaders, bool privateCopy);
    cModelInstanceFile(std::string_view name, Pigmo2::cTextureManager* textures,
                       Pigmo2::cMaterialComboManager* materials, bool loadSideShaders, bool privateCopy)
        : cModelInstanceFile(name, nullptr, textures, materials, loadSideShaders, privateCopy)
    {
    }
    /// An instance of its own copy of a loaded model, drawn in other materials: the copy shares the source's
    /// geometry (cModelFile's sharing constructor).
    cModelInstanceFile(const cModelFile& source, std::unique_ptr<Pigmo2::cLocalRenderEnv> env,
                       Pigmo2::cTextureManager* textures, Pigmo2::cMaterialComboManager* materials);
    ~cModelInstanceFile() override;

    void SetTransform(float timeStep) override;
    void Submit(uint32_t exclusionMask) override;
    sSphere GetWorldSphere() const override { return mWorldSphere; }
    Box3 GetWorldBox() const override { return mWorldBox; }
    sSphere GetLocalSphere() const override;
    Box3 GetLocalBox() const override;

    cModelFile* ModelFile() const { return mModel; }

private:
    void LoadModel(std::string_view name, Pigmo2::cTextureManager* textures, Pigmo2::cMaterialComboManager* materials,
                   bool loadSideShaders, bool privateCopy);

    cModelFile* mModel = nullptr;
    std::unique_ptr<cModelFile> mOwnModel; ///< A private copy, or one the registry had no room for
    sSphere mWorldSphere = UnboundedSphere();
    Box3 mWorldBox = UnboundedBox();
};

/// An instance of a big model (the track), whose items are culled one by one against the last view.
class cBigModelInstanceFile : public cModelInstanceBase
{
public:
    cBigModelInstanceFile(std::string_view name, Pigmo2::cTextureManager* textures,
                          Pigmo2::cMaterialComboManager* materials, std::unique_ptr<Pigmo2::cLocalRenderEnv> env,
                          bool deferLoad);
    /// No model yet: a derived class sets it.
    explicit cBigModelInstanceFile(std::unique_ptr<Pigmo2::cLocalRenderEnv> env);
    ~cBigModelInstanceFile() override;

    void UpdateForView(Pigmo2::cView& view, uint32_t pass) override;
    /// Items whose renderable's sphere is inside the kept frustum; levels and the mask are not applied.
    void Submit(uint32_t exclusionMask) override;

    cBigModelFile* ModelFile() const { return mModel; }
    /// The shadow regions of "NAME.shadows" beside the model; none without the file.
    const Pigmo2::cStaticShadowManager* StaticShadows() const { return mStaticShadows.get(); }

protected:
    void SetModelFile(cBigModelFile* model) { mModel = model; }
    /// For a model read by its owner: the shadow regions of "name.shadows".
    void LoadStaticShadows(std::string_view name);

private:
    cBigModelFile* mModel = nullptr;
    std::unique_ptr<cBigModelFile> mOwnModel;
    std::unique_ptr<Pigmo2::cStaticShadowManager> mStaticShadows;
    Frustum mFrustum;
};

} // namespace Model
