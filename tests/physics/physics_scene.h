#pragma once
// Small physics scenes shared by the tests and the benchmarks: a ground mesh and sphere bodies.
#include "physics/body.h"
#include "physics/coll_skin.h"
#include "physics/surface.h"
#include "physics/track_tree.h"
#include "physics/world.h"

#include <memory>
#include <vector>

namespace PhysicsScene
{

/// A flat square of ground at height y, cells x cells of two triangles each, centred on the origin.
inline std::unique_ptr<cCollSkinKDTree> FlatGround(float size, int cells, float y = 0.0f,
                                                   eSurface surface = eSurface::Track)
{
    const int count = cells * cells * 2;
    auto triangles = std::make_unique<sCollTriangle[]>(static_cast<size_t>(count));
    const float step = size / static_cast<float>(cells);
    const float start = -size * 0.5f;
    int n = 0;
    for (int i = 0; i < cells; ++i)
    {
        for (int j = 0; j < cells; ++j)
        {
            const float x0 = start + step * static_cast<float>(i), x1 = x0 + step;
            const float z0 = start + step * static_cast<float>(j), z1 = z0 + step;
            const uint32_t track = static_cast<uint32_t>(surface);
            MakeCollTriangle(Vector3(x0, y, z0), Vector3(x0, y, z1), Vector3(x1, y, z0), track, triangles[n++]);
            MakeCollTriangle(Vector3(x1, y, z1), Vector3(x1, y, z0), Vector3(x0, y, z1), track, triangles[n++]);
        }
    }
    auto tree = std::make_unique<cCollSkinKDTree>();
    tree->Build(std::move(triangles), count, 10);
    return tree;
}

/// A rigid body with one sphere, its skin and its list entry.
struct sSphereActor
{
    sSphereActor(const Vector3& position, float radius, float mass = 1.0f, float hardness = 0.3f) : entry(&skin, &body)
    {
        sBodySetup setup;
        setup.mMass = mass;
        setup.mHardness = hardness;
        const float side = radius * 2.0f;
        setup.mInertia = BoxInertia(mass, side, side, side);
        body.Setup(setup);
        body.Reset(position, Matrix33::Identity);
        const sSphere sphere{Vector3(0, 0, 0), radius};
        skin.SetSpheres(&sphere, 1);
        skin.mBody = &body;
        skin.Place(position, Matrix33::Identity);
    }

    cBody body;
    cCollSkinSphere skin;
    BodyPhysObj entry;
};

/// A reset world with the ground registered as its static entry.
struct sGroundWorld
{
    explicit sGroundWorld(float size = 100.0f, int cells = 4, eSurface surface = eSurface::Track)
        : ground(FlatGround(size, cells, 0.0f, surface)), groundEntry(ground.get())
    {
        ResetPhysicsWorld();
        RegisterPhysObj(&groundEntry, true, false);
    }

    sSphereActor& Add(const Vector3& position, float radius, float hardness = 0.3f)
    {
        actors.push_back(std::make_unique<sSphereActor>(position, radius, 1.0f, hardness));
        RegisterPhysObj(&actors.back()->entry, false, false);
        return *actors.back();
    }

    std::unique_ptr<cCollSkinKDTree> ground;
    PhysObj groundEntry;
    std::vector<std::unique_ptr<sSphereActor>> actors;
};

inline constexpr float kTick = 1.0f / 60.0f;

} // namespace PhysicsScene
