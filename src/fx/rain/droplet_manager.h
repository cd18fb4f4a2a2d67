#pragma once
// The drawing side of the drops on the screen: the droplet shader, a half-size copy of the frame that the
// drops refract, and one draw of all the drops of a view as quads.
#include "fx/rain/droplets.h"

#include "core/singleton.h"

#include <cstdint>
#include <memory>

class cShaderInstance;

namespace Gfx
{
class cVertexLayout;
}
namespace Pigmo2
{
class cRenderTargetTexture;
class cShaderRegisterDataFloat;
class cShaderRegisterDataSampler;
} // namespace Pigmo2

namespace Droplets
{

class cDropletManager : public Core::cSingleton<cDropletManager>
{
public:
    /// Finds the two registers and makes the vertex layout; the frame copy follows the back buffer's size.
    cDropletManager();
    ~cDropletManager();

    /// "DropletShader" and "SpriteShaderForFX" of the shader library.
    void LoadShaders();
    /// Draws count drops (4 vertices each) over the current view, refracting a copy of what it shows.
    void Render(size_t count, const sDropletVertex* vertices, float normalScale, float alphaScale);
    /// Copies the current view's rectangle of the colour target into the frame copy and binds it.
    void CopyFrame();
    /// Called when a race is released; nothing of the manager belongs to the race.
    void ReleaseRace() {}

    bool HasShaders() const { return mDropletShader != nullptr; }
    Pigmo2::cRenderTargetTexture* FrameCopy() const { return mFrameCopy.get(); }

private:
    void FollowBackBuffer();

    cShaderInstance* mDropletShader = nullptr;
    cShaderInstance* mSpriteShader = nullptr;
    Pigmo2::cShaderRegisterDataSampler* mFrameTexture = nullptr;
    Pigmo2::cShaderRegisterDataFloat* mNormalAlphaScale = nullptr;
    std::unique_ptr<Gfx::cVertexLayout> mLayout;
    std::unique_ptr<Pigmo2::cRenderTargetTexture> mFrameCopy;
    uint32_t mCopyWidth = 0;
    uint32_t mCopyHeight = 0;
};

} // namespace Droplets
