// Drawing through the OpenGL device, proved by reading the pixels back (software renderer under Xvfb).

#include "gfx_test_support.h"

#include "platform/gfx/format_info.h"

#include <bit>
#include <thread>

namespace GfxTest
{
namespace
{

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

class GlPixels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string reason;
        mDevice = MakeGlDevice(64, 64, &reason);
        if (!mDevice)
        {
            if (!std::getenv("DISPLAY"))
                GTEST_SKIP() << "no display: " << reason;
            FAIL() << reason;
        }
        mPaint = std::make_unique<cPainter>(*mDevice);
        mDevice->Clear(kClearColour | kClearDepth | kClearStencil, kBlack, 1.0f, 0);
    }

    std::unique_ptr<IDevice> mDevice;
    std::unique_ptr<cPainter> mPaint;
};

TEST_F(GlPixels, RowZeroIsTheTopOfThePicture)
{
    mPaint->UseColour();
    mPaint->Quad(0, 0, 32, 16, kRed);
    mPaint->Quad(32, 48, 64, 64, kGreen);
    cPicture picture(*mDevice);
    picture.Save("orientation");
    EXPECT_EQ(Hex(picture.At(2, 2)), Hex(kRed));
    EXPECT_EQ(Hex(picture.At(60, 60)), Hex(kGreen));
    EXPECT_EQ(Hex(picture.At(60, 2)), Hex(kBlack));
    EXPECT_EQ(Hex(picture.At(2, 60)), Hex(kBlack));
    // Edges land on whole pixels: the red quad covers exactly rows 0 to 15 and columns 0 to 31.
    EXPECT_EQ(Hex(picture.At(31, 15)), Hex(kRed));
    EXPECT_EQ(Hex(picture.At(32, 15)), Hex(kBlack));
    EXPECT_EQ(Hex(picture.At(31, 16)), Hex(kBlack));
}

TEST_F(GlPixels, CullingFollowsTheWindingOnTheScreen)
{
    mPaint->UseColour();
    // Left triangle clockwise on the screen, right one counter-clockwise.
    const sVertex tris[6] = {mPaint->At(2, 2, 0.5f, kRed),     mPaint->At(30, 2, 0.5f, kRed),
                             mPaint->At(2, 30, 0.5f, kRed),    mPaint->At(34, 2, 0.5f, kGreen),
                             mPaint->At(34, 30, 0.5f, kGreen), mPaint->At(62, 2, 0.5f, kGreen)};
    struct sCase
    {
        eCull mCull;
        bool mLeft, mRight;
    };
    for (const sCase c : {sCase{eCull::CounterClockwise, true, false}, sCase{eCull::Clockwise, false, true},
                          sCase{eCull::None, true, true}})
    {
        mDevice->Clear(kClearColour, kBlack, 1.0f, 0);
        mDevice->SetRenderState(eRenderState::Cull, uint32_t(c.mCull));
        mDevice->DrawFromMemory(ePrimitive::Triangles, 2, tris, sizeof(sVertex));
        cPicture picture(*mDevice);
        EXPECT_EQ(picture.At(6, 6), c.mLeft ? kRed : kBlack) << int(c.mCull);
        EXPECT_EQ(picture.At(38, 6), c.mRight ? kGreen : kBlack) << int(c.mCull);
        if (c.mCull == eCull::None)
            picture.Save("culling");
    }
}

TEST_F(GlPixels, DepthTestKeepsTheNearerSurface)
{
    mPaint->UseColour();
    mPaint->Quad(0, 0, 40, 40, kRed, 0.25f);
    mPaint->Quad(20, 20, 64, 64, kGreen, 0.75f);
    // A quad at exactly the far plane still passes against a buffer cleared to 1.
    mPaint->Quad(0, 48, 16, 64, kBlue, 1.0f);
    cPicture picture(*mDevice);
    picture.Save("depth");
    EXPECT_EQ(picture.At(30, 30), kRed);
    EXPECT_EQ(picture.At(50, 50), kGreen);
    EXPECT_EQ(picture.At(4, 60), kBlue);

    mDevice->SetRenderState(eRenderState::DepthFunc, uint32_t(eCompare::Always));
    mPaint->Quad(20, 20, 64, 64, kGreen, 0.75f);
    EXPECT_EQ(cPicture(*mDevice).At(30, 30), kGreen);
    // Without depth writes a later quad behind this one but before the green one still shows.
    mDevice->SetRenderState(eRenderState::DepthFunc, uint32_t(eCompare::LessEqual));
    mDevice->SetRenderState(eRenderState::DepthWrite, 0);
    mPaint->Quad(0, 0, 64, 64, kBlue, 0.5f);
    EXPECT_EQ(cPicture(*mDevice).At(30, 30), kBlue);
    mPaint->Quad(0, 0, 64, 64, kRed, 0.6f);
    cPicture after(*mDevice);
    EXPECT_EQ(after.At(30, 30), kRed);
    EXPECT_EQ(after.At(4, 4), kRed) << "the first red quad at 0.25 stays in front";
}

TEST_F(GlPixels, OcclusionQueriesCountThePixelsThatPassTheDepthTest)
{
    mPaint->UseColour();
    mPaint->Quad(0, 0, 64, 64, kRed, 0.5f);
    auto behind = mDevice->CreateQuery(eQueryType::Occlusion);
    auto front = mDevice->CreateQuery(eQueryType::Occlusion);
    ASSERT_TRUE(behind && front);
    mDevice->IssueQuery(*behind, eQueryIssue::Begin);
    mPaint->Quad(0, 0, 32, 32, kGreen, 0.75f);
    mDevice->IssueQuery(*behind, eQueryIssue::End);
    mDevice->IssueQuery(*front, eQueryIssue::Begin);
    mPaint->Quad(0, 0, 16, 8, kGreen, 0.25f);
    mDevice->IssueQuery(*front, eQueryIssue::End);
    uint32_t hidden = 1, shown = 0;
    while (mDevice->QueryData(*behind, &hidden, 4, true) == eQueryResult::NotReady)
    {
    }
    while (mDevice->QueryData(*front, &shown, 4, true) == eQueryResult::NotReady)
    {
    }
    EXPECT_EQ(hidden, 0u) << "all behind the red quad";
    EXPECT_EQ(shown, 16u * 8u);
}

