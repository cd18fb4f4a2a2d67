#include "fx/rain/droplet_manager.h"

#include "render/device/render_device.h"
#include "render/draw/quad_render_manager.h"
#include "render/resources/current_device.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/shader.h"
#include "render/shader/shader_instance.h"
#include "render/shader/shader_library.h"
#include "render/shader/shader_register_data.h"
#include "render/state/render_state_stack.h"
#include "render/state/sampler_state_cache.h"
#include "render/texture/render_target.h"

#include "core/maths/vector4.h"
#include "platform/gfx/device.h"

#include <algorithm>
#include <cstring>

namespace Droplets
{
namespace
{
constexpr Gfx::sVertexElement kElements[] = {
    {0, 0, Gfx::eElementType::Float3, Gfx::eElementUsage::Position, 0},
    {0, 12, Gfx::eElementType::Float2, Gfx::eElementUsage::TexCoord, 0},
    {0, 20, Gfx::eElementType::Float4, Gfx::eElementUsage::TexCoord, 1}, ///< Size, stretch, direction
    {0, 36, Gfx::eElementType::Float1, Gfx::eElementUsage::TexCoord, 2}, ///< Alpha
};

const sSamplerPair kLinearClamp[] = {
    {Gfx::eSamplerState::AddressU, uint32_t(Gfx::eAddress::Clamp)},
    {Gfx::eSamplerState::AddressV, uint32_t(Gfx::eAddress::Clamp)},
    {Gfx::eSamplerState::MinFilter, uint32_t(Gfx::eFilter::Linear)},
    {Gfx::eSamplerState::MagFilter, uint32_t(Gfx::eFilter::Linear)},
    {Gfx::eSamplerState::MipFilter, uint32_t(Gfx::eFilter::None)},
};
} // namespace

cDropletManager::cDropletManager()
{
    if (cGlobalShaderRegisters* globals = GlobalShaderRegisters())
    {
        mFrameTexture = globals->FindSampler("DropletShader_framebuffertexture");
        mNormalAlphaScale = globals->FindConstant("DropletShader_normalalphascale");
    }
    if (mFrameTexture)
        mFrameTexture->SetArray(kLinearClamp);
    if (Gfx::IDevice* device = CurrentGfxDevice())
        mLayout = device->CreateVertexLayout(kElements);
    FollowBackBuffer();
}

cDropletManager::~cDropletManager()
{
    if (mFrameTexture)
        mFrameTexture->SetTexture(nullptr);
}

void cDropletManager::LoadShaders()
{
    if (cShaderLibrary* library = ShaderLibrary())
    {
        mSpriteShader = library->FindShader("SpriteShaderForFX");
        mDropletShader = library->FindShader("DropletShader");
    }
}

void cDropletManager::FollowBackBuffer()
{
    const cRenderDevice* device = cRenderDevice::Current();
    if (!device)
        return;
    const uint32_t width = std::max(1u, device->Width() / 2), height = std::max(1u, device->Height() / 2);
    if (mFrameCopy && width == mCopyWidth && height == mCopyHeight)
        return;
    Pigmo2::sRenderTargetDesc desc;
    desc.mWidth = width;
    desc.mHeight = height;
    desc.mFormat = device->Settings().mBackBufferFormat;
    mFrameCopy = std::make_unique<Pigmo2::cRenderTargetTexture>(desc);
    mCopyWidth = width;
    mCopyHeight = height;
}

void cDropletManager::CopyFrame()
{
    Gfx::IDevice* device = CurrentGfxDevice();
    FollowBackBuffer();
    if (!device || !mFrameCopy || !mFrameCopy->Surface())
        return;
    // Only the view being drawn: the drops address the copy in the view's own units.
    const Gfx::sViewport& view = device->Viewport();
    const Gfx::sRect source{int32_t(view.mX), int32_t(view.mY), int32_t(view.mX + view.mWidth),
                            int32_t(view.mY + view.mHeight)};
    device->Copy(device->ColourTarget(), &source, mFrameCopy->Surface(), nullptr, Gfx::eFilter::Linear);
    if (mFrameTexture)
        mFrameTexture->SetTexture(mFrameCopy.get());
}

void cDropletManager::Render(size_t count, const sDropletVertex* vertices, float normalScale, float alphaScale)
{
    Gfx::IDevice* device = CurrentGfxDevice();
    cRenderStateStack* stack = cRenderStateStack::Current();
    if (count == 0 || !device || !stack || !mLayout || !mDropletShader)
        return;
    stack->PushMark();
    stack->SetDepthState(false, true, Gfx::eCompare::LessEqual);
    stack->SetCullMode(Gfx::eCull::None);
    stack->SetColourWrite(true, true, 0);
    stack->SetBlendState(true, Gfx::eBlend::SrcAlpha, Gfx::eBlend::InvSrcAlpha, Gfx::eBlendOp::Add);
    stack->Flush();
    CopyFrame();
    if (mNormalAlphaScale)
        mNormalAlphaScale->SetVector4({normalScale, alphaScale, 0.0f, 0.0f});
    if (mDropletShader->Apply())
    {
        const uint32_t quads = uint32_t(std::min(count, kMaxDroplets));
        if (void* memory = BeginQuadBatch(quads, sizeof(sDropletVertex)))
        {
            std::memcpy(memory, vertices, size_t(quads) * 4 * sizeof(sDropletVertex));
            device->SetVertexLayout(mLayout.get());
            EndQuadBatch(*device, quads);
        }
    }
    ForgetBoundShader();
    stack->Pop();
    stack->Flush();
}

} // namespace Droplets
