#include "trackart/textures.h"

#include "trackart/noise.h"
#include "trackart/paint.h"
#include "tracks/pit_garages.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace TrackArt
{

using RenderFiles::eTextureStore;
using RenderFiles::sTextureSource;

namespace
{
constexpr float kPi = 3.14159265f;

const sColour kWhiteColour{0.93f, 0.93f, 0.91f};
const sColour kBlack{0.05f, 0.05f, 0.05f};
const sColour kKerbRed{0.78f, 0.1f, 0.08f};
const sColour kMarkingYellow{0.92f, 0.76f, 0.12f};

uint32_t Seed(const sTheme& theme, uint32_t salt)
{
    uint32_t h = salt;
    for (char c : theme.mName)
        h = Hash(h, uint8_t(c));
    return h;
}

/// Noise that tiles on the image: u and v in [0, 1), cells per side.
float Fbm(float u, float v, uint32_t cells, int octaves, uint32_t seed, float gain = 0.5f)
{
    return TileFbm(u * float(cells), v * float(cells), cells, octaves, gain, seed);
}

sTextureSource Texture(const std::string& name, eTextureStore store, sRgbaImage image)
{
    return {name, RenderFiles::TextureIdOf(name), store, std::move(image)};
}

sRgbaImage Asphalt(const sTheme& theme, uint32_t seed)
{
    // u runs across the road (edge lines near both sides), v along it; 512 texels across about 14 m.
    sRgbaImage image(512, 512);
    Shade(image, [&](float u, float v, uint8_t* p) {
        const float coarse = Fbm(u, v, 4, 3, seed);
        const float grain = Hash01(uint32_t(u * 512), uint32_t(v * 512), seed);
        const float fine = Fbm(u, v, 64, 2, seed + 7);
        float shade = 0.82f + 0.22f * coarse + 0.16f * (grain - 0.5f) + 0.1f * (fine - 0.5f);
        // Sealed cracks: thin dark lines along a noise contour.
        const float crack = std::abs(Fbm(u, v, 6, 3, seed + 19) - 0.5f);
        shade *= 1.0f - 0.2f * Smoothstep(0.006f, 0.0f, crack);
        sColour c = Scale(theme.mAsphalt, shade);
        // Stone chips catch the light, faintly: bright single texels read as litter on the road close up.
        if (grain > 0.992f)
            c = Mix(c, kWhiteColour, 0.12f);
        // Edge lines with a worn border.
        const float edge = std::min(u, 1.0f - u);
        if (edge > 0.012f && edge < 0.032f)
        {
            const float wear = Fbm(u, v, 32, 2, seed + 3);
            c = Mix(c, kWhiteColour, 0.9f * Smoothstep(0.25f, 0.45f, wear));
        }
        Put(p, c);
    });
    return image;
}

sRgbaImage Kerb(uint32_t seed)
{
    // u across the kerb, v along it: one red and one white block per repeat, with a darker ridged edge.
    sRgbaImage image(64, 256);
    Shade(image, [&](float u, float v, uint8_t* p) {
        const bool red = v < 0.5f;
        const float dirt = Fbm(u, v, 8, 3, seed);
        sColour c = red ? kKerbRed : kWhiteColour;
        c = Scale(c, 0.85f + 0.2f * dirt);
        // Rubber smeared on the inner edge, and ridges across.
        c = Mix(c, Rgb(0x222222), 0.5f * Smoothstep(0.6f, 1.0f, u) * Fbm(u, v, 16, 2, seed + 5));
        c = Scale(c, 0.92f + 0.08f * std::cos(v * 2 * kPi * 16));
        // A thin gap between the blocks.
        const float block = std::min(std::abs(v - 0.5f), std::min(v, 1.0f - v));
        if (block < 0.006f)
            c = Rgb(0x303030);
        Put(p, c);
    });
    return image;
}

sRgbaImage Grass(const sTheme& theme, uint32_t seed)
{
    // One repeat covers 12 m of run-off, so nothing coarser than clumps of under a metre: broader patches
    // would repeat as a pattern. The verge's large-scale variation is in its vertex colours.
    sRgbaImage image(512, 512);
    Shade(image, [&](float u, float v, uint8_t* p) {
        const float clumps = Fbm(u, v, 16, 3, seed);
        const float blades = Fbm(u, v, 128, 2, seed + 11);
        const float speck = Hash01(uint32_t(u * 512), uint32_t(v * 512), seed);
        sColour c = Mix(theme.mGrass, theme.mGrassDry, 0.15f + 0.5f * Smoothstep(0.3f, 0.8f, clumps));
        c = Scale(c, 0.8f + 0.35f * blades + 0.12f * (speck - 0.5f));
        // Mown bands along v, two per repeat.
        const float band = std::sin(u * 2 * kPi * 2) > 0 ? 1.0f : -1.0f;
        c = Scale(c, 1.0f + 0.07f * theme.mMowStripes * band);
        if (speck > 0.992f)
            c = Mix(c, Rgb(0xE8E0A0), 0.5f); // small flowers and dry stalks
        Put(p, c);
    });
    return image;
}

sRgbaImage Stones(const sColour& base, uint32_t size, uint32_t cells, float contrast, uint32_t seed)
{
    // Rounded stones: the distance to the nearest jittered point on a tiling grid.
    sRgbaImage image(size, size);
    Shade(image, [&](float u, float v, uint8_t* p) {
        const float x = u * float(cells), y = v * float(cells);
        const int cx = int(std::floor(x)), cy = int(std::floor(y));
        float nearest = 9.0f;
        uint32_t id = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const uint32_t gx = uint32_t((cx + dx + int(cells)) % int(cells));
                const uint32_t gy = uint32_t((cy + dy + int(cells)) % int(cells));
                const float px = float(cx + dx) + Hash01(gx, gy, seed);
                const float py = float(cy + dy) + Hash01(gx, gy, seed + 1);
                const float d = (px - x) * (px - x) + (py - y) * (py - y);
                if (d < nearest)
                {
                    nearest = d;
                    id = Hash(gx, gy, seed + 2);
                }
            }
        const float tone = 0.75f + 0.5f * float(id & 255) / 255.0f;
        const float round = 1.0f - contrast * Smoothstep(0.15f, 0.6f, nearest);
        Put(p, Scale(base, tone * round * (0.9f + 0.2f * Fbm(u, v, 8, 2, seed + 3))));
    });
    return image;
}

sRgbaImage Sand(const sTheme& theme, uint32_t seed)
{
    sRgbaImage image(256, 256);
    Shade(image, [&](float u, float v, uint8_t* p) {
        const float ripple = std::sin((v + 0.08f * Fbm(u, v, 4, 2, seed)) * 2 * kPi * 12);
        const float grain = Hash01(uint32_t(u * 256), uint32_t(v * 256), seed);
        Put(p, Scale(theme.mSand, 0.9f + 0.06f * ripple + 0.12f * (grain - 0.5f)));
    });
    return image;
}

sRgbaImage Concrete(const sColour& base, uint32_t seed)
{
    sRgbaImage image(256, 256);
    Shade(image, [&](float u, float v, uint8_t* p) {
        const float stain = Fbm(u, v, 4, 4, seed);
        const float grain = Hash01(uint32_t(u * 256), uint32_t(v * 256), seed);
        float shade = 0.86f + 0.2f * stain + 0.06f * (grain - 0.5f);
        // Slab joints every half repeat.
        if (std::fmod(u * 2.0f, 1.0f) < 0.01f || std::fmod(v * 2.0f, 1.0f) < 0.01f)
            shade *= 0.7f;
        Put(p, Scale(base, shade));
    });
    return image;
}

sRgbaImage Terrain(uint32_t seed)
{
    // One repeat covers 60 m of land, seen out to the horizon, where anything broad in it would show as a
    // regular pattern: this is an even grain of tufts and blades about a neutral light tone, and the land's
    // colours, patches and rock come from its vertex colours.
    sRgbaImage image(512, 512);
    Shade(image, [&](float u, float v, uint8_t* p) {
        const float tufts = Fbm(u, v, 32, 2, seed);
        const float blades = Fbm(u, v, 128, 2, seed + 9);
        const float speck = Hash01(uint32_t(u * 512), uint32_t(v * 512), seed);
        const float tone =
            kTerrainTextureMean * (1.0f + 0.3f * (tufts - 0.5f) + 0.3f * (blades - 0.5f) + 0.12f * (speck - 0.5f));
        // Drier and greener tufts side by side, slightly.
        const float dry = Fbm(u, v, 64, 2, seed + 4) - 0.5f;
        Put(p, Scale({1.0f + 0.12f * dry, 1.0f, 1.0f - 0.16f * dry}, tone));
    });
    return image;
}

sRgbaImage Armco(uint32_t seed)
{
    // u along the rail, v down: two steel beams with ridges on a post every half repeat.
    sRgbaImage image(256, 64);
    Shade(image, [&](float u, float v, uint8_t* p) {
        const float ridge = std::cos(v * 2 * kPi * 3);
        const float rust = Fbm(u, v, 8, 3, seed);
        sColour c = Scale(Rgb(0xB8BCC0), 0.8f + 0.18f * ridge);
        c = Mix(c, Rgb(0x7A5A40), 0.35f * Smoothstep(0.7f, 0.9f, rust));
        if (std::fmod(u * 2.0f, 1.0f) < 0.05f)
            c = Scale(c, 0.6f); // bolts of the post behind
        Put(p, c);
    });
    return image;
}

sRgbaImage Fence()
{
    // Catch fence: a diamond mesh of wire, transparent between; a top and bottom tube.
    sRgbaImage image(256, 256);
    Shade(image, [&](float u, float v, uint8_t* p) {
        const float a = std::fmod((u + v) * 16.0f, 1.0f);
        const float b = std::fmod((u - v + 1.0f) * 16.0f, 1.0f);
        const bool wire = a < 0.09f || b < 0.09f;
        const bool tube = v < 0.03f || v > 0.97f || u < 0.02f || u > 0.98f;
        if (tube)
            Put(p, Rgb(0x6A6E72));
        else if (wire)
            Put(p, Rgb(0xA8ACB0));
        else
            Put(p, Rgb(0x808080), 0.0f);
    });
    return image;
}

sRgbaImage TyreWall(uint32_t seed)
{
    // u along the wall, v down: rows of tyres seen from the side, a painted band on the top row.
    sRgbaImage image(256, 128);
    cCanvas canvas(256, 128);
    canvas.Rect(0, 0, 256, 128, Rgb(0x141414));
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 9; ++i)
        {
            const float x = float(i) * 32.0f + (row % 2 ? 16.0f : 0.0f);
            const float y = 16.0f + float(row) * 32.0f;
            const float tone = 0.08f + 0.05f * Hash01(uint32_t(i), uint32_t(row), seed);
            canvas.Circle(x, y, 15.5f, {tone, tone, tone});
            canvas.Ring(x, y, 13.0f, 1.5f, {tone * 1.8f, tone * 1.8f, tone * 1.8f});
            canvas.Circle(x, y, 6.0f, Rgb(0x060606));
        }
    canvas.Rect(0, 0, 256, 10, kWhiteColour);
    for (int i = 0; i < 8; i += 2)
        canvas.Rect(float(i) * 32.0f, 0, 32, 10, kKerbRed);
    canvas.Over(image);
    return image;
}

