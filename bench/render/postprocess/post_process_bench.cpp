// Time of the post-processing chain for one 1280 x 720 picture on the OpenGL device, which is Mesa's
// software renderer here: the full chain (bright pass, one blur pass, tone-mapped composite) and the plain
// copy that a switched-off chain draws. The frame budget is 33 ms at the lowest detail.

#include "../../../tests/render/shader/catalogue/catalogue_files.h"

#include "render/postprocess/post_process_chain.h"
#include "render/renderer/renderer.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/shader.h"
#include "render/shader/shader_set.h"

#include "platform/gfx/device.h"
#include "platform/gfx/gl/gl_device.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
constexpr uint32_t kWidth = 1280;
constexpr uint32_t kHeight = 720;

void PostProcess(benchmark::State& state)
{
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    Gfx::sDeviceSettings deviceSettings;
    deviceSettings.mWidth = kWidth;
    deviceSettings.mHeight = kHeight;
    deviceSettings.mVerticalSync = false;
    std::unique_ptr<Gfx::IDevice> device = Gfx::CreateGlDevice(deviceSettings, nullptr, nullptr);
    if (!device)
    {
        state.SkipWithError("no OpenGL");
        return;
    }
    sRenderDeviceSettings settings;
    settings.mWidth = kWidth;
    settings.mHeight = kHeight;
    settings.mVerticalSync = false;
    if (!InitRenderer(settings, std::move(device)))
    {
        state.SkipWithError("no renderer");
        return;
    }
    {
        std::map<std::string, std::vector<uint8_t>> files;
        if (!CatalogueTest::ReadCatalogue(files, nullptr))
        {
            state.SkipWithError("no shader sources");
            ShutdownRenderer();
            return;
        }
        cGlobalShaderRegisters globals(files.at("default.global_regs"));
        ShaderManager()->LoadShaderBytes(files.at("shaders/CustomShaders.fxc"),
                                         files.at("shaders/CustomShaders.shaders"), "custom");
        cPostProcessChain chain;
        chain.Prepare();
        chain.SetEnabled(state.range(0) != 0);
        std::vector<uint8_t> pixel;
        Gfx::IDevice& gfx = *cRenderDevice::Current()->Device();
        for (auto _ : state)
        {
            chain.Render(nullptr);
            // Reading one pixel back waits for the picture.
            gfx.ReadPixels(nullptr, {0, 0, 1, 1}, pixel);
        }
        ForgetBoundShader();
    }
    ShutdownRenderer();
}
} // namespace

BENCHMARK(PostProcess)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
