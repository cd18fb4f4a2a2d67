#pragma once
// Shared by the shader tests: captured debug text, a null device installed for shaders, and a global
// register table made from a register list.

#include "render/resources/current_device.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/shader_set.h"

#include "core/debug_output.h"
#include "platform/gfx/null/null_device.h"
#include "render/resources/current_device.h"
#include "render/state/sampler_state_cache.h"
#include "render/texture/texture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ShaderTest
{

inline std::string& Captured()
{
    static std::string text;
    return text;
}

/// Collects everything DebugPrintf writes while it lives.
class cDebugCapture
{
public:
    cDebugCapture()
    {
        Captured().clear();
        mPrevious = SetDebugSink([](const char* text) { Captured() += text; });
    }
    ~cDebugCapture() { SetDebugSink(mPrevious); }
    const std::string& Text() const { return Captured(); }
    size_t Count(const std::string& what) const
    {
        size_t n = 0;
        for (size_t at = Captured().find(what); at != std::string::npos; at = Captured().find(what, at + 1))
            ++n;
        return n;
    }

private:
    DebugSinkFn mPrevious;
};

inline sGlobalRegisterFile SceneRegisters()
{
    sGlobalRegisterFile file;
    file.mFloats = {
        {"View", 4, 100, -1}, {"anim_frame_count", 1, -1, -1}, {"fog_colour", 1, -1, 4}, {"sky_brightness", 1, -1, -1},
        {"Trans", 4, -1, -1},
    };
    file.mSamplers = {"SpriteShader_texture", "cloudshadow_cubemap"};
    return file;
}

/// A null device, the shader manager and a global register table, torn down in order.
class cShaderFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Gfx::sDeviceSettings settings;
        mDevice = Gfx::CreateNullDevice(settings);
        SetCurrentGfxDevice(mDevice.get());
        SetupDefaultSamplerPairs();
        CreateSamplerStateCaches(mDevice.get());
        Pigmo2::CreateDefaultTextures();
        const auto bytes = WriteGlobalRegisterFile(SceneRegisters());
        mGlobals = std::make_unique<cGlobalShaderRegisters>(bytes);
        mManager = std::make_unique<cShaderManager>(false);
    }
    void TearDown() override
    {
        mManager.reset();
        mGlobals.reset();
        Pigmo2::DestroyDefaultTextures();
        FreeDefaultSamplerPairs();
        DestroySamplerStateCaches();
        SetCurrentGfxDevice(nullptr);
        mDevice.reset();
    }

    std::unique_ptr<Gfx::IDevice> mDevice;
    std::unique_ptr<cGlobalShaderRegisters> mGlobals;
    std::unique_ptr<cShaderManager> mManager;
};

} // namespace ShaderTest
