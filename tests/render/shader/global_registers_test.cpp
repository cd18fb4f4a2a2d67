#include "shader_test_support.h"

#include "render/shader/sampler_pairs.h"
#include "render/shader/shader_bytes.h"

#include "core/maths/matrix43.h"
#include "core/maths/matrix44.h"
#include "platform/gfx/device.h"

#include <gtest/gtest.h>

using namespace ShaderTest;

namespace
{
// Two float records and one sampler, written by hand: "ab" (length 3, 3 bytes of padding), "Tint" (length 5,
// 1 byte of padding) and "tex" (length 4, none).
const std::vector<uint8_t> kHandMade = {
    2, 0, 0, 0, 1,    0,    0,    0,    1,    0,    0,    0,    1, 0, 0, 0, // counts: 2 floats, 1 sampler, 1 + 1 bound
    3, 0, 0, 0, 'a',  'b',  0,    9,    9,    9,                            // "ab" + padding
    4, 0, 0, 0, 0x78, 0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF,             // 4 registers at c120, no pixel register
    5, 0, 0, 0, 'T',  'i',  'n',  't',  0,    7,                            // "Tint" + padding
    1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 4,    0,    0,    0,                // 1 register, pixel c4
    4, 0, 0, 0, 't',  'e',  'x',  0,                                        // "tex"
};
} // namespace

TEST(GlobalRegisterFile, ReadsHandMadeBytesAndWritesThemBack)
{
    sGlobalRegisterFile file;
    std::string reason;
    ASSERT_TRUE(ReadGlobalRegisterFile(kHandMade, file, &reason)) << reason;
    ASSERT_EQ(file.mFloats.size(), 2u);
    EXPECT_EQ(file.mFloats[0], (sGlobalFloatRecord{"ab", 4, 120, -1}));
    EXPECT_EQ(file.mFloats[1], (sGlobalFloatRecord{"Tint", 1, -1, 4}));
    EXPECT_EQ(file.mSamplers, std::vector<std::string>{"tex"});

    // The writer pads with zeros where the hand-made file holds junk; otherwise the bytes agree.
    std::vector<uint8_t> expected = kHandMade;
    expected[23] = expected[24] = expected[25] = 0;
    expected[47] = 0;
    EXPECT_EQ(WriteGlobalRegisterFile(file), expected);
}

TEST(GlobalRegisterFile, RoundTripThroughTheTable)
{
    const auto bytes = WriteGlobalRegisterFile(SceneRegisters());
    cDebugCapture capture;
    cGlobalShaderRegisters globals(bytes);
    EXPECT_EQ(GlobalShaderRegisters(), &globals);
    EXPECT_EQ(globals.FloatCount(), 5u);
    EXPECT_EQ(globals.SamplerCount(), 2u);
    ASSERT_NE(globals.FindConstant("View"), nullptr);
    EXPECT_EQ(globals.FindConstant("View")->Count(), 4u);
    EXPECT_FALSE(globals.FindConstant("View")->IsFresh());
    EXPECT_NE(globals.FindSampler("cloudshadow_cubemap"), nullptr);
    EXPECT_EQ(globals.FindRegister("SpriteShader_texture"), globals.FindSampler("SpriteShader_texture"));
    ASSERT_NE(globals.FindVertexBinding("View"), nullptr);
    EXPECT_EQ(globals.FindVertexBinding("View")->First(), 100u);
    EXPECT_EQ(globals.FindPixelBinding("View"), nullptr);
    EXPECT_TRUE(capture.Text().empty());

    EXPECT_EQ(globals.FindConstant("view"), nullptr);
    EXPECT_EQ(globals.FindSampler("View"), nullptr);
    EXPECT_EQ(globals.FindRegister("nothing"), nullptr);
    EXPECT_EQ(globals.FindConstant("quiet", true), nullptr);
    EXPECT_EQ(capture.Text(), "global shader constant 'view' not found\n"
                              "global shader sampler 'View' not found\n"
                              "global shader register 'nothing' not found, either as float or sampler\n");
}

