#include "bikes/bike_parts.h"

#include "bikes/bike_engine.h"

#include <algorithm>
#include <cmath>

namespace Bikes
{
namespace
{
using RenderFiles::sMeshGroup;

/// Three slats swept back and down on each side of the fairing, standing just off its surface, behind the
/// front wheel and ahead of the number panel.
void FairingVents(const sBikeShape& s, sMeshGroup& g)
{
    const float front = FrontAxle(s).z - s.mWheelRadius[0] - 0.02f;
    const sStation* above = nullptr;
    for (const sStation& station : s.mFairing)
        if (station.mZ <= front)
        {
            above = &station;
            break;
        }
    if (!above)
        return;
    const float mid = 0.5f * (above->mTop + above->mBottom) + 0.02f;
    for (float side : {-1.0f, 1.0f})
        for (int k = 0; k < 3; ++k)
        {
            const float z = front - 0.03f * float(k), y = mid - 0.035f * float(k);
            const Vector3 corner[4] = {
                {0, y + 0.008f, z}, {0, y - 0.03f, z - 0.12f}, {0, y - 0.045f, z - 0.12f}, {0, y - 0.007f, z}};
            uint32_t at[4];
            for (int c = 0; c < 4; ++c)
            {
                Vector3 p = corner[c];
                p.x = side * (PanelSideX(s.mFairing, p.z, p.y) + 0.004f);
                at[c] = Vert(g, p, {side, 0, 0}, 0.5f, 0.5f);
            }
            FaceQuad(g, at[0], at[1], at[2], at[3]);
        }
}

/// A panel's middle height at a point along it, between the stations either side.
float PanelMidY(const std::vector<sStation>& stations, float z)
{
    for (size_t i = 0; i + 1 < stations.size(); ++i)
    {
        const sStation &a = stations[i], &b = stations[i + 1];
        if (z <= a.mZ && z >= b.mZ)
        {
            const float t = (a.mZ - z) / (a.mZ - b.mZ);
            return 0.5f * (a.mTop + a.mBottom + (b.mTop + b.mBottom - a.mTop - a.mBottom) * t);
        }
    }
    return 0.5f * (stations.front().mTop + stations.front().mBottom);
}

/// The head lamps: a lens each side laid on the nose's surface, narrow at the tip and sweeping up and back
/// along the fairing's flank.
void HeadLamps(const sBikeShape& s, sMeshGroup& g)
{
    const float front = s.mFairing.front().mZ - 0.015f;
    const float back = s.mFairing[std::min<size_t>(2, s.mFairing.size() - 1)].mZ + 0.01f;
    // Along the lens: where it runs (0 tip, 1 back) and its lower and upper edge above the panel's middle.
    constexpr float kAlong[3] = {0.0f, 0.45f, 1.0f};
    constexpr float kLow[3] = {-0.012f, -0.018f, 0.012f}, kHigh[3] = {0.008f, 0.03f, 0.04f};
    for (float side : {-1.0f, 1.0f})
    {
        uint32_t at[3][2];
        for (int k = 0; k < 3; ++k)
        {
            const float z = front + (back - front) * kAlong[k], mid = PanelMidY(s.mFairing, z);
            for (int e = 0; e < 2; ++e)
            {
                const float y = mid + (e == 0 ? kLow[k] : kHigh[k]);
                const Vector3 p(side * (PanelSideX(s.mFairing, z, y) + 0.003f), y, z);
                at[k][e] = Vert(g, p, Unit(Vector3(side * 0.7f, 0.1f, 0.7f)), float(e), kAlong[k]);
            }
        }
        for (int k = 0; k < 2; ++k)
            FaceQuad(g, at[k][0], at[k + 1][0], at[k + 1][1], at[k][1]);
    }
}

/// The tail lamp across the tail's end, its ends wrapping forward onto the sides, and the dark hugger under
/// the tail that carries the number plate.
void TailLamp(const sBikeShape& s, sMeshGroup& lamp, sMeshGroup& dark)
{
    const sStation& end = s.mTail.back();
    const sStation& before = s.mTail[s.mTail.size() - 2];
    const float y = 0.5f * (end.mTop + end.mBottom), h = std::min(0.02f, 0.3f * (end.mTop - end.mBottom));
    const float wrapZ = end.mZ + std::min(0.07f, 0.4f * (before.mZ - end.mZ));
    const float wrapX = PanelSideX(s.mTail, wrapZ, y) + 0.003f;
    // Across the lamp: the left wrap's front, the end's two corners, the right wrap's front.
    const Vector3 column[4] = {{-wrapX, y, wrapZ},
                               {-end.mHalfWidth * 0.85f, y, end.mZ - 0.004f},
                               {end.mHalfWidth * 0.85f, y, end.mZ - 0.004f},
                               {wrapX, y, wrapZ}};
    uint32_t at[4][2];
    for (int c = 0; c < 4; ++c)
        for (int e = 0; e < 2; ++e)
        {
            const float lift = (e == 0 ? -h : h) * (c == 0 || c == 3 ? 0.6f : 1.0f);
            at[c][e] = Vert(lamp, column[c] + Vector3(0, lift, 0), Unit(Vector3(column[c].x * 4.0f, 0, -1)),
                            float(c) / 3.0f, float(e));
        }
    for (int c = 0; c < 3; ++c)
        FaceQuad(lamp, at[c][0], at[c][1], at[c + 1][1], at[c + 1][0]);
    const float w = end.mHalfWidth * 0.7f, top = end.mBottom + 0.01f;
    const Vector3 plate[4] = {{-w, top, before.mZ},
                              {w, top, before.mZ},
                              {w * 0.9f, top - 0.12f, end.mZ - 0.04f},
                              {-w * 0.9f, top - 0.12f, end.mZ - 0.04f}};
    uint32_t p[4];
    for (int c = 0; c < 4; ++c)
        p[c] = Vert(dark, plate[c], {0, -0.3f, -1}, 0.5f, 0.5f);
    FaceQuad(dark, p[0], p[1], p[2], p[3]);
}

/// The panels a bodywork kit lofts. Light panels are a slimmer tail cowl over a fairing cut higher, which
/// shows more of the engine; a race fairing reaches down into a belly pan under the engine.
void KitPanels(const sBikeShape& s, eBodywork kit, std::vector<sStation>& fairing, std::vector<sStation>& tail)
{
    fairing = s.mFairing;
    tail = s.mTail;
    if (kit == eBodywork::LightPanels)
    {
        for (size_t i = 1; i < fairing.size(); ++i)
            fairing[i].mBottom += 0.3f * (fairing[i].mTop - fairing[i].mBottom);
        for (sStation& station : tail)
            station.mHalfWidth *= 0.85f, station.mBottom += 0.2f * (station.mTop - station.mBottom);
    }
    else if (kit == eBodywork::RaceFairing)
        for (size_t i = 1; i < fairing.size(); ++i)
            fairing[i].mBottom = std::max(0.16f, fairing[i].mBottom - 0.1f), fairing[i].mHalfWidth *= 1.05f;
}

/// A flat ring square to x at x, facing along x by the sign of face.
void Ring(sMeshGroup& g, float x, float inner, float outer, float face, int sides)
{
    const uint32_t base = uint32_t(g.mVertices.size());
    for (int k = 0; k <= sides; ++k)
    {
        const float a = 2.0f * kPi * float(k) / float(sides);
        const Vector3 dir(0, std::cos(a), std::sin(a));
        Vert(g, Vector3(x, 0, 0) + dir * inner, {face, 0, 0}, 0, 0);
        Vert(g, Vector3(x, 0, 0) + dir * outer, {face, 0, 0}, 1, 0);
    }
    for (int k = 0; k < sides; ++k)
        FaceQuad(g, base + uint32_t(2 * k), base + uint32_t(2 * k + 1), base + uint32_t(2 * k + 3),
                 base + uint32_t(2 * k + 2));
}

} // namespace

/// The silencer, fed by the engine's link pipe where the stock one starts: each fitted system its own can.
void BuildSilencer(const sBikeShape& s, const sDetail& d, eExhaust exhaust, sGroups& g)
{
    const Vector3 exFront = SilencerFront(s);
    const float r = s.mExhaust[4];
    const int sides = d.mTubeSides + 2;
    switch (exhaust)
    {
    case eExhaust::SlipOn: {
        // A fatter carbon can on the stock line, a little shorter, with a polished end.
        const Vector3 back = exFront + (SilencerBack(s) - exFront) * 0.85f;
        Tube(g["dark"], exFront, back, r * 1.15f, r * 1.1f, sides, d.mCaps);
        Tube(g["chrome"], back, back + Unit(back - exFront) * 0.035f, r * 1.1f, r * 0.75f, d.mTubeSides, d.mCaps);
        return;
    }
    case eExhaust::Sport: {
        // Swept up beside the tail in brushed alloy, its outlet under the tail lamp's height.
        const Vector3 back = SilencerBack(s) + Vector3(0.0f, 0.12f, 0.02f);
        Tube(g["alloy"], exFront, back, r * 1.05f, r * 1.05f, sides, d.mCaps);
        Tube(g["dark"], back, back + Unit(back - exFront) * 0.03f, r * 1.0f, r * 0.8f, d.mTubeSides, d.mCaps);
        return;
    }
    case eExhaust::Race: {
        // A short, steep megaphone high under the tail, its wide open end in a gold ring.
        const Vector3 back = exFront + (SilencerBack(s) - exFront) * 0.7f + Vector3(0.0f, 0.2f, 0.0f);
        Tube(g["chrome"], exFront, back, r * 0.8f, r * 1.4f, sides, d.mCaps);
        // The ring and the dark mouth are too small to see far off, where the bike keeps to its budget.
        if (d.mSmallParts)
            Tube(g["gold"], back, back + Unit(back - exFront) * 0.02f, r * 1.4f, r * 1.35f, sides, false);
        if (d.mCaps)
            Tube(g["dark"], back, back + Unit(back - exFront) * 0.005f, r * 1.3f, r * 0.2f, d.mTubeSides, false);
        return;
    }
    case eExhaust::Stock:
    case eExhaust::Count: break;
    }
    // The stock silencer ends in a dark cap round its outlet.
    const Vector3 exBack = SilencerBack(s);
    Tube(g["chrome"], exFront, exBack, r, r * 0.85f, sides, d.mCaps);
    Tube(g["dark"], exBack, exBack + Unit(exBack - exFront) * 0.03f, r * 0.88f, r * 0.7f, d.mTubeSides, d.mCaps);
}

/// The screen: a curved sheet over the nose. The double bubble rises higher with a second swell near its top;
/// the race screens stand taller and lean further back, the smoked one in a dark tint.
void BuildScreen(const sBikeShape& s, const sDetail& d, eScreen kind, sGroups& g)
{
    float sc[5];
    std::copy(s.mScreen, s.mScreen + 5, sc);
    const bool race = kind == eScreen::Race || kind == eScreen::SmokedRace;
    if (kind == eScreen::DoubleBubble)
        sc[3] += 0.05f;
    if (race)
        sc[2] -= 0.05f, sc[3] += 0.08f, sc[4] *= 0.92f;
    const int cols = std::max(2, d.mPanelSides / 2), rows = std::max(1, d.mPanelExtra + 1);
    sMeshGroup& screen = g[kind == eScreen::SmokedRace ? "screen_smoked" : "screen"];
    const uint32_t first = uint32_t(screen.mVertices.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c)
        {
            const float t = float(r) / float(rows), a = (float(c) / float(cols) - 0.5f) * kPi * 0.8f;
            const float width = sc[4] * (1.0f - 0.35f * t);
            float bulge = 0.05f * std::cos(a) * (1.0f - t * 0.5f);
            if (kind == eScreen::DoubleBubble)
                bulge += 0.035f * std::cos(a) * std::sin(kPi * t);
            const Vector3 p(width * std::sin(a), sc[1] + (sc[3] - sc[1]) * t + bulge * 0.6f,
                            sc[0] + (sc[2] - sc[0]) * t + bulge * 0.4f);
            Vert(screen, p, {std::sin(a) * 0.5f, 0.8f, 0.5f}, float(c) / float(cols), t);
        }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
        {
            const uint32_t a = first + uint32_t(r * (cols + 1) + c);
            FaceQuad(screen, a, a + 1, a + uint32_t(cols) + 2, a + uint32_t(cols) + 1);
        }
}

void BuildBody(const sBikeShape& s, const sDetail& d, const sBodyChoice& choice, sGroups& g)
{
    std::vector<sStation> fairing, tail;
    KitPanels(s, choice.mBodywork, fairing, tail);
    // Carbon panels leave the fairing painted, so the livery still shows, and lay the tank and tail in carbon.
    const char* const tankTail = choice.mBodywork == eBodywork::CarbonPanels ? "carbon" : "paint";
    Loft(g["paint"], Smooth(fairing, d.mPanelExtra), d.mPanelSides, 0.0f, 0.5f, true);
    Loft(g[tankTail], Smooth(s.mTank, d.mPanelExtra), d.mPanelSides, 0.5f, 0.75f, d.mSmallParts);
    Loft(g[tankTail], Smooth(tail, d.mPanelExtra), d.mPanelSides, 0.75f, 1.0f, true);
    // The seat pad on the tail's front and the rider's knee scoops either side of the tank.
    const sStation& seatFront = tail.front();
    std::vector<sStation> seat = {{seatFront.mZ + 0.04f, seatFront.mTop - 0.05f, seatFront.mTop + 0.035f, 0.13f},
                                  {seatFront.mZ - 0.22f, seatFront.mTop - 0.03f, seatFront.mTop + 0.045f, 0.12f},
                                  {seatFront.mZ - 0.30f, seatFront.mTop - 0.02f, seatFront.mTop + 0.03f, 0.09f}};
    if (d.mSmallParts)
        Loft(g["dark"], Smooth(seat, d.mPanelExtra > 0 ? 1 : 0), std::max(6, d.mPanelSides / 2), 0, 1, true);
    if (choice.mScreen != eScreen::None)
        BuildScreen(s, d, choice.mScreen, g);
    // Frame spars from the steering head back to the swing-arm pivot.
    const Vector3 head = Head(s), pivot = Pivot(s);
    for (float side : {-1.0f, 1.0f})
    {
        // Both ends are buried, in the steering head and the pivot's upright.
        Tube(g["frame"], head + Vector3(side * 0.05f, -0.02f, -0.03f), pivot + Vector3(side * 0.13f, 0.12f, 0.0f),
             0.035f, 0.03f, d.mTubeSides, false);
        Tube(g["frame"], pivot + Vector3(side * 0.13f, 0.12f, 0.0f), pivot + Vector3(side * 0.13f, -0.06f, 0.02f),
             0.03f, 0.03f, d.mTubeSides, d.mCaps);
        // The subframe under the seat and tail, its ends in the frame and the tail.
        const sStation& tailMid = s.mTail[s.mTail.size() / 2];
        if (d.mSmallParts)
            Tube(g["frame"], pivot + Vector3(side * 0.12f, 0.16f, 0.02f),
                 Vector3(side * tailMid.mHalfWidth * 0.7f, tailMid.mBottom + 0.02f, tailMid.mZ), 0.016f, 0.014f,
                 std::max(3, d.mTubeSides / 2), false);
        // Foot pegs under the rider's boots, each on a hanger plate from the frame by the pivot.
        if (d.mSmallParts)
        {
            const Vector3 peg = PegMiddle(side);
            Tube(g["chrome"], peg - Vector3(side * 0.045f, 0, 0), peg + Vector3(side * 0.05f, 0, 0), kPegRadius,
                 kPegRadius, std::max(3, d.mTubeSides / 2), d.mCaps);
            const Vector3 hanger = peg - Vector3(side * 0.05f, 0, 0);
            Beam(g["alloy"], pivot + Vector3(side * 0.135f, 0.02f, 0.01f), hanger, Vector3(0, 1, 0), 0.006f, 0.03f,
                 0.006f, 0.018f, false);
        }
    }
    BuildEngine(s, d, g);
    if (choice.mExhaust != eExhaust::None)
        BuildSilencer(s, d, choice.mExhaust, g);
    if (!d.mSmallParts)
        return;
    sBikeShape kit = s;
    kit.mFairing = fairing, kit.mTail = tail;
    // Head lamps on the nose and a tail lamp; a race fairing carries neither.
    const bool lamps = choice.mBodywork != eBodywork::RaceFairing;
    if (lamps)
        HeadLamps(kit, g["lamp"]);
    // The ram-air intake in the nose's tip, and gills behind the front wheel on each side of the fairing.
    if (d.mCaps)
    {
        const sStation& tip = fairing.front();
        Block(g["dark"], {0.0f, 0.5f * (tip.mTop + tip.mBottom), tip.mZ + 0.002f},
              {tip.mHalfWidth * 0.75f, 0.3f * (tip.mTop - tip.mBottom), 0.008f});
        FairingVents(kit, g["dark"]);
    }
    if (lamps)
        TailLamp(kit, g["tail_lamp"], g["dark"]);
}

void BuildForks(const sBikeShape& s, const sDetail& d, sGroups& g)
{
    // Bike space offsets from the steering head; the forks reach the front axle along the axis.
    const Vector3 axis = SteeringAxis(s);
    const float length = ForkLength(s);
    const float spread = 0.5f * s.mTyreWidth[0] + 0.045f;
    const Vector3 across(1, 0, 0);
    const Vector3 back = Cross(across, axis); // along the bike, across the axis
    for (float side : {-1.0f, 1.0f})
    {
        const Vector3 x = across * (side * spread);
        // The stanchion's ends are hidden, in the top clamp and the slider.
        Tube(g["chrome"], x + axis * 0.07f, x - axis * (length * 0.55f), 0.026f, 0.026f, d.mTubeSides, false);
        Tube(g["gold"], x - axis * (length * 0.5f), x - axis * length, 0.034f, 0.032f, d.mTubeSides, d.mCaps);
        // Clip-on bars and their grips.
        const Vector3 barRoot = x + axis * 0.02f + back * 0.03f;
        const Vector3 barEnd = BarEnd(s, barRoot, 0.15f, side);
        Tube(g["frame"], barRoot, barEnd, 0.012f, 0.012f, std::max(3, d.mTubeSides / 2), d.mCaps);
        if (!d.mSmallParts)
            continue;
        const Vector3 bar = barEnd - barRoot;
        Tube(g["dark"], barEnd - bar * 0.35f, barEnd + bar * 0.05f, 0.017f, 0.017f, std::max(3, d.mTubeSides / 2),
             d.mCaps);
        if (!d.mCaps)
            continue;
        // The brake lever ahead of the right grip, the clutch's ahead of the left, from a perch inboard of it.
        Tube(g["chrome"], barEnd - bar * 0.42f + back * 0.03f, barEnd + back * 0.055f - axis * 0.01f, 0.006f, 0.005f, 3,
             false);
        // A calliper behind each leg's lower end, across its disc.
        const Vector3 radial = Unit(axis * 0.45f - back);
        const float padRadius = 0.8f * DiscOuterRadius(s, 0);
        Block(g["gold"], axis * -length + across * (side * (0.5f * s.mTyreWidth[0] + 0.015f)) + radial * padRadius,
              across, Cross(radial, across), radial, {0.02f, 0.042f, 0.017f});
    }
    // The triple clamps and the clocks the rider sees.
    Block(g["frame"], axis * 0.06f, across, axis, back, {spread + 0.035f, 0.015f, 0.045f});
    if (d.mSmallParts)
        Block(g["frame"], axis * -0.12f, across, axis, back, {spread + 0.035f, 0.025f, 0.05f});
    Block(g["clocks"], axis * 0.14f + back * -0.02f, across, Unit(axis + back * 0.6f), Unit(back - axis * 0.6f),
          {0.09f, 0.006f, 0.05f});
    // The front mudguard over the tyre.
    const Vector3 axle = axis * -length;
    std::vector<sStation> guard;
    const float r = s.mWheelRadius[0] + 0.025f;
    for (int i = 0; i <= 4; ++i)
    {
        const float a = (-0.15f + 0.3f * float(i) / 4.0f) * kPi + 0.05f;
        guard.push_back({axle.z + std::sin(a) * r, axle.y + std::cos(a) * r - 0.012f, axle.y + std::cos(a) * r + 0.012f,
                         0.5f * s.mTyreWidth[0] + 0.01f});
    }
    if (d.mSmallParts)
        Loft(g["paint"], guard, std::max(6, d.mPanelSides / 2), 0.02f, 0.06f, true);
}

void BuildWheel(const sBikeShape& s, int w, const sDetail& d, sGroups& g)
{
    const float radius = s.mWheelRadius[w], half = 0.5f * s.mTyreWidth[w];
    const float bulge = half * 1.05f; // the tyre's section is round across its width
    const float middle = radius - bulge;
    sMeshGroup& tyre = g["tyre"];
    const uint32_t first = uint32_t(tyre.mVertices.size());
    const int around = d.mTyreAround, across = d.mTyreAcross;
    for (int i = 0; i <= around; ++i)
    {
        const float theta = 2.0f * kPi * float(i) / float(around);
        const Vector3 radial(0, std::cos(theta), std::sin(theta));
        for (int j = 0; j <= across; ++j)
        {
            // From the inner edge on one side, over the tread, to the inner edge on the other.
            const float phi = (-0.62f + 1.24f * float(j) / float(across)) * kPi;
            const Vector3 normal = radial * std::cos(phi) + Vector3(std::sin(phi), 0, 0);
            const Vector3 p = radial * (middle + bulge * std::cos(phi)) + Vector3(half * std::sin(phi), 0, 0);
            Vert(tyre, p, normal, 8.0f * float(i) / float(around), float(j) / float(across));
        }
    }
    const uint32_t row = uint32_t(across + 1);
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < across; ++j)
        {
            const uint32_t a = first + uint32_t(i) * row + uint32_t(j);
            FaceQuad(tyre, a, a + 1, a + row + 1, a + row);
        }
    // The rim, its spokes and hub.
    const float rim = middle - bulge * 0.75f;
    Tube(g["rim"], {-half * 0.8f, 0, 0}, {half * 0.8f, 0, 0}, rim, rim, d.mDiscSides, false);
    Tube(g["rim"], {-half * 0.5f, 0, 0}, {half * 0.5f, 0, 0}, 0.045f, 0.045f, d.mTubeSides, d.mCaps);
    const int spokes = d.mSmallParts ? 5 : 0;
    for (int k = 0; k < spokes; ++k)
    {
        const float a = 2.0f * kPi * float(k) / float(spokes);
        const Vector3 dir(0, std::cos(a), std::sin(a));
        // Square bars: their ends are hidden in the hub and the rim.
        Pipe(g["rim"], {dir * 0.045f, dir * rim}, 0.017f, 4);
    }
    // The chain's sprocket on the right of the rear hub.
    if (w == 1 && d.mCaps)
        Ring(g["dark"], half + 0.012f, 0.05f, 0.1f, 1.0f, std::max(8, d.mDiscSides * 2 / 3));
    // Brake discs: two at the front, one at the back, each showing its outer face: the inner one faces the
    // tyre.
    const float discOuter = DiscOuterRadius(s, w), discInner = discOuter * 0.62f;
    for (float x : w == 0 ? std::vector<float>{-half - 0.012f, half + 0.012f} : std::vector<float>{-half - 0.012f})
        Ring(g["disc"], x + std::copysign(0.003f, x), discInner, discOuter, std::copysign(1.0f, x), d.mDiscSides);
}