sRgbaImage Wall(const sTheme& theme, uint32_t seed)
{
    // Concrete barrier blocks with painted stripes along the top, u along the wall.
    sRgbaImage image = Concrete(theme.mConcrete, seed);
    sRgbaImage out(256, 128);
    for (uint32_t y = 0; y < 128; ++y)
        for (uint32_t x = 0; x < 256; ++x)
        {
            uint8_t* o = out.At(x, y);
            std::copy_n(image.At(x, y * 2), 4, o);
            if (y < 22)
            {
                const bool red = (x / 64) % 2 == 0;
                Put(o, Scale(red ? kKerbRed : kWhiteColour, 0.9f + 0.1f * Hash01(x, y, seed)));
            }
            if (x % 128 < 2)
                Put(o, Rgb(0x505050));
        }
    return out;
}

sRgbaImage Boards()
{
    // Braking boards 300, 200 and 100 side by side (each 128 by 256, a fourth cell blank), on posts.
    sRgbaImage image(512, 256);
    cCanvas canvas(512, 256);
    const char* labels[] = {"300", "200", "100", ""};
    for (int i = 0; i < 4; ++i)
    {
        const float x = float(i) * 128.0f;
        canvas.Rect(x, 0, 128, 256, kWhiteColour);
        canvas.Rect(x + 6, 6, 116, 244, Rgb(0x1A3A8A));
        canvas.Rect(x + 12, 12, 104, 232, kWhiteColour);
        if (*labels[i])
        {
            canvas.Text(labels[i], x + 64, 128, 92, 100, kBlack);
            for (int bar = 0; bar < 3 - i; ++bar)
                canvas.Rect(x + 24, 32 + bar * 14.0f, 80, 8, kBlack);
        }
    }
    canvas.Over(image);
    return image;
}

