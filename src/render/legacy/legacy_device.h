#pragma once
// The legacy drawing layer's binding to the render device and the frame: every drawn frame runs through
// RenderFrame, which opens the scene, resets the layer's caches, calls the game's frame-draw callback, closes
// the scene and presents. Also viewport and clears, checked resource creation, and the device-state backup
// around the newer renderer's drawing.

#include "render/legacy/legacy_texture.h"

#include "platform/gfx/resources.h"

#include <cstdint>
#include <memory>

namespace Gfx
{
class IDevice;
}

enum eRenderDeviceFlags : uint32_t
{
    kDeviceFlagReady = 1u << 0,
    kDeviceFlagVideoModeRequest = 1u << 3,
    kDeviceFlagScreenshotRequest = 1u << 4,
    kDeviceFlagLost = 1u << 5,
};

/// The device-state word (also known as AppFlags).
extern uint32_t RenderDeviceFlags;
/// Makes the next scene start with an opaque blue clear.
extern bool FirstFrameClearRequest;
/// The screen-dump switch ("renderer/kvscreendump"), consumed by the present.
extern unsigned char gScreenDump;

using FrameDrawFn = void (*)();
void SetFrameDrawCallback(FrameDrawFn callback);
FrameDrawFn FrameDrawCallback();
/// The game window's hooks: focus messages and the fade overlay drawn at the end of each frame.
struct sLegacyWindowHooks
{
    void (*mSetFocus)() = nullptr;
    void (*mKillFocus)() = nullptr;
    bool (*mHasFocus)() = nullptr;
    void (*mDrawFade)() = nullptr;
};
void SetLegacyWindowHooks(const sLegacyWindowHooks& hooks);

/// The device the layer draws through (the render device's).
Gfx::IDevice* LegacyDevice();

/// Start-up of the legacy layer, after the renderer: the device binding (the HDR targets come with the
/// post-processing chain).
void InitLegacyRenderer();
void InitLegacyDevice();
void ShutdownLegacyDevice();
void StartLegacyDevice();
void PrepareForMessageBox();

bool RenderFrame(bool unused = false);
bool LegacyBeginScene();
void LegacyEndScene();
void LegacyPresent();

void SetViewportRect(float x, float y, float width, float height);
/// Width in pixels of the colour target drawn into (the back buffer when none is set).
uint32_t RenderTargetWidth();
void ClearBackBuffer();

/// End the game with a fatal error when the device refuses; type PAL gives null.
std::unique_ptr<Gfx::cTexture> CreateTextureChecked(int width, int height, int levels, eTextureType type,
                                                    Gfx::ePool pool, uint32_t usage);
std::unique_ptr<Gfx::cTexture> CreateCubeTextureChecked(int size, int levels, eTextureType type);
/// Bytes rounded up to a multiple of 16; dynamic usage goes to the Lost pool.
std::unique_ptr<Gfx::cVertexBuffer> CreateVertexBufferChecked(int bytes, uint32_t usage);
std::unique_ptr<Gfx::cIndexBuffer> CreateIndexBufferChecked(int bytes, uint32_t usage);

/// Whole-buffer locks; null when the lock fails.
uint8_t* LockVertexBuffer(Gfx::cVertexBuffer* buffer);
uint8_t* LockIndexBuffer(Gfx::cIndexBuffer* buffer);
bool UnlockVertexBuffer(Gfx::cVertexBuffer* buffer);
bool UnlockIndexBuffer(Gfx::cIndexBuffer* buffer);

/// The device state the legacy layer hands to the newer renderer and takes back.
class D3DStateBackup
{
public:
    static constexpr uint32_t kConstants = 64;
    void Capture();
    void Restore();

private:
    Gfx::cVertexProgram* mVertexProgram = nullptr;
    Gfx::cPixelProgram* mPixelProgram = nullptr;
    Gfx::cVertexBuffer* mStream = nullptr;
    uint32_t mStreamOffset = 0;
    uint32_t mStreamStride = 0;
    Gfx::cVertexLayout* mLayout = nullptr;
    Gfx::cIndexBuffer* mIndices = nullptr;
    uint32_t mFlags = 0;
    Gfx::cTexture* mTexture = nullptr;
    float mConstants[kConstants * 4] = {};
    uint32_t mAddress[3] = {};
};
