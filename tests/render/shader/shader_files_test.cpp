#include "shader_test_support.h"

#include "render/shader/material_combo_manager.h"
#include "render/shader/shader_bytes.h"
#include "render/shader/shader_file_writer.h"
#include "render/shader/shader_instance.h"
#include "render/shader/shader_key.h"
#include "render/shader/shader_library.h"
#include "render/shader/uv_animation.h"

#include "core/maths/vector4.h"
#include "platform/gfx/device.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ShaderTest;

namespace
{
using tBytes = std::vector<uint8_t>;

void Append(tBytes& out, std::initializer_list<uint8_t> bytes)
{
    out.insert(out.end(), bytes);
}
void AppendText(tBytes& out, const char* text)
{
    out.insert(out.end(), text, text + std::strlen(text) + 1);
}

constexpr const char* kVertexSource = "void main() { gl_Position = kvInPosition * kvRows(0); }";
constexpr const char* kPixelSource = "void main() { kvOut = kvPC[0]; }";

/// One shader, keyed as "error", written byte by byte.
tBytes HandMadeFxc()
{
    tBytes b;
    Append(b, {0x43, 0x58, 0x46, 0x00, 1, 0, 0, 0, 1, 0, 0, 0});
    Append(b, {11, 0, 0, 0, '0', 'x', 'a', '2', '2', '2', '4', '3', '8', 'e', 0, 0, 0, 0}); // 11 & 3 = 3 skipped
    Append(b, {1, 0, 0, 0});
    Append(b, {6, 0, 0, 0, 'T', 'r', 'a', 'n', 's', 0, 0xEE, 0xEE, 2, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0});
    Append(b, {uint8_t(std::strlen(kVertexSource) + 1), 0, 0, 0});
    AppendText(b, kVertexSource);
    Append(b, {2, 0, 0, 0});
    Append(b, {5, 0, 0, 0, 'T', 'i', 'n', 't', 0, 0xEE, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}); // 1 skipped
    Append(b, {4, 0, 0, 0, 'M', 'a', 'p', 0, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});            // none skipped
    Append(b, {uint8_t(std::strlen(kPixelSource) + 1), 0, 0, 0});
    AppendText(b, kPixelSource);
    Append(b, {0, 0, 0, 0});
    return b;
}

/// Two records: one for a shader the set lacks, then one for "error" reading "Trans", the stage-wide "View"
/// and a name the register file lacks.
tBytes HandMadeShaders()
{
    tBytes b;
    Append(b, {0x52, 0x44, 0x48, 0x53, 6, 0, 0, 0, 2, 0, 0, 0});
    auto record = [&](std::initializer_list<uint8_t> key, bool globals) {
        Append(b, key);
        Append(b, {0, 0, 0, 0});
        if (globals)
        {
            Append(b, {3, 0, 0, 0, 6, 0, 0, 0, 'T', 'r', 'a', 'n', 's', 0, 0, 0, 5, 0, 0, 0, 'V', 'i', 'e', 'w', 0, 0});
            Append(b, {4, 0, 0, 0, 'n', 'o', 'p', 0});
        }
        else
            Append(b, {0, 0, 0, 0});
        Append(b, {0, 0, 0, 0});
        Append(b, {1, 0, 0, 0, 4, 0, 0, 0, 'P', 'O', 'S', 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0}); // usage 9 -> 0
        Append(b, {0, 0, 0, 0});
        Append(b, {0, 0, 0, 0, 2, 0, 0, 0, 0xAB, 0xAB, 0, 0, 0, 0}); // an opaque block of 2 bytes
        Append(b, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    };
    record({11, 0, 0, 0, '0', 'x', '0', '0', '0', '0', '0', '0', '0', '1', 0, 0, 0, 0}, true);
    record({11, 0, 0, 0, '0', 'x', 'a', '2', '2', '2', '4', '3', '8', 'e', 0, 0, 0, 0}, true);
    Append(b, {0, 0, 0, 0});
    return b;
}

sShaderSource Shader(const std::string& name, const char* pixel)
{
    sShaderSource s;
    s.mKey = ShaderKey(name);
    s.mVertexRegisters = {{"Trans", 2, 0, 4}};
    s.mVertexSource = kVertexSource;
    s.mPixelRegisters = {{"Tint", 2, 0, 1}, {"Map", 3, 0, 1}};
    s.mPixelSource = pixel;
    s.mVertexGlobals = {"Trans"};
    return s;
}

sMaterialValue Floats(const std::string& name, std::vector<float> values)
{
    sMaterialValue v;
    v.mRegister = name;
    v.mFloats = std::move(values);
    return v;
}
} // namespace

TEST(ShaderKeys, ReadableNamesKeyAsTheUninvertedCrc)
{
    EXPECT_EQ(ShaderKey("error"), "0xa222438e");
    EXPECT_EQ(ShaderKeyFromId(0x1F), "0x0000001f");
}

TEST(CountedStrings, PaddingIsTheLengthAndThree)
{
    const tBytes b = {4, 0, 0, 0, 'a', 'b', 'c', 0, 5, 0, 0, 0, 'w', 'x', 'y', 'z', 0, 0xEE, 7, 0, 0, 0};
    cShaderBytes in(b);
    EXPECT_EQ(in.ReadCountedString(128), "abc");
    EXPECT_EQ(in.ReadCountedString(128), "wxyz");
    EXPECT_EQ(in.ReadU32(), 7u);
    cShaderBytes narrow(b);
    EXPECT_EQ(narrow.ReadCountedString(4), "") << "too long for the buffer: skipped whole";
    EXPECT_EQ(narrow.ReadCountedString(128), "wxyz");
    EXPECT_FALSE(narrow.Failed());
}

TEST_F(cShaderFixture, ReadsHandMadeShaderFiles)
{
    cDebugCapture capture;
    ASSERT_EQ(mManager->LoadShaderBytes(HandMadeFxc(), HandMadeShaders(), "hand"), 1u);
    cShader* shader = mManager->FindShader("0xa222438e");
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(shader->IsValid());
    ASSERT_EQ(shader->Descriptors(eShaderStage::Pixel).size(), 2u);
    EXPECT_EQ(shader->Descriptors(eShaderStage::Pixel)[0].mName, "Map") << "sorted by name";
    EXPECT_EQ(shader->Descriptors(eShaderStage::Pixel)[1].mKind, 2u);

    // "View" is stage-wide and skipped; "nop" is not in the register file.
    cShaderRegisterBindings& globals = shader->GlobalBindings();
    EXPECT_EQ(globals.Count(eShaderStage::Vertex), 1u);
    EXPECT_EQ(globals.Count(eShaderStage::Pixel), 0u);
    const cShaderRegisterBinding* trans = globals.Find("Trans");
    ASSERT_NE(trans, nullptr);
    EXPECT_TRUE(trans->IsBound());
    EXPECT_EQ(trans->Registers(), 4u);
    EXPECT_EQ(trans->Value(), mGlobals->FindConstant("Trans"));
    EXPECT_TRUE(shader->FindDescriptor(eShaderStage::Vertex, "Trans")->mServed);
    ASSERT_EQ(shader->VertexInputs().size(), 1u);
    EXPECT_EQ(shader->VertexInputs()[0].mSemantic, "POS");
    EXPECT_EQ(shader->VertexInputs()[0].mUsage, 0u);
    // The record of the missing shader was consumed: the second record's names were read, once.
    EXPECT_EQ(capture.Count("global shader register 'nop' not found, either as float or sampler\n"), 1u);
}

TEST_F(cShaderFixture, ForeignOrDamagedFilesLeaveTheSetEmpty)
{
    tBytes wrongVersion = HandMadeFxc();
    wrongVersion[4] = 2;
    tBytes cut = HandMadeFxc();
    cut.resize(cut.size() - 20);
    for (const tBytes& fxc : {wrongVersion, cut})
    {
        cDebugCapture capture;
        const uint32_t set = mManager->LoadShaderBytes(fxc, HandMadeShaders(), "bad");
        EXPECT_NE(set, 0u);
        EXPECT_EQ(mManager->FindShader("0xa222438e"), nullptr);
        EXPECT_NE(capture.Text().find("bad.fxc: "), std::string::npos);
        EXPECT_EQ(capture.Count("couldn't find shader 0xa222438e\n"), 1u);
        mManager->PopShaderSet();
    }
}

TEST_F(cShaderFixture, TheFirstLoadedSetSuppliesAKey)
{
    const auto first = WriteFxcFile({Shader("error", kPixelSource)});
    const auto second = WriteFxcFile({Shader("error", kPixelSource), Shader("Other", kPixelSource)});
    mManager->LoadShaderBytes(first, WriteShadersFile({}), "first");
    cShader* fromFirst = mManager->FindShader(ShaderKey("error"));
    mManager->LoadShaderBytes(second, WriteShadersFile({}), "second");
    EXPECT_EQ(mManager->FindShader(ShaderKey("error")), fromFirst);
    EXPECT_NE(mManager->FindShaderById(ShaderNameHash("Other")), nullptr);
    mManager->PopShaderSet();
    EXPECT_EQ(mManager->FindShader(ShaderKey("error")), fromFirst);
    cDebugCapture capture;
    EXPECT_EQ(mManager->FindShader(ShaderKey("Other")), nullptr);
    EXPECT_EQ(capture.Text(), "couldn't find shader " + ShaderKey("Other") + "\n");

    for (uint32_t i = mManager->Top(); i < cShaderManager::kMaxSets; ++i)
        EXPECT_NE(mManager->LoadShaderBytes({}, {}, "filler"), 0u);
    EXPECT_EQ(mManager->LoadShaderBytes(first, {}, "one too many"), 0u);
    EXPECT_NE(capture.Text().find("shader set table full"), std::string::npos);
}

TEST(ShaderManager, SimpleShadersReadTheSm2Files)
{
    cShaderManager simple(true);
    EXPECT_EQ(simple.SetPath("shaders\\Models.fxc"), "shaders\\Models_sm2.fxc");
    EXPECT_EQ(simple.SetPath("data|shaders/v1.2/Models"), "data|shaders/v1.2/Models_sm2");
    cShaderManager full(false);
    EXPECT_EQ(full.SetPath("shaders\\Models.shaders"), "shaders\\Models.shaders");
}

TEST_F(cShaderFixture, InstancesFromNamesOwnOnlyTheRegistersNoGlobalServes)
{
    mManager->LoadShaderBytes(WriteFxcFile({Shader("error", kPixelSource)}), WriteShadersFile({}), "set");
    cShaderInstance instance("error");
    ASSERT_NE(instance.Shader(), nullptr);
    EXPECT_EQ(instance.FindBinding("Trans"), nullptr);
    cShaderRegisterBinding* tint = instance.FindBinding("Tint");
    ASSERT_NE(tint, nullptr);
    EXPECT_TRUE(tint->IsBound());
    EXPECT_NE(instance.FindBinding("Map"), nullptr);
    EXPECT_NE(instance.Name().find(" (error)"), std::string::npos);

    tint->Value()->SetVector4({0.5f, 0.25f, 0.125f, 1.0f});
    ASSERT_TRUE(instance.Apply());
    EXPECT_EQ(mDevice->PixelProgram(), instance.Shader()->PixelProgram());
    float out[4];
    mDevice->PixelFloats(0, out, 1);
    EXPECT_EQ(out[1], 0.25f);
    // Applied again with nothing changed: nothing is sent.
    const float junk[4] = {};
    mDevice->SetPixelFloats(0, junk, 1);
    instance.Apply();
    mDevice->PixelFloats(0, out, 1);
    EXPECT_EQ(out[1], 0.0f);
    tint->Value()->SetVector4({0.5f, 0.75f, 0.125f, 1.0f});
    instance.Apply();
    mDevice->PixelFloats(0, out, 1);
    EXPECT_EQ(out[1], 0.75f);

    cDebugCapture capture;
    cShaderInstance orphan("NoSuchShader");
    EXPECT_EQ(orphan.Shader(), nullptr);
    EXPECT_FALSE(orphan.Apply()) << "an instance without a shader draws nothing";
}

TEST_F(cShaderFixture, MaterialFilesFillInstancesAndOfferGlobalsTheirValues)
{
    mManager->LoadShaderBytes(WriteFxcFile({Shader("error", kPixelSource), Shader("Paint", kPixelSource)}),
                              WriteShadersFile({}), "set");
    Pigmo2::cShaderRegisterDataFloat* sky = mGlobals->FindConstant("sky_brightness");
    sky->SetFresh(true); // as the lighting does for the values it owns

    sMaterialValue map;
    map.mRegister = "Map";
    map.mKind = 3;
    map.mSamplerCodes = {{5, 2}, {5, 1}, {0, 9}, {1, 1}}; // min linear is a default, min point is not
    sMaterialRecord paint{7,
                          "red paint",
                          ShaderKey("Paint"),
                          {},
                          {Floats("Tint", {1, 0, 0, 1}), Floats("sky_brightness", {3, 3, 3, 3, 4, 4, 4, 4}), map}};
    sMaterialRecord again{
        9, "blue paint", ShaderKey("Paint"), {Floats("sky_brightness", {5, 5, 5, 5})}, {Floats("Tint", {0, 0, 1, 1})}};
    // A global named with another kind than its own is stepped over by the kind the file gives.
    sMaterialValue wrongKind = map;
    wrongKind.mRegister = "fog_colour";
    again.mVertexValues.insert(again.mVertexValues.begin(), wrongKind);
    sMaterialRecord missing{3, "lost", ShaderKey("Gone"), {}, {Floats("Tint", {0, 1, 0, 1})}};
    sMaterialRecord duplicate{7, "second red", ShaderKey("Paint"), {}, {}};

    cDebugCapture capture;
    Pigmo2::cMaterialComboManager materials("cars", WriteShaderInstanceFile({paint, again, missing, duplicate}),
                                            nullptr);
    ASSERT_EQ(materials.Count(), 3u);

    cShaderInstance* red = materials.Find(7);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->Name(), "red paint") << "the first of two records with one key stays";
    const auto* tint = red->FindBinding("Tint")->Value()->AsFloat();
    EXPECT_EQ(tint->Values()[0], 1.0f);
    EXPECT_TRUE(red->FindBinding("Tint")->IsBound());
    EXPECT_EQ(red->FindBinding("sky_brightness"), nullptr);
    const auto* sampler = red->FindBinding("Map")->Value()->AsSampler();
    ASSERT_EQ(sampler->Pairs().size(), 2u);
    EXPECT_EQ(sampler->Pairs()[0], (sSamplerPair{Gfx::eSamplerState::MinFilter, uint32_t(Gfx::eFilter::Point)}));
    EXPECT_EQ(sampler->Pairs()[1], (sSamplerPair{Gfx::eSamplerState::AddressV, uint32_t(Gfx::eAddress::Mirror)}));