sRgbaImage Hoardings(const sTheme& theme, uint32_t seed)
{
    // Four invented brands, each on a 512 by 128 panel.
    sRgbaImage image(512, 512);
    const sColour grounds[] = {Rgb(0x0E2E6E), Rgb(0xE8C020), Rgb(0xB01818), Rgb(0x101010)};
    const sColour letters[] = {kWhiteColour, Rgb(0x101010), kWhiteColour, Rgb(0xF0A020)};
    cCanvas canvas(512, 512);
    for (int i = 0; i < 4; ++i)
    {
        const float y = float(i) * 128.0f;
        const size_t offset = (Hash(seed) >> 4) % theme.mBrands.size();
        const std::string& brand = theme.mBrands[(size_t(i) + offset) % theme.mBrands.size()];
        canvas.Rect(0, y, 512, 128, grounds[i]);
        // A swoosh or badge beside the name, different per panel.
        if (i % 2 == 0)
            canvas.Polygon({{20, y + 100}, {120, y + 20}, {150, y + 20}, {50, y + 100}}, letters[i], 0.85f);
        else
            canvas.Circle(70, y + 64, 42, letters[i], 0.9f);
        canvas.Text(brand, 320, y + 64, 76, 340, letters[i], true, i % 2 == 0);
        canvas.Rect(0, y + 120, 512, 8, Scale(grounds[i], 0.6f));
    }
    canvas.Over(image);
    return image;
}

