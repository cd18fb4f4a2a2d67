#include "render/image/debug_lines/debug_lines.h"

#include "render/shader/builtin_shaders.h"
#include "render/state/render_state_stack.h"

#include "core/maths/box3.h"

#include "../../render_test_support.h"
#include "../../video_environment.h"

#include <gtest/gtest.h>

using namespace RenderTest;

namespace
{

constexpr uint32_t kRed = 0xFFFF0000u;

} // namespace

TEST(DebugLines, QueuesFillAndDropIndependently)
{
    cDebugLines lines(200, 2, 1);
    EXPECT_EQ(cDebugLines::Instance(), &lines);
    for (int i = 0; i < 6; ++i)
        lines.AddSphere({0, 0, 0}, 1.0f, kRed);
    EXPECT_EQ(lines.Count3D(), 180);
    lines.AddSphere({0, 0, 0}, 0.0f, kRed);
    EXPECT_EQ(lines.Count3D(), 200);
    EXPECT_EQ(lines.Dropped(), 10);

    // A full 3D queue stops no 2D line; a full 2D queue stops no rectangle.
    lines.AddLine2D({0, 0}, {1, 1}, kRed);
    lines.AddLine2D({0, 0}, {1, 1}, kRed);
    lines.AddLine2D({0, 0}, {1, 1}, kRed);
    EXPECT_EQ(lines.Count2D(), 2);
    lines.AddRect2D({1, 2}, 3, 4, kRed, 0.5f);
    lines.AddRect2D({1, 2}, 3, 4, kRed, 0.5f);
    EXPECT_EQ(lines.CountRects(), 1);
    const sDebugVertex2D* r = lines.Rects();
    EXPECT_EQ((std::vector<float>{r[0].mX, r[0].mY, r[1].mX, r[1].mY, r[2].mX, r[2].mY, r[3].mX, r[3].mY}),
              (std::vector<float>{1, 2, 1, 6, 4, 6, 4, 2}));
    EXPECT_EQ(r[0].mZ, 0.5f);
    EXPECT_EQ(r[3].mW, 1.0f);

    lines.SetEnabled(false);
    lines.Draw(Matrix44::Identity, Matrix33::Identity, {}); // no renderer: the queues are emptied all the same
    EXPECT_EQ(lines.Count3D() + lines.Count2D() + lines.CountRects(), 0);
    lines.AddLine3D({0, 0, 0}, {1, 0, 0}, kRed);
    EXPECT_EQ(lines.Count3D(), 0) << "disabled";
    lines.Shutdown();
    EXPECT_EQ(cDebugLines::Instance(), nullptr);
}

TEST(DebugLines, ShapesLayOutTheirLines)
{
    cDebugLines lines(2000, 8, 1);
    lines.AddSphere({1, 2, 3}, 0.0f, kRed);
    ASSERT_EQ(lines.Count3D(), 30);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(lines.Lines3D()[i].mX, 1.0f);
    lines.Draw(Matrix44::Identity, Matrix33::Identity, {});

    lines.AddCircleXY({0, 0, 0}, 2.0f, kRed);
    ASSERT_EQ(lines.Count3D(), 16);
    const sDebugVertex3D* v = lines.Lines3D();
    EXPECT_FLOAT_EQ(v[0].mY, 2.0f); // starts on orientation row 1
    EXPECT_NEAR(v[31].mX, 0.0f, 1e-4f);
    EXPECT_NEAR(v[31].mY, 2.0f, 1e-4f) << "the last segment closes the circle";
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(v[i].mZ, 0.0f);
    lines.Draw(Matrix44::Identity, Matrix33::Identity, {});

    lines.AddCylinder({0, 0, 0}, 1.0f, 4.0f, kRed);
    EXPECT_EQ(lines.Count3D(), 5 * 16 + 1);
    EXPECT_FLOAT_EQ(lines.Lines3D()[0].mZ, -2.0f);
    lines.Draw(Matrix44::Identity, Matrix33::Identity, {});

    Box3 box;
    box.mMin = Vector3{0, 0, 0};
    box.mMax = Vector3{1, 2, 3};
    lines.AddBox(box, kRed);
    EXPECT_EQ(lines.Count3D(), 12);
    lines.Draw(Matrix44::Identity, Matrix33::Identity, {});

    lines.AddIcosphere({0, 0, 0}, 1, kRed);
    EXPECT_EQ(lines.Count3D(), 20 * 4 * 2);
    for (int i = 0; i < lines.Count3D() * 2; ++i)
    {
        const sDebugVertex3D& p = lines.Lines3D()[i];
        EXPECT_NEAR(p.mX * p.mX + p.mY * p.mY + p.mZ * p.mZ, 1.0f, 1e-4f);
    }
    lines.Draw(Matrix44::Identity, Matrix33::Identity, {});
    lines.AddIcosphere({0, 0, 0}, 30, kRed); // stops once the queue is full
    EXPECT_EQ(lines.Count3D(), 2000);

    lines.AddRect2DOutline({10, 20}, 4, 6, kRed);
    ASSERT_EQ(lines.Count2D(), 4);
    const sDebugVertex2D* l = lines.Lines2D();
    EXPECT_EQ((std::vector<float>{l[0].mX, l[0].mY, l[1].mX, l[1].mY, l[3].mX, l[3].mY}),
              (std::vector<float>{8, 17, 12, 17, 12, 23}));
}

