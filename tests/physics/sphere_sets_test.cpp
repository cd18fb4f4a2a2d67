#include "physics/body_contact.h"
#include "physics/narrow_phase.h"
#include "physics_scene.h"

#include <gtest/gtest.h>

using namespace PhysicsScene;

namespace
{

/// Moves an actor's skin through one sub-step from where it was to where it is.
void MoveTo(sSphereActor& actor, const Vector3& from, const Vector3& to)
{
    actor.body.Reset(to, Matrix33::Identity);
    actor.skin.Place(from, Matrix33::Identity);
    actor.skin.Sweep(to, Matrix33::Identity);
}

} // namespace

TEST(SphereSets, SpheresPassingThroughEachOtherTouchAtTheFirstMomentWithAPositiveDepth)
{
    ResetPhysicsWorld();
    ResetBodyCollInfoPool();
    sSphereActor a(Vector3(0, 0, 0), 0.5f), b(Vector3(0, 0, 0), 0.5f);
    MoveTo(a, Vector3(-2, 0, 0), Vector3(0.5f, 0, 0));
    MoveTo(b, Vector3(2, 0, 0), Vector3(-0.5f, 0, 0));
    ASSERT_EQ(CollideSphereSets(a.skin, b.skin), 1);
    const cBodyCollInfo& c = *a.body.mContactHead;
    EXPECT_GT(c.mDepth, 0.0f);
    EXPECT_LT(c.mPrevDepth, 0.0f);
    EXPECT_LT(c.mNormal.x, -0.99f); // a is pushed back the way it came
    EXPECT_EQ(c.mPoint.y, 0.0f);
    ASSERT_NE(b.body.mContactHead, nullptr); // the mirror
    EXPECT_EQ(b.body.mContactHead->mNormal, -c.mNormal);
}

TEST(SphereSets, SpheresApartAndSeparatingOrThatEndApartMakeNoContact)
{
    ResetPhysicsWorld();
    ResetBodyCollInfoPool();
    sSphereActor a(Vector3(0, 0, 0), 0.5f), b(Vector3(0, 0, 0), 0.5f);
    MoveTo(a, Vector3(-2, 0, 0), Vector3(-3, 0, 0));
    MoveTo(b, Vector3(2, 0, 0), Vector3(3, 0, 0));
    EXPECT_EQ(CollideSphereSets(a.skin, b.skin), 0);
    MoveTo(a, Vector3(-0.4f, 0, 0), Vector3(-2, 0, 0));
    MoveTo(b, Vector3(0.4f, 0, 0), Vector3(2, 0, 0));
    EXPECT_EQ(CollideSphereSets(a.skin, b.skin), 0);
}

TEST(SphereSets, OverlappingSpheresArePushedApartInInverseProportionToTheirMasses)
{
    sGroundWorld world;
    sSphereActor& light = world.Add(Vector3(-0.4f, 3.0f, 0.0f), 0.5f);
    sSphereActor& heavy = world.Add(Vector3(0.4f, 3.0f, 0.0f), 0.5f);
    sBodySetup setup;
    setup.mMass = 3.0f;
    heavy.body.Setup(setup);
    PhysicsTick(kTick);
    const float lightMoved = -0.4f - light.body.mPosition.x;
    const float heavyMoved = heavy.body.mPosition.x - 0.4f;
    EXPECT_GT(lightMoved, 0.0f);
    EXPECT_NEAR(lightMoved, 3.0f * heavyMoved, 0.02f);
}
