// The legacy layer's bookkeeping on the null device: the flag word's cache, blend-mode decoding, the
// losable-resource registry, checked creation and the legacy size clamp.

#include "../render_test_support.h"

#include "render/legacy/blend_mode.h"
#include "render/legacy/legacy_device.h"
#include "render/legacy/legacy_render_states.h"
#include "render/legacy/legacy_settings.h"
#include "render/legacy/legacy_shaders.h"
#include "render/legacy/legacy_texture.h"
#include "render/legacy/legacy_texture_stages.h"

#include <bit>

namespace
{
using namespace RenderTest;
using namespace LegacyFlags;
using Gfx::eRenderState;

class LegacyStates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mRenderer.Up());
        ResetLegacyRenderStates();
        ResetLegacySamplerStates();
    }
    uint32_t Device(eRenderState s) { return mRenderer.Gfx().RenderState(s); }
    cRendererScope mRenderer{false};
};

TEST_F(LegacyStates, SameWordTwiceSendsNothingAndMaskZeroChangesNothing)
{
    SetRenderStateFlags(0x11002, ~0u);
    const uint32_t sent = LegacyStatesSent();
    EXPECT_GT(sent, 0u);
    SetRenderStateFlags(0x11002, ~0u);
    EXPECT_EQ(LegacyStatesSent(), sent);
    SetRenderStateFlags(0xFFFFFFFF, 0);
    EXPECT_EQ(GetRenderStateFlags(), 0x11002u);
    EXPECT_EQ(Device(eRenderState::Cull), uint32_t(Gfx::eCull::None));
    EXPECT_EQ(Device(eRenderState::DepthTest), 0u);
    EXPECT_EQ(Device(eRenderState::SrcBlend), uint32_t(Gfx::eBlend::SrcAlpha));
}

TEST_F(LegacyStates, AlphaReferenceZeroSwitchesTheTestOffAlone)
{
    SetRenderStateFlags((100u << kAlphaRefShift) | kAlphaLess, ~0u);
    EXPECT_EQ(Device(eRenderState::AlphaTest), 1u);
    EXPECT_EQ(Device(eRenderState::AlphaRef), 100u);
    EXPECT_EQ(Device(eRenderState::AlphaFunc), uint32_t(Gfx::eCompare::Less));
    SetRenderStateFlags(0, kAlphaGroup);
    EXPECT_EQ(Device(eRenderState::AlphaTest), 0u);
    EXPECT_EQ(Device(eRenderState::AlphaRef), 100u);
}

TEST_F(LegacyStates, BlendModesOutsideTheTableDrawWithoutBlending)
{
    SetRenderStateFlags(9u << kBlendShift, ~0u);
    EXPECT_EQ(Device(eRenderState::BlendOp), uint32_t(Gfx::eBlendOp::RevSubtract));
    SetRenderStateFlags(23u << kBlendShift, ~0u);
    EXPECT_EQ(Device(eRenderState::Blend), 0u);
    EXPECT_EQ(Device(eRenderState::DstBlend), uint32_t(Gfx::eBlend::Zero));
}

TEST_F(LegacyStates, WithoutWriteMasksBlendModeFifteenHidesTheWrites)
{
    LegacyDeviceSettings().mColourWriteEnable.Set(false);
    SetRenderStateFlags(kNoColourWrite, ~0u);
    LegacyDeviceSettings().mColourWriteEnable.Set(true);
    EXPECT_EQ((GetRenderStateFlags() & kBlendMask) >> kBlendShift, 15u);
    EXPECT_EQ(Device(eRenderState::ColourWrite), uint32_t(Gfx::kWriteAll));
    EXPECT_EQ(Device(eRenderState::SrcBlend), uint32_t(Gfx::eBlend::Zero));
}

TEST_F(LegacyStates, StencilOperationsFollowTheirSwitches)
{
    LegacyDeviceSettings().mStencilIncrSat.Set(false);
    EXPECT_EQ(RemapStencilOp(uint32_t(Gfx::eStencilOp::IncrementSat)), uint32_t(Gfx::eStencilOp::Increment));
    LegacyDeviceSettings().mStencilIncrSat.Set(true);
    EXPECT_EQ(RemapStencilOp(uint32_t(Gfx::eStencilOp::IncrementSat)), uint32_t(Gfx::eStencilOp::IncrementSat));
    SetLegacyStencil(2, 7, 0, 1, 2, 0xFF, 0x0F);
    EXPECT_EQ(Device(eRenderState::StencilFunc), 2u);
    EXPECT_EQ(Device(eRenderState::StencilPass), uint32_t(Gfx::eStencilOp::Replace));
    EXPECT_EQ(Device(eRenderState::StencilWriteMask), 0x0Fu);
}

