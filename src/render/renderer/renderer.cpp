#include "render/renderer/renderer.h"

#include "render/draw/quad_render_manager.h"
#include "render/draw/screen_quad_renderer.h"
#include "render/geometry/draw_primitive.h"
#include "render/geometry/vertex_declaration.h"
#include "render/legacy/primitive_batch.h"
#include "render/renderable/renderable.h"
#include "render/shader/builtin_shaders.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/shader_library.h"
#include "render/shader/shader_set.h"
#include "render/state/render_state_stack.h"
#include "render/state/sampler_state_cache.h"
#include "render/texture/texture.h"

namespace
{
constexpr uint32_t kDeclarationCapacity = 256;
constexpr uint32_t kQuadCapacity = 10000;

struct sRenderer
{
    std::unique_ptr<cRenderDevice> mDevice;
    std::unique_ptr<cGlobalShaderRegisters> mGlobalRegisters;
    std::unique_ptr<cShaderManager> mShaderManager;
    std::unique_ptr<cShaderLibrary> mShaderLibrary;
    std::unique_ptr<cRenderStateStack> mStateStack;
    std::unique_ptr<cVertexDeclarationCache> mDeclarations;
    std::unique_ptr<Pigmo::cQuadRenderManager> mQuads;
    std::unique_ptr<Pigmo2::cDrawPrimitive> mDraw;
    std::unique_ptr<cScreenQuadRenderer> mScreenQuads;
    std::unique_ptr<Pigmo2::cRenderableFactory> mFactory;
};
sRenderer gRenderer;

Pigmo2::cRenderable* CreateRenderableGeom()
{
    return new Pigmo2::cRenderableGeom();
}
} // namespace

bool InitRenderer(const sRenderDeviceSettings& settings, std::unique_ptr<Gfx::IDevice> device)
{
    gRenderer.mDevice = std::make_unique<cRenderDevice>();
    if (!gRenderer.mDevice->Create(settings, std::move(device)))
        return false;
    Gfx::IDevice& gfx = *gRenderer.mDevice->Device();
    gRenderer.mGlobalRegisters = std::make_unique<cGlobalShaderRegisters>();
    // Simple shaders: forced, or allowed on hardware of shader model 2.
    const Gfx::sCaps& caps = gfx.Caps();
    const bool simple = settings.mForceSimpleShaders || (settings.mAllowSimpleShaders && caps.mVertexShaderMajor == 2 &&
                                                         caps.mPixelShaderMajor == caps.mVertexShaderMajor);
    gRenderer.mShaderManager = std::make_unique<cShaderManager>(simple);
    gRenderer.mShaderLibrary = std::make_unique<cShaderLibrary>();
    gRenderer.mStateStack = std::make_unique<cRenderStateStack>(&gfx);
    gRenderer.mStateStack->MakeCurrent(true);
    gRenderer.mStateStack->SetDefaults();
    CreateSamplerStateCaches(&gfx);
    gRenderer.mDeclarations = std::make_unique<cVertexDeclarationCache>(kDeclarationCapacity);
    SetupDefaultSamplerPairs();
    CompileBuiltinShaders();
    gRenderer.mQuads = std::make_unique<Pigmo::cQuadRenderManager>(gfx, kQuadCapacity);
    if (!Pigmo2::cDrawPrimitive::Exists())
        gRenderer.mDraw = std::make_unique<Pigmo2::cDrawPrimitive>();
    gRenderer.mScreenQuads = std::make_unique<cScreenQuadRenderer>(gfx);
    gRenderer.mFactory = std::make_unique<Pigmo2::cRenderableFactory>();
    gRenderer.mFactory->Register("cRenderableGeom", CreateRenderableGeom);
    return true;
}

void ShutdownRenderer()
{
    if (gRenderer.mFactory)
        gRenderer.mFactory->Clear();
    gRenderer.mFactory.reset();
    gRenderer.mQuads.reset();
    gRenderer.mScreenQuads.reset();
    gRenderer.mDraw.reset();
    ReleaseBuiltinShaders();
    FreePrimitiveBatch();
    FreeDefaultSamplerPairs();
    gRenderer.mGlobalRegisters.reset();
    Pigmo2::DestroyDefaultTextures();
    gRenderer.mShaderLibrary.reset();
    gRenderer.mStateStack.reset();
    DestroySamplerStateCaches();
    gRenderer.mDeclarations.reset();
    gRenderer.mShaderManager.reset();
    gRenderer.mDevice.reset();
}
