#include "rider/rider_mesh.h"

#include "race/custom_livery/leathers_pattern.h"

// The leathers palette textures that the data ships, one for each livery: the racing and the street cut's
// colours painted into the palette's blocks, the race number in its corner.

namespace RiderMesh
{

namespace
{
RenderFiles::sRgbaImage PaletteImage(const float* const (&colours)[kLeathersPaints], int number)
{
    static_assert(kLeathersPaints == int(ePaint::Count));
    sLiveryImage leathers{int(kLeathersSide), int(kLeathersSide)};
    PaintLeathers(leathers, colours, number);
    RenderFiles::sRgbaImage image(kLeathersSide, kLeathersSide);
    image.mRgba = std::move(leathers.mRgba);
    return image;
}

std::vector<uint8_t> LeathersFile(RenderFiles::sRgbaImage image)
{
    RenderFiles::sTextureSource texture;
    texture.mName = "leathers";
    texture.mId = RenderFiles::TextureIdOf(texture.mName);
    texture.mStore = RenderFiles::eTextureStore::Argb;
    texture.mImage = std::move(image);
    return RenderFiles::WriteTextureFile({RenderFiles::WriteTextureRecord(texture)});
}

constexpr float kVisor[3] = {0.05f, 0.07f, 0.11f};
} // namespace

RenderFiles::sRgbaImage LeathersImage(const float base[3], const float stripe[3], int number)
{
    const float dark[3] = {0.07f, 0.07f, 0.08f}, slider[3] = {0.62f, 0.63f, 0.66f}, rim[3] = {0.55f, 0.56f, 0.6f};
    const float* const colours[kLeathersPaints] = {base, stripe, dark, kVisor, stripe, base, slider, rim};
    return PaletteImage(colours, number);
}

std::vector<uint8_t> LeathersTextures(const float base[3], const float stripe[3], int number)
{
    return LeathersFile(LeathersImage(base, stripe, number));
}

RenderFiles::sRgbaImage StreetLeathersImage(const float base[3], const float stripe[3], int number)
{
    float jacket[3];
    for (int c = 0; c < 3; ++c)
        jacket[c] = 0.1f + 0.18f * base[c];
    const float gloves[3] = {0.24f, 0.15f, 0.08f}, slider[3] = {0.2f, 0.2f, 0.22f}, rim[3] = {0.3f, 0.3f, 0.32f};
    const float* const colours[kLeathersPaints] = {jacket, base, gloves, kVisor, stripe, base, slider, rim};
    return PaletteImage(colours, number);
}

std::vector<uint8_t> StreetLeathersTextures(const float base[3], const float stripe[3], int number)
{
    return LeathersFile(StreetLeathersImage(base, stripe, number));
}

} // namespace RiderMesh
