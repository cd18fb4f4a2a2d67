// The device interface as both back ends offer it: the null device must accept and refuse exactly what the
// OpenGL one does, so that a run without a window takes the same paths.

#include "gfx_test_support.h"

#include "platform/gfx/format_info.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace GfxTest
{
namespace
{

struct sBackEnd
{
    const char* mName;
    std::function<std::unique_ptr<IDevice>()> mMake;
};

class DeviceApi : public ::testing::TestWithParam<sBackEnd>
{
protected:
    void SetUp() override
    {
        mDevice = GetParam().mMake();
        if (!mDevice)
        {
            if (!std::getenv("DISPLAY"))
                GTEST_SKIP() << "no display";
            FAIL() << "no device";
        }
    }
    std::unique_ptr<cTexture> Texture(eFormat format, uint32_t w, uint32_t h, uint32_t levels = 1,
                                      uint32_t usage = kUsageNone, ePool pool = ePool::Managed)
    {
        sTextureDesc desc;
        desc.mWidth = w;
        desc.mHeight = h;
        desc.mLevels = levels;
        desc.mFormat = format;
        desc.mUsage = usage;
        desc.mPool = pool;
        return mDevice->CreateTexture(desc);
    }

    std::unique_ptr<IDevice> mDevice;
};

TEST_P(DeviceApi, ReportsShaderModelThreeAndTheFormatsItLacks)
{
    const sCaps& caps = mDevice->Caps();
    EXPECT_EQ(caps.mVertexShaderMajor, 3u);
    EXPECT_EQ(caps.mPixelShaderMajor, 3u);
    EXPECT_EQ(caps.mVertexShaderMinor, 0u);
    for (eFormat f : {eFormat::P8, eFormat::R8G8B8, eFormat::VendorDepth16, eFormat::VendorDepth24, eFormat::YUY2})
        EXPECT_FALSE(mDevice->IsFormatSupported(f, eFormatUse::Texture)) << FormatInfo(f).mName;
    for (eFormat f : {eFormat::DXT1, eFormat::DXT3, eFormat::DXT5, eFormat::A8, eFormat::R32F, eFormat::V8U8,
                      eFormat::Q16W16V16U16, eFormat::A2W10V10U10})
        EXPECT_TRUE(mDevice->IsFormatSupported(f, eFormatUse::Texture)) << FormatInfo(f).mName;
    EXPECT_TRUE(mDevice->IsFormatSupported(eFormat::A16B16G16R16F, eFormatUse::RenderTarget));
    EXPECT_FALSE(mDevice->IsFormatSupported(eFormat::DXT1, eFormatUse::RenderTarget));
    EXPECT_TRUE(mDevice->IsFormatSupported(eFormat::D24S8, eFormatUse::DepthStencil));
    EXPECT_FALSE(mDevice->IsFormatSupported(eFormat::A8R8G8B8, eFormatUse::DepthStencil));

    std::string reason;
    sTextureDesc desc;
    desc.mFormat = eFormat::P8;
    EXPECT_FALSE(mDevice->CreateTexture(desc, &reason));
    EXPECT_FALSE(reason.empty());
    desc.mFormat = eFormat::A8R8G8B8;
    desc.mWidth = 0;
    EXPECT_FALSE(mDevice->CreateTexture(desc, &reason));
}

TEST_P(DeviceApi, TextureLevelsHaveTightPitchesAndStayInMemory)
{
    auto dxt = Texture(eFormat::DXT1, 512, 256, 0);
    ASSERT_TRUE(dxt);
    EXPECT_EQ(dxt->Levels(), 10u);
    sMappedLevel top = dxt->Lock(0);
    ASSERT_TRUE(top.mBits);
    EXPECT_EQ(top.mPitch, 128u * 8);
    top.mBits[5] = 0x5A;
    dxt->Unlock(0);
    EXPECT_EQ(dxt->Lock(0).mBits[5], 0x5A) << "levels can be read back";
    dxt->Unlock(0);
    // The last levels are smaller than a block and still take one.
    EXPECT_EQ(dxt->Lock(9).mPitch, 8u);
    dxt->Unlock(9);
    EXPECT_FALSE(dxt->Lock(10).mBits);

    // A new level reads as zeros until it is written, however large.
    auto large = Texture(eFormat::A8R8G8B8, 1024, 1024);
    ASSERT_TRUE(large);
    const uint8_t* fresh = large->Lock(0).mBits;
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(std::all_of(fresh, fresh + 1024 * 1024 * 4, [](uint8_t b) { return b == 0; }));
    large->Unlock(0);

    auto dxt5 = Texture(eFormat::DXT5, 8, 8);
    EXPECT_EQ(dxt5->Lock(0).mPitch, 32u);
    dxt5->Unlock(0);

    sTextureDesc cube;
    cube.mShape = eTextureShape::Cube;
    cube.mWidth = 16;
    cube.mLevels = 0;
    auto c = mDevice->CreateTexture(cube);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Faces(), 6u);
    EXPECT_EQ(c->Height(), 16u);
    EXPECT_EQ(c->Levels(), 5u);
    EXPECT_TRUE(c->Lock(4, eCubeFace::NegativeZ).mBits);
    c->Unlock(4, eCubeFace::NegativeZ);

    auto target = Texture(eFormat::A8R8G8B8, 32, 32, 1, kUsageRenderTarget, ePool::Lost);
    ASSERT_TRUE(target);
    EXPECT_FALSE(target->Lock(0).mBits) << "render targets live on the device only";
}

TEST_P(DeviceApi, WriteOnlyBuffersReadBackWhatWasWritten)
{
    auto buffer = mDevice->CreateVertexBuffer(64, kUsageWriteOnly | kUsageDynamic, ePool::Lost);
    ASSERT_TRUE(buffer);
    uint8_t* at = buffer->Lock(16, 8, kLockNoOverwrite);
    ASSERT_TRUE(at);
    std::memset(at, 0xAB, 8);
    buffer->Unlock();
    const uint8_t* all = buffer->Lock(0, 0, kLockReadOnly);
    ASSERT_TRUE(all);
    EXPECT_EQ(all[15], 0);
    EXPECT_EQ(all[16], 0xAB);
    EXPECT_EQ(all[23], 0xAB);
    EXPECT_EQ(all[24], 0);
    buffer->Unlock();
    EXPECT_FALSE(buffer->Lock(60, 8)) << "a range past the end";
    EXPECT_FALSE(buffer->Lock(64, 0));
    EXPECT_FALSE(mDevice->CreateIndexBuffer(0, kUsageNone, ePool::Managed));
    auto indices = mDevice->CreateIndexBuffer(12, kUsageWriteOnly, ePool::Managed);
    EXPECT_EQ(indices->Count(), 6u);
}

TEST_P(DeviceApi, ResourcesAreCountedAndUnboundWhenTheyGo)
{
    const size_t before = mDevice->LiveResources();
    auto texture = Texture(eFormat::A8R8G8B8, 4, 4);
    auto target = Texture(eFormat::A8R8G8B8, 8, 8, 1, kUsageRenderTarget, ePool::Lost);
    auto depth = Texture(eFormat::D24S8, 8, 8, 1, kUsageDepthStencil, ePool::Lost);
    auto buffer = mDevice->CreateVertexBuffer(16, kUsageNone, ePool::Managed);
    auto indices = mDevice->CreateIndexBuffer(16, kUsageNone, ePool::Managed);
    const sVertexElement e[] = {{0, 0, eElementType::Float3, eElementUsage::Position, 0}};
    auto layout = mDevice->CreateVertexLayout(e);
    std::string log;
    auto vs = mDevice->CreateVertexProgram(kPlainVertex, &log);
    auto ps = mDevice->CreatePixelProgram(kColourPixel, &log);
    ASSERT_TRUE(vs && ps) << log;
    EXPECT_EQ(mDevice->LiveResources(), before + 8);
    EXPECT_LT(texture->Serial(), target->Serial()) << "creation numbers rise";

    mDevice->SetTexture(3, texture.get());
    mDevice->SetColourTarget(target.get());
    mDevice->SetDepthTarget(depth.get());
    mDevice->SetStream(2, buffer.get(), 4, 12);
    mDevice->SetIndices(indices.get());
    mDevice->SetVertexLayout(layout.get());
    mDevice->SetVertexProgram(vs.get());
    mDevice->SetPixelProgram(ps.get());
    EXPECT_EQ(mDevice->Stream(2).mStride, 12u);
    texture.reset();
    target.reset();
    depth.reset();
    buffer.reset();
    indices.reset();
    layout.reset();
    vs.reset();
    ps.reset();
    EXPECT_EQ(mDevice->LiveResources(), before);
    EXPECT_EQ(mDevice->Texture(3), nullptr);
    EXPECT_EQ(mDevice->ColourTarget(), nullptr);
    EXPECT_EQ(mDevice->DepthTarget(), nullptr);
    EXPECT_EQ(mDevice->Stream(2).mBuffer, nullptr);
    EXPECT_EQ(mDevice->Indices(), nullptr);
    EXPECT_EQ(mDevice->VertexLayout(), nullptr);
    EXPECT_EQ(mDevice->VertexProgram(), nullptr);
    EXPECT_EQ(mDevice->PixelProgram(), nullptr);
    EXPECT_EQ(mDevice->Viewport().mWidth, mDevice->BackBuffer()->Width()) << "back on the back buffer";
}

TEST_P(DeviceApi, SettingAColourTargetCoversTheWholeTarget)
{
    auto target = Texture(eFormat::A8R8G8B8, 32, 16, 1, kUsageRenderTarget, ePool::Lost);
    mDevice->SetViewport({1, 2, 3, 4, 0.5f, 0.5f});
    mDevice->SetScissor({1, 1, 2, 2});
    mDevice->SetColourTarget(target.get());
    EXPECT_EQ(mDevice->Viewport(), (sViewport{0, 0, 32, 16, 0.0f, 1.0f}));
    EXPECT_EQ(mDevice->Scissor(), (sRect{0, 0, 32, 16}));
    EXPECT_EQ(mDevice->ColourTarget(), target.get());
    // A texture that is not a target is refused and changes nothing.
    auto plain = Texture(eFormat::A8R8G8B8, 8, 8);
    mDevice->SetColourTarget(plain.get());
    EXPECT_EQ(mDevice->ColourTarget(), target.get());
    mDevice->SetColourTarget(nullptr);
    EXPECT_EQ(mDevice->Viewport().mWidth, 64u);
    EXPECT_EQ(mDevice->RenderState(eRenderState::ScissorTest), 1u) << "the scissor test starts on";
}

TEST_P(DeviceApi, ResetNeedsTheLostPoolReleasedAndRestoresDefaults)
{
    auto target = Texture(eFormat::A8R8G8B8, 8, 8, 1, kUsageRenderTarget, ePool::Lost);
    auto managed = Texture(eFormat::DXT5, 8, 8);
    mDevice->SetRenderState(eRenderState::Cull, uint32_t(eCull::None));
    mDevice->SetSamplerState(2, eSamplerState::MinFilter, uint32_t(eFilter::Linear));
    mDevice->SetTexture(0, managed.get());
    mDevice->SimulateLoss();
    EXPECT_FALSE(mDevice->Present());
    EXPECT_FALSE(mDevice->BeginScene());
    EXPECT_EQ(mDevice->Status(), eDeviceStatus::NeedsReset);
    std::string reason;
    EXPECT_FALSE(mDevice->Reset(mDevice->Settings(), &reason));
    EXPECT_NE(reason.find("lost pool"), std::string::npos) << reason;
    EXPECT_EQ(mDevice->Status(), eDeviceStatus::NeedsReset);
    target.reset();
    ASSERT_TRUE(mDevice->Reset(mDevice->Settings(), &reason)) << reason;
    EXPECT_EQ(mDevice->Status(), eDeviceStatus::Ready);
    EXPECT_TRUE(mDevice->Present());
    EXPECT_EQ(mDevice->RenderState(eRenderState::Cull), uint32_t(eCull::CounterClockwise));
    EXPECT_EQ(mDevice->SamplerState(2, eSamplerState::MinFilter), uint32_t(eFilter::Point));
    EXPECT_EQ(mDevice->Texture(0), nullptr);
    EXPECT_TRUE(managed->Lock(0).mBits) << "managed resources survive";
    managed->Unlock(0);
}

TEST_P(DeviceApi, FixedPipelineCallsAreKept)
{
    sMatrix world;
    world.m[12] = 5.0f;
    mDevice->SetTransform(eTransform::World, world);
    EXPECT_EQ(mDevice->Transform(eTransform::World).m[12], 5.0f);
    EXPECT_EQ(mDevice->Transform(eTransform::View).m[0], 1.0f);
    sLight light;
    light.mRange = 3.0f;
    mDevice->SetLight(0, light);
    mDevice->SetLight(99, light); // Outside the table: ignored
    mDevice->EnableLight(0, true);
    mDevice->SetMaterial({});
    mDevice->SetStageState(1, eStageState::ColourOp, uint32_t(eStageOp::ModulateTwice));
    EXPECT_EQ(mDevice->StageState(1, eStageState::ColourOp), uint32_t(eStageOp::ModulateTwice));
    EXPECT_EQ(mDevice->StageState(5, eStageState::ColourOp), uint32_t(eStageOp::Disable));
}

TEST_P(DeviceApi, RegisterWritesPastTheEndAreCutOff)
{
    std::vector<float> values(8 * 4);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = float(i);
    mDevice->SetVertexFloats(kVertexFloatRegisters - 2, values.data(), 8);
    float back[8] = {};
    mDevice->VertexFloats(kVertexFloatRegisters - 2, back, 2);
    EXPECT_EQ(back[0], 0.0f);
    EXPECT_EQ(back[7], 7.0f);
    mDevice->SetPixelFloats(kPixelFloatRegisters, values.data(), 1); // Wholly outside
    mDevice->SetPixelFloats(3, values.data() + 4, 1);
    mDevice->PixelFloats(3, back, 1);
    EXPECT_EQ(back[0], 4.0f);
    const int32_t bools[20] = {1};
    mDevice->SetVertexBools(10, bools, 20);
    mDevice->SetPixelInts(15, bools, 5);
}

TEST_P(DeviceApi, ReadBackAndCopiesCheckTheirRectangles)
{
    std::vector<uint8_t> pixels;
    EXPECT_TRUE(mDevice->ReadPixels(nullptr, {0, 0, 8, 4}, pixels));
    EXPECT_EQ(pixels.size(), 8u * 4 * 4);
    EXPECT_FALSE(mDevice->ReadPixels(nullptr, {60, 0, 70, 4}, pixels));
    EXPECT_FALSE(mDevice->ReadPixels(mDevice->BackDepth(), {0, 0, 4, 4}, pixels));
    auto target = Texture(eFormat::A8R8G8B8, 16, 16, 1, kUsageRenderTarget, ePool::Lost);
    const sRect outside{0, 0, 17, 16};
    EXPECT_FALSE(mDevice->Copy(nullptr, nullptr, target.get(), &outside, eFilter::Linear));
    EXPECT_TRUE(mDevice->Copy(nullptr, nullptr, target.get(), nullptr, eFilter::Linear));
    EXPECT_FALSE(mDevice->Copy(target.get(), nullptr, mDevice->BackDepth(), nullptr, eFilter::Point));
}

TEST_P(DeviceApi, DrawsWithoutEverythingBoundDoNothingHarmful)
{
    mDevice->Draw(ePrimitive::Triangles, 0, 1);
    mDevice->DrawIndexed(ePrimitive::TriangleStrip, 0, 4, 0, 2);
    auto indices = mDevice->CreateIndexBuffer(6, kUsageNone, ePool::Managed);
    mDevice->SetIndices(indices.get());
    mDevice->DrawIndexed(ePrimitive::Triangles, 0, 3, 2, 1); // Past the end of the indices
    mDevice->DrawFromMemory(ePrimitive::Triangles, 1, nullptr, 28);
    mDevice->Draw(ePrimitive::Triangles, 0, 0);
    EXPECT_TRUE(mDevice->Present());
}

TEST_P(DeviceApi, QueriesAnswerTimestampsAndRefuseWhatTheyLack)
{
    EXPECT_EQ(mDevice->CreateQuery(eQueryType::PipelineTimings), nullptr);
    auto frequency = mDevice->CreateQuery(eQueryType::TimestampFrequency);
    auto first = mDevice->CreateQuery(eQueryType::Timestamp);
    auto second = mDevice->CreateQuery(eQueryType::Timestamp);
    ASSERT_TRUE(frequency && first && second);
    uint64_t value = 0;
    EXPECT_EQ(mDevice->QueryData(*first, &value, 8, true), eQueryResult::Failed) << "never issued";
    mDevice->IssueQuery(*frequency, eQueryIssue::End);
    mDevice->IssueQuery(*first, eQueryIssue::End);
    mDevice->Clear(kClearColour, 0xFF00FF00u, 1.0f, 0);
    mDevice->IssueQuery(*second, eQueryIssue::End);
    uint32_t small = 0;
    EXPECT_EQ(mDevice->QueryData(*first, &small, 4, false), eQueryResult::Failed) << "a timestamp takes 8 bytes";
    const auto wait = [this](cQuery& q, uint64_t& out) {
        eQueryResult r;
        while ((r = mDevice->QueryData(q, &out, 8, true)) == eQueryResult::NotReady)
        {
        }
        return r;
    };
    uint64_t ticks = 0, start = 0, end = 0;
    ASSERT_EQ(wait(*frequency, ticks), eQueryResult::Ready);
    EXPECT_EQ(ticks, 1000000000u) << "nanoseconds";
    ASSERT_EQ(wait(*first, start), eQueryResult::Ready);
    ASSERT_EQ(wait(*second, end), eQueryResult::Ready);
    EXPECT_GE(end, start);
    EXPECT_GT(start, 0u);
    // A query's results go with the resource count like any other resource.
    const size_t live = mDevice->LiveResources();
    second.reset();
    EXPECT_EQ(mDevice->LiveResources(), live - 1);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, DeviceApi,
                         ::testing::Values(sBackEnd{"null", [] { return MakeNullDevice(); }},
                                           sBackEnd{"gl", [] { return MakeGlDevice(); }}),
                         [](const auto& info) { return std::string(info.param.mName); });

TEST(GlDevice, WithoutADisplayCreationFailsWithAReason)
{
    // In a fresh child process (not a fork, which would share the display connection), which may shut the
    // video output down without disturbing the other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto attempt = [] {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        unsetenv("DISPLAY");
        setenv("SDL_VIDEODRIVER", "x11", 1);
        std::string reason;
        auto device = MakeGlDevice(64, 64, &reason);
        std::fprintf(stderr, "%s\n", reason.c_str());
        std::_Exit(!device && !reason.empty() ? 0 : 1);
    };
    EXPECT_EXIT(attempt(), ::testing::ExitedWithCode(0), "");
}

TEST(GlDevice, AProgramThatDoesNotCompileGivesItsLog)
{
    auto device = MakeGlDevice();
    if (!device)
        GTEST_SKIP() << "no display";
    std::string log;
    EXPECT_FALSE(device->CreatePixelProgram("void main() { kvOut = nonsense; }", &log));
    EXPECT_NE(log.find("nonsense"), std::string::npos) << log;
    EXPECT_EQ(device->LiveResources(), 0u);
}

} // namespace
} // namespace GfxTest
