#include "fx/fx_rules.h"

#include "trackart/noise.h"
#include "tracks/track_rules.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace
{
using RenderFiles::eTextureStore;
using RenderFiles::sRgbaImage;
using RenderFiles::sTextureSource;

uint8_t Byte(float v)
{
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void Put(sRgbaImage& image, uint32_t x, uint32_t y, float r, float g, float b, float a)
{
    uint8_t* p = image.At(x, y);
    p[0] = Byte(r);
    p[1] = Byte(g);
    p[2] = Byte(b);
    p[3] = Byte(a);
}

/// 0 at the centre, 1 at the edge of the inscribed circle.
float Radius(uint32_t x, uint32_t y, uint32_t size)
{
    const float h = float(size) * 0.5f;
    const float dx = (float(x) + 0.5f - h) / h, dy = (float(y) + 0.5f - h) / h;
    return std::sqrt(dx * dx + dy * dy);
}

// A soft, lumpy puff: white, its density in the alpha, thinning to nothing at the rim.
sRgbaImage Puff(uint32_t size, uint32_t seed, float lumps)
{
    sRgbaImage image(size, size);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x)
        {
            const float u = float(x) / float(size) * 4.0f, v = float(y) / float(size) * 4.0f;
            const float n = TrackArt::TileFbm(u, v, 4, 4, 0.55f, seed);
            const float edge = std::clamp(1.0f - Radius(x, y, size), 0.0f, 1.0f);
            const float density = edge * edge * (1.0f - lumps + lumps * n * 1.6f);
            const float shade = 0.85f + 0.15f * n;
            Put(image, x, y, shade, shade, shade, density);
        }
    return image;
}

// Rubber laid in streaks along the strip (v runs along it), fading at both sides.
sRgbaImage SkidTarmac()
{
    sRgbaImage image(32, 64);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 32; ++x)
        {
            const float across = (float(x) + 0.5f) / 32.0f;
            const float side = std::clamp(1.0f - std::fabs(across - 0.5f) * 2.2f, 0.0f, 1.0f);
            const float streak = TrackArt::TileNoise(float(x) * 0.5f, float(y) / 16.0f, 16, 91);
            const float grain = TrackArt::Hash01(x, y, 7);
            const float a = std::sqrt(side) * (0.55f + 0.35f * streak + 0.1f * grain);
            const float shade = 0.75f + 0.25f * grain;
            Put(image, x, y, shade, shade, shade, a);
        }
    return image;
}

// A blade of cut grass: a thin lens along the diagonal, paler along its middle.
sRgbaImage GrassBit()
{
    sRgbaImage image(16, 16);
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
        {
            const float u = (float(x) + 0.5f) / 16.0f - 0.5f, v = (float(y) + 0.5f) / 16.0f - 0.5f;
            const float along = (u + v) * 0.7071f, across = (u - v) * 0.7071f;
            const float width = 0.16f * (1.0f - std::min(1.0f, std::fabs(along) * 1.5f));
            const float a = std::clamp((width - std::fabs(across)) * 40.0f, 0.0f, 1.0f);
            const float shade = 0.8f + 0.2f * (1.0f - std::fabs(across) / 0.16f);
            Put(image, x, y, shade, shade, shade, a);
        }
    return image;
}

// A round glow, hot in the middle.
sRgbaImage Glow(uint32_t size, float power)
{
    sRgbaImage image(size, size);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x)
        {
            const float e = std::pow(std::clamp(1.0f - Radius(x, y, size), 0.0f, 1.0f), power);
            Put(image, x, y, e, e, e, e);
        }
    return image;
}

// A streak across u, bright in the middle: the sparks' lines and the ribbons.
sRgbaImage Streak(uint32_t width, uint32_t height)
{
    sRgbaImage image(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const float across = std::fabs((float(x) + 0.5f) / float(width) - 0.5f) * 2.0f;
            const float e = std::clamp(1.0f - across, 0.0f, 1.0f);
            Put(image, x, y, e, e, e, e * e);
        }
    return image;
}

sTextureSource Texture(const char* name, sRgbaImage image)
{
    sTextureSource t;
    t.mName = name;
    t.mId = RenderFiles::TextureIdOf(name);
    t.mStore = eTextureStore::Argb;
    t.mImage = std::move(image);
    return t;
}

// The theme line of a track description.
std::string ThemeOf(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        std::string key, value;
        if (words >> key >> value && key == "theme")
            return value;
    }
    return "";
}
} // namespace

std::vector<sTextureSource> ParticleTextures()
{
    std::vector<sTextureSource> textures;
    textures.push_back(Texture("Dust", Puff(64, 17, 0.6f)));
    textures.push_back(Texture("Spray1", Puff(64, 29, 0.3f)));
    textures.push_back(Texture("Spray2", Puff(64, 43, 0.8f)));
    textures.push_back(Texture("SkidTarmac", SkidTarmac()));
    textures.push_back(Texture("GrassBit", GrassBit()));
    textures.push_back(Texture("rain", Streak(8, 32)));
    textures.push_back(Texture("particleglow", Glow(32, 2.0f)));
    textures.push_back(Texture("particletex", Streak(16, 64)));
    std::sort(textures.begin(), textures.end(),
              [](const sTextureSource& a, const sTextureSource& b) { return a.mId < b.mId; });
    return textures;
}

void AddFxRules(std::vector<sProduct>& products, cArchivePlan& archives)
{
    products.push_back({"fx/particles.textures", {}, [](cBuildContext&, std::vector<uint8_t>& bytes) {
                            std::vector<std::vector<uint8_t>> records;
                            for (const sTextureSource& texture : ParticleTextures())
                                records.push_back(RenderFiles::WriteTextureRecord(texture));
                            bytes = RenderFiles::WriteTextureFile(records);
                            return true;
                        }});
    for (const sTrackEntry& entry : TrackSet().Tracks())
    {
        std::vector<std::string> folders = {entry.mFolder};
        if (entry.mRain)
            folders.push_back(entry.mFolder + "_rainy");
        const std::string source = entry.Source();
        for (const std::string& folder : folders)
        {
            sArchiveMember member;
            member.mName = folder + ".fxparams";
            member.mInputs = {source,
                              "fx/parkland.params",
                              "fx/alpine.params",
                              "fx/city.params",
                              "fx/coastal.params",
                              "fx/desert.params",
                              "fx/forest.params",
                              "fx/harbour.params",
                              "fx/oldtown.params"};
            member.mMake = [source](cBuildContext& context, std::vector<uint8_t>& bytes) {
                const std::string* track = context.Read(source);
                if (!track)
                    return false;
                const std::string theme = ThemeOf(*track);
                const std::string* settings = context.Read("fx/" + theme + ".params");
                if (!settings)
                {
                    context.Fault(source, 0, "the theme '" + theme + "' has no effect settings in fx/");
                    return false;
                }
                bytes.assign(settings->begin(), settings->end());
                return true;
            };
            AddTrackArchiveEntry(archives, folder, std::move(member));
        }
    }
}
