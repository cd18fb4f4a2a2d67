// The rider's model as the builder makes it: three levels of detail near their triangle counts, every
// vertex on bones the skeleton has with weights that sum to one, and the palette's blocks each of one colour.
#include "rider/rider_mesh.h"
#include "rider_anim/rider_skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <variant>

namespace
{

TEST(RiderModel, LevelsOfDetailOnTheSkeletonsBones)
{
    const RiderMesh::sRiderArt art = RiderMesh::BuildRiderArt();
    ASSERT_EQ(art.mModel.mRenderables.size(), 3u);
    ASSERT_EQ(art.mModel.mVertexData.size(), 1u);
    for (size_t level = 0; level < 3; ++level)
    {
        const int target = RiderMesh::kTriangleTargets[level];
        EXPECT_GT(art.mTriangles[level], size_t(target) * 6 / 10) << "level " << level;
        EXPECT_LT(art.mTriangles[level], size_t(target) * 14 / 10) << "level " << level;
        const auto& r = std::get<RenderFiles::sGeomRenderable>(art.mModel.mRenderables[level]);
        EXPECT_EQ(r.mClass, "cRenderableAnim");
        ASSERT_EQ(r.mItems.size(), 1u);
        EXPECT_EQ(r.mItems[0].mLevel, int32_t(level));
        EXPECT_EQ(r.mDraw.mIndexCount, art.mTriangles[level] * 3);
    }
    EXPECT_GE(art.mTriangles[0], 2000u);
    EXPECT_LE(art.mTriangles[0], 4000u);

    const RenderFiles::sVertexDataRecord& data = art.mModel.mVertexData[0];
    ASSERT_EQ(data.mStride, RiderMesh::kVertexStride);
    const size_t vertices = data.mVertices.size() / data.mStride;
    ASSERT_LT(vertices, 65536u);
    for (uint16_t index : data.mIndices)
        ASSERT_LT(index, vertices);
    for (size_t v = 0; v < vertices; ++v)
    {
        const uint8_t* p = data.mVertices.data() + v * data.mStride;
        float weights[4];
        std::memcpy(weights, p + 36, sizeof weights);
        float sum = 0.0f;
        for (int i = 0; i < 4; ++i)
        {
            ASSERT_GE(weights[i], 0.0f) << "vertex " << v;
            ASSERT_LT(p[52 + i], RiderAnim::kJointCount) << "vertex " << v;
            sum += weights[i];
        }
        ASSERT_NEAR(sum, 1.0f, 1e-5f) << "vertex " << v;
        float normal[3];
        std::memcpy(normal, p + 12, sizeof normal);
        ASSERT_NEAR(std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]), 1.0f, 1e-3f)
            << "vertex " << v;
    }
}

TEST(RiderModel, EachPaintSamplesOneColourOfItsTeam)
{
    const float base[3] = {1.0f, 0.5f, 0.0f}, stripe[3] = {0.0f, 0.0f, 1.0f};
    const RenderFiles::sRgbaImage image = RiderMesh::LeathersImage(base, stripe);
    const auto texel = [&](RiderMesh::ePaint paint) {
        float u, v;
        RiderMesh::PaintUv(paint, u, v);
        return image.At(uint32_t(u * float(image.mWidth)), uint32_t(v * float(image.mHeight)));
    };
    EXPECT_EQ(texel(RiderMesh::ePaint::Leathers)[0], 255);
    EXPECT_EQ(texel(RiderMesh::ePaint::Leathers)[1], 128);
    EXPECT_EQ(texel(RiderMesh::ePaint::Stripe)[2], 255);
    EXPECT_EQ(texel(RiderMesh::ePaint::Helmet)[2], 255) << "the helmet in the stripe colour";
    EXPECT_LT(texel(RiderMesh::ePaint::Dark)[0], 30);
    // A whole block around each paint's sample point holds its colour, so filtering keeps it.
    for (int p = 0; p < int(RiderMesh::ePaint::Count); ++p)
    {
        float u, v;
        RiderMesh::PaintUv(RiderMesh::ePaint(p), u, v);
        const uint32_t x = uint32_t(u * float(image.mWidth)), y = uint32_t(v * float(image.mHeight));
        for (int d : {-3, 3})
            EXPECT_EQ(std::memcmp(image.At(x + d, y + d), image.At(x, y), 4), 0) << "paint " << p;
    }
}

} // namespace