TEST_F(GlPixels, BlendingAndTheImplicitAlphaOfX8Targets)
{
    mDevice->Clear(kClearColour, kBlue, 1.0f, 0);
    mPaint->UseColour();
    mDevice->SetRenderState(eRenderState::Blend, 1);
    mDevice->SetRenderState(eRenderState::SrcBlend, uint32_t(eBlend::SrcAlpha));
    mDevice->SetRenderState(eRenderState::DstBlend, uint32_t(eBlend::InvSrcAlpha));
    mPaint->Quad(0, 0, 32, 64, 0x80FF0000);
    // The back buffer has no alpha: its destination alpha reads 1.
    mDevice->SetRenderState(eRenderState::SrcBlend, uint32_t(eBlend::DstAlpha));
    mDevice->SetRenderState(eRenderState::DstBlend, uint32_t(eBlend::Zero));
    mPaint->Quad(32, 0, 64, 32, 0x2000FF00);
    // Additive, as the bright parts of a picture are added.
    mDevice->SetRenderState(eRenderState::SrcBlend, uint32_t(eBlend::One));
    mDevice->SetRenderState(eRenderState::DstBlend, uint32_t(eBlend::One));
    mPaint->Quad(32, 32, 64, 64, 0xFF800000);
    cPicture picture(*mDevice);
    picture.Save("blending");
    EXPECT_TRUE(Near(picture.At(8, 8), 0xFF80007F)) << Hex(picture.At(8, 8));
    EXPECT_EQ(Hex(picture.At(40, 8)), Hex(kGreen));
    EXPECT_EQ(Hex(picture.At(40, 40)), Hex(0xFF8000FF));
}

TEST_F(GlPixels, AlphaTestIsAppliedInThePixelProgram)
{
    mPaint->UseColour();
    mDevice->SetRenderState(eRenderState::AlphaTest, 1);
    mDevice->SetRenderState(eRenderState::AlphaRef, 128);
    struct sCase
    {
        eCompare mFunc;
        bool mLowPasses, mEqualPasses, mHighPasses;
    };
    for (const sCase c : {sCase{eCompare::GreaterEqual, false, true, true}, sCase{eCompare::Less, true, false, false},
                          sCase{eCompare::Never, false, false, false}, sCase{eCompare::Always, true, true, true}})
    {
        mDevice->Clear(kClearColour, kBlack, 1.0f, 0);
        mDevice->SetRenderState(eRenderState::AlphaFunc, uint32_t(c.mFunc));
        mPaint->Quad(0, 0, 20, 64, 0x40FF0000);
        mPaint->Quad(20, 0, 40, 64, 0x80FF0000);
        mPaint->Quad(40, 0, 64, 64, 0xC0FF0000);
        cPicture picture(*mDevice);
        EXPECT_EQ(picture.At(10, 10), c.mLowPasses ? kRed : kBlack) << int(c.mFunc);
        EXPECT_EQ(picture.At(30, 10), c.mEqualPasses ? kRed : kBlack) << int(c.mFunc);
        EXPECT_EQ(picture.At(50, 10), c.mHighPasses ? kRed : kBlack) << int(c.mFunc);
    }
    // Off again: every quad draws.
    mDevice->SetRenderState(eRenderState::AlphaTest, 0);
    mDevice->SetRenderState(eRenderState::AlphaFunc, uint32_t(eCompare::Never));
    mPaint->Quad(0, 0, 64, 64, 0x00FF0000);
    EXPECT_EQ(cPicture(*mDevice).At(10, 10), kRed);
}

TEST_F(GlPixels, ClearTouchesOnlyTheViewportAndIgnoresWriteMasks)
{
    mDevice->Clear(kClearColour, kBlue, 1.0f, 0);
    mDevice->SetViewport({32, 0, 32, 64, 0.0f, 1.0f});
    mDevice->SetScissor({0, 0, 4, 4});
    mDevice->SetRenderState(eRenderState::ColourWrite, 0);
    mDevice->SetRenderState(eRenderState::DepthWrite, 0);
    mDevice->Clear(kClearColour | kClearDepth, kRed, 0.0f, 0);
    // Masks still hold for drawing after the clear; depth 0 on the right blocks this quad there.
    mDevice->SetRenderState(eRenderState::ColourWrite, kWriteAll);
    mDevice->SetViewport({0, 0, 64, 64, 0.0f, 1.0f});
    mDevice->SetScissor({0, 0, 64, 64});
    mPaint->UseColour();
    mPaint->Quad(0, 48, 64, 64, kGreen, 0.5f);
    cPicture picture(*mDevice);
    picture.Save("viewport_clear");
    EXPECT_EQ(picture.At(10, 10), kBlue);
    EXPECT_EQ(picture.At(40, 10), kRed);
    EXPECT_EQ(picture.At(10, 56), kGreen);
    EXPECT_EQ(picture.At(40, 56), kRed);
}

