// Screen quads and joined vertex batches on Mesa's software renderer: the quad manager's quads land where
// they are asked for, and strips joined by the restart index leave the gap between them empty.

#include "../render_test_support.h"
#include "../video_environment.h"

#include "render/draw/buffered_vertex_data.h"
#include "render/draw/screen_quad_renderer.h"
#include "render/geometry/draw_primitive.h"

namespace
{
using namespace RenderTest;

class DrawPixels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RENDER_REQUIRE_GL(mRenderer);
        mDevice = &mRenderer.Gfx();
        std::string log;
        mVertex = mDevice->CreateVertexProgram(
            "void main() { gl_Position = vec4(kvInPosition.xyz, 1.0); kvTex0 = kvInTexCoord0; }\n", &log);
        ASSERT_NE(mVertex, nullptr) << log;
        // Colour from the texture coordinate, so that the quad's corners can be told apart.
        mPixel = mDevice->CreatePixelProgram("void main() { kvOut = vec4(kvTex0.x, kvTex0.y, 1.0, 1.0); }\n", &log);
        ASSERT_NE(mPixel, nullptr) << log;
        mDevice->SetVertexProgram(mVertex.get());
        mDevice->SetPixelProgram(mPixel.get());
        mDevice->SetRenderState(Gfx::eRenderState::Cull, uint32_t(Gfx::eCull::None));
        mDevice->SetRenderState(Gfx::eRenderState::DepthTest, 0);
        ASSERT_TRUE(mDevice->BeginScene());
        mDevice->Clear(Gfx::kClearColour, 0xFF000000, 1.0f, 0);
    }
    void TearDown() override
    {
        if (mDevice)
        {
            mDevice->EndScene();
            mDevice->SetVertexProgram(nullptr);
            mDevice->SetPixelProgram(nullptr);
        }
    }

    cRendererScope mRenderer{true};
    Gfx::IDevice* mDevice = nullptr;
    std::unique_ptr<Gfx::cVertexProgram> mVertex;
    std::unique_ptr<Gfx::cPixelProgram> mPixel;
};

TEST_F(DrawPixels, ScreenQuadCoversItsRectangleWithVUpwards)
{
    // The right half of the screen in clip space; v is 1 at the bottom edge (y0) unless flipped.
    cScreenQuadRenderer::Get()->DrawQuad(0.0f, -1.0f, 1.0f, 1.0f, false);
    const sPixels pixels = ReadBack(*mDevice);
    SavePicture(pixels, "screen_quad.png");
    EXPECT_EQ(pixels.At(10, 32) & 0xFFFFFF, 0u) << "left half untouched";
    const uint32_t topLeft = pixels.At(33, 1), bottomRight = pixels.At(62, 62);
    EXPECT_LT((topLeft >> 16) & 255, 16u) << "u starts at 0 on the x0 side";
    EXPECT_LT((topLeft >> 8) & 255, 16u) << "v is 0 at the top (y1)";
    EXPECT_GT((bottomRight >> 16) & 255, 220u);
    EXPECT_GT((bottomRight >> 8) & 255, 220u);
}

TEST_F(DrawPixels, JoinedStripsRestartInsteadOfBridging)
{
    InitVertexBatch(2048, 64, 4096);
    struct sVertex
    {
        float x, y, z, u, v;
    };
    // Two strips of two triangles each: a quad at the left and one at the right, with a gap between.
    const sVertex vertices[8] = {
        {-1.0f, -1.0f, 0, 0, 0}, {-1.0f, 1.0f, 0, 0, 0}, {-0.5f, -1.0f, 0, 0, 0}, {-0.5f, 1.0f, 0, 0, 0},
        {0.5f, -1.0f, 0, 1, 1},  {0.5f, 1.0f, 0, 1, 1},  {1.0f, -1.0f, 0, 1, 1},  {1.0f, 1.0f, 0, 1, 1},
    };
    const uint16_t indices[8] = {0, 1, 2, 3, 0, 1, 2, 3};
    Pigmo2::cVertexData left, right;
    ASSERT_TRUE(left.CreateFromMemory(vertices, 4 * sizeof(sVertex), indices, 4, 2, 0));
    ASSERT_TRUE(right.CreateFromMemory(vertices + 4, 4 * sizeof(sVertex), indices, 4, 2, 0));
    Pigmo2::sDrawCall a, b;
    a.Set(5, 1, sizeof(sVertex), 4, 4, 2, &left);
    b.Set(5, 1, sizeof(sVertex), 4, 4, 2, &right);
    Pigmo2::cBufferedVertexData bufferedA, bufferedB;
    ASSERT_TRUE(bufferedA.Capture(a, 0, false));
    ASSERT_TRUE(bufferedB.Capture(b, 0, false));
    mDevice->SetVertexLayout(cScreenQuadRenderer::Get()->Layout());
    bufferedA.Submit();
    bufferedB.Submit();
    FlushVertexBatch();
    const sPixels pixels = ReadBack(*mDevice);
    SavePicture(pixels, "joined_strips.png");
    EXPECT_NE(pixels.At(4, 32) & 0xFFFFFF, 0u) << "first strip";
    EXPECT_NE(pixels.At(60, 32) & 0xFFFFFF, 0u) << "second strip";
    EXPECT_EQ(pixels.At(32, 32) & 0xFFFFFF, 0u) << "nothing bridges the two strips";
    FreeVertexBatch();
}

} // namespace
