#include "render/shader/debug_texture_list.h"

#include "render/draw/quad_render_manager.h"
#include "render/draw/screen_quad_renderer.h"
#include "render/resources/current_device.h"
#include "render/shader/shader_instance.h"
#include "render/state/render_state_stack.h"
#include "render/texture/texture.h"

#include "platform/gfx/device.h"

#include <cstring>

namespace
{
constexpr float kLeft = -0.9f;  ///< Clip-space x of the first quad
constexpr float kStep = 0.275f; ///< From one quad to the next
constexpr float kWidth = 0.25f;
constexpr float kTop = 0.6f;
constexpr float kBottom = 0.35f;
} // namespace

cDebugTextureList::cDebugTextureList() = default;

cDebugTextureList::~cDebugTextureList() = default;

void cDebugTextureList::Init()
{
    mInstance = std::make_unique<cShaderInstance>("SpriteShaderForFX");
}

bool cDebugTextureList::Add(const Pigmo2::cTexture* texture)
{
    if (mCount >= kCapacity || !texture)
        return false;
    mTextures[mCount++] = texture;
    return true;
}

void cDebugTextureList::Draw()
{
    Gfx::IDevice* device = CurrentGfxDevice();
    cRenderStateStack* stack = cRenderStateStack::Current();
    cScreenQuadRenderer* quads = cScreenQuadRenderer::Get();
    if (!device || !stack || !quads || !mInstance || mCount == 0)
    {
        mCount = 0;
        return;
    }
    stack->PushMark();
    stack->SetDepthState(false, false, Gfx::eCompare::LessEqual);
    stack->SetCullMode(Gfx::eCull::None);
    stack->SetColourWrite(true, true, 0);
    stack->SetBlendState(true, Gfx::eBlend::SrcAlpha, Gfx::eBlend::InvSrcAlpha, Gfx::eBlendOp::Add);
    stack->Flush();
    for (uint32_t i = 0; i < mCount; ++i)
    {
        const float a = kStep * float(i) + kLeft;
        const sScreenQuadVertex quad[4] = {
            {a, kTop, 0, 0, 0}, {a + kWidth, kTop, 0, 1, 0}, {a + kWidth, kBottom, 0, 1, 1}, {a, kBottom, 0, 0, 1}};
        if (!mInstance->Apply())
            break;
        mTextures[i]->Bind(0);
        device->SetVertexLayout(quads->Layout());
        if (void* memory = BeginQuadBatch(1, sizeof(sScreenQuadVertex)))
        {
            std::memcpy(memory, quad, sizeof(quad));
            EndQuadBatch(*device, 1);
        }
    }
    mTextures.fill(nullptr);
    mCount = 0;
    stack->Pop();
}