TEST_F(GlPixels, ColourTargetResetsViewportAndScissorAndKeepsOrientation)
{
    auto target = MakeTarget(*mDevice, 32, 32);
    ASSERT_TRUE(target);
    mDevice->SetScissor({0, 0, 1, 1});
    mDevice->SetColourTarget(target.get());
    EXPECT_EQ(mDevice->Viewport(), (sViewport{0, 0, 32, 32, 0.0f, 1.0f}));
    EXPECT_EQ(mDevice->Scissor(), (sRect{0, 0, 32, 32}));
    // The back buffer's depth surface is larger than this target, and lines up with its top-left corner.
    mDevice->Clear(kClearColour, kBlack, 1.0f, 0);
    mPaint->UseColour();
    mPaint->Quad(0, 0, 16, 16, kRed);
    mPaint->Quad(16, 16, 32, 32, kGreen);
    cPicture inTarget(*mDevice, target.get());
    EXPECT_EQ(inTarget.At(4, 4), 0xFFFF0000u);
    EXPECT_EQ(inTarget.At(20, 20), 0xFF00FF00u);

    // Sampled onto the whole back buffer, the top-left texel comes out top-left.
    mDevice->SetColourTarget(nullptr);
    mPaint->UseTexture(target.get());
    mPaint->Quad(0, 0, 64, 64, kWhite);
    cPicture picture(*mDevice);
    picture.Save("render_target");
    EXPECT_EQ(picture.At(8, 8), kRed);
    EXPECT_EQ(picture.At(56, 56), kGreen);
    EXPECT_EQ(picture.At(56, 8), kBlack);
}

TEST_F(GlPixels, EachMipLevelOfATargetIsDrawnAndReadOnItsOwn)
{
    sTextureDesc desc;
    desc.mWidth = desc.mHeight = 16;
    desc.mLevels = 0;
    desc.mUsage = kUsageRenderTarget;
    desc.mPool = ePool::Lost;
    auto target = mDevice->CreateTexture(desc);
    ASSERT_TRUE(target);
    ASSERT_EQ(target->Levels(), 5u);
    mDevice->SetColourTarget(target.get());
    mDevice->Clear(kClearColour, kBlue, 1.0f, 0);

    mDevice->SetColourTargetLevel(target.get(), 2);
    EXPECT_EQ(mDevice->ColourLevel(), 2u);
    EXPECT_EQ(mDevice->Viewport(), (sViewport{0, 0, 4, 4, 0.0f, 1.0f}));
    mDevice->Clear(kClearColour, kRed, 1.0f, 0);
    mPaint->UseColour();
    mPaint->Quad(0, 0, 2, 2, kGreen);
    // A level the target lacks binds nothing and reads nothing.
    mDevice->SetColourTargetLevel(target.get(), 5);
    EXPECT_EQ(mDevice->ColourLevel(), 2u);
    std::vector<uint8_t> bgra;
    EXPECT_FALSE(mDevice->ReadPixels(target.get(), {0, 0, 1, 1}, bgra, 5));
    EXPECT_FALSE(mDevice->ReadPixels(target.get(), {0, 0, 8, 8}, bgra, 2));

    ASSERT_TRUE(mDevice->ReadPixels(target.get(), {0, 0, 4, 4}, bgra, 2));
    const auto at = [&](uint32_t x, uint32_t y, uint32_t width) {
        uint32_t v;
        std::memcpy(&v, &bgra[(size_t(y) * width + x) * 4], 4);
        return v;
    };
    EXPECT_EQ(Hex(at(0, 0, 4)), Hex(kGreen));
    EXPECT_EQ(Hex(at(1, 1, 4)), Hex(kGreen));
    EXPECT_EQ(Hex(at(2, 1, 4)), Hex(kRed));
    EXPECT_EQ(Hex(at(3, 3, 4)), Hex(kRed));
    // Level 0 kept its clear, and binding the target again starts at level 0.
    cPicture top(*mDevice, target.get());
    EXPECT_EQ(Hex(top.At(0, 0)), Hex(kBlue));
    EXPECT_EQ(Hex(top.At(15, 15)), Hex(kBlue));
    mDevice->SetColourTarget(target.get());
    EXPECT_EQ(mDevice->ColourLevel(), 0u);
    EXPECT_EQ(mDevice->Viewport(), (sViewport{0, 0, 16, 16, 0.0f, 1.0f}));
}