TEST(BlendModeDecode, ModesGiveTheirCombinersAndFlags)
{
    struct sCase
    {
        uint32_t mWord;
        bool mRestart;
        int32_t mCombiner;
        int32_t mStages;
        bool mColourModulate;
    };
    const sCase cases[] = {
        {2, true, 0x30000, 1, false},       {12, true, 0x30000, 1, false}, {3, true, 0x40000, 1, false},
        {5, true, 0x20000, 1, true},        {1, false, 0x10000, 1, true},  {1 | (2 << 8), true, -1, 2, true},
        {20 | (3 << 8), true, -1, 2, true}, {11, true, -1, 1, true},
    };
    for (const sCase& c : cases)
    {
        const sBlendModeDecode d = DecodeBlendMode(c.mWord, c.mRestart);
        EXPECT_EQ(d.mCombiner, c.mCombiner) << c.mWord;
        EXPECT_EQ(d.mStages, c.mStages) << c.mWord;
        EXPECT_EQ(d.mColourModulate, c.mColourModulate) << c.mWord;
    }
    EXPECT_FALSE(DecodeBlendMode(9, true).mTextureAlpha);
    EXPECT_EQ(DecodeBlendMode(1 | (3 << 8), true).mSecondStageOp, int32_t(Gfx::eStageOp::ModulateTwice));
    LegacyDeviceSettings().mMultitexture.SetClamped(1);
    EXPECT_EQ(DecodeBlendMode(20 | (2 << 8), true).mStages, 1);
    LegacyDeviceSettings().mMultitexture.SetClamped(4);
    DecodeBlendMode(4, true);
    EXPECT_TRUE(TextureStageBookkeeping().mOneShot);
    ResetTextureStageState();
    EXPECT_FALSE(TextureStageBookkeeping().mOneShot);
}

class cNamedLosable : public LosableResource
{
public:
    void Release() override {}
    void Restore() override {}
};

TEST(LosableResources, MarksShrinkTheRegistryBackAndOverflowIsRefused)
{
    const uint32_t base = LosableResourceCount();
    std::vector<cNamedLosable> shaders(kMaxLosableResources + 2);
    PushLosableMark();
    RegisterLosableResource(&shaders[0]);
    RegisterLosableResource(&shaders[1]);
    EXPECT_EQ(LosableResourceCount(), base + 2);
    PopLosableMark();
    EXPECT_EQ(LosableResourceCount(), base);
    for (cNamedLosable& s : shaders)
        RegisterLosableResource(&s);
    EXPECT_EQ(LosableResourceCount(), kMaxLosableResources);
    for (size_t i = 0; i < kMaxLosableMarks + 2; ++i)
        PushLosableMark();
    for (size_t i = 0; i < kMaxLosableMarks + 3; ++i)
        PopLosableMark();
    EXPECT_EQ(LosableResourceCount(), 0u) << "a pop without a mark takes the registry to 0";
}

TEST_F(LegacyStates, CheckedCreation)
{
    EXPECT_EQ(CreateTextureChecked(8, 8, 1, eTextureType::Pal, Gfx::ePool::Managed, 0), nullptr);
    auto buffer = CreateVertexBufferChecked(1, 0);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->Bytes(), 16u);
    EXPECT_EQ(buffer->Pool(), Gfx::ePool::Managed);
    auto dynamic = CreateVertexBufferChecked(40, Gfx::kUsageDynamic);
    EXPECT_EQ(dynamic->Pool(), Gfx::ePool::Lost);
    EXPECT_EQ(CreateIndexBufferChecked(6, 0)->Bytes(), 6u);
    EXPECT_EQ(LockVertexBuffer(nullptr), nullptr);
}

TEST(LegacyClamp, SizesLevelsAndResampling)
{
    sLegacyTextureSizeSettings& s = LegacyTextureSizeSettings();
    s.mMaxSize.SetClamped(512);
    sLegacyClamp c = ClampLegacyTextureSize(1024, 1024, 11, false);
    EXPECT_EQ(c.mWidth, 512u);
    EXPECT_EQ(c.mTopSkip, 1u);
    EXPECT_EQ(c.mLevels, 10u);
    EXPECT_FALSE(c.mResample);
    c = ClampLegacyTextureSize(1024, 1024, 1, false);
    EXPECT_TRUE(c.mResample);
    s.mMaxSize.SetClamped(4096);
    s.mMaxAspect.SetClamped(16);
    c = ClampLegacyTextureSize(256, 4, 1, false);
    EXPECT_EQ(c.mWidth, 64u);
    EXPECT_EQ(c.mHeight, 4u);
    c = ClampLegacyTextureSize(256, 4, 1, true);
    EXPECT_EQ(c.mWidth, 256u);
    EXPECT_EQ(c.mHeight, 16u);
    EXPECT_TRUE(c.mResample);
    s.mMaxAspect.SetClamped(4096);
}

} // namespace

