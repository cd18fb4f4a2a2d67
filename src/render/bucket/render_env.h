#pragma once
// Render environments: the per-object or per-view shader values in force while something is drawn. Each
// slot is tied to a global register and holds two copies of its value, so that the update can write the
// next frame while the draw reads the frame being drawn.

#include "render/shader/shader_register_data.h"

#include "core/maths/matrix43.h"
#include "tweak/numeric_tweak_variable.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Pigmo2
{

class cRenderEnv
{
public:
    cRenderEnv(uint32_t baseSlots, uint32_t extraSlots, uint32_t samplerSlots);
    virtual ~cRenderEnv();
    cRenderEnv(const cRenderEnv& other);
    cRenderEnv& operator=(const cRenderEnv& other);

    /// Runs each time the environment becomes current, before its values are copied.
    virtual void ApplyHook() {}
    /// Whether a change to this environment ends a batch of batched renderables.
    virtual bool PerObject() const { return false; }
    /// Creation number: orders environments where an order by address would differ from run to run.
    uint64_t Serial() const { return mSerial; }

    /// Ties a float slot to the global float register of that name and sizes both buffers to it.
    void BindGlobalRegister(uint32_t slot, std::string_view name);
    void BindGlobalSampler(uint32_t slot, std::string_view name);
    /// The first of count consecutive float slots. A reservation past the slots prints what it asked for
    /// and gives the environment the slots it lacks.
    uint32_t ReserveSlots(uint32_t count);
    /// The first of count new float slots after all the others, for a part that a derived environment's
    /// fixed slots know nothing of.
    uint32_t AppendSlots(uint32_t count);
    /// The first of count new sampler slots after the others.
    uint32_t AppendSamplerSlots(uint32_t count);
    /// Copies the values of buffer (index XOR flip) into the tied globals.
    void Apply(uint32_t flip);

    uint32_t BufferIndex() const { return mBufferIndex; }
    void SetBufferIndex(uint32_t index) { mBufferIndex = index & 1; }
    void ToggleBuffer() { mBufferIndex ^= 1; }
    /// A float slot's value in a buffer (0 or 1); slot must be below FloatSlots().
    cShaderRegisterDataFloat& Value(uint32_t slot, uint32_t buffer) { return mFloats[slot].mBuffers[buffer & 1]; }
    /// The value the game writes this frame.
    cShaderRegisterDataFloat& Written(uint32_t slot) { return Value(slot, mBufferIndex); }
    /// The value of the frame being drawn.
    cShaderRegisterDataFloat& Drawn(uint32_t slot) { return Value(slot, mBufferIndex ^ 1); }
    cShaderRegisterDataSampler& SamplerValue(uint32_t slot, uint32_t buffer)
    {
        return mSamplers[slot].mBuffers[buffer & 1];
    }
    const cShaderRegisterDataFloat* TiedRegister(uint32_t slot) const { return mFloats[slot].mGlobal; }
    uint32_t FloatSlots() const { return uint32_t(mFloats.size()); }
    uint32_t SamplerSlots() const { return uint32_t(mSamplers.size()); }
    uint32_t FirstUnusedSlot() const { return mFirstUnused; }
    const std::string& Name() const { return mName; }
    void SetName(std::string_view name) { mName = name; }

private:
    struct sFloatSlot
    {
        std::array<cShaderRegisterDataFloat, 2> mBuffers;
        cShaderRegisterDataFloat* mGlobal = nullptr;
    };
    struct sSamplerSlot
    {
        std::array<cShaderRegisterDataSampler, 2> mBuffers;
        cShaderRegisterDataSampler* mGlobal = nullptr;
    };

    uint64_t mSerial;
    uint32_t mBufferIndex = 0;
    uint32_t mFirstUnused;
    std::vector<sFloatSlot> mFloats;
    std::vector<sSamplerSlot> mSamplers;
    std::string mName = "Unknown";
};

/// The frame record a model instance keeps per buffer.
struct sRenderEnvFrame
{
    static constexpr uint32_t kViews = 4;
    Matrix43 mFrame;
    uint32_t mWord = 0;
    float mDistance = -1.0f;
    const void* mOwnerData = nullptr;
    std::array<uint32_t, kViews> mVisible{};           ///< Set by the culling, per view index
    std::array<uint8_t, kViews> mRequired{1, 1, 1, 1}; ///< Needed as well before a rider counts as visible
};

/// The environment of one drawn object.
class cLocalRenderEnv : public cRenderEnv
{
public:
    enum eSlot : uint32_t
    {
        kTrans,           ///< Object to world, four rows
        kTransViewProj,   ///< Object to clip space, transposed
        kNormalTrans,     ///< Rotation of normals, three rows
        kObjectCameraPos, ///< w = 1
        kWorldLightDir,
        kObjectLightDir,
        /// x: how many environment shadows the object stands in (0 to 2). Every object writes it, so that
        /// one object's shadows never reach the next one drawn.
        kEnvShadowActive,
        /// The bike lighting: a colour scale (rgb, with the drawn alpha in w) and a glow (rgb, strength in
        /// w) that the bike and rider materials apply. Every object writes the plain (1, 1, 1, 1) and 0.
        kBikeColourScale,
        kBikeGlow,
        /// x: the factor on the bike and rider materials' highlights, from the race's weather. Every object
        /// writes 1.
        kBikeShine,
        kSlots,
    };

    explicit cLocalRenderEnv(uint32_t baseSlots = kSlots, uint32_t extraSlots = 0);
    bool PerObject() const override { return mPerObject; }

    std::array<sRenderEnvFrame, 2> mFrames;
    int32_t mLevelOfDetail = 0;
    /// The level picks what the model shows (a readout's digit) rather than its detail: "lod/override" leaves it.
    bool mLevelPicksShape = false;
    bool mPerObject = true; ///< Ends a batch of batched renderables when it changes
};

/// "lod/override": every model and mesh is drawn at this level of detail, or at its coarsest when it has
/// fewer levels; -1 leaves each object's own level.
TypedTweakVariable<int>& LevelOfDetailOverride();
/// The level an object drawn at its own chosen level is drawn at, after the override.
int32_t DrawnLevelOfDetail(int32_t chosen);

/// The environment applied last, or null; code that applies environments by other means sets it to null.
cRenderEnv* CurrentRenderEnv();
void SetCurrentRenderEnv(cRenderEnv* env);

/// The renderer's start builds it: it looks up "sky_brightness".
class cRenderEnvState
{
public:
    cRenderEnvState();
    ~cRenderEnvState();
    cRenderEnvState(const cRenderEnvState&) = delete;
    cRenderEnvState& operator=(const cRenderEnvState&) = delete;

    void SetSkyBrightness(float brightness);

private:
    cShaderRegisterDataFloat* mSkyBrightness = nullptr;
};

cRenderEnvState* RenderEnvState();

} // namespace Pigmo2
