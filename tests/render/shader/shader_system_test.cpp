#include "shader_test_support.h"

#include "render/shader/builtin_shaders.h"
#include "render/shader/shader_library.h"
#include "render/shader/shader_system.h"

#include "tweak/tweak_tree.h"

#include <gtest/gtest.h>

using namespace ShaderTest;

TEST(ShaderSystem, SimpleShadersOnlyWhenForcedOrBothStagesAreVersionTwo)
{
    struct sCase
    {
        bool mForce, mAllow;
        unsigned mVertex, mPixel;
        bool mSimple;
    };
    const sCase cases[] = {
        {false, true, 3, 3, false},  {false, true, 2, 2, true}, {false, true, 2, 3, false},
        {false, false, 2, 2, false}, {true, false, 3, 3, true},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(ChooseSimpleShaders(c.mForce, c.mAllow, c.mVertex, c.mPixel), c.mSimple)
            << c.mForce << c.mAllow << c.mVertex << c.mPixel;
}

TEST(ShaderSystem, StartsAndStopsEveryPart)
{
    auto device = Gfx::CreateNullDevice(Gfx::sDeviceSettings());
    SetCurrentGfxDevice(device.get());
    const size_t resources = device->LiveResources();
    cDebugCapture quiet;
    StartShaders(true);
    ASSERT_NE(ShaderManager(), nullptr);
    EXPECT_TRUE(ShaderManager()->SimpleShaders());
    EXPECT_NE(GlobalShaderRegisters(), nullptr);
    EXPECT_NE(ShaderLibrary(), nullptr);
    ASSERT_NE(cBuiltinShaders::Get(), nullptr);
    EXPECT_NE(cBuiltinShaders::Get()->VertexShader(eBuiltinVertexShader::PositionTransform), nullptr);
    EXPECT_GT(device->LiveResources(), resources);
    StopShaders();
    EXPECT_EQ(ShaderManager(), nullptr);
    EXPECT_EQ(GlobalShaderRegisters(), nullptr);
    EXPECT_EQ(ShaderLibrary(), nullptr);
    EXPECT_EQ(cBuiltinShaders::Get(), nullptr);
    EXPECT_EQ(device->LiveResources(), resources) << "no graphics object left behind";
    SetCurrentGfxDevice(nullptr);
}
