#pragma once
// Binding textures in the legacy layer: up to four textures, a blend-mode byte per stage and a flag word. With
// pixel shaders the legacy shader set picks the shader for the mode word; without them the built-in texture
// stages draw in as many passes as the modes need.

#include <cstdint>

class Texture;

/// Lets the race drawing change a bind before it happens.
using TextureBindHookFn = void (*)(uint32_t* stageCount, const Texture* textures[4], uint32_t* modes,
                                   uint32_t* vertexShaderKind, int32_t filters[4]);
extern TextureBindHookFn TextureBindHook;

/// Stage i takes textures[indices[i]] (none for a negative index) while mode byte i is not 0. Returns the
/// number of stages.
uint32_t BindTextureStages(const Texture* const* textures, const int32_t indices[4], uint32_t modes, uint32_t flags,
                           uint32_t vertexShaderKind, const int32_t* filters);
/// Stage 0 only, with mode byte 0x21; none unbinds it.
uint32_t BindTexture(const Texture* texture, uint32_t vertexShaderKind = 0);
uint32_t BindTextureList(const Texture* const* textures, uint32_t modes, uint32_t flags, uint32_t vertexShaderKind,
                         const int32_t* filters);
/// Fixed-function path: sets up the next pass and answers whether one is pending.
bool CommitTextureStages();
void SetupTextureStageStates(bool restart);
void UnbindLegacyTexture(uint32_t stage);

/// The bound-texture cache.
const Texture* LegacyBoundTexture(uint32_t stage);
void SetLegacyBoundTexture(uint32_t stage, const Texture* texture);
void ForgetLegacyBoundTextures();
void ResetLegacyTexturePasses();

/// The one directional light of the fixed pipeline with a white material; also kept for the legacy shaders.
struct sLegacyLight
{
    float mDirection[3] = {0, 0, 1};
    float mDiffuse[3] = {0, 0, 0};
    float mAmbient[3] = {0, 0, 0};
    float mScales[4] = {1, 1, 1, 1};
    bool mDirty = false;
};
void SetFixedFunctionLight(const float direction[3], float dr, float dg, float db, float ar, float ag, float ab);
const sLegacyLight& LegacyLight();