sRgbaImage Gantry(const sTheme& theme)
{
    // Left half: a steel truss panel (u across, v down); right half: the light box with five red lamps
    // and the start banner.
    (void)theme;
    sRgbaImage image(256, 256);
    cCanvas canvas(256, 256);
    canvas.Rect(0, 0, 128, 256, Rgb(0x000000), 0.0f);
    canvas.Rect(0, 0, 128, 12, Rgb(0x8C9094));
    canvas.Rect(0, 244, 128, 12, Rgb(0x8C9094));
    for (int i = 0; i < 4; ++i)
    {
        const float y = float(i) * 64.0f;
        canvas.Line(0, y, 128, y + 64, 8, Rgb(0x9CA0A4));
        canvas.Line(128, y, 0, y + 64, 8, Rgb(0x9CA0A4));
    }
    canvas.Rect(0, 0, 8, 256, Rgb(0x8C9094));
    canvas.Rect(120, 0, 8, 256, Rgb(0x8C9094));
    canvas.Rect(128, 0, 128, 128, Rgb(0x161616));
    for (int i = 0; i < 5; ++i)
    {
        canvas.Circle(128 + 16 + float(i) * 24.0f, 40, 9, Rgb(0x501010));
        canvas.Circle(128 + 16 + float(i) * 24.0f, 80, 9, Rgb(0x501010));
    }
    canvas.Rect(128, 128, 128, 128, kWhiteColour);
    canvas.Rect(132, 132, 120, 120, Rgb(0xB01818));
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 6; ++col)
            if ((row + col) % 2 == 0)
                canvas.Rect(140 + col * 18.0f, 140 + row * 18.0f, 18, 18, kWhiteColour);
            else
                canvas.Rect(140 + col * 18.0f, 140 + row * 18.0f, 18, 18, Rgb(0x101010));
    const sRgbaImage drawn = canvas.Image();
    // The truss half keeps its transparency for the alpha test.
    return drawn;
}

sRgbaImage Pits(const sTheme& theme, uint32_t seed)
{
    // Ground floor: a bay of 64 texels for each garage door, numbered under its team sign (garages run
    // against u, PitGarages::GarageOfBay), and plain shut doors for the ends of a long building; upper floor:
    // a glazed band and a roof edge.
    constexpr int kBayTexels = 64;
    constexpr int kWidth = PitGarages::kTextureBays * kBayTexels;
    sRgbaImage image(kWidth, 256);
    const sColour wall = Mix(theme.mConcrete, kWhiteColour, 0.5f);
    // The wall's grain repeats every eight bays, as it did over the old eight-garage texture.
    const float grain = float(PitGarages::kTextureBays) / 8.0f;
    Shade(image,
          [&](float u, float v, uint8_t* p) { Put(p, Scale(wall, 0.92f + 0.1f * Fbm(u * grain, v, 8, 3, seed))); });
    cCanvas canvas(kWidth, 256);
    canvas.Rect(0, 0, float(kWidth), 14, Rgb(0x2A2E36));
    for (int i = 0; i < 2 * PitGarages::kTextureBays; ++i)
        canvas.Rect(4 + float(i) * 32.0f, 22, 28, 70, Mix(Rgb(0x24384E), theme.mSkyHorizon, 0.35f));
    canvas.Rect(0, 96, float(kWidth), 8, Rgb(0x2A2E36));
    const sColour teams[] = {Rgb(0xC81E1E), Rgb(0x1E4EC8), Rgb(0x1E9A3C), Rgb(0xE8A010),
                             Rgb(0x6A2AA0), Rgb(0x101010), Rgb(0x1AA0B0), Rgb(0xE05A10)};
    for (int bay = 0; bay < PitGarages::kTextureBays; ++bay)
    {
        const float x = float(bay * kBayTexels);
        const int garage = PitGarages::GarageOfBay(bay);
        if (garage > 0)
        {
            canvas.Rect(x + 6, 110, 52, 16, teams[(garage - 1) % 8]);
            canvas.Text(std::to_string(garage), x + 32, 118, 14, 40, kWhiteColour);
        }
        canvas.Rect(x + 6, 132, 52, 120, Rgb(0x9A9EA4));
        for (int slat = 0; slat < 20; ++slat)
            canvas.Rect(x + 6, 132 + float(slat) * 6.0f, 52, 1.5f, Rgb(0x6A6E74));
    }
    canvas.Over(image);
    return image;
}

