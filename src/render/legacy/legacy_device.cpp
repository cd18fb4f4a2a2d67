#include "render/legacy/legacy_device.h"

#include "render/device/render_device.h"
#include "render/geometry/vertex_declaration.h"
#include "render/legacy/legacy_render_states.h"
#include "render/legacy/legacy_shaders.h"
#include "render/legacy/legacy_texture_stages.h"
#include "render/legacy/primitive_batch.h"
#include "render/resources/current_device.h"
#include "render/state/render_state_stack.h"
#include "render/state/sampler_state_cache.h"

#include "core/debug_output.h"
#include "core/fatal_error.h"
#include "core/heap/kv_heap_interface.h"
#include "platform/gfx/device.h"
#include "tweak/numeric_tweak_variable.h"

uint32_t RenderDeviceFlags = 0;
bool FirstFrameClearRequest = false;
unsigned char gScreenDump = 0;

namespace
{
FrameDrawFn gFrameDraw = nullptr;
sLegacyWindowHooks gWindow;
std::unique_ptr<cLosableResouceManager> gLosableManager;
TypedTweakVariable<unsigned char> gScreenDumpVariable("renderer/kvscreendump", &gScreenDump);
float gViewportFractions[4] = {0, 0, 1, 1};

constexpr uint32_t kOpaqueBlue = 0xFF0000FF;

void OnHeapPush(Drom::cHeapArena*, size_t, void*)
{
    PushLosableMark();
}

void OnHeapPop(Drom::cHeapArena*, void*)
{
    PopLosableMark();
}
} // namespace

void SetFrameDrawCallback(FrameDrawFn callback)
{
    gFrameDraw = callback;
}

FrameDrawFn FrameDrawCallback()
{
    return gFrameDraw;
}

void SetLegacyWindowHooks(const sLegacyWindowHooks& hooks)
{
    gWindow = hooks;
}

Gfx::IDevice* LegacyDevice()
{
    return CurrentGfxDevice();
}

void InitLegacyRenderer()
{
    InitLegacyDevice();
}

void InitLegacyDevice()
{
    if (!gLosableManager)
        gLosableManager = std::make_unique<cLosableResouceManager>();
    if (gGameHeap)
        gGameHeap->AddLevelCallbacks(OnHeapPush, OnHeapPop, nullptr);
}

void ShutdownLegacyDevice()
{
    gLosableManager.reset();
}

void StartLegacyDevice()
{
    RenderDeviceFlags = 0;
    ReleaseLosableResources();
    RestoreLosableResources();
    FirstFrameClearRequest = true;
    RenderDeviceFlags = kDeviceFlagReady;
}

void PrepareForMessageBox() {}

bool LegacyBeginScene()
{
    Gfx::IDevice* device = LegacyDevice();
    if (!device || !device->BeginScene())
        return false;
    if (FirstFrameClearRequest)
    {
        device->SetColourTarget(nullptr);
        device->Clear(Gfx::kClearColour, kOpaqueBlue, 1.0f, 0);
        FirstFrameClearRequest = false;
    }
    return true;
}

void LegacyEndScene()
{
    if (Gfx::IDevice* device = LegacyDevice())
        device->EndScene();
}

void LegacyPresent()
{
    cRenderDevice* render = cRenderDevice::Current();
    if (!render)
        return;
    render->Present();
    if (render->State() == cRenderDevice::kDeviceLost)
    {
        if (gWindow.mKillFocus)
            gWindow.mKillFocus();
        RenderDeviceFlags |= kDeviceFlagLost;
    }
    else if (gScreenDump)
    {
        gScreenDump = 0;
        RenderDeviceFlags &= ~uint32_t(kDeviceFlagScreenshotRequest);
    }
}

