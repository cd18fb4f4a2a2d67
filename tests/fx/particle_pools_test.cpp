#include "fx/particles/particle_faceme.h"
#include "fx/particles/particle_free_policy.h"
#include "fx/particles/particle_grass_bit.h"
#include "fx/particles/particle_ground.h"
#include "fx/particles/particle_skidmark.h"
#include "fx/particles/particle_spark.h"

#include "../render/render_test_support.h"
#include "platform/gfx/resources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

namespace
{

const float kOrigin[4] = {0.0f, 1.0f, 0.0f, 1.0f};
const float kStill[4] = {0.0f, 0.0f, 0.0f, 0.0f};
const float kUp[4] = {0.0f, 1.0f, 0.0f, 1.0f};
const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

void EmitOne(cParticleFaceme& pool, float life, float x = 0.0f)
{
    const float at[4] = {x, 1.0f, 0.0f, 1.0f};
    pool.Emit(at, kStill, kUp, 0.5f, 1.0f, life, kWhite, 0.0f, 0.0f, 0, 4.0f);
}

TEST(ParticleFreePolicies, OldestHandsOutEverySlotOnceThenRecyclesTheOldest)
{
    cParticleFreePolicy_Oldest oldest(5, true);
    std::set<int32_t> first;
    for (int i = 0; i < 5; ++i)
        first.insert(oldest.Allocate());
    EXPECT_EQ(first, (std::set<int32_t>{0, 1, 2, 3, 4}));
    // Full: every allocation now takes the slot handed out longest ago.
    EXPECT_EQ(oldest.Allocate(), 0);
    EXPECT_EQ(oldest.Allocate(), 1);

    cParticleFreePolicy_Oldest strict(2, false);
    EXPECT_EQ(strict.Allocate(), 0);
    EXPECT_EQ(strict.Allocate(), -1) << "without recycling, a ring of n gives n - 1 slots";

    cParticleFreePolicy_LastFreed last(3);
    EXPECT_EQ(last.Allocate(), 0);
    EXPECT_EQ(last.Allocate(), 1);
    EXPECT_EQ(last.Allocate(), 2);
    EXPECT_EQ(last.Allocate(), -1);
    last.Free(1);
    EXPECT_EQ(last.Allocate(), 1) << "the slot freed last comes back first";
    cParticleFreePolicy_LastFreed empty(2);
    empty.Free(0); // a release with nothing handed out must not step outside the array
    EXPECT_EQ(empty.Allocate(), 0);
}

class ParticlePools : public ::testing::Test
{
protected:
    RenderTest::cRendererScope mRenderer{false};
};

TEST_F(ParticlePools, AFullPoolRecyclesAndItsFillStaysInsideItsBuffers)
{
    ASSERT_TRUE(mRenderer.Up());
    cParticleFaceme pool(8);
    for (int i = 0; i < 20; ++i)
        EmitOne(pool, 10.0f, float(i));
    EXPECT_EQ(pool.AliveCount(), 8);
    // The newest eight survive: the oldest were overwritten.
    float lowest = 1e9f;
    for (int32_t s = 0; s < 8; ++s)
        lowest = std::min(lowest, pool.Particle(s).mPosition[0]);
    EXPECT_EQ(lowest, 12.0f);

    pool.FlipBuffers();
    EXPECT_EQ(pool.LastFilledCount(), 8);
    const sParticleRingEntry& entry = pool.Ring().mEntries[0];
    ASSERT_TRUE(entry.mVertices && entry.mIndices);
    EXPECT_EQ(entry.mVertices->Bytes(), 8u * 4u * uint32_t(cParticleFaceme::kStride));
    EXPECT_EQ(entry.mIndices->Bytes(), 8u * 6u * 2u);
    uint16_t indices[12];
    std::memcpy(indices, entry.mIndices->Bits() + 6 * 7 * 2, 12);
    const uint16_t last[6] = {28, 29, 30, 28, 30, 31};
    EXPECT_EQ(0, std::memcmp(indices, last, sizeof(last))) << "the eighth quad's indices";
}

TEST_F(ParticlePools, TheWriteIndexGoesRoundTheRingAndNeverOntoTheEntryBeingDrawn)
{
    ASSERT_TRUE(mRenderer.Up());
    cParticleSkidmark pool(4); // a ring of two entries
    pool.FlipBuffers();
    EXPECT_EQ(pool.Ring().mWrite, 1);
    // No drawing: the read entry stays at 0 and the writer keeps to the other entry.
    pool.FlipBuffers();
    pool.FlipBuffers();
    EXPECT_EQ(pool.Ring().mWrite, 1);
    pool.AdvanceRead();
    pool.FlipBuffers();
    EXPECT_EQ(pool.Ring().mWrite, 0);
    EXPECT_EQ(pool.Ring().mRead, 1);

    cParticleFaceme faceme(2); // four entries
    for (int i = 0; i < 3; ++i)
        faceme.FlipBuffers();
    EXPECT_EQ(faceme.Ring().mWrite, 3);
    faceme.FlipBuffers();
    EXPECT_EQ(faceme.Ring().mWrite, 1) << "entry 0 is still the one being drawn";
}

TEST(ParticlePoolsWithoutBuffers, WriteAndCountNothingAfterABufferLoss)
{
    {
        cParticleFaceme pool(4); // no device: no buffers
        EmitOne(pool, 10.0f);
        pool.FlipBuffers();
        EXPECT_EQ(pool.LastFilledCount(), 0);
        EXPECT_EQ(pool.AliveCount(), 1) << "the particles live on without buffers";
    }
    RenderTest::cRendererScope renderer(false);
    ASSERT_TRUE(renderer.Up());
    cParticleFaceme pool(4);
    EmitOne(pool, 10.0f);
    pool.Release();
    pool.FlipBuffers();
    EXPECT_EQ(pool.LastFilledCount(), 0);
    pool.Restore(renderer.Gfx());
    pool.FlipBuffers();
    EXPECT_EQ(pool.LastFilledCount(), 1);
}

TEST(FacemeParticles, LifeMinusOneLivesTwoUpdatesAndTheRotationStepsByUpdate)
{
    cParticleFaceme pool(4);
    EmitOne(pool, -1.0f);
    const float rotation = pool.Particle(0).mRotation;
    const sFacemeCamera camera;
    pool.Update(0.5f, camera);
    EXPECT_EQ(pool.AliveCount(), 1);
    EXPECT_FLOAT_EQ(pool.Particle(0).mRotation, rotation + 0.02f);
    EXPECT_EQ(pool.Particle(0).mLife, 0.0f) << "life -1 becomes 0 whatever the step";
    pool.Update(0.001f, camera);
    EXPECT_EQ(pool.AliveCount(), 0) << "and runs below 0 in the next update";
}

TEST(FacemeParticles, ASpreadOfZeroPutsEveryParticleOnThePoint)
{
    cParticleFaceme pool(8);
    pool.EmitBurst(3, 0.0f, kOrigin, kStill, 0.1f, 1.0f, 2.0f, kWhite, 0.0f, 0.0f, kFacemeFades);
    ASSERT_EQ(pool.AliveCount(), 3);
    for (int32_t s = 0; s < 3; ++s)
    {
        EXPECT_EQ(pool.Particle(s).mPosition[0], 0.0f);
        EXPECT_EQ(pool.Particle(s).mPosition[1], 1.0f);
        EXPECT_FLOAT_EQ(pool.Particle(s).mCorners[0][1], 1.0f) << "corners from straight up and down only";
        EXPECT_FLOAT_EQ(pool.Particle(s).mCorners[2][1], -1.0f);
    }
}

// The sort writes bins far to near and each bin in slot order; a bin holds 40, and particles at the camera
// or beyond the last bin are not drawn.
TEST(FacemeParticles, SortedPuffsAreWrittenFarToNearInSlotOrderAndAFullBinDropsTheRest)
{
    RenderTest::cRendererScope renderer(false);
    ASSERT_TRUE(renderer.Up());
    cParticleFaceme pool(64);
    pool.SetSorted();
    // The red channel names the slot.
    const auto emit = [&pool](float x, int32_t slot) {
        const float at[4] = {x, 1.0f, 0.0f, 1.0f};
        const float colour[3] = {float(slot) / 100.0f, 0.0f, 0.0f};
        ASSERT_TRUE(pool.Emit(at, kStill, kUp, 0.5f, 1.0f, 10.0f, colour, 0.0f, 0.0f, 0, 4.0f));
    };
    emit(10.0f, 0);
    emit(2.0f, 1);
    emit(10.0f, 2);
    emit(0.0f, 3);   // at the camera
    emit(200.0f, 4); // beyond the last bin
    for (int32_t slot = 5; slot < 50; ++slot)
        emit(5.0f, slot);
    sFacemeCamera camera;
    camera.mPosition = Vector3(0.0f, 1.0f, 0.0f);
    pool.Update(0.0f, camera);
    std::vector<int32_t> expected = {0, 2};
    for (int32_t slot = 5; slot < 45; ++slot)
        expected.push_back(slot);
    expected.push_back(1);
    ASSERT_EQ(pool.LastFilledCount(), int32_t(expected.size()));
    const uint8_t* bytes = pool.Ring().mEntries[0].mVertices->Bits();
    for (size_t i = 0; i < expected.size(); ++i)
    {
        float red = 0.0f;
        std::memcpy(&red, bytes + i * 4 * cParticleFaceme::kStride + 32, sizeof(red));
        EXPECT_EQ(int32_t(std::lround(red * 100.0f)), expected[i]) << "element " << i;
    }
}

SkidSegmentInput Segment(float z, bool connect)
{
    SkidSegmentInput s;
    s.mPosition = Vector3(0.0f, 0.0f, z);
    s.mNormal = Vector3(0.0f, 1.0f, 0.0f);
    s.mSide = Vector3(1.0f, 0.0f, 0.0f);
    s.mConnect = connect;
    return s;
}

TEST(SkidMarks, ConnectedSegmentsJoinAndTooCloseOnesChangeNothing)
{
    cParticleSkidmark pool(800);
    ASSERT_TRUE(pool.AddSegment(Segment(0.0f, false)));
    EXPECT_FALSE(pool.AddSegment(Segment(0.1f, true)));
    EXPECT_FLOAT_EQ(pool.StripV(), 0.04f) << "a refused segment leaves the texture position";
    ASSERT_TRUE(pool.AddSegment(Segment(1.0f, true)));
    const sSkidSegment& second = *pool.LastSegment();
    EXPECT_FLOAT_EQ(second.mBackLeft.z, 0.0f);
    EXPECT_FLOAT_EQ(second.mBackLeft.x, cParticleSkidmark::kHalfWidth);
    EXPECT_FLOAT_EQ(second.mFrontLeft.z, 1.0f);
    EXPECT_FLOAT_EQ(std::fabs(second.mFrontLeft.x), cParticleSkidmark::kHalfWidth) << "across the travel";
    EXPECT_FLOAT_EQ(second.mVStart, 0.04f);
    EXPECT_FLOAT_EQ(second.mVEnd, 0.08f);
    EXPECT_EQ(pool.Counter(), 2);
}

TEST(SkidMarks, AFullPoolOverwritesTheOldestAndTheTextureRepeatsEveryTwentyFive)
{
    cParticleSkidmark pool(800);
    for (int i = 0; i < 801; ++i)
        ASSERT_TRUE(pool.AddSegment(Segment(float(i), i > 0)));
    EXPECT_EQ(pool.AliveCount(), 800);
    EXPECT_FLOAT_EQ(pool.LastSegment()->mPosition.z, 800.0f);
    // 801 segments of 0.04: the texture position went round 32 times.
    EXPECT_NEAR(pool.StripV(), 0.04f, 1e-4f);
}

TEST(SkidMarks, AClearForgetsTheLastSegmentSoTheNextStripDoesNotStartAtTheOrigin)
{
    cParticleSkidmark pool(16);
    pool.AddSegment(Segment(10.0f, false));
    pool.AddSegment(Segment(11.0f, true));
    pool.Clear();
    EXPECT_EQ(pool.LastSegment(), nullptr);
    EXPECT_EQ(pool.AliveCount(), 0);
    ASSERT_TRUE(pool.AddSegment(Segment(12.0f, true)));
    const sSkidSegment& s = *pool.LastSegment();
    EXPECT_FLOAT_EQ(s.mBackLeft.z, 12.0f) << "a new strip of no length, not a quad from the world origin";
    EXPECT_FLOAT_EQ(s.mFrontLeft.z, 12.0f);
}

bool gGround = false;
Vector3 gGroundNormal;
bool GroundAtZero(const Vector3& from, const Vector3& to, float& fraction, Vector3& normal)
{
    if (!gGround || from.y < 0.0f || to.y >= 0.0f)
        return false;
    fraction = from.y / (from.y - to.y);
    normal = gGroundNormal;
    return true;
}

TEST(GrassBits, RestOnFlatGroundBounceOffWallsAndFallThroughWithoutATrack)
{
    struct sCase
    {
        bool mGround;
        Vector3 mNormal;
        bool mRests;
        float mVelocityX; ///< After the hit
    };
    const sCase cases[] = {
        {true, {0.0f, 1.0f, 0.0f}, true, 1.0f},
        {true, {1.0f, 0.2f, 0.0f}, false, -0.3f},
        {false, {0.0f, 1.0f, 0.0f}, false, 1.0f},
    };
    SetParticleLineTest(&GroundAtZero);
    for (const sCase& c : cases)
    {
        gGround = c.mGround;
        gGroundNormal = c.mNormal;
        cParticleGrassBit pool(4);
        pool.Emit(Vector3(0.0f, 0.05f, 0.0f), Vector3(1.0f, -1.0f, 0.0f), Vector3(), 0.1f, 0.1f, 4.0f, kWhite, 1.0f,
                  0.05f);
        pool.Update(0.1f);
        const sGrassBit& bit = pool.Bit(0);
        EXPECT_EQ(bit.mResting != 0, c.mRests);
        EXPECT_NEAR(bit.mVelocity.x, c.mVelocityX, 1e-5f);
        for (int i = 0; i < 60; ++i)
            pool.Update(0.1f);
        EXPECT_EQ(pool.AliveCount(), c.mRests ? 1 : 0) << "a resting bit never expires";
        if (c.mRests)
        {
            EXPECT_FLOAT_EQ(pool.Bit(0).mAngle, 1.5707964f);
        }
    }
    SetParticleLineTest(nullptr);
}

TEST(Sparks, AreDrawnAsLinesWithoutIndicesAndEndByTheirThirdBounce)
{
    RenderTest::cRendererScope renderer(false);
    ASSERT_TRUE(renderer.Up());
    cParticleSparkGlow ribbons(100);
    cParticleGlow glows(200);
    cParticleSpark sparks(&ribbons, &glows);
    EXPECT_FALSE(sparks.Ring().mEntries[0].mIndices);
    ASSERT_TRUE(sparks.Emit(Vector3(0.0f, 0.5f, 0.0f), Vector3(0.0f, -5.0f, 1.0f), 100.0f));
    gGround = true;
    gGroundNormal = Vector3(0.0f, 1.0f, 0.0f);
    SetParticleLineTest(&GroundAtZero);
    sparks.Update(1.0f / 60.0f, Vector3());
    sparks.Update(1.0f / 60.0f, Vector3());
    sparks.FlipBuffers();
    EXPECT_GE(sparks.LastFilledCount(), 1) << "a trail of two points is one segment";
    for (int i = 0; i < 2000 && sparks.LiveCount() > 0; ++i)
        sparks.Update(1.0f / 60.0f, Vector3());
    EXPECT_EQ(sparks.LiveCount(), 0) << "long before its life runs out";
    SetParticleLineTest(nullptr);
}

} // namespace