sRgbaImage Stand(const sTheme& theme, uint32_t seed, bool people)
{
    // Rows of seats, most taken by spectators in every colour (or all empty, for the stands that the
    // animated crowd fills), a front wall with a band of advertising.
    (void)theme;
    sRgbaImage image(512, 256);
    Shade(image, [&](float u, float v, uint8_t* p) {
        const uint32_t row = uint32_t(v * 24.0f);
        const uint32_t seat = uint32_t(u * 96.0f);
        const float inRow = std::fmod(v * 24.0f, 1.0f);
        const float inSeat = std::fmod(u * 96.0f, 1.0f);
        sColour c = Rgb(0x70747A); // concrete step
        if (row < 22 && inRow > 0.25f)
        {
            const uint32_t h = Hash(seat, row, seed);
            const bool taken = people && (h & 255) < 200;
            c = Rgb(0x2050A0); // seat
            if (taken && inSeat > 0.12f && inSeat < 0.88f)
            {
                const float hue = float((h >> 8) & 255) / 255.0f;
                const sColour shirts[] = {Rgb(0xD02020), Rgb(0xF0F0F0), Rgb(0x2040C0), Rgb(0xF0C020),
                                          Rgb(0x202020), Rgb(0x30A040), Rgb(0xE07020), Rgb(0x9A9A9A)};
                c = shirts[uint32_t(hue * 8) % 8];
                if (inRow < 0.5f)
                    c = Mix(Rgb(0xC89A7A), Rgb(0x4A3020), float((h >> 16) & 3) / 3.0f); // heads
            }
        }
        else if (row >= 22)
            c = row == 22 ? Rgb(0xE8E8E8) : Rgb(0xB01818);
        Put(p, Scale(c, 0.9f + 0.1f * Hash01(uint32_t(u * 512), uint32_t(v * 256), seed)));
    });
    return image;
}

sRgbaImage Roof(uint32_t seed)
{
    sRgbaImage image(128, 128);
    Shade(image, [&](float u, float v, uint8_t* p) {
        const float ridge = 0.85f + 0.15f * std::cos(u * 2 * kPi * 8);
        Put(p, Scale(Rgb(0xA4A8AC), ridge * (0.9f + 0.15f * Fbm(u, v, 4, 3, seed))));
    });
    return image;
}

sRgbaImage Facade(const sTheme& theme, uint32_t seed)
{
    // Two styles side by side (u 0-0.5 and 0.5-1), four storeys: shop fronts below, windows above. Wall
    // colour comes from the vertex colour, so the wall is painted light.
    sRgbaImage image(512, 512);
    const sColour wall = Rgb(0xE8E4DC);
    Shade(image, [&](float u, float v, uint8_t* p) { Put(p, Scale(wall, 0.88f + 0.14f * Fbm(u, v, 8, 4, seed))); });
    cCanvas canvas(512, 512);
    for (int style = 0; style < 2; ++style)
    {
        const float x0 = float(style) * 256.0f;
        // Storeys of 128 texels: the top three with windows, the ground floor with shops.
        for (int storey = 0; storey < 3; ++storey)
        {
            const float y = float(storey) * 128.0f;
            canvas.Rect(x0, y + 118, 256, 6, Rgb(0xB8B0A4)); // cornice
            for (int w = 0; w < 4; ++w)
            {
                const float wx = x0 + 14 + float(w) * 62.0f;
                const uint32_t h = Hash(uint32_t(style * 16 + storey * 4 + w), seed);
                const bool lit = (h & 7) == 0;
                const sColour glass = lit ? Rgb(0xF0D8A0) : Mix(Rgb(0x1E2A38), theme.mSkyHorizon, 0.25f);
                if (style == 0)
                {
                    canvas.Rect(wx - 3, y + 24, 40, 76, Rgb(0xD8D0C4));
                    canvas.Rect(wx, y + 28, 34, 68, glass);
                    canvas.Rect(wx + 15, y + 28, 3, 68, Rgb(0xD8D0C4));
                    canvas.Rect(wx - 5, y + 96, 44, 6, Rgb(0xA49C90)); // sill
                    if ((h >> 4) & 1)
                        canvas.Rect(wx - 8, y + 28, 8, 68, Rgb(0x3A5A3A)); // shutter
                }
                else
                {
                    canvas.Rect(wx - 6, y + 34, 52, 60, glass);
                    canvas.Rect(wx - 6, y + 60, 52, 3, Rgb(0x404448));
                    canvas.Rect(wx - 8, y + 94, 56, 8, Rgb(0x606468)); // balcony rail
                }
            }
        }
        // Ground floor: shop windows with awnings and a name board.
        const float y = 384.0f;
        canvas.Rect(x0, y, 256, 128, Rgb(0x4A4440));
        for (int s = 0; s < 2; ++s)
        {
            const float sx = x0 + 10 + float(s) * 124.0f;
            const uint32_t h = Hash(uint32_t(style * 2 + s), seed + 77);
            const sColour awning = (h & 1) ? kKerbRed : Rgb(0x1E5A3A);
            canvas.Rect(sx, y + 36, 112, 86, Mix(Rgb(0x2A3440), Rgb(0xF0D8A0), 0.3f));
            canvas.Rect(sx + 70, y + 50, 30, 72, Rgb(0x201A16)); // door
            canvas.Polygon({{sx - 4, y + 14}, {sx + 116, y + 14}, {sx + 120, y + 36}, {sx - 8, y + 36}}, awning);
            for (int stripe = 0; stripe < 8; ++stripe)
                canvas.Rect(sx + float(stripe) * 15.0f, y + 14, 7, 22, kWhiteColour, 0.5f);
            canvas.Rect(sx, y, 112, 14, Rgb(0x1A1A1A));
            canvas.Text(theme.mBrands[(h >> 3) % theme.mBrands.size()], sx + 56, y + 7, 11, 104, Rgb(0xF0E0B0));
        }
    }
    canvas.Over(image);
    return image;
}

