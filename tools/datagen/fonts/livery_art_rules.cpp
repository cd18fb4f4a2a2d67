#include "fonts/livery_art_rules.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace
{
constexpr int kCell = 32;
constexpr int kBaseline = 25;  ///< Texels from the cell's top
constexpr int kPixelSize = 28; ///< The face's em in texels: capitals stand about 20 tall
constexpr int kLogoSize = 64;
constexpr int kLogoSamples = 4; ///< Per axis, for the edges' coverage
const char* const kFace = "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf";

/// Inside tests of the shipped logos, in [-1, 1]^2 with y down.
using Inside = std::function<bool(float, float)>;

bool InPolygon(const float (*points)[2], int count, float x, float y)
{
    bool in = false;
    for (int i = 0, j = count - 1; i < count; j = i++)
        if ((points[i][1] > y) != (points[j][1] > y) &&
            x < (points[j][0] - points[i][0]) * (y - points[i][1]) / (points[j][1] - points[i][1]) + points[i][0])
            in = !in;
    return in;
}

bool Star(float x, float y)
{
    float p[10][2];
    for (int i = 0; i < 10; ++i)
    {
        const float r = i % 2 ? 0.4f : 0.95f, a = float(i) * std::numbers::pi_v<float> / 5.0f;
        p[i][0] = r * std::sin(a), p[i][1] = -r * std::cos(a);
    }
    return InPolygon(p, 10, x, y);
}

bool Ring(float x, float y)
{
    const float r = std::hypot(x, y);
    return r < 0.92f && r > 0.6f;
}

bool Bolt(float x, float y)
{
    static const float p[][2] = {{0.25f, -0.95f}, {-0.45f, 0.1f},  {-0.02f, 0.1f}, {-0.3f, 0.95f},
                                 {0.5f, -0.15f},  {0.06f, -0.15f}, {0.35f, -0.95f}};
    return InPolygon(p, 7, x, y);
}

bool Wing(float x, float y)
{
    // Three feathers sweeping back from a root on the left.
    for (int f = 0; f < 3; ++f)
    {
        const float top = -0.6f + 0.35f * float(f), len = 1.7f - 0.35f * float(f);
        const float along = (x + 0.85f) / len;
        if (along >= 0.0f && along <= 1.0f && y > top + 0.25f * along && y < top + 0.28f + 0.1f * along)
            return true;
    }
    return false;
}

bool Flame(float x, float y)
{
    // A teardrop whose tip licks to one side.
    const float lift = (y + 1.0f) * 0.5f;
    const float width = 0.75f * std::sin(std::clamp(lift, 0.0f, 1.0f) * std::numbers::pi_v<float> * 0.9f);
    const float centre = 0.25f * (1.0f - lift) * (1.0f - lift) - 0.1f;
    return y > -0.95f && y < 0.9f && std::fabs(x - centre) < width && std::hypot(x, y - 0.45f) < 0.95f;
}

bool SkullKey(float x, float y)
{
    // A ringed bow, a shaft and two bits.
    const float bow = std::hypot(x + 0.45f, y);
    if (bow < 0.45f && bow > 0.22f)
        return true;
    if (x > -0.02f && x < 0.95f && std::fabs(y) < 0.09f)
        return true;
    return (x > 0.55f && x < 0.68f && y > 0.0f && y < 0.35f) || (x > 0.8f && x < 0.93f && y > 0.0f && y < 0.28f);
}

struct sLogoShape
{
    const char* mTexture;
    bool (*mInside)(float, float);
};
constexpr sLogoShape kLogos[] = {{"logo_star", Star}, {"logo_ring", Ring},   {"logo_bolt", Bolt},
                                 {"logo_wing", Wing}, {"logo_flame", Flame}, {"logo_skull_key", SkullKey}};

sLiveryImage DrawLogo(bool (*inside)(float, float))
{
    sLiveryImage image(kLogoSize, kLogoSize);
    image.Fill(255, 255, 255, 0);
    for (int y = 0; y < kLogoSize; ++y)
        for (int x = 0; x < kLogoSize; ++x)
        {
            int hits = 0;
            for (int sy = 0; sy < kLogoSamples; ++sy)
                for (int sx = 0; sx < kLogoSamples; ++sx)
                {
                    const float fx = (float(x) + (float(sx) + 0.5f) / kLogoSamples) / kLogoSize * 2.0f - 1.0f;
                    const float fy = (float(y) + (float(sy) + 0.5f) / kLogoSamples) / kLogoSize * 2.0f - 1.0f;
                    hits += inside(fx, fy) ? 1 : 0;
                }
            image.At(x, y)[3] = uint8_t(hits * 255 / (kLogoSamples * kLogoSamples));
        }
    return image;
}
} // namespace

bool BuildLiveryArt(const std::string& face, cLiveryArt& art, std::string& reason)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        reason = "cannot start the font rasteriser";
        return false;
    }
    FT_Face ft = nullptr;
    if (FT_New_Face(library, face.c_str(), 0, &ft) != 0 || FT_Set_Pixel_Sizes(ft, 0, kPixelSize) != 0)
    {
        if (ft)
            FT_Done_Face(ft);
        FT_Done_FreeType(library);
        reason = "cannot read the face";
        return false;
    }
    std::vector<uint8_t> coverage(size_t(cLiveryArt::kGlyphs) * kCell * kCell, 0);
    std::vector<uint8_t> advances(cLiveryArt::kGlyphs, 0);
    for (int code = 32; code < cLiveryArt::kGlyphs; ++code)
    {
        // Latin-1 leaves 127 to 159 to control codes.
        if (code >= 127 && code < 160)
            continue;
        const FT_UInt index = FT_Get_Char_Index(ft, FT_ULong(code));
        if (index == 0 || FT_Load_Glyph(ft, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
            continue;
        const FT_GlyphSlot slot = ft->glyph;
        const int left = std::max(0, slot->bitmap_left);
        advances[size_t(code)] = uint8_t(std::clamp(int(std::lround(slot->advance.x / 64.0)), 1, kCell));
        for (int y = 0; y < int(slot->bitmap.rows); ++y)
            for (int x = 0; x < int(slot->bitmap.width); ++x)
            {
                const int cx = left + x, cy = kBaseline - slot->bitmap_top + y;
                if (cx < 0 || cy < 0 || cx >= kCell || cy >= kCell)
                    continue;
                coverage[(size_t(code) * kCell + size_t(cy)) * kCell + size_t(cx)] =
                    slot->bitmap.buffer[y * slot->bitmap.pitch + x];
            }
    }
    FT_Done_Face(ft);
    FT_Done_FreeType(library);
    art.SetGlyphs(kCell, std::move(coverage), std::move(advances));
    for (const sLogoShape& shape : kLogos)
        art.AddLogo({shape.mTexture, true, DrawLogo(shape.mInside)});
    return true;
}

void AddLiveryArtRules(cArchivePlan& archives)
{
    sArchiveMember member;
    member.mName = "livery_art.bin";
    member.mMake = [](cBuildContext& context, std::vector<uint8_t>& bytes) {
        cLiveryArt art;
        std::string reason;
        if (!BuildLiveryArt(kFace, art, reason))
        {
            context.Fault(kFace, 0, reason);
            return false;
        }
        bytes = art.Write();
        return true;
    };
    archives.Add("frontend.ark", std::move(member));
}