bool RenderFrame(bool)
{
    Gfx::IDevice* device = LegacyDevice();
    if (!(RenderDeviceFlags & kDeviceFlagReady) || !gFrameDraw || !device)
        return false;
    const bool cooperative = device->Status() == Gfx::eDeviceStatus::Ready;
    if (RenderDeviceFlags & kDeviceFlagLost)
    {
        if (device->Status() == Gfx::eDeviceStatus::NeedsReset && gWindow.mHasFocus && !gWindow.mHasFocus() &&
            gWindow.mSetFocus)
            gWindow.mSetFocus();
        if (RenderDeviceFlags & kDeviceFlagLost)
        {
            LegacyPresent();
            return false;
        }
    }
    if (cooperative)
    {
        if (!LegacyBeginScene())
            return false;
        ResetLegacyRenderStates();
        ResetPrimitiveBatch();
        if (ILegacyShaders* shaders = LegacyShaders())
            shaders->ResetFrameCaches();
        ResetLegacySamplerStates();
        gFrameDraw();
        if (gWindow.mDrawFade)
            gWindow.mDrawFade();
        device->SetStream(0, nullptr, 0, 0);
        device->SetIndices(nullptr);
        for (uint32_t stage = 0; stage < 4; ++stage)
            UnbindLegacyTexture(stage);
        LegacyEndScene();
    }
    LegacyPresent();
    return true;
}

void SetViewportRect(float x, float y, float width, float height)
{
    gViewportFractions[0] = x;
    gViewportFractions[1] = y;
    gViewportFractions[2] = width;
    gViewportFractions[3] = height;
    Gfx::IDevice* device = LegacyDevice();
    if (!device)
        return;
    const Gfx::cTexture* target = device->ColourTarget() ? device->ColourTarget() : device->BackBuffer();
    const float w = float(target->Width()), h = float(target->Height());
    Gfx::sViewport viewport;
    viewport.mX = uint32_t(w * x);
    viewport.mY = uint32_t(h * y);
    viewport.mWidth = uint32_t(w * width);
    viewport.mHeight = uint32_t(h * height);
    device->SetViewport(viewport);
}

uint32_t RenderTargetWidth()
{
    Gfx::IDevice* device = LegacyDevice();
    if (!device)
        return 0;
    return device->ColourTarget() ? device->ColourTarget()->Width() : device->BackBuffer()->Width();
}

void ClearBackBuffer()
{
    cRenderDevice* render = cRenderDevice::Current();
    if (!render)
        return;
    render->SetRenderTargetSetup(nullptr);
    sClearParams clear;
    clear.mFlags = kClearTarget | kClearZBuffer | kClearStencilBuffer;
    clear.mColour[0] = clear.mColour[1] = clear.mColour[2] = clear.mColour[3] = 1.0f;
    render->Clear(clear);
}

std::unique_ptr<Gfx::cTexture> CreateTextureChecked(int width, int height, int levels, eTextureType type,
                                                    Gfx::ePool pool, uint32_t usage)
{
    if (type == eTextureType::Pal)
        return nullptr;
    Gfx::IDevice* device = LegacyDevice();
    Gfx::sTextureDesc desc;
    desc.mWidth = uint32_t(width);
    desc.mHeight = uint32_t(height);
    desc.mLevels = uint32_t(levels);
    desc.mFormat = TextureTypeFormat(type);
    desc.mUsage = usage;
    desc.mPool = pool;
    std::unique_ptr<Gfx::cTexture> texture = device ? device->CreateTexture(desc) : nullptr;
    if (!texture)
    {
        DebugPrintf("Failed to create texture %s, %dx%d, mipmap %d\n", TextureTypeName(type), width, height, levels);
        FatalError("CreateTexture call failed", -1);
    }
    return texture;
}

std::unique_ptr<Gfx::cTexture> CreateCubeTextureChecked(int size, int levels, eTextureType type)
{
    Gfx::IDevice* device = LegacyDevice();
    Gfx::sTextureDesc desc;
    desc.mShape = Gfx::eTextureShape::Cube;
    desc.mWidth = desc.mHeight = uint32_t(size);
    desc.mLevels = uint32_t(levels);
    desc.mFormat = TextureTypeFormat(type);
    std::unique_ptr<Gfx::cTexture> texture = device ? device->CreateTexture(desc) : nullptr;
    if (!texture)
    {
        DebugPrintf("Failed to create cube texture %s, size %d, mipmap %d\n", TextureTypeName(type), size, levels);
        FatalError("CreateCubeTexture call failed", -1);
    }
    return texture;
}

