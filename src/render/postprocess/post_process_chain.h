#pragma once
// The post-processing chain: the race scene is drawn into a scene target of the back buffer's size; the
// chain reduces it to a row of smaller copies, lets the eye adapt to the luminance of the smallest, blurs
// its bright parts (bloom) and writes the tone-mapped scene with the bloom added into the destination,
// optionally blurred by depth. Disabled, it copies the scene across unchanged.

#include "platform/gfx/types.h"
#include "render/device/render_device.h"
#include "render/postprocess/post_process_passes.h"

#include <cstdint>
#include <memory>
#include <vector>

class cShader;

namespace Pigmo2
{
class cRenderTargetTexture;
class cDepthBufferTexture;
class cShaderRegisterDataSampler;
} // namespace Pigmo2

struct sPostProcessConfig
{
    Gfx::eFormat mSceneFormat = Gfx::eFormat::A16B16G16R16F; ///< A8R8G8B8 where float targets are missing
    Gfx::eFormat mDepthFormat = Gfx::eFormat::D24S8;
    uint32_t mLevels = 3; ///< Down-sample levels, each half the size of the one above
    Gfx::eFormat mLevelFormat = Gfx::eFormat::A16B16G16R16F;
    bool mToneMapping = true;
    float mLuminanceBlurSigma = 0.0f; ///< In texels of the 16 x 16 luminance map; 0 = a box
    bool mBloom = true;
    Gfx::eFormat mBloomFormat = Gfx::eFormat::A16B16G16R16F;
    Gfx::eFormat mBloomResultFormat = Gfx::eFormat::A8R8G8B8;
    bool mDepthOfField = false;
    Gfx::eFormat mDepthOfFieldFormat = Gfx::eFormat::A8R8G8B8;
};

class cPostProcessChain
{
public:
    /// Becomes the chain; its targets follow the render device's back-buffer size.
    explicit cPostProcessChain(const sPostProcessConfig& config = {});
    ~cPostProcessChain();
    cPostProcessChain(const cPostProcessChain&) = delete;
    cPostProcessChain& operator=(const cPostProcessChain&) = delete;
    static cPostProcessChain* Get();

    /// Remakes the targets when the back buffer changed size; false when no scene target could be made.
    bool Prepare();
    /// The next frame's eye takes the scene's luminance at once, as after a cut.
    void ResetAdaptation() { mToneMap.ResetAdaptation(); }
    /// Where the scene is drawn: the scene target and its depth, full viewport. Null before Prepare succeeded.
    sRenderTargetSetup* SceneSetup() { return mSceneTarget ? &mSceneSetup : nullptr; }
    /// The scene, adapted, bloomed and tone-mapped, into destination (null: the back buffer).
    void Render(sRenderTargetSetup* destination);

    void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool Enabled() const { return mEnabled; }
    /// Depth of field for this scene; it runs only when the configuration has it and a depth texture exists.
    void SetDepthOfFieldWanted(bool wanted) { mDepthOfFieldWanted = wanted; }
    bool DepthOfFieldActive() const { return mDepthOfField && mDepthOfFieldWanted; }
    cToneMapPass& ToneMap() { return mToneMap; }
    cBloomPass& Bloom() { return mBloom; }
    cDepthOfFieldPass& DepthOfField() { return mDepthOfFieldPass; }
    Pigmo2::cRenderTargetTexture* SceneTarget() const { return mSceneTarget.get(); }
    /// On (the default), a scene that reduces evenly to an eighth, with no depth of field to read the half
    /// size, is reduced in one pass and leaves the levels above the smallest as they were; off, by halves.
    void SetOnePassDownSample(bool on) { mOnePassDownSample = on; }
    Pigmo2::cRenderTargetTexture* BloomTarget() const { return mBloom.Result(); }
    /// Down-sample level i, half the size of level i - 1 (level 0: half the scene); null beyond the levels.
    Pigmo2::cRenderTargetTexture* Level(uint32_t i) const;
    uint32_t LevelCount() const { return uint32_t(mLevels.size()); }

private:
    void MakeTargets(uint32_t width, uint32_t height);
    Gfx::eFormat ChooseDepthFormat();
    const Pigmo2::cTexture* DownSample();
    bool DownSampleOnePass();
    void Composite(sRenderTargetSetup* destination, const Pigmo2::cTexture* scene);

    sPostProcessConfig mConfig;
    bool mEnabled = true;
    bool mDepthOfField = false; ///< The configuration's, while a depth texture exists
    bool mDepthOfFieldWanted = false;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    std::unique_ptr<Pigmo2::cRenderTargetTexture> mSceneTarget;
    std::unique_ptr<Pigmo2::cDepthBufferTexture> mDepthTarget;
    sRenderTargetSetup mSceneSetup;
    std::vector<sPostTarget> mLevels;
    std::unique_ptr<cPostPassDrawer> mDrawer;
    cShader* mCopyShader = nullptr;
    cShader* mEighthShader = nullptr;
    Pigmo2::cShaderRegisterDataFloat* mEighthConsts = nullptr;
    bool mOnePassDownSample = true;
    cShader* mCompositeShader = nullptr;
    Pigmo2::cShaderRegisterDataFloat* mBloomCurve = nullptr;
    Pigmo2::cShaderRegisterDataSampler* mBloomSampler = nullptr;
    cToneMapPass mToneMap;
    cBloomPass mBloom;
    cDepthOfFieldPass mDepthOfFieldPass;
};
