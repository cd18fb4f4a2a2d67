#pragma once
// The part of a moving object's render environment that carries its environment shadows: the static shadow
// regions it stands in, at most two, as two world-to-texture matrices in consecutive float slots, the
// environment's own count of shadows and two sampler slots, which the environment copies into the global
// registers whenever the object is drawn. (The scattering between an object and the camera is worked out
// per vertex by the material shaders.)

#include "core/maths/matrix44.h"

#include <cstdint>

namespace Pigmo2
{
class cLocalRenderEnv;
class cTexture;
} // namespace Pigmo2

class cEnvLightingBinding
{
public:
    /// Float slots: the two shadow projections.
    static constexpr uint32_t kFloatSlots = 2;
    static constexpr uint32_t kSamplerSlots = 2;

    /// Reserves and binds the environment's slots; no shadows yet.
    explicit cEnvLightingBinding(Pigmo2::cLocalRenderEnv& env);

    /// Into the buffer the game writes this frame: the shadows of the first two regions found at the
    /// object, each a texture with its world-to-texture matrix. A second without a first writes nothing.
    void SetEnvShadows(const Pigmo2::cTexture* first, const Matrix44& firstProjection, const Pigmo2::cTexture* second,
                       const Matrix44& secondProjection);

    const Pigmo2::cTexture* Shadow(uint32_t which) const { return which < 2 ? mShadows[which] : nullptr; }

private:
    enum eSlot : uint32_t
    {
        kShadow1Proj,
        kShadow2Proj,
    };

    /// What each of the environment's two buffers last received: an unchanged shadow is not written again,
    /// so that the environment uploads its samplers only when they change.
    struct sWritten
    {
        bool mValid = false;
        const Pigmo2::cTexture* mTextures[2] = {nullptr, nullptr};
        Matrix44 mProjections[2];
    };

    Pigmo2::cLocalRenderEnv& mEnv;
    sWritten mWritten[2];
    uint32_t mFirst = 0;        ///< First of the float slots
    uint32_t mFirstSampler = 0; ///< First of the sampler slots
    const Pigmo2::cTexture* mShadows[2] = {nullptr, nullptr};
};
