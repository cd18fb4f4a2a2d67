// Drawing through a shader set, a material and the built-in shaders on the OpenGL device, read back.

#include "../video_environment.h"
#include "catalogue/catalogue_files.h"
#include "gl_test_device.h"
#include "shader_test_support.h"

#include "render/shader/builtin_shaders.h"
#include "render/shader/material_combo_manager.h"
#include "render/shader/pixel_switches.h"
#include "render/shader/shader_file_writer.h"
#include "render/shader/shader_key.h"
#include "render/texture/texture_manager.h"

#include "core/maths/matrix44.h"
#include "core/maths/vector4.h"
#include "platform/gfx/device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace ShaderTest;

namespace
{
constexpr uint32_t kSize = 32;

struct sVertex
{
    float x, y, z, w;
    uint32_t colour; ///< 0xAARRGGBB
    float u, v;
};

constexpr Gfx::sVertexElement kElements[] = {
    {0, 0, Gfx::eElementType::Float4, Gfx::eElementUsage::Position, 0},
    {0, 16, Gfx::eElementType::Colour, Gfx::eElementUsage::Colour, 0},
    {0, 20, Gfx::eElementType::Float2, Gfx::eElementUsage::TexCoord, 0},
};

/// A quad over the left half of clip space, at x in [-1, 0].
constexpr sVertex kLeftHalf[4] = {{-1, 1, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                  {0, 1, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                                  {-1, -1, 0.5f, 1, 0xFFFFFFFF, 0, 1},
                                  {0, -1, 0.5f, 1, 0xFFFFFFFF, 1, 1}};

class cOneTexture : public Pigmo2::cTextureManager
{
public:
    cOneTexture() : cTextureManager("pixels", false) {}
    Pigmo2::cTexture* FindById(uint32_t id, bool) const override { return id == 42 ? mGrey : nullptr; }
    Pigmo2::cTexture* mGrey = nullptr;
};

class ShaderPixels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MakeTestGlDevice(kSize, kSize, mDevice);
        if (!mDevice)
            return;
        SetCurrentGfxDevice(mDevice.get());
        SetupDefaultSamplerPairs();
        CreateSamplerStateCaches(mDevice.get());
        Pigmo2::CreateDefaultTextures();
        mGlobals = std::make_unique<cGlobalShaderRegisters>(WriteGlobalRegisterFile(SceneRegisters()));
        mManager = std::make_unique<cShaderManager>(false);
        mLayout = mDevice->CreateVertexLayout(kElements);
        mDevice->SetVertexLayout(mLayout.get());
        mDevice->Clear(Gfx::kClearColour | Gfx::kClearDepth, 0xFF000000, 1.0f, 0);
    }
    void TearDown() override
    {
        mManager.reset();
        mGlobals.reset();
        Pigmo2::DestroyDefaultTextures();
        DestroySamplerStateCaches();
        FreeDefaultSamplerPairs();
        SetCurrentGfxDevice(nullptr);
        mLayout.reset();
        mDevice.reset();
    }

    uint32_t Pixel(uint32_t x, uint32_t y)
    {
        std::vector<uint8_t> bgra;
        EXPECT_TRUE(mDevice->ReadPixels(nullptr, {int32_t(x), int32_t(y), int32_t(x) + 1, int32_t(y) + 1}, bgra));
        uint32_t v = 0;
        if (bgra.size() >= 4)
            std::memcpy(&v, bgra.data(), 4);
        return v;
    }

    std::unique_ptr<Gfx::IDevice> mDevice;
    std::unique_ptr<cGlobalShaderRegisters> mGlobals;
    std::unique_ptr<cShaderManager> mManager;
    std::unique_ptr<Gfx::cVertexLayout> mLayout;
};
} // namespace

