#include "render/shader/screen_pass.h"

#include "render/device/render_device.h"
#include "render/draw/screen_quad_renderer.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/shader.h"

#include "platform/gfx/device.h"

cScreenPass::cScreenPass()
{
    if (cGlobalShaderRegisters* globals = GlobalShaderRegisters())
        mSampler = globals->FindSampler("SpriteShader_texture");
}

void cScreenPass::RenderPass(sRenderTargetSetup* setup, const Pigmo2::cTexture* source,
                             std::span<const sSamplerPair> states, cShader& shader)
{
    if (mSampler)
    {
        mSampler->SetArray(states);
        mSampler->SetTexture(source);
    }
    cRenderDevice* device = cRenderDevice::Current();
    if (device)
    {
        if (Gfx::IDevice* gfx = device->Device())
            gfx->SetDepthTarget(nullptr);
        device->SetRenderTargetSetup(setup);
    }
    shader.Bind();
    cScreenQuadRenderer* quads = cScreenQuadRenderer::Get();
    if (!quads)
        return;
    if (device && device->Device())
        device->Device()->SetVertexLayout(quads->Layout());
    const sRenderTargetSetup* bound = device ? device->CurrentSetup() : setup;
    const float offset[2] = {bound ? bound->mHalfPixelX : 0.0f, bound ? bound->mHalfPixelY : 0.0f};
    quads->DrawFullScreenOffset(offset, false);
}