/// A billboard of one tree of a species: trunk and crown with lit and shaded clumps, transparent around.
sRgbaImage OneTree(const sTheme& theme, eTreeKind kind, uint32_t seed)
{
    sRgbaImage image(256, 256);
    cCanvas canvas(256, 256);
    const sColour trunk = theme.mTrunk;
    const auto clumps = [&](float cx, float cy, float rx, float ry, int count, float size) {
        cRandomStream random(seed);
        for (int i = 0; i < count; ++i)
        {
            const float a = random.Range(0, 2 * kPi);
            const float r = std::sqrt(random.Unit());
            const float x = cx + std::cos(a) * rx * r;
            const float y = cy + std::sin(a) * ry * r;
            // Light from the upper left: clumps there are brighter.
            const float light = std::clamp(0.55f + 0.45f * ((cx - x) / rx * 0.5f + (cy - y) / ry * 0.7f), 0.0f, 1.0f);
            const sColour c = Mix(theme.mFoliageDark, theme.mFoliage, light * random.Range(0.7f, 1.15f));
            canvas.Circle(x, y, size * random.Range(0.6f, 1.2f), c);
        }
    };
    switch (kind)
    {
    case eTreeKind::Conifer:
        canvas.Rect(122, 200, 12, 56, trunk);
        for (int layer = 0; layer < 9; ++layer)
        {
            const float y = 30.0f + float(layer) * 21.0f;
            const float half = 14.0f + float(layer) * 11.0f;
            const sColour c = Mix(theme.mFoliageDark, theme.mFoliage, 0.35f + 0.08f * float(layer % 3));
            canvas.Polygon({{128, y - 26}, {128 + half, y + 14}, {128 - half, y + 14}}, c);
            canvas.Polygon({{128, y - 20}, {128 - half * 0.9f, y + 12}, {128 - half * 0.3f, y + 12}},
                           Mix(theme.mFoliage, Rgb(0xFFFFFF), 0.08f));
        }
        break;
    case eTreeKind::Palm:
        canvas.Polygon({{124, 256}, {134, 256}, {140, 70}, {134, 70}}, trunk);
        for (int ring = 0; ring < 12; ++ring)
            canvas.Rect(124 + float(ring) * 0.8f, 256 - float(ring) * 16.0f, 12, 2, Scale(trunk, 0.7f));
        for (int f = 0; f < 9; ++f)
        {
            const float a = -kPi + float(f) * kPi / 8.0f;
            const float ex = 137 + std::cos(a) * 110;
            const float ey = 76 + std::sin(a) * 40 + 40 * std::abs(std::cos(a));
            canvas.Line(137, 72, ex, ey, 14, Mix(theme.mFoliageDark, theme.mFoliage, 0.5f + 0.05f * float(f % 3)));
            canvas.Line(137, 70, (137 + ex) / 2, (70 + ey) / 2 - 8, 10, theme.mFoliage);
        }
        break;
    case eTreeKind::Birch:
        canvas.Rect(122, 120, 10, 136, trunk);
        for (int mark = 0; mark < 12; ++mark)
            canvas.Rect(122, 130 + float(mark) * 10.0f, 6, 2, Rgb(0x202020));
        canvas.Line(127, 150, 96, 110, 4, trunk);
        canvas.Line(127, 140, 160, 96, 4, trunk);
        clumps(128, 96, 80, 84, 220, 13);
        break;
    case eTreeKind::Broadleaf:
        canvas.Polygon({{118, 256}, {138, 256}, {134, 140}, {122, 140}}, trunk);
        canvas.Line(128, 170, 90, 120, 7, trunk);
        canvas.Line(128, 160, 170, 116, 7, trunk);
        clumps(128, 100, 104, 88, 260, 16);
        break;
    }
    canvas.Over(image);
    // Alpha from the canvas: the tree is opaque, the rest clear.
    const sRgbaImage drawn = canvas.Image();
    for (size_t i = 0; i < image.mRgba.size(); i += 4)
        image.mRgba[i + 3] = drawn.mRgba[i + 3] > 100 ? 255 : 0;
    return image;
}