TEST_F(ShaderPixels, AMaterialDrawsItsTextureTimesItsTintThroughTheGlobalTransform)
{
    sShaderSource s;
    s.mKey = ShaderKey("TintedTexture");
    s.mVertexRegisters = {{"Trans", 2, 0, 4}};
    s.mVertexSource = "void main() { gl_Position = kvInPosition * kvRows(0); kvTex0 = kvInTexCoord0; }";
    s.mPixelRegisters = {{"Tint", 2, 0, 1}, {"Map", 3, 0, 1}};
    s.mPixelSource = "uniform sampler2D kvSampler0;\n"
                     "void main() { kvOut = texture(kvSampler0, kvTex0.xy) * kvPC[0]; }";
    s.mVertexGlobals = {"Trans"};
    mManager->LoadShaderBytes(WriteFxcFile({s}), WriteShadersFile({s}), "pixels");

    Pigmo2::cTexture grey;
    ASSERT_TRUE(grey.CreateSolid(0xFF808080));
    cOneTexture textures;
    textures.mGrey = &grey;

    sMaterialValue tint{"Tint", 2, {1.0f, 0.5f, 0.0f, 1.0f}};
    sMaterialValue map{"Map", 3, {}, 42, {{4, 1}, {5, 1}}};
    const sMaterialRecord record{5, "tinted", s.mKey, {}, {tint, map}};
    Pigmo2::cMaterialComboManager materials("pixels", WriteShaderInstanceFile({record}), &textures);
    cShaderInstance* material = materials.Find(5);
    ASSERT_NE(material, nullptr);

    // Moved right by half the screen through the global transform: the quad covers the right half.
    Matrix44 shift;
    shift[3] = Vector4(1.0f, 0.0f, 0.0f, 1.0f);
    mGlobals->FindConstant("Trans")->SetMatrix(shift);
    ASSERT_TRUE(material->Apply());
    mDevice->DrawFromMemory(Gfx::ePrimitive::TriangleStrip, 2, kLeftHalf, sizeof(sVertex));

    EXPECT_EQ(Pixel(4, 16), 0xFF000000u) << "left half stays clear";
    const uint32_t right = Pixel(24, 16);
    EXPECT_NEAR(int((right >> 16) & 0xFF), 0x80, 1);
    EXPECT_NEAR(int((right >> 8) & 0xFF), 0x40, 1);
    EXPECT_EQ(right & 0xFF, 0u);
}

TEST_F(ShaderPixels, BuiltInShadersTransformAndColour)
{
    cBuiltinShaders builtins;
    for (size_t i = 0; i < size_t(eBuiltinVertexShader::Count); ++i)
        EXPECT_NE(builtins.VertexShader(eBuiltinVertexShader(i)), nullptr) << i;
    for (size_t i = 0; i < size_t(eBuiltinPixelShader::Count); ++i)
        EXPECT_NE(builtins.PixelShader(eBuiltinPixelShader(i)), nullptr) << i;

    Matrix44 shift;
    shift[3] = Vector4(1.0f, 0.0f, 0.0f, 1.0f);
    const Vector4 green(0.0f, 1.0f, 0.0f, 1.0f);
    builtins.SetVertexShader(eBuiltinVertexShader::PositionTransform, &shift);
    builtins.SetPixelShader(eBuiltinPixelShader::ConstantColour, &green);
    mDevice->SetVertexLayout(mLayout.get());
    mDevice->DrawFromMemory(Gfx::ePrimitive::TriangleStrip, 2, kLeftHalf, sizeof(sVertex));
    EXPECT_EQ(Pixel(4, 16), 0xFF000000u);
    EXPECT_EQ(Pixel(24, 16), 0xFF00FF00u);

    // Colour pass-through: the vertex colour reaches the pixel.
    builtins.SetVertexShader(eBuiltinVertexShader::ColourPassThrough);
    builtins.SetPixelShader(eBuiltinPixelShader::Colour);
    mDevice->SetVertexLayout(mLayout.get());
    sVertex blue[4];
    std::memcpy(blue, kLeftHalf, sizeof blue);
    for (sVertex& v : blue)
        v.colour = 0xFF0000FF;
    mDevice->DrawFromMemory(Gfx::ePrimitive::TriangleStrip, 2, blue, sizeof(sVertex));
    EXPECT_EQ(Pixel(4, 16), 0xFF0000FFu);
}