    // The global took the first offer only, and only as many vectors as it holds.
    EXPECT_EQ(sky->Values()[0], 3.0f);
    EXPECT_EQ(sky->Count(), 1u);
    EXPECT_FALSE(sky->IsFresh());
    EXPECT_EQ(mGlobals->FindConstant("fog_colour")->Values()[0], 0.0f);
    cShaderInstance* blue = materials.Find(9);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->FindBinding("Tint")->Value()->AsFloat()->Values()[2], 1.0f);

    cShaderInstance* lost = materials.Find(3);
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->Shader(), mManager->FindShader(ShaderKey("error")));
    EXPECT_EQ(capture.Count("couldn't find shader " + ShaderKey("Gone")), 1u);
    EXPECT_EQ(materials.Find(4), nullptr);
    EXPECT_EQ(materials.FindByName("blue paint"), blue);
}

TEST_F(cShaderFixture, TheLibraryFindsMaterialsByName)
{
    mManager->LoadShaderBytes(WriteFxcFile({Shader("SpriteShader", kPixelSource)}), WriteShadersFile({}), "set");
    const sMaterialRecord sprite{1, "SpriteShader", ShaderKey("SpriteShader"), {}, {}};
    const sMaterialRecord fx{2, "SpriteShaderForFX", ShaderKey("SpriteShader"), {}, {}};
    cShaderLibrary library;
    library.Adopt(std::make_unique<Pigmo2::cMaterialComboManager>(kCustomShaderSet,
                                                                  WriteShaderInstanceFile({fx, sprite}), nullptr));
    EXPECT_EQ(library.FindShader("SpriteShaderForFX"), library.Materials()->Find(2));
    cDebugCapture capture;
    EXPECT_EQ(library.FindShader("verticalblur"), nullptr);
    EXPECT_EQ(library.FindShader("verticalblur"), nullptr);
    EXPECT_EQ(capture.Count("Couldn't find shader verticalblur\n"), 2u);
}

