#pragma once
// Full-screen passes: a shader drawn over a whole render-target set-up, reading one source texture through
// the global sampler "SpriteShader_texture" (post-processing, copies, blurs).

#include "render/state/sampler_state_cache.h"

#include <span>

class cShader;
struct sRenderTargetSetup;

namespace Pigmo2
{
class cShaderRegisterDataSampler;
class cTexture;
} // namespace Pigmo2

class cScreenPass
{
public:
    /// Finds "SpriteShader_texture"; without it the passes bind no source texture.
    cScreenPass();

    /// Sets the source texture with its sampler states, unbinds the depth surface, binds the set-up and the
    /// shader and draws the full-screen quad moved by the set-up's half-pixel offsets.
    void RenderPass(sRenderTargetSetup* setup, const Pigmo2::cTexture* source, std::span<const sSamplerPair> states,
                    cShader& shader);

private:
    Pigmo2::cShaderRegisterDataSampler* mSampler = nullptr;
};
