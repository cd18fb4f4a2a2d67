#include "bikes/studio_cube.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Bikes
{

const char* const kStudioCubeName = "studio_cube";

namespace
{

constexpr float kWall[3] = {0.075f, 0.08f, 0.095f};
constexpr float kAccent[3] = {1.0f, 0.478f, 0.102f};

// Soft edges of a light, in the same units as the distance d from its middle: 1 inside, 0 beyond the rim.
float Soft(float d, float half, float rim)
{
    return std::clamp((half + rim - d) / rim, 0.0f, 1.0f);
}

} // namespace

void StudioColour(float x, float y, float z, bool streetClass, float rgb[3])
{
    // The walls darken toward the floor; the floor is darker still.
    const float shade = y >= 0.0f ? 1.0f + 0.4f * y : std::max(0.35f, 1.0f + 1.3f * y);
    for (int i = 0; i < 3; ++i)
        rgb[i] = kWall[i] * shade;
    // The broad soft light overhead, longer along the bike than across it.
    if (y > 0.0f)
    {
        const float box = Soft(std::fabs(x / y), 0.45f, 0.12f) * Soft(std::fabs(z / y), 0.8f, 0.15f);
        for (int i = 0; i < 3; ++i)
            rgb[i] += 0.9f * box;
    }
    // A tall strip on each side, a little ahead of the bike's middle.
    const float across = std::sqrt(x * x + z * z);
    if (across > 0.0f)
    {
        const float height = Soft(std::fabs(y / across), 0.55f, 0.08f);
        for (int side = 0; side < 2; ++side)
        {
            const float sx = side == 0 ? 1.0f : -1.0f;
            // The strip stands at 70 degrees from straight ahead (+z) on its side.
            const float ax = sx * 0.94f, az = 0.34f;
            const float off = std::fabs(x * az - z * ax) / across;
            const float facing = (x * ax + z * az) / across;
            const float strip = facing > 0.0f ? Soft(off, 0.05f, 0.04f) * height : 0.0f;
            const bool accent = streetClass && side == 0;
            for (int i = 0; i < 3; ++i)
                rgb[i] += strip * (accent ? kAccent[i] : 0.85f);
        }
    }
    // The pale line where the walls meet the floor.
    const float line = Soft(std::fabs(y + 0.05f), 0.01f, 0.03f);
    for (int i = 0; i < 3; ++i)
        rgb[i] = std::min(1.0f, rgb[i] + 0.12f * line);
}

std::vector<uint8_t> GenericClassTextures(bool streetClass, uint32_t edge)
{
    const std::array<RenderFiles::sRgbaImage, 6> faces =
        RenderFiles::PaintCubeFaces(edge, 1, [&](const float d[3], float rgba[4]) {
            StudioColour(d[0], d[1], d[2], streetClass, rgba);
            rgba[3] = 1.0f;
        });
    return RenderFiles::WriteTextureFile(
        {RenderFiles::WriteCubeTextureRecord(kStudioCubeName, RenderFiles::eTextureStore::Argb, faces)});
}

} // namespace Bikes