TEST_F(GlPixels, TexelsLandExactlyOnPixels)
{
    sTextureDesc desc;
    desc.mWidth = 16;
    desc.mHeight = 16;
    auto texture = mDevice->CreateTexture(desc);
    sMappedLevel level = texture->Lock(0);
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
        {
            const uint32_t c = 0xFF000000 | (x * 16) << 16 | (y * 16) << 8 | ((x + y) & 1 ? 0xFF : 0);
            std::memcpy(level.mBits + y * level.mPitch + x * 4, &c, 4);
        }
    texture->Unlock(0);
    // Linear filtering: any offset from the texel centres would mix neighbours.
    mDevice->SetSamplerState(0, eSamplerState::MinFilter, uint32_t(eFilter::Linear));
    mDevice->SetSamplerState(0, eSamplerState::MagFilter, uint32_t(eFilter::Linear));
    mDevice->SetSamplerState(0, eSamplerState::MipFilter, uint32_t(eFilter::Linear));
    mPaint->UseTexture(texture.get());
    // Pixel centres sit on whole coordinates, so a quad covering pixels 8 to 23 spans 7.5 to 23.5.
    mPaint->Quad(7.5f, 7.5f, 23.5f, 23.5f, kWhite);
    cPicture picture(*mDevice);
    picture.Save("texels");
    int wrong = 0;
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
        {
            const uint32_t c = 0xFF000000 | (x * 16) << 16 | (y * 16) << 8 | ((x + y) & 1 ? 0xFF : 0);
            wrong += picture.At(8 + x, 8 + y) != c;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(picture.At(7, 8), kBlack);
    EXPECT_EQ(picture.At(24, 8), kBlack);
}

struct sSwizzleCase
{
    eFormat mFormat;
    std::vector<uint8_t> mTexel; ///< As stored
    uint32_t mExpected;          ///< Read back from an X8 target after modulating by white
    const char* mName;
};

TEST_F(GlPixels, FormatsReadWithTheirSwizzles)
{
    const float r32 = 0.5f;
    std::vector<uint8_t> r32bytes(4);
    std::memcpy(r32bytes.data(), &r32, 4);
    const sSwizzleCase cases[] = {
        {eFormat::A8R8G8B8, {0x30, 0x60, 0x90, 0xFF}, 0xFF906030, "A8R8G8B8"},
        {eFormat::X8R8G8B8, {0x30, 0x60, 0x90, 0x00}, 0xFF906030, "X8R8G8B8"},
        {eFormat::R5G6B5, {0x00, 0xF8}, 0xFFFF0000, "R5G6B5"},
        {eFormat::A4R4G4B4, {0x0F, 0xF0}, 0xFF0000FF, "A4R4G4B4"},
        {eFormat::A8, {0x80}, 0xFF000000, "A8"},
        {eFormat::R32F, r32bytes, 0xFF80FFFF, "R32F"},
    };
    mPaint->UseTexture(nullptr);
    mDevice->SetRenderState(eRenderState::Blend, 1);
    // Destination = source alpha over white, so the alpha shows up in the picture.
    mDevice->SetRenderState(eRenderState::SrcBlend, uint32_t(eBlend::One));
    mDevice->SetRenderState(eRenderState::DstBlend, uint32_t(eBlend::InvSrcAlpha));
    // One level with a mip filter set: it must still read, not black.
    mDevice->SetSamplerState(0, eSamplerState::MipFilter, uint32_t(eFilter::Linear));
    for (const sSwizzleCase& c : cases)
    {
        sTextureDesc desc;
        desc.mFormat = c.mFormat;
        auto texture = mDevice->CreateTexture(desc);
        ASSERT_TRUE(texture) << c.mName;
        std::memcpy(texture->Lock(0).mBits, c.mTexel.data(), c.mTexel.size());
        texture->Unlock(0);
        mDevice->Clear(kClearColour, kWhite, 1.0f, 0);
        mDevice->SetTexture(0, texture.get());
        mPaint->Quad(0, 0, 64, 64, kWhite);
        const uint32_t got = cPicture(*mDevice).At(5, 5);
        if (c.mFormat == eFormat::A8)
            // (0, 0, 0, a) over white: 1 - a of white is left.
            EXPECT_TRUE(Near(got, 0xFF7F7F7F)) << c.mName << " " << Hex(got);
        else
            EXPECT_TRUE(Near(got, c.mExpected, 1)) << c.mName << " " << Hex(got);
    }
}

/// 565 colour of a solid DXT block.
uint16_t Rgb565(uint32_t r, uint32_t g, uint32_t b)
{
    return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

std::vector<uint8_t> ColourBlock(uint16_t c0, uint16_t c1, uint32_t indices)
{
    std::vector<uint8_t> b(8);
    std::memcpy(&b[0], &c0, 2);
    std::memcpy(&b[2], &c1, 2);
    std::memcpy(&b[4], &indices, 4);
    return b;
}

TEST_F(GlPixels, CompressedTexturesOfEachKind)
{
    // 8 x 8 pixels, four blocks; each format's blocks hold the same colours with its own alpha coding.
    const uint16_t red = Rgb565(255, 0, 0), green = Rgb565(0, 255, 0), blue = Rgb565(0, 0, 255),
                   white = Rgb565(255, 255, 255);
    struct sKind
    {
        eFormat mFormat;
        const char* mName;
    };
    mDevice->SetRenderState(eRenderState::AlphaTest, 1);
    mDevice->SetRenderState(eRenderState::AlphaRef, 128);
    mDevice->SetRenderState(eRenderState::AlphaFunc, uint32_t(eCompare::GreaterEqual));
    for (const sKind kind : {sKind{eFormat::DXT1, "dxt1"}, sKind{eFormat::DXT3, "dxt3"}, sKind{eFormat::DXT5, "dxt5"}})
    {
        sTextureDesc desc;
        desc.mWidth = 8;
        desc.mHeight = 8;
        desc.mFormat = kind.mFormat;
        auto texture = mDevice->CreateTexture(desc);
        ASSERT_TRUE(texture) << kind.mName;
        sMappedLevel level = texture->Lock(0);
        ASSERT_EQ(level.mPitch, kind.mFormat == eFormat::DXT1 ? 16u : 32u) << "a tight pitch of two blocks";
        std::vector<uint8_t> bytes;
        auto add = [&bytes](const std::vector<uint8_t>& b) { bytes.insert(bytes.end(), b.begin(), b.end()); };
        const uint16_t colours[4] = {red, green, blue, white};
        for (int block = 0; block < 4; ++block)
        {
            // The last block is transparent in its left half: columns 0 and 1 of each row.
            const bool cut = block == 3;
            if (kind.mFormat == eFormat::DXT1)
            {
                // Colour 0 <= colour 1 selects the three-colour mode, where index 3 is transparent black:
                // per row, columns 0 and 1 take index 3 and columns 2 and 3 index 1 (colour 1).
                add(cut ? ColourBlock(0, colours[block], 0x5F5F5F5Fu) : ColourBlock(colours[block], 0, 0));
                continue;
            }
            if (kind.mFormat == eFormat::DXT3)
            {
                std::vector<uint8_t> alpha(8, 0xFF);
                if (cut)
                    for (int row = 0; row < 4; ++row)
                        alpha[row * 2] = 0x00;
                add(alpha);
            }
            else
            {
                // Alpha 0 = 255, alpha 1 = 0; three-bit index 1 picks alpha 1.
                std::vector<uint8_t> alpha = {0xFF, 0x00, 0, 0, 0, 0, 0, 0};
                if (cut)
                {
                    uint64_t bits = 0;
                    for (int row = 0; row < 4; ++row)
                        bits |= uint64_t(1) << (row * 12) | uint64_t(1) << (row * 12 + 3);
                    std::memcpy(&alpha[2], &bits, 6);
                }
                add(alpha);
            }
            add(ColourBlock(colours[block], colours[block], 0));
        }
        // Block rows: blocks 0 and 1 side by side, then 2 and 3.
        std::memcpy(level.mBits, bytes.data(), bytes.size());
        texture->Unlock(0);
        mDevice->Clear(kClearColour, kBlack, 1.0f, 0);
        mPaint->UseTexture(texture.get());
        mPaint->Quad(-0.5f, -0.5f, 63.5f, 63.5f, kWhite);
        cPicture picture(*mDevice);
        picture.Save(std::string("compressed_") + kind.mName);
        EXPECT_EQ(Hex(picture.At(8, 8)), Hex(kRed)) << kind.mName;
        EXPECT_EQ(Hex(picture.At(40, 8)), Hex(kGreen)) << kind.mName;
        EXPECT_EQ(Hex(picture.At(8, 40)), Hex(kBlue)) << kind.mName;
        EXPECT_EQ(Hex(picture.At(60, 40)), Hex(kWhite)) << kind.mName;
        EXPECT_EQ(Hex(picture.At(36, 40)), Hex(kBlack)) << kind.mName << ": transparent texels are cut";
    }
}

TEST_F(GlPixels, IndexFFFFRestartsAStrip)
{
    auto vertices = mDevice->CreateVertexBuffer(8 * sizeof(sVertex), kUsageWriteOnly, ePool::Managed);
    auto indices = mDevice->CreateIndexBuffer(9 * 2, kUsageWriteOnly, ePool::Managed);
    const sVertex v[8] = {mPaint->At(0, 0, 0.5f, kRed),     mPaint->At(24, 0, 0.5f, kRed),
                          mPaint->At(0, 64, 0.5f, kRed),    mPaint->At(24, 64, 0.5f, kRed),
                          mPaint->At(40, 0, 0.5f, kGreen),  mPaint->At(64, 0, 0.5f, kGreen),
                          mPaint->At(40, 64, 0.5f, kGreen), mPaint->At(64, 64, 0.5f, kGreen)};
    std::memcpy(vertices->Lock(0, 0), v, sizeof v);
    vertices->Unlock();
    const uint16_t list[9] = {0, 1, 2, 3, 0xFFFF, 4, 5, 6, 7};
    std::memcpy(indices->Lock(0, 0), list, sizeof list);
    indices->Unlock();
    mPaint->UseColour();
    mDevice->SetStream(0, vertices.get(), 0, sizeof(sVertex));
    mDevice->SetIndices(indices.get());
    mDevice->DrawIndexed(ePrimitive::TriangleStrip, 0, 8, 0, 7);
    cPicture picture(*mDevice);
    picture.Save("restart");
    EXPECT_EQ(picture.At(10, 30), kRed);
    EXPECT_EQ(picture.At(32, 30), kBlack) << "no triangle joins the two strips";
    EXPECT_EQ(picture.At(50, 30), kGreen);
}

TEST_F(GlPixels, LockedRangesOfADynamicRingReachTheDevice)
{
    // A ring as the dynamic drawing uses it: discard at the start, no-overwrite appends after.
    auto ring = mDevice->CreateVertexBuffer(4096, kUsageDynamic | kUsageWriteOnly, ePool::Lost);
    mPaint->UseColour();
    uint32_t offset = 0;
    const uint32_t colours[3] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 3; ++i)
    {
        const float x = float(i) * 20;
        const sVertex quad[4] = {mPaint->At(x, 0, 0.5f, colours[i]), mPaint->At(x + 20, 0, 0.5f, colours[i]),
                                 mPaint->At(x, 64, 0.5f, colours[i]), mPaint->At(x + 20, 64, 0.5f, colours[i])};
        uint8_t* at = ring->Lock(offset, sizeof quad, i == 0 ? kLockDiscard : kLockNoOverwrite);
        ASSERT_TRUE(at);
        std::memcpy(at, quad, sizeof quad);
        ring->Unlock();
        mDevice->SetStream(0, ring.get(), offset, sizeof(sVertex));
        mDevice->Draw(ePrimitive::TriangleStrip, 0, 2);
        offset += sizeof quad;
    }
    cPicture picture(*mDevice);
    EXPECT_EQ(picture.At(10, 10), kRed);
    EXPECT_EQ(picture.At(30, 10), kGreen);
    EXPECT_EQ(picture.At(50, 10), kBlue);
}

TEST_F(GlPixels, InputsTheLayoutLacksReadDefaults)
{
    // Positions only: the colour input reads white.
    const sVertexElement positionOnly[] = {{0, 0, eElementType::Float4, eElementUsage::Position, 0}};
    auto layout = mDevice->CreateVertexLayout(positionOnly);
    mPaint->UseColour();
    mDevice->SetVertexLayout(layout.get());
    mPaint->Quad(0, 0, 64, 64, kRed);
    EXPECT_EQ(cPicture(*mDevice).At(10, 10), kWhite);
}

TEST_F(GlPixels, TextureStagesWithoutAPixelProgram)
{
    const uint32_t texel = 0x80808080;
    auto grey = MakeFilled(*mDevice, 1, 1, &texel);
    mPaint->UseTexture(grey.get());
    mDevice->SetPixelProgram(nullptr);
    struct sCase
    {
        eStageOp mColour;
        uint32_t mVertexColour, mExpected;
    };
    for (const sCase c :
         {sCase{eStageOp::ModulateTwice, 0xFF6040C0, 0xFF6040C0}, sCase{eStageOp::Modulate, 0xFFFFFFFF, 0xFF808080},
          sCase{eStageOp::SelectTexture, kRed, 0xFF808080}, sCase{eStageOp::SelectCurrent, kRed, kRed}})
    {
        mDevice->SetStageState(0, eStageState::ColourOp, uint32_t(c.mColour));
        mPaint->Quad(0, 0, 64, 64, c.mVertexColour);
        const uint32_t got = cPicture(*mDevice).At(10, 10);
        EXPECT_TRUE(Near(got, c.mExpected)) << int(c.mColour) << " " << Hex(got);
    }
    // A second stage modulating again.
    mDevice->SetStageState(0, eStageState::ColourOp, uint32_t(eStageOp::SelectCurrent));
    mDevice->SetStageState(1, eStageState::ColourOp, uint32_t(eStageOp::Modulate));
    mDevice->SetTexture(1, grey.get());
    mPaint->Quad(0, 0, 64, 64, kWhite);
    EXPECT_TRUE(Near(cPicture(*mDevice).At(10, 10), 0xFF808080));
}

TEST_F(GlPixels, RegisterArraysReachBothStages)
{
    const char* vertex = R"(
void main()
{
    gl_Position = kvInPosition * kvRows(0);
    kvColour0 = kvInColour0;
}
)";
    const char* pixel = "void main() { kvOut = kvPC[5] * kvColour0; }\n";
    std::string log;
    auto vs = mDevice->CreateVertexProgram(vertex, &log);
    ASSERT_TRUE(vs) << log;
    auto ps = mDevice->CreatePixelProgram(pixel, &log);
    ASSERT_TRUE(ps) << log;
    // A matrix stored transposed, one row a register: move right by half the screen.
    const float rows[16] = {1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    mDevice->SetVertexFloats(0, rows, 4);
    const float green[4] = {0, 1, 0, 1};
    mDevice->SetPixelFloats(5, green, 1);
    mDevice->SetVertexLayout(mPaint->mLayout.get());
    mDevice->SetVertexProgram(vs.get());
    mDevice->SetPixelProgram(ps.get());
    mPaint->Quad(0, 0, 32, 64, kWhite);
    cPicture picture(*mDevice);
    EXPECT_EQ(picture.At(10, 10), kBlack);
    EXPECT_EQ(picture.At(40, 10), kGreen);
}

TEST_F(GlPixels, CopyScalesBetweenTargets)
{
    auto small = MakeTarget(*mDevice, 16, 16);
    mPaint->UseColour();
    mPaint->Quad(0, 0, 32, 32, kRed);
    mPaint->Quad(32, 32, 64, 64, kGreen);
    // Down to 16 x 16, then back up into the right half.
    ASSERT_TRUE(mDevice->Copy(nullptr, nullptr, small.get(), nullptr, eFilter::Point));
    const sRect right{32, 0, 64, 64};
    mDevice->Clear(kClearColour, kBlack, 1.0f, 0);
    ASSERT_TRUE(mDevice->Copy(small.get(), nullptr, nullptr, &right, eFilter::Point));
    cPicture picture(*mDevice);
    picture.Save("copy");
    EXPECT_EQ(picture.At(40, 8), kRed);
    EXPECT_EQ(picture.At(56, 56), kGreen);
    EXPECT_EQ(picture.At(10, 10), kBlack);
    EXPECT_FALSE(mDevice->Copy(small.get(), nullptr, mDevice->BackDepth(), nullptr, eFilter::Point));
}

TEST_F(GlPixels, ResourcesFilledOnAnotherThreadDrawOnFirstUse)
{
    std::unique_ptr<cTexture> texture;
    std::unique_ptr<cVertexBuffer> vertices;
    std::unique_ptr<cPixelProgram> program;
    std::thread loader([&] {
        const uint32_t blue = kBlue;
        texture = MakeFilled(*mDevice, 1, 1, &blue);
        vertices = mDevice->CreateVertexBuffer(4 * sizeof(sVertex), kUsageWriteOnly, ePool::Managed);
        const sVertex quad[4] = {mPaint->At(0, 0, 0.5f, kWhite), mPaint->At(64, 0, 0.5f, kWhite),
                                 mPaint->At(0, 64, 0.5f, kWhite), mPaint->At(64, 64, 0.5f, kWhite)};
        std::memcpy(vertices->Lock(0, 0), quad, sizeof quad);
        vertices->Unlock();
        std::string log;
        program = mDevice->CreatePixelProgram(kTexturedPixel, &log);
    });
    loader.join();
    ASSERT_TRUE(texture && vertices && program);
    mPaint->UseTexture(texture.get());
    mDevice->SetPixelProgram(program.get());
    mDevice->SetStream(0, vertices.get(), 0, sizeof(sVertex));
    mDevice->Draw(ePrimitive::TriangleStrip, 0, 2);
    EXPECT_EQ(cPicture(*mDevice).At(10, 10), kBlue);
    // Gone on the loader thread too; the device lets go of its objects at the next present.
    std::thread([&] { texture.reset(); }).join();
    EXPECT_EQ(mDevice->Texture(0), nullptr);
    EXPECT_TRUE(mDevice->Present());
}

TEST_F(GlPixels, DeviceLossAndANewSizeRestoreEverything)
{
    const uint32_t texels[4] = {kRed, kGreen, kBlue, kWhite};
    auto texture = MakeFilled(*mDevice, 2, 2, texels);
    auto vertices = mDevice->CreateVertexBuffer(4 * sizeof(sVertex), kUsageWriteOnly, ePool::Managed);
    auto draw = [&] {
        const float w = float(mDevice->BackBuffer()->Width()), h = float(mDevice->BackBuffer()->Height());
        const sVertex quad[4] = {mPaint->At(0, 0, 0.5f, kWhite, 0, 0), mPaint->At(w, 0, 0.5f, kWhite, 1, 0),
                                 mPaint->At(0, h, 0.5f, kWhite, 0, 1), mPaint->At(w, h, 0.5f, kWhite, 1, 1)};
        std::memcpy(vertices->Lock(0, 0), quad, sizeof quad);
        vertices->Unlock();
        mDevice->Clear(kClearColour | kClearDepth, kBlack, 1.0f, 0);
        mPaint->UseTexture(texture.get());
        mDevice->SetStream(0, vertices.get(), 0, sizeof(sVertex));
        mDevice->Draw(ePrimitive::TriangleStrip, 0, 2);
    };
    auto check = [&](const char* when) {
        cPicture picture(*mDevice);
        const uint32_t w = picture.mWidth, h = picture.mHeight;
        EXPECT_EQ(picture.At(2, 2), kRed) << when;
        EXPECT_EQ(picture.At(w - 3, 2), kGreen) << when;
        EXPECT_EQ(picture.At(2, h - 3), kBlue) << when;
        EXPECT_EQ(picture.At(w - 3, h - 3), kWhite) << when;
        return picture;
    };
    draw();
    check("before");
    auto target = MakeTarget(*mDevice, 1, 1);

    mDevice->SimulateLoss();
    EXPECT_FALSE(mDevice->Present());
    EXPECT_EQ(mDevice->Status(), eDeviceStatus::NeedsReset);
    std::string reason;
    EXPECT_FALSE(mDevice->Reset(mDevice->Settings(), &reason)) << "a render target of the lost pool remains";
    EXPECT_FALSE(reason.empty());
    target.reset();
    ASSERT_TRUE(mDevice->Reset(mDevice->Settings(), &reason)) << reason;
    EXPECT_EQ(mDevice->Status(), eDeviceStatus::Ready);
    EXPECT_EQ(mDevice->Texture(0), nullptr) << "nothing stays bound";
    EXPECT_EQ(mDevice->RenderState(eRenderState::Cull), uint32_t(eCull::CounterClockwise));
    draw();
    check("after a loss");

    sDeviceSettings bigger = mDevice->Settings();
    bigger.mWidth = 96;
    bigger.mHeight = 48;
    ASSERT_TRUE(mDevice->Reset(bigger, &reason)) << reason;
    EXPECT_EQ(mDevice->BackBuffer()->Width(), 96u);
    EXPECT_EQ(mDevice->Viewport(), (sViewport{0, 0, 96, 48, 0.0f, 1.0f}));
    draw();
    check("after a new size").Save("after_resize");
    EXPECT_TRUE(mDevice->Present());
}

TEST_F(GlPixels, WhatIsKeptOnlyOnTheDeviceDrawsThroughEvictionsAndResets)
{
    const uint32_t texels[4] = {kRed, kGreen, kBlue, kWhite};
    auto texture = MakeFilled(*mDevice, 2, 2, texels);
    auto vertices = mDevice->CreateVertexBuffer(4 * sizeof(sVertex), kUsageWriteOnly, ePool::Managed);
    auto indices = mDevice->CreateIndexBuffer(4 * 2, kUsageWriteOnly, ePool::Managed);
    ASSERT_TRUE(texture && vertices && indices);
    const float w = float(mDevice->BackBuffer()->Width()), h = float(mDevice->BackBuffer()->Height());
    const sVertex quad[4] = {mPaint->At(0, 0, 0.5f, kWhite, 0, 0), mPaint->At(w, 0, 0.5f, kWhite, 1, 0),
                             mPaint->At(0, h, 0.5f, kWhite, 0, 1), mPaint->At(w, h, 0.5f, kWhite, 1, 1)};
    std::memcpy(vertices->Lock(0, 0), quad, sizeof quad);
    vertices->Unlock();
    const uint16_t strip[4] = {0, 1, 2, 3};
    std::memcpy(indices->Lock(0, 0), strip, sizeof strip);
    indices->Unlock();
    texture->KeepOnlyOnDevice();
    vertices->KeepOnlyOnDevice();
    indices->KeepOnlyOnDevice();
    auto draw = [&](const char* when) {
        mDevice->Clear(kClearColour | kClearDepth, kBlack, 1.0f, 0);
        mPaint->UseTexture(texture.get());
        mDevice->SetStream(0, vertices.get(), 0, sizeof(sVertex));
        mDevice->SetIndices(indices.get());
        mDevice->DrawIndexed(ePrimitive::TriangleStrip, 0, 4, 0, 2);
        cPicture picture(*mDevice);
        const uint32_t pw = picture.mWidth, ph = picture.mHeight;
        EXPECT_EQ(Hex(picture.At(2, 2)), Hex(kRed)) << when;
        EXPECT_EQ(Hex(picture.At(pw - 3, 2)), Hex(kGreen)) << when;
        EXPECT_EQ(Hex(picture.At(2, ph - 3)), Hex(kBlue)) << when;
        EXPECT_EQ(Hex(picture.At(pw - 3, ph - 3)), Hex(kWhite)) << when;
    };
    EXPECT_TRUE(vertices->HoldsCopy() && texture->HoldsCopy()) << "nothing has been sent yet";
    draw("first");
    EXPECT_FALSE(vertices->HoldsCopy());
    EXPECT_FALSE(indices->HoldsCopy());
    EXPECT_FALSE(texture->HoldsCopy());
    EXPECT_EQ(vertices->Lock(0, 0), nullptr) << "nothing is left in memory to lock";
    EXPECT_EQ(texture->Lock(0).mBits, nullptr);
    EXPECT_EQ(vertices->Bytes(), 4 * sizeof(sVertex));

    mDevice->EvictManaged();
    draw("after an eviction");
    mDevice->SimulateLoss();
    std::string reason;
    ASSERT_TRUE(mDevice->Reset(mDevice->Settings(), &reason)) << reason;
    draw("after a loss");
    EXPECT_FALSE(vertices->HoldsCopy() || texture->HoldsCopy()) << "let go again once sent to the new context";

    // What is not kept only on the device keeps its copy through drawing; so do formats that 8-bit texels
    // read back could not hold.
    sTextureDesc wide;
    wide.mFormat = eFormat::A16B16G16R16F;
    auto half = mDevice->CreateTexture(wide);
    half->KeepOnlyOnDevice();
    EXPECT_FALSE(half->OnlyOnDevice());
    auto kept = mDevice->CreateVertexBuffer(4 * sizeof(sVertex), kUsageWriteOnly, ePool::Managed);
    mDevice->SetStream(0, kept.get(), 0, sizeof(sVertex));
    mDevice->Draw(ePrimitive::TriangleStrip, 0, 2);
    EXPECT_TRUE(kept->HoldsCopy());
}

TEST_F(GlPixels, AddressModesOutsideTheTexture)
{
    // Two texels, red then green; drawn over u from -1 to 2 with point sampling.
    const uint32_t texels[2] = {kRed, kGreen};
    auto texture = MakeFilled(*mDevice, 2, 1, texels);
    mPaint->UseTexture(texture.get());
    struct sCase
    {
        eAddress mMode;
        uint32_t mLeft, mRight; ///< At u = -0.75 and u = 1.75
    };
    mDevice->SetSamplerState(0, eSamplerState::BorderColour, kBlue);
    for (const sCase c : {sCase{eAddress::Wrap, kRed, kGreen}, sCase{eAddress::Mirror, kGreen, kRed},
                          sCase{eAddress::Clamp, kRed, kGreen}, sCase{eAddress::Border, kBlue, kBlue}})
    {
        mDevice->SetSamplerState(0, eSamplerState::AddressU, uint32_t(c.mMode));
        mPaint->Quad(-0.5f, -0.5f, 63.5f, 63.5f, kWhite, 0.5f, -1.0f, 0.0f, 2.0f, 1.0f);
        cPicture picture(*mDevice);
        EXPECT_EQ(Hex(picture.At(5, 5)), Hex(c.mLeft)) << int(c.mMode);
        EXPECT_EQ(Hex(picture.At(58, 5)), Hex(c.mRight)) << int(c.mMode);
    }
}

TEST_F(GlPixels, CubeFacesAreTargetsAndEvictedTexturesComeBack)
{
    sTextureDesc desc;
    desc.mShape = eTextureShape::Cube;
    desc.mWidth = 8;
    desc.mUsage = kUsageRenderTarget;
    desc.mPool = ePool::Lost;
    auto cube = mDevice->CreateTexture(desc);
    ASSERT_TRUE(cube);
    mDevice->SetDepthTarget(nullptr);
    mPaint->UseColour();
    for (uint32_t face = 0; face < 6; ++face)
    {
        mDevice->SetColourTarget(cube.get(), eCubeFace(face));
        mDevice->Clear(kClearColour, 0xFF000000 | (face * 40) << 16, 1.0f, 0);
    }
    const char* lookup = R"(
uniform samplerCube kvSampler0;
void main() { kvOut = texture(kvSampler0, vec3(-1.0, 0.0, 0.0)); }
)";
    std::string log;
    auto ps = mDevice->CreatePixelProgram(lookup, &log);
    ASSERT_TRUE(ps) << log;
    mDevice->SetColourTarget(nullptr);
    mDevice->SetDepthTarget(mDevice->BackDepth());
    mDevice->SetPixelProgram(ps.get());
    mDevice->SetTexture(0, cube.get());
    mPaint->Quad(0, 0, 64, 64, kWhite);
    EXPECT_EQ(Hex(cPicture(*mDevice).At(5, 5)), Hex(0xFF280000)) << "the negative x face";

    // A managed texture dropped from the device is sent again on its next use.
    const uint32_t green = kGreen;
    auto texture = MakeFilled(*mDevice, 1, 1, &green);
    mPaint->UseTexture(texture.get());
    mPaint->Quad(0, 0, 64, 64, kWhite);
    mDevice->EvictManaged();
    mDevice->Clear(kClearColour, kBlack, 1.0f, 0);
    mPaint->Quad(0, 0, 64, 64, kWhite);
    EXPECT_EQ(cPicture(*mDevice).At(5, 5), kGreen);
}

TEST_F(GlPixels, ScreenshotOfTheBackBuffer)
{
    mPaint->UseColour();
    mPaint->Quad(0, 0, 64, 32, kRed);
    const std::filesystem::path folder = std::filesystem::path(KORVAN_BINARY_DIR) / "tests" / "gfx_pictures";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string path = (folder / "screenshot.png").string();
    std::filesystem::remove(path, ignored);
    std::string error;
    ASSERT_TRUE(WriteBackBufferPng(*mDevice, path, &error)) << error;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    unsigned char signature[8] = {};
    EXPECT_EQ(std::fread(signature, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(signature[1], 'P');
    EXPECT_EQ(signature[2], 'N');
    EXPECT_EQ(signature[3], 'G');
    EXPECT_FALSE(WriteBackBufferPng(*mDevice, (folder / "no_such_folder" / "x.png").string(), &error));
}

} // namespace
} // namespace GfxTest