TEST(GlobalRegisterFile, DamagedFilesKeepWhatCameBeforeTheFault)
{
    struct sCase
    {
        const char* mName;
        std::vector<uint8_t> mBytes;
        size_t mFloats;
    };
    std::vector<uint8_t> cutEarly(kHandMade.begin(), kHandMade.begin() + 40);
    std::vector<uint8_t> cutLate(kHandMade.begin(), kHandMade.end() - 2);
    std::vector<uint8_t> huge = kHandMade;
    huge[0] = 0xFF; // 255 records cannot fit in the bytes left
    std::vector<uint8_t> wideName = kHandMade;
    wideName[16] = 0xF0; // a name longer than the file
    std::vector<uint8_t> manyRegisters = kHandMade;
    manyRegisters[28] = 0xFF, manyRegisters[29] = 0xFF; // 65535 registers for "ab"
    const sCase cases[] = {{"cut early", cutEarly, 0},
                           {"cut late", cutLate, 2},
                           {"huge", huge, 0},
                           {"wide name", wideName, 0},
                           {"many registers", manyRegisters, 0}};
    for (const sCase& c : cases)
    {
        cDebugCapture capture;
        cGlobalShaderRegisters globals(c.mBytes);
        EXPECT_EQ(globals.FloatCount(), c.mFloats) << c.mName;
        EXPECT_EQ(globals.SamplerCount(), 0u) << c.mName;
        EXPECT_NE(capture.Text().find("registers after it are missing"), std::string::npos) << c.mName;
    }
}

TEST_F(cShaderFixture, StageWideRegistersUploadOnlyAfterAChange)
{
    Pigmo2::cShaderRegisterDataFloat* fog = mGlobals->FindConstant("fog_colour");
    float before[4] = {9, 9, 9, 9};
    mDevice->SetPixelFloats(4, before, 1);
    mGlobals->Update();
    float out[4];
    mDevice->PixelFloats(4, out, 1);
    EXPECT_EQ(out[0], 9.0f) << "a value never changed is not sent";

    fog->SetVector4({0.25f, 0.5f, 0.75f, 1.0f});
    mGlobals->Update();
    mDevice->PixelFloats(4, out, 1);
    EXPECT_EQ(out[2], 0.75f);
    float vertex[4];
    mDevice->VertexFloats(4, vertex, 1);
    EXPECT_EQ(vertex[2], 0.0f) << "no vertex register";

    mDevice->SetPixelFloats(4, before, 1);
    mGlobals->Update();
    mDevice->PixelFloats(4, out, 1);
    EXPECT_EQ(out[0], 9.0f) << "unchanged since the last upload";
}