/// The theme's two tree species side by side: the first species in the left half, the second in the right.
sRgbaImage TreeCard(const sTheme& theme, uint32_t seed)
{
    const sRgbaImage first = OneTree(theme, theme.mTree, seed), second = OneTree(theme, theme.mSecondTree, seed + 1);
    sRgbaImage image(512, 256);
    for (uint32_t y = 0; y < 256; ++y)
    {
        std::copy_n(first.At(0, y), 256 * 4, image.At(0, y));
        std::copy_n(second.At(0, y), 256 * 4, image.At(256, y));
    }
    return image;
}

sRgbaImage Tufts(const sTheme& theme, uint32_t seed)
{
    // Left half: a clump of grass blades; right half: a small round bush.
    sRgbaImage image(256, 128);
    cCanvas canvas(256, 128);
    cRandomStream random(seed);
    for (int i = 0; i < 70; ++i)
    {
        const float x = random.Range(16, 112);
        const float lean = random.Range(-18, 18);
        const float h = random.Range(40, 120);
        const sColour c = Mix(theme.mGrass, theme.mGrassDry, random.Unit());
        canvas.Line(x, 128, x + lean, 128 - h, random.Range(2, 4), Scale(c, random.Range(0.75f, 1.15f)));
    }
    for (int i = 0; i < 140; ++i)
    {
        const float a = random.Range(0, 2 * kPi);
        const float r = std::sqrt(random.Unit());
        const float x = 192 + std::cos(a) * 56 * r;
        const float y = 80 + std::sin(a) * 44 * r;
        const float light = std::clamp(0.6f + (192 - x) / 112 + (80 - y) / 88, 0.0f, 1.0f);
        canvas.Circle(x, y, random.Range(5, 10), Mix(theme.mFoliageDark, theme.mFoliage, light));
    }
    const sRgbaImage drawn = canvas.Image();
    for (size_t i = 0; i < image.mRgba.size(); i += 4)
    {
        std::copy_n(&drawn.mRgba[i], 3, &image.mRgba[i]);
        image.mRgba[i + 3] = drawn.mRgba[i + 3] > 100 ? 255 : 0;
    }
    return image;
}

sRgbaImage Bark(const sTheme& theme, uint32_t seed)
{
    sRgbaImage image(64, 128);
    Shade(image, [&](float u, float v, uint8_t* p) {
        const float furrow = Fbm(u * 0.25f, v, 8, 3, seed);
        Put(p, Scale(theme.mTrunk, 0.65f + 0.5f * furrow));
    });
    return image;
}

sRgbaImage Sky(const sTheme& theme)
{
    sRgbaImage image(1024, 512);
    Shade(image, [&](float u, float v, uint8_t* p) { Put(p, SkyColour(theme, u, v)); });
    return image;
}

sRgbaImage Water(const sTheme& theme, uint32_t seed)
{
    sRgbaImage image(256, 256);
    Shade(image, [&](float u, float v, uint8_t* p) {
        const float waves = Fbm(u, v, 8, 4, seed);
        const float glint = Smoothstep(0.72f, 0.8f, Fbm(u, v, 32, 2, seed + 3));
        sColour c = Mix(theme.mWater2, theme.mWater1, waves);
        Put(p, Mix(c, Rgb(0xF4F8FF), glint * 0.5f));
    });
    return image;
}

sRgbaImage Detail(uint32_t seed)
{
    sRgbaImage image(256, 256);
    Shade(image, [&](float u, float v, uint8_t* p) {
        const float n = 0.6f * Fbm(u, v, 16, 3, seed) + 0.4f * Hash01(uint32_t(u * 256), uint32_t(v * 256), seed);
        const float grey = 0.5f + 0.35f * (n - 0.5f);
        Put(p, {grey, grey, grey});
    });
    return image;
}

sRgbaImage White()
{
    sRgbaImage image(8, 8);
    std::fill(image.mRgba.begin(), image.mRgba.end(), uint8_t(255));
    return image;
}
} // namespace

