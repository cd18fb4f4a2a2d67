#pragma once
// Racing bikes for the tests and the benchmarks: a bike body on two wheels with its shape and list entry.
#include "../physics_scene.h"
#include "physics/bike/coll_skin_kv_bike.h"
#include "physics/bike/kv_bike.h"

#include <cmath>
#include <memory>

namespace BikeScene
{

/// A bike of mass 1 on two wheels 1.4 m apart; the body spheres of the collision tuning when asked for.
struct sTestBike
{
    explicit sTestBike(const Vector3& position, bool bodySpheres = false) : entry(&skin, &bike, nullptr, true)
    {
        sBodySetup setup;
        setup.mInertia = BoxInertia(1.0f, 0.7f, 1.2f, 1.5f);
        bike.Setup(setup);
        sGearboxSetup gears;
        bike.mGearbox.Setup(gears, 14000.0f);
        bike.Reset(position, Matrix33::Identity);
        for (int w = 0; w < 2; ++w)
        {
            sWheelSetup wheel(Vector3(0.0f, -0.25f, w == 0 ? 0.7f : -0.7f));
            wheel.mRadius = 0.3f;
            wheel.mWidth = 0.1f;
            wheel.mMinPos = -0.05f;
            wheel.mMaxPos = 0.15f;
            wheel.mStiffness = 250.0f;
            wheel.mDamping = 15.0f;
            wheel.mMass = 0.1f;
            bike.Wheel(w).Setup(wheel);
        }
        skin.SetBody(&bike);
        if (bodySpheres)
            skin.SetBodySpheresFromTuning();
        skin.Place(position, bike.mRotation);
    }

    KvBike bike;
    CollSkinKvBike skin;
    BikePhysObj entry;
};

/// Twenty bikes with body spheres on a track mesh, in two rows running side by side at varied speeds.
struct sTwentyBikes
{
    sTwentyBikes() : world(400.0f, 40)
    {
        for (int i = 0; i < kCount; ++i)
        {
            bikes[i] = std::make_unique<sTestBike>(StartOf(i), true);
            RegisterPhysObj(&bikes[i]->entry, false, false);
            Launch(i);
        }
    }

    static Vector3 StartOf(int i)
    {
        return Vector3(1.2f * static_cast<float>(i % 2), 0.55f, -150.0f + 6.0f * static_cast<float>(i / 2));
    }
    void Launch(int i)
    {
        bikes[i]->bike.SetMomenta(
            Vector3(0.4f * static_cast<float>(i % 3) - 0.4f, 0.0f, 18.0f + static_cast<float>(i % 4)),
            Vector3(0, 0, 0));
    }

    /// Puts bikes that near the end of the mesh back to their start, as a reposition does.
    void Recycle()
    {
        for (int i = 0; i < kCount; ++i)
        {
            KvBike& bike = bikes[i]->bike;
            if (std::fabs(bike.mPosition.z) < 160.0f && std::fabs(bike.mPosition.x) < 160.0f)
                continue;
            bike.Reset(StartOf(i), Matrix33::Identity);
            bikes[i]->skin.Place(bike.mPosition, bike.mRotation);
            Launch(i);
        }
    }

    static constexpr int kCount = 20;
    PhysicsScene::sGroundWorld world;
    std::unique_ptr<sTestBike> bikes[kCount];
};

} // namespace BikeScene
