// The sky dome: a hemisphere with a skirt below the horizon, its texture wrapped once round it.

#include "trackart/shapes.h"
#include "trackart/track_art.h"

#include <cmath>

namespace TrackArt
{

RenderFiles::sModelRecord BuildSkyModel(const sTheme& theme)
{
    (void)theme;
    constexpr int kAround = 32;
    constexpr int kRings = 10;
    constexpr float kRadius = 1000.0f;
    constexpr float kPi = 3.14159265f;
    // Texture v: 0 at the zenith, 0.9 at the horizon, 1 a little below it.
    const auto elevationOf = [](float v) { return v <= 0.9f ? (1.0f - v / 0.9f) * kPi * 0.5f : -(v - 0.9f) * 1.2f; };
    RenderFiles::sMeshGroup dome;
    for (int r = 0; r < kRings; ++r)
        for (int a = 0; a < kAround; ++a)
        {
            const float v0 = float(r) / kRings, v1 = float(r + 1) / kRings;
            const float u0 = float(a) / kAround, u1 = float(a + 1) / kAround;
            const auto at = [&](float u, float v) {
                const float e = elevationOf(v), az = u * 2.0f * kPi;
                return Vector3(std::cos(e) * std::cos(az), std::sin(e), std::cos(e) * std::sin(az)) * kRadius;
            };
            const Vector3 p[4] = {at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)};
            const Vector3 centre = (p[0] + p[2]) * 0.5f;
            // Seen from inside.
            Face(dome, p, {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}, 0xFFFFFFFF, centre * -1.0f);
        }
    RenderFiles::cModelBuilder model;
    model.AddGroup(dome, {"sky", "sky", RenderFiles::MaterialKeyOf("sky")},
                   RenderFiles::eRenderableFlag::kReflectedOther);
    RenderFiles::sModelRecord record = model.Finish();
    // The wet track mirrors the same dome.
    RenderFiles::AlsoDrawIn(record, "KV_ReflectionCaster_O_Sky");
    return record;
}

} // namespace TrackArt