void BuildSwingArm(const sBikeShape& s, const sDetail& d, sGroups& g)
{
    const Vector3 toAxle = RearAxle(s) - Pivot(s);
    const float half = 0.5f * s.mTyreWidth[1], spread = half + 0.04f;
    const int sides = std::max(3, d.mTubeSides - 2);
    const Vector3 up(0, 1, 0), back = Unit(toAxle);
    // Near: box-section beams, deep at the pivot and tapering to the axle, a little past it to hold the
    // adjusters, and a brace ahead of the tyre. Far: round tubes.
    for (float side : {-1.0f, 1.0f})
        if (d.mSmallParts)
            Beam(g["frame"], Vector3(side * spread, 0, 0.012f), toAxle + back * 0.035f + Vector3(side * spread, 0, 0),
                 up, 0.02f, 0.055f, 0.016f, 0.028f, false);
        else
            Tube(g["frame"], {side * spread, 0, 0}, toAxle + Vector3(side * spread, 0, 0), 0.04f, 0.026f, sides,
                 d.mCaps);
    Tube(g["frame"], {-spread, 0, 0}, {spread, 0, 0}, 0.035f, 0.035f, sides, false);
    if (d.mSmallParts)
    {
        const Vector3 brace = toAxle * 0.22f + Vector3(0, -0.008f, 0);
        Beam(g["frame"], brace - Vector3(spread, 0, 0), brace + Vector3(spread, 0, 0), up, 0.022f, 0.03f, 0.022f, 0.03f,
             false);
    }
    // The rear calliper under the left beam, across the disc ahead of the axle.
    if (d.mCaps)
    {
        const Vector3 radial = Unit(Vector3(0, -0.8f, 0.6f));
        Block(g["gold"], toAxle + Vector3(-half - 0.015f, 0, 0) + radial * (0.8f * DiscOuterRadius(s, 1)),
              Vector3(1, 0, 0), Cross(radial, Vector3(1, 0, 0)), radial, {0.014f, 0.028f, 0.014f});
    }
    // The shock, between the arm and the frame.
    Tube(g["gold"], {0, 0.02f, 0.02f}, {0, 0.30f, 0.06f}, 0.03f, 0.022f, sides, false);
    if (!d.mSmallParts)
        return;
    // The chain's two runs from the gearbox sprocket ahead of the pivot to the wheel's, inside the right beam,
    // a guard over the top one, and the adjusters at the beams' ends; the middle level keeps the guard alone.
    const float x = half + 0.012f;
    const Vector3 gearbox(x, 0.0f, 0.06f), sprocket = toAxle + Vector3(x, 0, 0);
    const Vector3 topFrom = gearbox + up * 0.045f, topTo = sprocket + up * 0.1f;
    Beam(g["dark"], topFrom + (topTo - topFrom) * 0.25f + up * 0.014f, topFrom + (topTo - topFrom) * 0.8f + up * 0.014f,
         up, 0.014f, 0.003f, 0.014f, 0.003f, false);
    if (d.mCaps)
    {
        Beam(g["dark"], topFrom, topTo, up, 0.005f, 0.006f, 0.005f, 0.006f, false);
        Beam(g["dark"], gearbox - up * 0.045f, sprocket - up * 0.1f, up, 0.005f, 0.006f, 0.005f, 0.006f, false);
        for (float side : {-1.0f, 1.0f})
            Block(g["dark"], toAxle + Vector3(side * spread, 0, 0), {0.021f, 0.024f, 0.03f});
    }
    // The hugger over the front of the tyre, against the spray it throws at the rider.
    std::vector<sStation> hugger;
    const float r = s.mWheelRadius[1] + 0.03f;
    for (int i = 4; i >= 0; --i)
    {
        const float a = (-0.06f + 0.38f * float(i) / 4.0f) * kPi;
        hugger.push_back({toAxle.z + std::sin(a) * r, toAxle.y + std::cos(a) * r - 0.01f,
                          toAxle.y + std::cos(a) * r + 0.01f, half + 0.016f});
    }
    Loft(g["dark"], hugger, 6, 0.0f, 1.0f, true);
}

} // namespace Bikes