namespace
{
TEST_F(LegacyStates, BackupCaptureThenRestoreKeepsTheDevice)
{
    Gfx::IDevice& device = mRenderer.Gfx();
    auto buffer = CreateVertexBufferChecked(64, 0);
    auto indices = CreateIndexBufferChecked(12, 0);
    device.SetStream(0, buffer.get(), 16, 24);
    device.SetIndices(indices.get());
    const float constants[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    device.SetVertexFloats(0, constants, 2);
    device.SetSamplerState(0, Gfx::eSamplerState::AddressU, uint32_t(Gfx::eAddress::Mirror));
    SetRenderStateFlags(0x1011002, ~0u);

    D3DStateBackup backup;
    backup.Capture();
    // The newer renderer draws in between and changes what it likes.
    device.SetStream(0, nullptr, 0, 0);
    device.SetIndices(nullptr);
    const float other[8] = {};
    device.SetVertexFloats(0, other, 2);
    device.SetRenderState(Gfx::eRenderState::Cull, uint32_t(Gfx::eCull::Clockwise));
    device.SetSamplerState(0, Gfx::eSamplerState::AddressU, uint32_t(Gfx::eAddress::Clamp));
    backup.Restore();

    EXPECT_EQ(device.Stream(0).mBuffer, buffer.get());
    EXPECT_EQ(device.Stream(0).mOffset, 16u);
    EXPECT_EQ(device.Indices(), indices.get());
    float read[8] = {};
    device.VertexFloats(0, read, 2);
    EXPECT_EQ(read[6], 7.0f);
    EXPECT_EQ(device.SamplerState(0, Gfx::eSamplerState::AddressU), uint32_t(Gfx::eAddress::Mirror));
    EXPECT_EQ(GetRenderStateFlags(), 0x1011002u);
    EXPECT_EQ(device.RenderState(Gfx::eRenderState::Cull), uint32_t(Gfx::eCull::None))
        << "the legacy caches forget what the newer renderer changed";
    device.SetStream(0, nullptr, 0, 0);
    device.SetIndices(nullptr);
}
} // namespace

namespace
{
/// Records what the legacy layer asks of the shader set.
class cRecordingShaders : public ILegacyShaders
{
public:
    void SelectVertexShader(uint32_t id) override { mVertex.push_back(id); }
    void SelectPixelShader(uint32_t modes) override { mPixel.push_back(modes); }
    void ResetFrameCaches() override {}
    std::vector<uint32_t> mVertex, mPixel;
};

TEST_F(LegacyStates, ShaderPathPicksByModeWordAndBindsEachStageOnce)
{
    cRecordingShaders shaders;
    SetLegacyShaders(&shaders);
    Gfx::IDevice& device = mRenderer.Gfx();
    auto a = std::make_unique<Texture>(device.BackBuffer(), LegacyTextureFlags::kWrapU);
    Gfx::sTextureDesc desc;
    desc.mWidth = desc.mHeight = 4;
    auto bTexture = device.CreateTexture(desc);
    Texture b(bTexture.get(), 0);
    const Texture* textures[2] = {a.get(), &b};
    const int32_t indices[4] = {1, 0, -1, -1};
    EXPECT_EQ(BindTextureStages(textures, indices, 0x0201, 0x1002, 7, nullptr), 2u);
    EXPECT_EQ(shaders.mPixel, (std::vector<uint32_t>{0x0201}));
    EXPECT_EQ(shaders.mVertex, (std::vector<uint32_t>{7 | (2u << 8)}));
    EXPECT_EQ(device.Texture(0), bTexture.get());
    EXPECT_EQ(device.Texture(1), device.BackBuffer());
    EXPECT_EQ(device.SamplerState(1, Gfx::eSamplerState::AddressU), uint32_t(Gfx::eAddress::Wrap));
    EXPECT_EQ(device.SamplerState(0, Gfx::eSamplerState::AddressU), uint32_t(Gfx::eAddress::Clamp));
    // One level: no mip filter, and the bias stays at or below 0.
    EXPECT_EQ(device.SamplerState(0, Gfx::eSamplerState::MipFilter), uint32_t(Gfx::eFilter::None));
    EXPECT_LE(std::bit_cast<float>(device.SamplerState(0, Gfx::eSamplerState::MipLodBias)), 0.0f);

    const uint32_t sent = LegacyStatesSent();
    BindTextureStages(textures, indices, 0x0201, 0x1002, 0, nullptr);
    EXPECT_EQ(LegacyStatesSent(), sent) << "the same textures at the same stages send nothing";
    BindTexture(nullptr);
    EXPECT_EQ(device.Texture(0), nullptr);
    SetLegacyShaders(nullptr);
}
} // namespace