TEST_F(cShaderFixture, WritersLayOutMatricesAsShadersReadThemAndStayInsideTheValue)
{
    Pigmo2::cShaderRegisterDataFloat* view = mGlobals->FindConstant("View");
    Matrix44 m;
    m.Set(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const uint32_t version = view->Version();
    view->SetMatrix(m);
    EXPECT_EQ(view->Version(), version + 1);
    const float* v = view->Values();
    EXPECT_EQ((std::vector<float>(v, v + 8)), (std::vector<float>{1, 5, 9, 13, 2, 6, 10, 14}));

    Matrix43 frame;
    frame.mRow[0] = Vector3(0, 1, 0);
    frame.mRow[1] = Vector3(-1, 0, 0);
    frame.mTranslation = Vector3(7, 8, 9);
    view->SetTransform(frame);
    EXPECT_EQ((std::vector<float>(v, v + 16)), (std::vector<float>{0, -1, 0, 7, 1, 0, 0, 8, 0, 0, 1, 9, 0, 0, 0, 1}));

    // One register holds one vector: a matrix or an array larger than that writes its first row only.
    Pigmo2::cShaderRegisterDataFloat* fog = mGlobals->FindConstant("fog_colour");
    fog->SetMatrix(m);
    EXPECT_EQ((std::vector<float>(fog->Values(), fog->Values() + 4)), (std::vector<float>{1, 5, 9, 13}));
    const Vector3 many[3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    fog->SetVector3Array(many, 3);
    fog->SetVector3At(many[2], 5);
    EXPECT_EQ((std::vector<float>(fog->Values(), fog->Values() + 4)), (std::vector<float>{1, 2, 3, 1}));
}

TEST(SamplerPairs, TranslatesFileCodesAndDropsUnknownOnes)
{
    struct sCase
    {
        uint32_t mState, mValue;
        bool mKept;
        sSamplerPair mPair;
    };
    using Gfx::eAddress;
    using Gfx::eFilter;
    using Gfx::eSamplerState;
    const sCase cases[] = {
        {0, 3, true, {eSamplerState::AddressU, uint32_t(eAddress::Clamp)}},
        {2, 4, true, {eSamplerState::AddressW, uint32_t(eAddress::MirrorOnce)}},
        {1, 5, false, {}},
        {5, 1, true, {eSamplerState::MinFilter, uint32_t(eFilter::Point)}},
        {6, 4, false, {}},
        {3, 0xFF00FF00u, true, {eSamplerState::BorderColour, 0xFF00FF00u}},
        {9, 4, true, {eSamplerState::MaxAnisotropy, 4}},
        {10, 0, false, {}},
    };
    for (const sCase& c : cases)
    {
        sSamplerPair pair;
        EXPECT_EQ(SamplerPairFromMaterialCodes(c.mState, c.mValue, pair), c.mKept) << c.mState << " " << c.mValue;
        if (c.mKept)
        {
            EXPECT_EQ(pair, c.mPair) << c.mState;
        }
    }
}

TEST_F(cShaderFixture, SamplerUploadLeavesItsStatesOnTheDeviceAndTheCacheDirty)
{
    Pigmo2::cShaderRegisterDataSampler* cubemap = mGlobals->FindSampler("cloudshadow_cubemap");
    EXPECT_EQ(cubemap->Texture(), Pigmo2::DefaultTexture());
    cubemap->SetMirrorAddressing();
    const uint32_t version = cubemap->Version();
    cubemap->SetMirrorAddressing();
    EXPECT_EQ(cubemap->Version(), version);
    EXPECT_EQ(cubemap->Pairs().size(), 6u);

    cSamplerStateCache* cache = SamplerStateCache(2);
    ASSERT_NE(cache, nullptr);
    cache->Apply();
    const uint32_t before = mDevice->SamplerState(2, Gfx::eSamplerState::AddressV);
    cubemap->UploadPixel(2, 1);
    EXPECT_EQ(mDevice->SamplerState(2, Gfx::eSamplerState::AddressV), uint32_t(Gfx::eAddress::Mirror));
    EXPECT_EQ(mDevice->Texture(2), Pigmo2::DefaultTexture()->DeviceTexture());
    cache->Apply();
    EXPECT_EQ(mDevice->SamplerState(2, Gfx::eSamplerState::AddressV), before) << "the cache sends its own again";
}

TEST_F(cShaderFixture, SamplersLetGoOfATextureAsItIsDestroyed)
{
    // A race points the global samplers at its own textures; the menus' shaders upload those samplers after
    // the race and its textures have gone.
    Pigmo2::cShaderRegisterDataSampler* clouds = mGlobals->FindSampler("cloudshadow_cubemap");
    Pigmo2::cShaderRegisterDataSampler* sprite = mGlobals->FindSampler("SpriteShader_texture");
    auto track = std::make_unique<Pigmo2::cTexture>();
    auto menu = std::make_unique<Pigmo2::cTexture>();
    ASSERT_TRUE(track->CreateSolid(0xFF336699u));
    ASSERT_TRUE(menu->CreateSolid(0xFFFFFFFFu));
    clouds->SetTexture(track.get());
    sprite->SetTexture(menu.get());
    const uint32_t version = clouds->Version();

    track.reset();
    EXPECT_EQ(clouds->Texture(), nullptr);
    EXPECT_NE(clouds->Version(), version) << "shaders that bound the texture upload the sampler again";
    EXPECT_EQ(sprite->Texture(), menu.get()) << "other textures stay where they are";
    clouds->UploadPixel(2, 1);
    EXPECT_EQ(mDevice->Texture(2), Pigmo2::DefaultTexture()->DeviceTexture());

    // Once the table has gone, textures go without reaching it.
    mGlobals.reset();
    menu.reset();
}
