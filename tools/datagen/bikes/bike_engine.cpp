#include "bikes/bike_engine.h"

#include <algorithm>
#include <cmath>

namespace Bikes
{
namespace
{
using RenderFiles::sMeshGroup;

constexpr float kCylinderTilt = 25.0f * kPi / 180.0f; ///< Forward from upright
constexpr float kCrankHeight = 0.26f;                 ///< Metres above the ground
/// The drawn forks' travel when fully compressed (metres along the steering axis) and the gap the tyre
/// then keeps from the engine's front.
constexpr float kForkTravel = 0.12f, kTyreGap = 0.03f;
constexpr float kHeaderRadius = 0.018f;

/// Where the engine sits: the crank, the cylinders' axis and the square to it pointing forward.
struct sEngineFrame
{
    Vector3 mCrank;
    Vector3 mUp{0, std::cos(kCylinderTilt), std::sin(kCylinderTilt)};
    Vector3 mFront{0, -std::sin(kCylinderTilt), std::cos(kCylinderTilt)};
    Vector3 Along(float up, float front = 0.0f, float x = 0.0f) const
    {
        return mCrank + mUp * up + mFront * front + Vector3(x, 0, 0);
    }
};

sEngineFrame EngineFrame(const sBikeShape& s)
{
    // Midway between the steering head and the pivot, but far enough back that the headers in front of
    // the head clear the tyre when the forks are fully compressed.
    const float middle = 0.5f * (Head(s).z + Pivot(s).z);
    const float tyreBack = FrontAxle(s).z - s.mWheelRadius[0] - kForkTravel * std::sin(s.mRakeDegrees * kPi / 180.0f);
    sEngineFrame f;
    f.mCrank = {0.0f, kCrankHeight, std::min(middle, tyreBack - kTyreGap - 0.21f)};
    return f;
}

/// A flat round face: a fan of sides triangles.
void Fan(sMeshGroup& g, const Vector3& centre, const Vector3& normal, float r, int sides)
{
    const Vector3 s = Unit(Cross(normal, std::fabs(normal.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(0, 0, 1)));
    const Vector3 t = Cross(normal, s);
    const uint32_t mid = Vert(g, centre, normal, 0.5f, 0.5f);
    const uint32_t ring = uint32_t(g.mVertices.size());
    for (int k = 0; k < sides; ++k)
    {
        const float a = 2.0f * kPi * float(k) / float(sides);
        Vert(g, centre + (s * std::cos(a) + t * std::sin(a)) * r, normal, 0.5f + 0.5f * std::cos(a),
             0.5f + 0.5f * std::sin(a));
    }
    for (int k = 0; k < sides; ++k)
        Face(g, mid, ring + uint32_t(k), ring + uint32_t((k + 1) % sides));
}

/// A round cover bolted on the crankcase's side: a short drum and its face, with a boss in the middle
/// when there are triangles to spare.
void SideCover(sMeshGroup& g, const Vector3& root, float side, float r, float depth, int sides, bool boss)
{
    const Vector3 out(side, 0, 0);
    const Vector3 face = root + out * depth;
    if (sides > 6)
        Tube(g, root, face, r, r * 0.94f, sides, false);
    Fan(g, face, out, r * 0.94f, sides);
    if (!boss)
        return;
    const Vector3 top = face + out * 0.012f;
    Tube(g, face, top, r * 0.35f, r * 0.3f, std::max(5, sides / 2), false);
    Fan(g, top, out, r * 0.3f, std::max(5, sides / 2));
}

void Crankcase(const sEngineFrame& f, const sBikeShape& s, const sDetail& d, sGroups& g)
{
    const float z = f.mCrank.z;
    if (!d.mCaps)
    {
        Block(g["dark"], {0.0f, 0.255f, z + 0.01f}, {0.14f, 0.12f, 0.14f});
        return;
    }
    // From the rounded front of the crank chamber, its widest, back over the gearbox to the pivot.
    const std::vector<sStation> stations = {{z + 0.12f, 0.17f, 0.33f, 0.11f},
                                            {z + 0.05f, 0.13f, 0.38f, 0.155f},
                                            {z - 0.09f, 0.14f, 0.37f, 0.135f},
                                            {std::max(Pivot(s).z + 0.04f, z - 0.20f), 0.19f, 0.42f, 0.10f}};
    Loft(g["dark"], stations, 8, 0.0f, 1.0f, true);
    // The belly pan: a painted tray round the crankcase's lower half, tucked up into the fairing and no wider
    // than the crankcase, so that it clears the road at full lean.
    const std::vector<sStation> pan = {{z + 0.17f, 0.16f, 0.30f, 0.10f},
                                       {z + 0.07f, 0.13f, 0.31f, 0.158f},
                                       {z - 0.08f, 0.14f, 0.30f, 0.148f},
                                       {z - 0.17f, 0.17f, 0.28f, 0.10f}};
    Loft(g["paint"], pan, 8, 0.36f, 0.46f, true);
    Block(g["engine"], {0.0f, 0.135f, z + 0.03f}, {0.09f, 0.02f, 0.085f}); // the sump
    // The clutch cover on the right, the generator's on the left, the sprocket cover behind it.
    SideCover(g["alloy"], {0.145f, 0.25f, z + 0.0f}, 1.0f, 0.085f, 0.03f, 10, true);
    SideCover(g["alloy"], {-0.15f, 0.27f, z + 0.05f}, -1.0f, 0.065f, 0.025f, 8, true);
    Block(g["dark"], {-0.13f, 0.27f, z - 0.12f}, {0.02f, 0.05f, 0.05f});
}

void Cylinders(const sEngineFrame& f, const sBikeShape& s, const sDetail& d, sGroups& g)
{
    const Vector3 across(1, 0, 0);
    if (!d.mCaps)
    {
        // One block for the cylinders and head together.
        Block(g["engine"], f.Along(0.24f), across, f.mUp, f.mFront, {0.14f, 0.13f, 0.075f});
        return;
    }
    Block(g["engine"], f.Along(0.18f), across, f.mUp, f.mFront, {0.14f, 0.07f, 0.072f});
    // Fins round the block, proud of it on every side.
    for (float up : {0.13f, 0.175f, 0.22f})
        Block(g["engine"], f.Along(up), across, f.mUp, f.mFront, {0.152f, 0.005f, 0.086f});
    Block(g["frame"], f.Along(0.29f), across, f.mUp, f.mFront, {0.145f, 0.04f, 0.08f});
    Block(g["dark"], f.Along(0.35f, -0.005f), across, f.mUp, f.mFront, {0.13f, 0.02f, 0.066f}); // the cam cover
    // The airbox behind the head, under the tank and between the frame's spars.
    float tankBottom = s.mTank.front().mBottom;
    for (const sStation& station : s.mTank)
        tankBottom = std::min(tankBottom, station.mBottom);
    const Vector3 headBack = f.Along(0.29f, -0.08f);
    const float low = f.Along(0.37f).y;
    Block(g["dark"], {0.0f, 0.5f * (low + tankBottom - 0.01f), headBack.z - 0.03f},
          {0.055f, 0.5f * (tankBottom - 0.01f - low), 0.09f});
}

/// The headers, from the head's front down past the crankcase and under it to where they meet; then on
/// to the silencer. The farther levels draw one pipe for all four.
void Exhaust(const sEngineFrame& f, const sBikeShape& s, const sDetail& d, sGroups& g)
{
    const Vector3 silencer = SilencerFront(s);
    const float z = f.mCrank.z;
    const Vector3 collector(0.05f, 0.10f, z - 0.05f);
    const Vector3 link(0.09f, 0.12f, Pivot(s).z + 0.02f);
    const auto header = [&](float x) {
        const Vector3 port = f.Along(0.28f, 0.08f, x);
        return std::vector<Vector3>{port, {x * 0.85f, 0.19f, port.z - 0.015f}, {x * 0.5f, 0.10f, z + 0.13f}};
    };
    if (!d.mSmallParts)
    {
        Pipe(g["chrome"], {f.Along(0.28f, 0.08f), {0.0f, 0.12f, z + 0.1f}, silencer}, 0.03f, 3);
        return;
    }
    if (!d.mCaps)
    {
        std::vector<Vector3> one = header(0.0f);
        one.insert(one.end(), {collector, silencer});
        Pipe(g["chrome"], one, 0.03f, 3);
        return;
    }
    for (float x : {-0.105f, -0.035f, 0.035f, 0.105f})
    {
        std::vector<Vector3> pipe = header(x);
        pipe.push_back(collector);
        Pipe(g["chrome"], pipe, kHeaderRadius, 5);
    }
    Pipe(g["chrome"], {collector, link, silencer}, 0.03f, 6);
}

} // namespace

void BuildEngine(const sBikeShape& s, const sDetail& d, sGroups& g)
{
    // The nearest level is the one with capped tubes; the middle one still has the small parts.
    const sEngineFrame f = EngineFrame(s);
    Crankcase(f, s, d, g);
    Cylinders(f, s, d, g);
    if (d.mSmallParts && !d.mCaps)
    {
        SideCover(g["alloy"], {0.14f, 0.25f, f.mCrank.z}, 1.0f, 0.08f, 0.03f, 6, false);
        SideCover(g["alloy"], {-0.14f, 0.27f, f.mCrank.z + 0.05f}, -1.0f, 0.06f, 0.03f, 6, false);
    }
    Exhaust(f, s, d, g);
}

} // namespace Bikes