TEST(DebugLines, NormalisedPointsBecomeBackBufferPixels)
{
    cRendererScope renderer(false, 64, 48);
    ASSERT_TRUE(renderer.Up());
    cDebugLines lines(0, 8, 0);
    lines.AddLine2DNormalised({-1, 1}, {0.5f, -0.5f}, kRed);
    const sDebugVertex2D* l = lines.Lines2D();
    EXPECT_EQ((std::vector<float>{l[0].mX, l[0].mY, l[1].mX, l[1].mY}), (std::vector<float>{0, 0, 48, 36}));
    lines.AddRect2DOutlineNormalised({0, 0}, 1, 1);
    EXPECT_EQ(lines.Count2D(), 5);
    EXPECT_EQ(l[2].mX, 16.0f);
    EXPECT_EQ(l[2].mY, 12.0f);
    EXPECT_EQ(l[2].mColour, 0xFFFFFFFFu);

    // Drawing restores the render states it changed.
    cRenderStateStack& states = *cRenderStateStack::Current();
    const uint32_t cull = states.Wanted(Gfx::eRenderState::Cull);
    lines.Draw(Matrix44::Identity, Matrix33::Identity, {});
    EXPECT_EQ(states.Wanted(Gfx::eRenderState::Cull), cull);
    EXPECT_EQ(lines.Count2D(), 0);
}

TEST(DebugLines, LinesAndRectanglesReachThePixels)
{
    cRendererScope renderer(true, 64, 64);
    RENDER_REQUIRE_GL(renderer);
    CompileBuiltinShaders();
    Gfx::IDevice& device = renderer.Gfx();
    device.Clear(Gfx::kClearColour, 0xFF000000u, 1.0f, 0);
    cDebugLines lines(4, 4, 4);
    lines.AddRect2D({8, 8}, 16, 8, 0xFF00FF00u, 0.0f); // pixels 8..23 x 8..15
    lines.AddLine2D({40, 4.5f}, {60, 4.5f}, kRed);     // along row 4 (pixel centres on whole coordinates)
    lines.AddLine3D({-1, -0.5f, 0.5f}, {1, -0.5f, 0.5f}, 0xFF0000FFu); // clip space: row 48
    ASSERT_TRUE(device.BeginScene());
    lines.Draw(Matrix44::Identity, Matrix33::Identity, {});
    device.EndScene();
    const sPixels pixels = ReadBack(device);
    SavePicture(pixels, "debug_lines.png");
    EXPECT_EQ(pixels.At(8, 8) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(pixels.At(23, 15) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(pixels.At(24, 8) & 0xFFFFFF, 0u);
    EXPECT_EQ(pixels.At(8, 16) & 0xFFFFFF, 0u);
    EXPECT_EQ(pixels.At(50, 4) & 0xFFFFFF, 0xFF0000u);
    int blue = 0;
    for (uint32_t y = 46; y <= 50; ++y)
        blue += (pixels.At(32, y) & 0xFFFFFF) == 0x0000FFu;
    EXPECT_EQ(blue, 1);
    ReleaseBuiltinShaders();
}
