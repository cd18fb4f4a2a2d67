#pragma once
// Racing bikes for the tests and the benchmarks: a bike body on two wheels with its shape and list entry.
#include "../physics_scene.h"
#include "physics/bike/bike_setup_data.h"
#include "physics/bike/coll_skin_kv_bike.h"
#include "physics/bike/kv_bike.h"
#include "tweak/korvan_loader.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <cmath>
#include <memory>

namespace BikeScene
{

/// Applies the starter handling files of assets/handling (once) and answers the starter model's set-up data.
inline sSpecificBikeSetupData& StarterHandling()
{
    static sSpecificBikeSetupData* setup = [] {
        sSpecificBikeSetupData* s = RegisterSetupData("starter");
        const std::filesystem::path folder = std::filesystem::path(KORVAN_SOURCE_DIR) / "assets" / "handling";
        for (const char* name : {"generic_phys.params", "ai_control.params", "starter_phys.params"})
        {
            std::ifstream in(folder / name, std::ios::binary);
            KorvanLoader loader;
            loader.SetText(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
            loader.Parse();
        }
        return s;
    }();
    return *setup;
}

/// The starter bike on its wheels, with its collision shape and list entry, standing upright at a position.
struct sTestBike
{
    explicit sTestBike(const Vector3& position, bool bodySpheres = true)
        : bike(&racer), entry(&skin, &bike, nullptr, true)
    {
        bike.Initialise(StarterHandling());
        bike.Reset(position, Matrix33::Identity);
        skin.SetBody(&bike);
        if (bodySpheres)
            skin.SetBodySpheresFromTuning();
        skin.Place(position, bike.mRotation);
    }

    sKvBikeRacer racer;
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