TEST_F(ShaderPixels, PixelSwitchesDrawTheVariantCompiledWithTheirMacros)
{
    sGlobalRegisterFile file = SceneRegisters();
    file.mFloats.push_back({"track_reflection_Fade", 1, -1, -1});
    mGlobals = std::make_unique<cGlobalShaderRegisters>(WriteGlobalRegisterFile(file));
    sShaderSource s;
    s.mKey = ShaderKey("Switched");
    s.mVertexSource = "void main() { gl_Position = kvInPosition; }";
    // Each switch that is on clears one channel.
    s.mPixelSource = "void main() {\n"
                     "    kvOut = vec4(1.0);\n"
                     "#ifdef KV_NO_REFLECTION\n    kvOut.r = 0.0;\n#endif\n"
                     "#ifdef KV_NO_WIDE_MAP\n    kvOut.g = 0.0;\n#endif\n"
                     "#ifdef KV_NO_TIGHT_MAP\n    kvOut.b = 0.0;\n#endif\n"
                     "}\n";
    mManager->LoadShaderBytes(WriteFxcFile({s}), WriteShadersFile({s}), "pixels");
    cShader* shader = mManager->FindShader(s.mKey);
    ASSERT_NE(shader, nullptr);

    struct sCase
    {
        float mFade;
        bool mNoTightMap, mNoWideMap;
        uint32_t mPixel;
    };
    const sCase cases[] = {
        {0.0f, true, true, 0xFF000000u},   // dry, no casters: every part compiled out
        {0.5f, false, false, 0xFFFFFFFFu}, // wet, both maps cast: the whole program
        {0.5f, false, true, 0xFFFF00FFu},  // the wide map empty
        {-1.0f, true, false, 0xFF00FF00u}, // a fade below zero shows no reflection either
        {0.5f, false, false, 0xFFFFFFFFu}, // back to the whole program after its variants were drawn
    };
    for (const sCase& c : cases)
    {
        mGlobals->FindConstant("track_reflection_Fade")->SetVector4({c.mFade, 0.0f, 0.0f, 0.0f});
        SetPixelSwitch(ePixelSwitch::NoTightMap, c.mNoTightMap);
        SetPixelSwitch(ePixelSwitch::NoWideMap, c.mNoWideMap);
        shader->Bind();
        mDevice->SetVertexLayout(mLayout.get());
        mDevice->DrawFromMemory(Gfx::ePrimitive::TriangleStrip, 2, kLeftHalf, sizeof(sVertex));
        EXPECT_EQ(Pixel(4, 16), c.mPixel)
            << "fade " << c.mFade << ", no tight " << c.mNoTightMap << ", no wide " << c.mNoWideMap;
    }
    SetPixelSwitch(ePixelSwitch::NoTightMap, true);
    SetPixelSwitch(ePixelSwitch::NoWideMap, true);
}

TEST(PixelSwitches, AnObjectWhollyOutsideAShadowMapLeavesThatMapsLookupOut)
{
    // The tight map covers world x 0 to 10, the wide one x 10 to 20; both z 0 to 10.
    const float tight[4][4] = {{0.1f, 0.0f, 0.0f, 0.0f}, {}, {0.0f, 0.1f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.5f, 1.0f}};
    const float wide[4][4] = {{0.1f, 0.0f, 0.0f, 0.0f}, {}, {0.0f, 0.1f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.5f, 1.0f}};
    SetShadowMapRows(ePixelSwitch::NoTightMap, tight);
    SetShadowMapRows(ePixelSwitch::NoWideMap, wide);
    SetPixelSwitch(ePixelSwitch::NoTightMap, false);
    SetPixelSwitch(ePixelSwitch::NoWideMap, false);
    constexpr uint32_t kTight = 1u << uint32_t(ePixelSwitch::NoTightMap);
    constexpr uint32_t kWide = 1u << uint32_t(ePixelSwitch::NoWideMap);
    struct sCase
    {
        float mCentre[3];
        float mRadius;
        uint32_t mOff;
    };
    const sCase cases[] = {
        {{5.0f, 0.0f, 5.0f}, 1.0f, kWide},           // inside the tight map only
        {{15.0f, 3.0f, 5.0f}, 1.0f, kTight},         // inside the wide map only; height does not matter
        {{10.0f, 0.0f, 5.0f}, 0.5f, 0u},             // across the edge the two maps share
        {{-3.0f, 0.0f, 5.0f}, 2.0f, kTight | kWide}, // beside both
        {{-1.0f, 0.0f, 5.0f}, 1.0f, kTight | kWide}, // touching the edge: no point tests inside
        {{5.0f, 0.0f, 12.0f}, 2.5f, kWide},          // reaching into the tight map from beyond its far side
        {{5.0f, 0.0f, 30.0f}, 1.0f, kTight | kWide}, // beyond it
        {{5.0f, 0.0f, 30.0f}, 0.0f, 0u},             // no sphere: the maps as they are
    };
    for (const sCase& c : cases)
    {
        SetDrawnObjectSphere(c.mCentre, c.mRadius);
        EXPECT_EQ(PixelSwitches() & (kTight | kWide), c.mOff)
            << c.mCentre[0] << "," << c.mCentre[2] << " radius " << c.mRadius;
    }
    SetDrawnObjectSphere(cases[3].mCentre, cases[3].mRadius);
    ClearDrawnObjectSphere();
    EXPECT_EQ(PixelSwitches() & (kTight | kWide), 0u) << "the next object is not this one";
    SetPixelSwitch(ePixelSwitch::NoTightMap, true);
    SetPixelSwitch(ePixelSwitch::NoWideMap, true);
}