std::unique_ptr<Gfx::cVertexBuffer> CreateVertexBufferChecked(int bytes, uint32_t usage)
{
    Gfx::IDevice* device = LegacyDevice();
    const uint32_t rounded = (uint32_t(bytes) + 15) & ~15u;
    const Gfx::ePool pool = (usage & Gfx::kUsageDynamic) ? Gfx::ePool::Lost : Gfx::ePool::Managed;
    auto buffer = device && bytes > 0 ? device->CreateVertexBuffer(rounded, usage, pool) : nullptr;
    if (!buffer)
        FatalError("CreateVertexBuffer call failed", -1);
    return buffer;
}

std::unique_ptr<Gfx::cIndexBuffer> CreateIndexBufferChecked(int bytes, uint32_t usage)
{
    Gfx::IDevice* device = LegacyDevice();
    const Gfx::ePool pool = (usage & Gfx::kUsageDynamic) ? Gfx::ePool::Lost : Gfx::ePool::Managed;
    auto buffer = device && bytes > 0 ? device->CreateIndexBuffer(uint32_t(bytes), usage, pool) : nullptr;
    if (!buffer)
        FatalError("CreateIndexBuffer call failed", -1);
    return buffer;
}

uint8_t* LockVertexBuffer(Gfx::cVertexBuffer* buffer)
{
    return buffer ? buffer->Lock(0, 0) : nullptr;
}

uint8_t* LockIndexBuffer(Gfx::cIndexBuffer* buffer)
{
    return buffer ? buffer->Lock(0, 0) : nullptr;
}

bool UnlockVertexBuffer(Gfx::cVertexBuffer* buffer)
{
    if (!buffer)
        return false;
    buffer->Unlock();
    return true;
}

bool UnlockIndexBuffer(Gfx::cIndexBuffer* buffer)
{
    if (!buffer)
        return false;
    buffer->Unlock();
    return true;
}

void D3DStateBackup::Capture()
{
    *this = D3DStateBackup();
    Gfx::IDevice* device = LegacyDevice();
    if (!device)
        return;
    mVertexProgram = device->VertexProgram();
    mPixelProgram = device->PixelProgram();
    const Gfx::IDevice::sStream stream = device->Stream(0);
    mStream = stream.mBuffer;
    mStreamOffset = stream.mOffset;
    mStreamStride = stream.mStride;
    mIndices = device->Indices();
    mLayout = device->VertexLayout();
    device->VertexFloats(0, mConstants, kConstants);
    mTexture = device->Texture(0);
    mFlags = GetRenderStateFlags();
    mAddress[0] = device->SamplerState(0, Gfx::eSamplerState::AddressU);
    mAddress[1] = device->SamplerState(0, Gfx::eSamplerState::AddressV);
    mAddress[2] = device->SamplerState(0, Gfx::eSamplerState::AddressW);
    // The device must agree with what the newer renderer's caches believe it holds.
    if (cRenderStateStack* stack = cRenderStateStack::Current())
        stack->ResendRecorded();
    for (uint32_t i = 0; i < cSamplerStateCache::kSamplers; ++i)
        if (cSamplerStateCache* cache = SamplerStateCache(i))
            cache->ResendRecorded();
    if (cVertexDeclarationCache* declarations = cVertexDeclarationCache::Get())
        declarations->ForgetCurrent();
}

void D3DStateBackup::Restore()
{
    Gfx::IDevice* device = LegacyDevice();
    if (!device)
        return;
    device->SetVertexProgram(mVertexProgram);
    device->SetPixelProgram(mPixelProgram);
    device->SetStream(0, mStream, mStreamOffset, mStreamStride);
    device->SetIndices(mIndices);
    device->SetVertexLayout(mLayout);
    device->SetVertexFloats(0, mConstants, kConstants);
    device->SetTexture(0, mTexture);
    if (cRenderStateStack* stack = cRenderStateStack::Current())
        stack->Flush();
    for (uint32_t i = 0; i < cSamplerStateCache::kSamplers; ++i)
        if (cSamplerStateCache* cache = SamplerStateCache(i))
            cache->Apply();
    device->SetSamplerState(0, Gfx::eSamplerState::AddressU, mAddress[0]);
    device->SetSamplerState(0, Gfx::eSamplerState::AddressV, mAddress[1]);
    device->SetSamplerState(0, Gfx::eSamplerState::AddressW, mAddress[2]);
    // The newer renderer changed states behind the legacy caches.
    InvalidateLegacyStateCaches();
    SetRenderStateFlags(0, ~0u);
    SetRenderStateFlags(mFlags, ~0u);
}
