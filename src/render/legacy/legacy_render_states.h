#pragma once
// The legacy layer's render state: callers describe the state they want as one 32-bit flag word and a mask
// of the bits they change; the changed fields become the few device states that depend on them, through a
// cache that sends a state only when its value differs from the one last sent.

#include "platform/gfx/types.h"

#include <cstdint>

/// Fields of the flag word.
namespace LegacyFlags
{
constexpr uint32_t kCullClockwise = 1u << 0;
constexpr uint32_t kNoCull = 1u << 1;
constexpr uint32_t kWireframe = 1u << 2;
constexpr uint32_t kPoints = 1u << 3;
constexpr uint32_t kMipFilter = 1u << 4;
constexpr uint32_t kStencil = 1u << 5;
constexpr uint32_t kSpecular = 1u << 6;
constexpr uint32_t kNoClipping = 1u << 7;
constexpr uint32_t kNoColourWrite = 1u << 10;
constexpr uint32_t kNoAlphaWrite = 1u << 11;
constexpr uint32_t kDepthShift = 12;
constexpr uint32_t kDepthMask = 7u << kDepthShift;
constexpr uint32_t kBlendShift = 16;
constexpr uint32_t kBlendMask = 31u << kBlendShift;
constexpr uint32_t kAnisoShift = 21;
constexpr uint32_t kAnisoMask = 3u << kAnisoShift;
constexpr uint32_t kAlphaLess = 1u << 23;
constexpr uint32_t kAlphaRefShift = 24;
constexpr uint32_t kAlphaRefMask = 0xFFu << kAlphaRefShift;

constexpr uint32_t kCullGroup = kCullClockwise | kNoCull;
constexpr uint32_t kRasterGroup = 0x8FEC; ///< Fill, stencil, specular, clipping and colour write
constexpr uint32_t kAlphaGroup = kAlphaLess | kAlphaRefMask;
} // namespace LegacyFlags

void SetRenderStateFlags(uint32_t value, uint32_t mask);
uint32_t GetRenderStateFlags();
/// Frame start: every cache forgotten, the modifier words rebuilt from the settings.
void ResetLegacyRenderStates();
void ResetLegacySamplerStates();
/// Makes the caches forget what the device holds (another layer used the device).
void InvalidateLegacyStateCaches();

/// Through the caches; stages 0 to 3.
void SetLegacySamplerState(uint32_t stage, Gfx::eSamplerState state, uint32_t value);
void SetLegacyTextureStageState(uint32_t stage, Gfx::eStageState state, uint32_t value);
void SetLegacyRenderState(Gfx::eRenderState state, uint32_t value);
/// Device states sent since the last reset (statistics and tests).
uint32_t LegacyStatesSent();

/// function: eCompare index 0-7; the operations: eStencilOp indices 0-7 before RemapStencilOp.
void SetLegacyStencil(uint32_t function, uint32_t reference, uint32_t failOp, uint32_t depthFailOp, uint32_t passOp,
                      uint32_t readMask, uint32_t writeMask);
uint32_t RemapStencilOp(uint32_t op);

/// Mip biases worked out at the frame start.
float LegacyNormalMipBias();
float LegacyDetailMipBias();
