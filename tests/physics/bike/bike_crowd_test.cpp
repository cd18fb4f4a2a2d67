#include "bike_scene.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace BikeScene;

TEST(BikeCrowd, TwentyBikesJostlingStayFiniteAndAboveTheGround)
{
    sTwentyBikes scene;
    int touchingPairs = 0;
    for (int tick = 0; tick < 60 * 600; ++tick) // ten simulated minutes
    {
        PhysicsTick(PhysicsScene::kTick);
        scene.Recycle();
        for (int i = 0; i < sTwentyBikes::kCount; ++i)
        {
            const KvBike& bike = scene.bikes[i]->bike;
            ASSERT_TRUE(std::isfinite(bike.mPosition.x) && std::isfinite(bike.mPosition.y) &&
                        std::isfinite(bike.mPosition.z) && std::isfinite(bike.mOrientation.w))
                << "bike " << i << " tick " << tick;
            ASSERT_GT(bike.mPosition.y, 0.0f) << "bike " << i << " tick " << tick;
            for (cBodyCollInfo* c = bike.mContactHead; c != nullptr; c = c->mNext)
                touchingPairs += c->mPartner != nullptr ? 1 : 0;
        }
        // Every few seconds the riders are pushed sideways into each other again.
        if (tick % 180 == 90)
        {
            for (int i = 0; i < sTwentyBikes::kCount; ++i)
            {
                KvBike& bike = scene.bikes[i]->bike;
                const float push = (i % 2 == 0 ? 3.0f : -3.0f);
                bike.SetMomenta(bike.mMomentum + Vector3(push, 0.0f, 0.0f), bike.mAngularMomentum);
            }
        }
    }
    EXPECT_GT(touchingPairs, 0);
}