TEST_F(cShaderFixture, TheUvClockCountsDrawnFramesUnlessPaused)
{
    Pigmo2::cUVAnimation clock;
    const Pigmo2::cShaderRegisterDataFloat* frames = mGlobals->FindConstant("anim_frame_count");
    EXPECT_EQ(frames->Values()[3], 1.0f);
    std::vector<float> seen;
    for (int frame = 0; frame < 5; ++frame)
    {
        clock.SetPaused(frame == 3);
        clock.Update();
        seen.push_back(frames->Values()[0]);
    }
    EXPECT_EQ(seen, (std::vector<float>{1, 2, 3, 3, 4}));
}

TEST_F(cShaderFixture, AnInstanceUploadsAgainAfterProgramsWereSetByOtherMeans)
{
    mManager->LoadShaderBytes(WriteFxcFile({Shader("error", kPixelSource)}), WriteShadersFile({}), "set");
    cShaderInstance instance("error");
    instance.FindBinding("Tint")->Value()->SetVector4({0.5f, 0.25f, 0.125f, 1.0f});
    instance.Apply();
    // Another drawing layer sets its own programs and writes the same register.
    const float junk[4] = {9, 9, 9, 9};
    mDevice->SetPixelFloats(0, junk, 1);
    ForgetBoundShader();
    instance.Apply();
    float out[4];
    mDevice->PixelFloats(0, out, 1);
    EXPECT_EQ(out[1], 0.25f);
}