TEST(PixelSwitches, TheShadowRegionsLookupsAreLeftOutPastTheObjectsCountOfRegions)
{
    constexpr uint32_t kFirst = 1u << uint32_t(ePixelSwitch::NoFirstEnvShadow);
    constexpr uint32_t kSecond = 1u << uint32_t(ePixelSwitch::NoSecondEnvShadow);
    {
        // Without the register the programs read nothing the switches could know of: both lookups stay.
        cGlobalShaderRegisters globals(WriteGlobalRegisterFile(SceneRegisters()));
        EXPECT_EQ(PixelSwitches() & (kFirst | kSecond), 0u);
    }
    sGlobalRegisterFile file = SceneRegisters();
    file.mFloats.push_back({"envshadow_EnvShadowActive", 1, -1, -1});
    cGlobalShaderRegisters globals(WriteGlobalRegisterFile(file));
    struct sCase
    {
        float mCount;
        uint32_t mOff;
    };
    // The programs look a region up while the count exceeds 0.5 and 1.5.
    const sCase cases[] = {
        {0.0f, kFirst | kSecond}, {1.0f, kSecond}, {2.0f, 0u},
        {0.5f, kFirst | kSecond}, {1.5f, kSecond}, {-1.0f, kFirst | kSecond},
    };
    for (const sCase& c : cases)
    {
        globals.FindConstant("envshadow_EnvShadowActive")->SetVector4({c.mCount, 0.0f, -1.0f, 1.0f});
        EXPECT_EQ(PixelSwitches() & (kFirst | kSecond), c.mOff) << "regions " << c.mCount;
    }
}

TEST(PixelSwitches, AMaterialNamesOnlyTheSwitchesOfTheSharedLookupsItCalls)
{
    constexpr uint32_t kMaps = (1u << uint32_t(ePixelSwitch::NoTightMap)) | (1u << uint32_t(ePixelSwitch::NoWideMap));
    constexpr uint32_t kReflection = 1u << uint32_t(ePixelSwitch::NoReflection);
    constexpr uint32_t kRegions =
        (1u << uint32_t(ePixelSwitch::NoFirstEnvShadow)) | (1u << uint32_t(ePixelSwitch::NoSecondEnvShadow));
    std::string common;
    ASSERT_TRUE(CatalogueTest::ReadShaderAsset("materials/common.frag", common));
    struct sCase
    {
        const char* mFile;
        uint32_t mNamed;
    };
    // Each program is the shared part followed by the material's own, as the catalogue joins them.
    const sCase cases[] = {
        {"materials/track_surface.frag", kMaps | kReflection},
        {"materials/lit_object.frag", kMaps},
        {"materials/bike_part.frag", kMaps},
        {"materials/bike_paint.frag", kRegions},
        {"materials/rider_skinned.frag", kRegions},
        {"materials/vegetation.frag", 0u},
    };
    for (const sCase& c : cases)
    {
        std::string own;
        ASSERT_TRUE(CatalogueTest::ReadShaderAsset(c.mFile, own)) << c.mFile;
        EXPECT_EQ(PixelSwitchesNamed(common + own), c.mNamed) << c.mFile;
    }
    // A program that tests a macro in its own text names it, whatever it calls.
    EXPECT_EQ(PixelSwitchesNamed("void main() {\n#ifdef KV_NO_WIDE_MAP\n#endif\n}\n"),
              1u << uint32_t(ePixelSwitch::NoWideMap));
}
