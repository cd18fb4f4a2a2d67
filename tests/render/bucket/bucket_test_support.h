#pragma once
// Shared by the bucket tests and benchmarks: a renderable that counts its draws, and a fixture with a
// device, the global registers, a shader set, a material and the render-state stack.

#include "render/bucket/bucket_setup.h"
#include "render/bucket/render_env.h"
#include "render/bucket/view.h"
#include "render/geometry/vertex_declaration.h"
#include "render/renderable/renderable.h"
#include "render/resources/current_device.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/material_combo_manager.h"
#include "render/shader/shader_file_writer.h"
#include "render/shader/shader_key.h"
#include "render/shader/shader_set.h"
#include "render/state/render_state_stack.h"
#include "render/state/sampler_state_cache.h"
#include "render/texture/texture.h"

#include "platform/gfx/device.h"

#include <memory>
#include <string>
#include <vector>

namespace BucketTest
{

/// Draws a quad from memory, or only counts, and records the order of draws.
class cCountingRenderable : public Pigmo2::cRenderable
{
public:
    explicit cCountingRenderable(int id, std::vector<int>* order = nullptr) : mId(id), mOrder(order) {}
    void Draw() override
    {
        ++mDraws;
        if (mOrder)
            mOrder->push_back(mId);
        if (mVertices && CurrentGfxDevice())
            CurrentGfxDevice()->DrawFromMemory(Gfx::ePrimitive::TriangleStrip, 2, mVertices, 16);
    }
    void FlushBatch() override { ++mFlushes; }
    bool BreaksBatch() const override { return false; }
    const sRenderableBox& GetBox() const override { return mBox; }
    const sRenderableSphere& GetSphere() const override { return mSphere; }

    int mId;
    std::vector<int>* mOrder;
    int mDraws = 0;
    int mFlushes = 0;
    const float* mVertices = nullptr; ///< Four positions (x, y, z, w)
    sRenderableBox mBox;
    sRenderableSphere mSphere;
};

/// Counts how often it becomes current.
class cCountingEnv : public Pigmo2::cLocalRenderEnv
{
public:
    void ApplyHook() override { ++mApplied; }
    int mApplied = 0;
};

inline sGlobalRegisterFile BucketRegisters()
{
    sGlobalRegisterFile file;
    for (const char* name : {"Trans", "TransViewProj", "View", "Proj", "ViewProj"})
        file.mFloats.push_back({name, 4, -1, -1});
    file.mFloats.push_back({"NormalTrans", 3, -1, -1});
    for (const char* name :
         {"ObjectCameraPos", "WorldLightDir", "ObjectLightDir", "WorldCameraPos", "WorldCameraRight",
          "WorldCameraFront", "WorldCameraUp", "ObjectCameraRight", "ObjectCameraFront", "ObjectCameraUp",
          "sky_brightness", "envshadow_EnvShadowActive", "bikelight_ColourScale", "bikelight_Glow", "bikelight_Shine"})
        file.mFloats.push_back({name, 1, -1, -1});
    return file;
}

/// A material "flat" whose vertex shader places positions by "TransViewProj" and whose pixel shader shows
/// its "Tint".
inline sShaderSource FlatShader()
{
    sShaderSource s;
    s.mKey = ShaderKey("Flat");
    s.mVertexRegisters = {{"TransViewProj", 2, 0, 4}};
    s.mVertexSource = "void main() { gl_Position = kvInPosition * kvRows(0); }";
    s.mPixelRegisters = {{"Tint", 2, 0, 1}};
    s.mPixelSource = "void main() { kvOut = kvPC[0]; }";
    s.mVertexGlobals = {"TransViewProj"};
    return s;
}

class cBucketWorld
{
public:
    explicit cBucketWorld(std::unique_ptr<Gfx::IDevice> device) : mDevice(std::move(device))
    {
        SetCurrentGfxDevice(mDevice.get());
        SetupDefaultSamplerPairs();
        CreateSamplerStateCaches(mDevice.get());
        Pigmo2::CreateDefaultTextures();
        mStack = std::make_unique<cRenderStateStack>(mDevice.get());
        mStack->MakeCurrent(true);
        mStack->SetDefaults();
        mGlobals = std::make_unique<cGlobalShaderRegisters>(WriteGlobalRegisterFile(BucketRegisters()));
        mShaders = std::make_unique<cShaderManager>(false);
        mShaders->LoadShaderBytes(WriteFxcFile({FlatShader()}), WriteShadersFile({FlatShader()}), "flat");
        std::vector<sMaterialRecord> records;
        const float tints[4][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
        for (uint32_t key = 1; key <= 4; ++key)
        {
            const sMaterialValue tint{"Tint", 2, std::vector<float>(tints[key - 1], tints[key - 1] + 4)};
            records.push_back({key, "flat " + std::to_string(key), ShaderKey("Flat"), {}, {tint}});
        }
        mMaterials = std::make_unique<Pigmo2::cMaterialComboManager>("flat", WriteShaderInstanceFile(records), nullptr);
        const Gfx::sVertexElement position[] = {{0, 0, Gfx::eElementType::Float4, Gfx::eElementUsage::Position, 0}};
        const uint32_t strides[] = {16};
        mDeclaration = std::make_unique<cVertexDeclaration>(mDevice->CreateVertexLayout(position), 0, strides);
        mSetup = std::make_unique<cBucketSetup>();
    }
    ~cBucketWorld()
    {
        mSetup.reset();
        mMaterials.reset();
        mShaders.reset();
        mGlobals.reset();
        mStack.reset();
        Pigmo2::SetCurrentRenderEnv(nullptr);
        Pigmo2::DestroyDefaultTextures();
        DestroySamplerStateCaches();
        FreeDefaultSamplerPairs();
        SetCurrentGfxDevice(nullptr);
        mDeclaration.reset();
        mDevice.reset();
    }

    cShaderInstance* Material(uint32_t key) const { return mMaterials->Find(key); }
    cRenderItem Item(Pigmo2::cRenderable& renderable, uint32_t material) const
    {
        cRenderItem item(&renderable);
        item.SetVertexDeclaration(mDeclaration.get());
        item.SetShaderInstance(Material(material));
        return item;
    }
    Pigmo2::cRenderableBucket* Bucket(const char* name) const { return mSetup->Manager().FindBucket(name); }

    std::unique_ptr<Gfx::IDevice> mDevice;
    std::unique_ptr<cRenderStateStack> mStack;
    std::unique_ptr<cGlobalShaderRegisters> mGlobals;
    std::unique_ptr<cShaderManager> mShaders;
    std::unique_ptr<Pigmo2::cMaterialComboManager> mMaterials;
    std::unique_ptr<cVertexDeclaration> mDeclaration;
    std::unique_ptr<cBucketSetup> mSetup;
};

} // namespace BucketTest