sColour SkyColour(const sTheme& theme, float u, float v)
{
    const uint32_t seed = Seed(theme, 19);
    const float elevation = std::clamp(1.0f - v / 0.9f, 0.0f, 1.0f); // 0 horizon, 1 zenith
    sColour c = Mix(theme.mSkyHorizon, theme.mSkyTop, std::pow(elevation, 0.55f));
    if (v > 0.9f)
        c = Mix(theme.mSkyHorizon, theme.mHaze, Smoothstep(0.9f, 1.0f, v));
    // Clouds: fractal noise stretched towards the horizon, thresholded by the cover.
    const float stretch = 1.0f + 5.0f * (1.0f - elevation);
    const float n = TileFbm(u * 8.0f, v * 8.0f * stretch / 2.0f, 8, 6, 0.55f, seed);
    const float threshold = 0.62f - 0.3f * theme.mCloudCover;
    const float density = Smoothstep(threshold, threshold + 0.18f, n) * Smoothstep(0.0f, 0.08f, elevation + 0.02f);
    const float lit = 0.75f + 0.25f * Smoothstep(threshold, threshold + 0.35f, n);
    const sColour cloud = Mix(Scale(theme.mCloud, 0.7f), theme.mCloud, lit);
    return Mix(c, cloud, density * 0.92f);
}

std::vector<sTextureSource> PaintThemeTextures(const sTheme& theme)
{
    std::vector<sTextureSource> out;
    const auto add = [&](const std::string& name, eTextureStore store, sRgbaImage image) {
        out.push_back(Texture(name, store, std::move(image)));
        // Cards, meshes and trusses are cut out by the alpha test; everything else is opaque.
        out.back().mCutOut =
            name == eTex::kFence || name == eTex::kGantry || name == eTex::kTree || name == eTex::kTuft;
    };
    using eTextureStore::Dxt1;
    add(eTex::kAsphalt, Dxt1, Asphalt(theme, Seed(theme, 1)));
    add(eTex::kKerb, Dxt1, Kerb(Seed(theme, 2)));
    add(eTex::kGrass, Dxt1, Grass(theme, Seed(theme, 3)));
    add(eTex::kGravel, Dxt1, Stones(Scale(theme.mGravel, 0.85f), 256, 64, 0.35f, Seed(theme, 4)));
    add(eTex::kSand, Dxt1, Sand(theme, Seed(theme, 5)));
    add(eTex::kConcrete, Dxt1, Concrete(theme.mConcrete, Seed(theme, 6)));
    add(eTex::kTerrain, Dxt1, Terrain(Seed(theme, 7)));
    add(eTex::kArmco, Dxt1, Armco(Seed(theme, 8)));
    add(eTex::kFence, Dxt1, Fence());
    add(eTex::kTyreWall, Dxt1, TyreWall(Seed(theme, 9)));
    add(eTex::kWall, Dxt1, Wall(theme, Seed(theme, 10)));
    add(eTex::kBoards, Dxt1, Boards());
    add(eTex::kHoardings, Dxt1, Hoardings(theme, Seed(theme, 11)));
    add(eTex::kGantry, Dxt1, Gantry(theme));
    add(eTex::kPits, Dxt1, Pits(theme, Seed(theme, 12)));
    add(eTex::kStand, Dxt1, Stand(theme, Seed(theme, 13), true));
    add(eTex::kStandEmpty, Dxt1, Stand(theme, Seed(theme, 13), false));
    add(eTex::kRoof, Dxt1, Roof(Seed(theme, 14)));
    add(eTex::kFacade, Dxt1, Facade(theme, Seed(theme, 15)));
    add(eTex::kTree, Dxt1, TreeCard(theme, Seed(theme, 16)));
    add(eTex::kTuft, Dxt1, Tufts(theme, Seed(theme, 17)));
    add(eTex::kBark, Dxt1, Bark(theme, Seed(theme, 18)));
    add(eTex::kSky, Dxt1, Sky(theme));
    add(eTex::kWater, Dxt1, Water(theme, Seed(theme, 20)));
    add(eTex::kDetail, Dxt1, Detail(Seed(theme, 21)));
    add(eTex::kWhite, eTextureStore::Argb, White());
    return out;
}

const std::vector<sTextureRecord>& ThemeTextureRecords(const sTheme& theme)
{
    struct sSlot
    {
        std::once_flag mOnce;
        std::vector<sTextureRecord> mRecords;
    };
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<sSlot>> slots;
    sSlot* slot = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock);
        std::unique_ptr<sSlot>& s = slots[theme.mName];
        if (!s)
            s = std::make_unique<sSlot>();
        slot = s.get();
    }
    std::call_once(slot->mOnce, [&] {
        for (const sTextureSource& texture : PaintThemeTextures(theme))
            slot->mRecords.push_back({texture.mName, RenderFiles::WriteTextureRecord(texture)});
    });
    return slot->mRecords;
}

} // namespace TrackArt
