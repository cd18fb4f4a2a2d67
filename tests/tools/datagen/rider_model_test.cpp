// The rider's model as the builder makes it: three levels of detail near their triangle counts, every
// vertex on bones the skeleton has with weights that sum to one, and the palette's blocks each of one colour.
#include "race/custom_livery/leathers_pattern.h"
#include "rider/rider_mesh.h"
#include "rider_anim/rider_skeleton.h"

#include "core/maths/vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <variant>
#include <vector>

namespace
{

void ExpectLevelsOfDetailOnTheSkeletonsBones(RiderMesh::eRiderCut cut)
{
    const RiderMesh::sRiderArt art = RiderMesh::BuildRiderArt(cut);
    ASSERT_EQ(art.mModel.mRenderables.size(), 6u) << "three levels drawn, then three cast";
    ASSERT_EQ(art.mModel.mVertexData.size(), 1u);
    for (size_t level = 0; level < 3; ++level)
    {
        const int target = RiderMesh::kTriangleTargets[level];
        EXPECT_GT(art.mTriangles[level], size_t(target) * 6 / 10) << "level " << level;
        EXPECT_LT(art.mTriangles[level], size_t(target) * 14 / 10) << "level " << level;
        const auto& r = std::get<RenderFiles::sGeomRenderable>(art.mModel.mRenderables[level]);
        EXPECT_EQ(r.mClass, "cRenderableAnim");
        // Drawn skinned and mirrored in a wet track with the rider's own material.
        ASSERT_EQ(r.mItems.size(), 2u);
        for (const auto& item : r.mItems)
            EXPECT_EQ(item.mLevel, int32_t(level));
        EXPECT_EQ(r.mItems[0].mShaderName, "rider_skinned");
        EXPECT_EQ(r.mItems[1].mBucket, "KV_ReflectionCaster_O_Track");
        EXPECT_EQ(r.mItems[1].mMaterialKey, r.mItems[0].mMaterialKey) << "the reflection skins with the rider's own";
        EXPECT_EQ(r.mDraw.mIndexCount, art.mTriangles[level] * 3);
        // Cast into the shadow maps through the skinned caster.
        const auto& c = std::get<RenderFiles::sGeomRenderable>(art.mModel.mRenderables[3 + level]);
        EXPECT_EQ(c.mClass, "cRenderableAnim");
        ASSERT_EQ(c.mItems.size(), 1u);
        EXPECT_EQ(c.mItems[0].mLevel, int32_t(level));
        EXPECT_EQ(c.mItems[0].mBucket, "KV_Real_time_shadow_caster_Z");
        EXPECT_EQ(c.mItems[0].mShaderName, "rider_skinned_caster");
        EXPECT_NE(c.mItems[0].mMaterialKey, r.mItems[0].mMaterialKey);
        EXPECT_EQ(c.mDraw.mIndexCount, r.mDraw.mIndexCount);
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

TEST(RiderModel, LevelsOfDetailOnTheSkeletonsBones)
{
    for (RiderMesh::eRiderCut cut :
         {RiderMesh::eRiderCut::Racing, RiderMesh::eRiderCut::StreetRacer, RiderMesh::eRiderCut::StreetFighter})
    {
        SCOPED_TRACE(int(cut));
        ExpectLevelsOfDetailOnTheSkeletonsBones(cut);
    }
}

// The leathers' alpha is whole in every texel of every palette the builder paints and at every vertex, so
// the drawn levels are marked for drawing without the alpha test; the casters, of another material, are not.
TEST(RiderModel, TheDrawnLevelsAreMarkedOpaqueOverLeathersWithoutAClearTexel)
{
    const float base[3] = {0.1f, 0.2f, 0.7f}, stripe[3] = {1.0f, 0.8f, 0.0f};
    for (int number : {0, 7, 47})
        for (const RenderFiles::sRgbaImage& image :
             {RiderMesh::LeathersImage(base, stripe, number), RiderMesh::StreetLeathersImage(base, stripe, number)})
            EXPECT_TRUE(image.AlphaWhole()) << "number " << number;
    for (RiderMesh::eRiderCut cut :
         {RiderMesh::eRiderCut::Racing, RiderMesh::eRiderCut::StreetRacer, RiderMesh::eRiderCut::StreetFighter})
    {
        const RiderMesh::sRiderArt art = RiderMesh::BuildRiderArt(cut);
        const RenderFiles::sVertexDataRecord& data = art.mModel.mVertexData[0];
        for (size_t v = 0; v < data.mVertices.size() / data.mStride; ++v)
            ASSERT_EQ(data.mVertices[v * data.mStride + 27], 0xFF) << "vertex " << v;
        ASSERT_EQ(art.mMaterials[0].mConstants[0].mRegister, "rider_skinned_tint");
        EXPECT_EQ(art.mMaterials[0].mConstants[0].mValues.at(3), 1.0f);
        for (size_t r = 0; r < art.mModel.mRenderables.size(); ++r)
            EXPECT_EQ((std::get<RenderFiles::sGeomRenderable>(art.mModel.mRenderables[r]).mFlags &
                       RenderFiles::eRenderableFlag::kOpaqueAlpha) != 0,
                      r < 3)
                << "renderable " << r << " of cut " << int(cut);
    }
}

// The caster's triangles stand where the drawn ones do, on the same bones, over fewer corners; the drawn
// triangles share every corner that is the same vertex, so that each is skinned once.
TEST(RiderModel, TheCasterDrawsTheSameTrianglesOverSharedCorners)
{
    const RiderMesh::sRiderArt art = RiderMesh::BuildRiderArt();
    ASSERT_EQ(art.mModel.mRenderables.size(), 6u);
    const RenderFiles::sVertexDataRecord& data = art.mModel.mVertexData[0];
    const auto place = [&](uint16_t v) {
        const uint8_t* p = data.mVertices.data() + size_t(v) * data.mStride;
        std::vector<uint8_t> key(p, p + 12);
        key.insert(key.end(), p + 36, p + data.mStride);
        return key;
    };
    for (size_t level = 0; level < 3; ++level)
    {
        const auto& drawn = std::get<RenderFiles::sGeomRenderable>(art.mModel.mRenderables[level]).mDraw;
        const auto& cast = std::get<RenderFiles::sGeomRenderable>(art.mModel.mRenderables[3 + level]).mDraw;
        ASSERT_EQ(cast.mIndexCount, drawn.mIndexCount);
        ASSERT_LE(cast.mFirstIndex + cast.mIndexCount, data.mIndices.size());
        std::set<uint16_t> drawnCorners, castCorners;
        std::set<std::vector<uint8_t>> drawnVertices;
        for (uint32_t i = 0; i < drawn.mIndexCount; ++i)
        {
            const uint16_t a = data.mIndices[drawn.mFirstIndex + i], b = data.mIndices[cast.mFirstIndex + i];
            ASSERT_EQ(place(a), place(b)) << "level " << level << " corner " << i;
            if (drawnCorners.insert(a).second)
            {
                const uint8_t* p = data.mVertices.data() + size_t(a) * data.mStride;
                EXPECT_TRUE(drawnVertices.emplace(p, p + data.mStride).second) << "level " << level << " corner " << i;
            }
            castCorners.insert(b);
        }
        EXPECT_LT(castCorners.size(), drawnCorners.size()) << "level " << level;
        EXPECT_LT(drawnCorners.size(), art.mTriangles[level]) << "level " << level;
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

// The street riders' leathers are their own: a dark suit with the team's colour in its stripes and the
// helmet in the stripe colour, over the same palette places, so the number board still reads.
TEST(RiderModel, StreetLeathersAreDarkWithTheTeamsColourInTheStripes)
{
    const float base[3] = {1.0f, 0.5f, 0.0f}, stripe[3] = {0.0f, 0.0f, 1.0f};
    const RenderFiles::sRgbaImage street = RiderMesh::StreetLeathersImage(base, stripe, 47);
    const RenderFiles::sRgbaImage circuit = RiderMesh::LeathersImage(base, stripe, 47);
    const auto texel = [](const RenderFiles::sRgbaImage& image, RiderMesh::ePaint paint) {
        float u, v;
        RiderMesh::PaintUv(paint, u, v);
        return image.At(uint32_t(u * float(image.mWidth)), uint32_t(v * float(image.mHeight)));
    };
    const uint8_t* suit = texel(street, RiderMesh::ePaint::Leathers);
    EXPECT_LT(suit[0] + suit[1] + suit[2], 3 * 90) << "a dark suit";
    EXPECT_GT(suit[0], suit[2]) << "shot with the team's base colour";
    EXPECT_EQ(std::memcmp(texel(street, RiderMesh::ePaint::Stripe), texel(circuit, RiderMesh::ePaint::Leathers), 3), 0)
        << "stripes in the team's base colour";
    EXPECT_EQ(texel(street, RiderMesh::ePaint::Helmet)[2], 255) << "the helmet in the stripe colour";
    EXPECT_NE(std::memcmp(texel(street, RiderMesh::ePaint::Dark), texel(circuit, RiderMesh::ePaint::Dark), 3), 0);
    // The number board, the top right quarter, is white as on the circuit leathers.
    size_t white = 0;
    for (uint32_t y = 0; y < kLeathersNumberSide; ++y)
        for (uint32_t x = kLeathersNumberLeft; x < kLeathersNumberLeft + kLeathersNumberSide; ++x)
            white += street.At(x, y)[0] > 230 && street.At(x, y)[1] > 230 && street.At(x, y)[2] > 230;
    EXPECT_GT(white, 300u);
}

TEST(RiderModel, TheBackCarriesTheRidersNumberOnABoard)
{
    const float base[3] = {0.1f, 0.2f, 0.7f}, stripe[3] = {1.0f, 0.8f, 0.0f};
    const RenderFiles::sRgbaImage numbered = RiderMesh::LeathersImage(base, stripe, 47);
    const RenderFiles::sRgbaImage plain = RiderMesh::LeathersImage(base, stripe, 0);
    // The board fills the top right quarter: white with the digits in the stripe colour; without a
    // number it is the leathers' own colour.
    size_t white = 0, ink = 0;
    for (uint32_t y = 0; y < kLeathersNumberSide; ++y)
        for (uint32_t x = kLeathersNumberLeft; x < kLeathersNumberLeft + kLeathersNumberSide; ++x)
        {
            const uint8_t* t = numbered.At(x, y);
            white += t[0] > 230 && t[1] > 230 && t[2] > 230;
            ink += t[0] == 255 && t[1] == 204 && t[2] == 0;
            EXPECT_EQ(plain.At(x, y)[2], 179) << x << "," << y;
        }
    EXPECT_GT(white, 300u);
    EXPECT_GT(ink, 80u);
    // The digits read left to right: the 4 (no top bar) on the left, the 7 (a top bar) on the right. The
    // places are those of a 32-texel board, scaled.
    const uint32_t scale = kLeathersNumberSide / 32;
    const auto inked = [&](uint32_t x, uint32_t y) { return numbered.At(x, y)[2] == 0 && numbered.At(x, y)[0] == 255; };
    bool topLeft = false, topRight = false;
    for (uint32_t x = 8 * scale; x < 12 * scale; ++x)
        topLeft = topLeft || inked(kLeathersNumberLeft + x, 7 * scale);
    for (uint32_t x = 20 * scale; x < 24 * scale; ++x)
        topRight = topRight || inked(kLeathersNumberLeft + x, 7 * scale);
    EXPECT_FALSE(topLeft);
    EXPECT_TRUE(topRight);

    // Vertices mapped onto the board sit behind the spine, on the back.
    const RiderMesh::sRiderArt art = RiderMesh::BuildRiderArt();
    const RenderFiles::sVertexDataRecord& data = art.mModel.mVertexData[0];
    const float chestZ = RiderAnim::JointTable()[size_t(RiderAnim::eJoint::Chest)].mBindPosition.z;
    size_t onBoard = 0;
    for (size_t v = 0; v < data.mVertices.size() / data.mStride; ++v)
    {
        const uint8_t* p = data.mVertices.data() + v * data.mStride;
        float uv[2], position[3];
        std::memcpy(uv, p + 28, sizeof uv);
        std::memcpy(position, p, sizeof position);
        if (uv[0] < 0.5f || uv[1] > 0.5f)
            continue;
        ++onBoard;
        EXPECT_LT(position[2], chestZ) << "vertex " << v;
    }
    EXPECT_GT(onBoard, 20u);
}

// The finest level's helmet: a dark visor framed by its lighter rim, and under it the chin bar that reaches
// forward past the visor, not the round shell of a ball; behind the neck the hump stands off the back.
TEST(RiderModel, TheHelmetHasAChinBarUnderARimmedVisorAndTheBackAHump)
{
    const RiderMesh::sRiderArt art = RiderMesh::BuildRiderArt();
    const RenderFiles::sVertexDataRecord& data = art.mModel.mVertexData[0];
    const auto& drawn = std::get<RenderFiles::sGeomRenderable>(art.mModel.mRenderables[0]).mDraw;
    const auto paintOf = [](const float uv[2]) {
        for (int p = 0; p < int(RiderMesh::ePaint::Count); ++p)
        {
            float u, v;
            RiderMesh::PaintUv(RiderMesh::ePaint(p), u, v);
            if (std::fabs(u - uv[0]) < 1e-4f && std::fabs(v - uv[1]) < 1e-4f)
                return p;
        }
        return -1;
    };
    const auto bind = [](RiderAnim::eJoint j) { return RiderAnim::JointTable()[size_t(j)].mBindPosition; };
    float visorLow = 1e9f, visorFront = -1e9f, chinFront = -1e9f, backMost = 1e9f;
    size_t rim = 0;
    const float chestY = bind(RiderAnim::eJoint::Chest).y, neckY = bind(RiderAnim::eJoint::Neck).y;
    for (uint32_t i = 0; i < drawn.mIndexCount; ++i)
    {
        const uint8_t* p = data.mVertices.data() + size_t(data.mIndices[drawn.mFirstIndex + i]) * data.mStride;
        float position[3], uv[2], weights[4];
        std::memcpy(position, p, sizeof position);
        std::memcpy(uv, p + 28, sizeof uv);
        std::memcpy(weights, p + 36, sizeof weights);
        const int paint = paintOf(uv);
        if (paint == int(RiderMesh::ePaint::Visor))
        {
            visorLow = std::min(visorLow, position[1]);
            visorFront = std::max(visorFront, position[2]);
        }
        rim += paint == int(RiderMesh::ePaint::VisorRim);
        if (p[52] == uint8_t(RiderAnim::eJoint::Head) && weights[0] == 1.0f && paint == int(RiderMesh::ePaint::Helmet))
            chinFront = std::max(chinFront, position[1] < visorLow ? position[2] : -1e9f);
        if (position[1] > chestY && position[1] < neckY)
            backMost = std::min(backMost, position[2]);
    }
    ASSERT_LT(visorLow, 1e9f) << "no visor";
    EXPECT_GT(rim, 20u);
    EXPECT_GT(chinFront, visorFront) << "the chin bar stands ahead of the visor";
    // The torso's own back is at most its chest depth behind the spine; the hump is further back.
    EXPECT_LT(backMost, bind(RiderAnim::eJoint::Chest).z - 0.15f);
}

// What tells the cuts apart, measured on the finest level: the street racer's helmet is rounder, the street
// fighter's jacket has looser sleeves, a visor from cheek to cheek without a rim and no knee sliders.
struct sCutMeasures
{
    float mHelmetWidth = 0.0f, mHelmetLength = 0.0f; ///< Extents of the helmet's shell, metres
    size_t mVisor = 0, mRim = 0, mKneeSliders = 0;   ///< Corners of each
    float mSleeve = 0.0f;                            ///< The forearm's furthest point from its bone, metres
};

sCutMeasures MeasureCut(RiderMesh::eRiderCut cut)
{
    using RiderAnim::eJoint;
    const RiderMesh::sRiderArt art = RiderMesh::BuildRiderArt(cut);
    const RenderFiles::sVertexDataRecord& data = art.mModel.mVertexData[0];
    const auto& drawn = std::get<RenderFiles::sGeomRenderable>(art.mModel.mRenderables[0]).mDraw;
    const auto bind = [](eJoint j) { return RiderAnim::JointTable()[size_t(j)].mBindPosition; };
    const auto isPaint = [](const float uv[2], RiderMesh::ePaint paint) {
        float u, v;
        RiderMesh::PaintUv(paint, u, v);
        return std::fabs(u - uv[0]) < 1e-4f && std::fabs(v - uv[1]) < 1e-4f;
    };
    const Vector3 elbow = bind(eJoint::ForearmR), wrist = bind(eJoint::HandR);
    const Vector3 along = (wrist - elbow) * (1.0f / Vector3Length(wrist - elbow));
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    sCutMeasures m;
    for (uint32_t i = 0; i < drawn.mIndexCount; ++i)
    {
        const uint8_t* p = data.mVertices.data() + size_t(data.mIndices[drawn.mFirstIndex + i]) * data.mStride;
        Vector3 position;
        float uv[2], weights[4];
        std::memcpy(&position.x, p, 3 * sizeof(float));
        std::memcpy(uv, p + 28, sizeof uv);
        std::memcpy(weights, p + 36, sizeof weights);
        const bool rigid = weights[0] == 1.0f;
        const eJoint bone = eJoint(p[52]);
        if (rigid && bone == eJoint::Head && isPaint(uv, RiderMesh::ePaint::Helmet))
        {
            minX = std::min(minX, position.x);
            maxX = std::max(maxX, position.x);
            minZ = std::min(minZ, position.z);
            maxZ = std::max(maxZ, position.z);
        }
        m.mVisor += isPaint(uv, RiderMesh::ePaint::Visor);
        m.mRim += isPaint(uv, RiderMesh::ePaint::VisorRim);
        m.mKneeSliders +=
            (bone == eJoint::ThighR || bone == eJoint::ShinR || bone == eJoint::ThighL || bone == eJoint::ShinL) &&
            isPaint(uv, RiderMesh::ePaint::Slider);
        if (rigid && bone == eJoint::ForearmR && isPaint(uv, RiderMesh::ePaint::Leathers))
        {
            const Vector3 offset = position - elbow;
            const float t = Vector3Dot(offset, along);
            if (t > 0.05f && t < Vector3Length(wrist - elbow) - 0.05f)
                m.mSleeve = std::max(m.mSleeve, Vector3Length(offset - along * t));
        }
    }
    m.mHelmetWidth = maxX - minX;
    m.mHelmetLength = maxZ - minZ;
    return m;
}

TEST(RiderModel, TheStreetCutsHaveTheirOwnHelmetsAndJackets)
{
    const sCutMeasures racing = MeasureCut(RiderMesh::eRiderCut::Racing);
    const sCutMeasures racer = MeasureCut(RiderMesh::eRiderCut::StreetRacer);
    const sCutMeasures fighter = MeasureCut(RiderMesh::eRiderCut::StreetFighter);
    ASSERT_GT(racing.mHelmetLength, 0.0f);
    ASSERT_GT(racing.mSleeve, 0.0f);
    EXPECT_GT(racer.mHelmetWidth / racer.mHelmetLength, racing.mHelmetWidth / racing.mHelmetLength + 0.03f);
    EXPECT_GT(fighter.mVisor, racing.mVisor * 5 / 4);
    EXPECT_EQ(fighter.mRim, 0u);
    EXPECT_GT(racing.mRim, 0u);
    EXPECT_GT(fighter.mSleeve, racing.mSleeve * 1.1f);
    EXPECT_NEAR(racer.mSleeve, racing.mSleeve, 1e-4f);
    EXPECT_EQ(fighter.mKneeSliders, 0u);
    EXPECT_GT(racing.mKneeSliders, 0u);
    EXPECT_GT(racer.mKneeSliders, 0u);
}

} // namespace

// The chest's logo lies on the upper chest, from the chest joint to below the neck: the part a rider sitting
// up on the bike shows over its screen. Lower down, the chest faces the tank and hides the logo.
TEST(RiderModel, TheChestLogoLiesOnTheUpperChest)
{
    const RiderMesh::sRiderArt art = RiderMesh::BuildRiderArt();
    const RenderFiles::sVertexDataRecord& data = art.mModel.mVertexData[0];
    const auto& drawn = std::get<RenderFiles::sGeomRenderable>(art.mModel.mRenderables[0]).mDraw;
    const auto bind = [](RiderAnim::eJoint j) { return RiderAnim::JointTable()[size_t(j)].mBindPosition; };
    const Vector3 chest = bind(RiderAnim::eJoint::Chest), neck = bind(RiderAnim::eJoint::Neck);
    const float length = Vector3Length(neck - chest);
    const Vector3 up = (neck - chest) * (1.0f / length);
    float lowest = 1e9f, highest = -1e9f;
    size_t corners = 0;
    for (uint32_t i = 0; i < drawn.mIndexCount; ++i)
    {
        const uint8_t* p = data.mVertices.data() + size_t(data.mIndices[drawn.mFirstIndex + i]) * data.mStride;
        float position[3], uv[2];
        std::memcpy(position, p, sizeof position);
        std::memcpy(uv, p + 28, sizeof uv);
        const float u = uv[0] * float(kLeathersSide), v = uv[1] * float(kLeathersSide);
        if (u < float(kLeathersFrontLogoLeft) || u > float(kLeathersFrontLogoLeft + kLeathersLogoSide) ||
            v < float(kLeathersLogoTop) || v > float(kLeathersLogoTop + kLeathersLogoSide))
            continue;
        ++corners;
        const Vector3 at = Vector3(position[0], position[1], position[2]) - chest;
        const float along = at.x * up.x + at.y * up.y + at.z * up.z;
        lowest = std::min(lowest, along), highest = std::max(highest, along);
    }
    ASSERT_GT(corners, 20u) << "no chest logo";
    EXPECT_GT(lowest, -0.03f) << "the logo reaches down the ribs toward the tank";
    EXPECT_LT(highest, length) << "the logo reaches past the neck";
}
