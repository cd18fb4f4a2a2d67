#include "rain/rooster_models.h"

#include "render_files/material_set.h"
#include "render_files/mesh_builder.h"
#include "render_files/texture_file.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Rain
{
namespace
{
using RenderFiles::sMeshGroup;
using RenderFiles::sMeshVertex;

constexpr const char* kMaterial = "spray";
constexpr const char* kTexture = "rooster_spray";
constexpr int kSegments = 14;
constexpr float kRepeats = 2.0f; ///< Times the mist repeats along a ribbon

/// One ribbon of mist along a curve: its centre line and a sideways direction at t in 0..1, with its
/// half width. Opaque along the middle, clear at both edges, fading in from the tyre and out at its end.
struct sRibbon
{
    std::function<Vector3(float)> mCentre;
    std::function<Vector3(float)> mAcross;
    std::function<float(float)> mHalfWidth;
    Vector3 mNormal;
};

uint32_t Colour(float alpha)
{
    const uint32_t a = uint32_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
    return (a << 24) | 0x00FFFFFFu;
}

float AlongFade(float t)
{
    const float in = std::min(t / 0.12f, 1.0f);
    const float out = std::clamp((1.0f - t) / 0.45f, 0.0f, 1.0f);
    return in * out;
}

void AddRibbon(sMeshGroup& group, const sRibbon& ribbon)
{
    const uint32_t first = uint32_t(group.mVertices.size());
    for (int i = 0; i <= kSegments; ++i)
    {
        const float t = float(i) / kSegments;
        const Vector3 centre = ribbon.mCentre(t), across = ribbon.mAcross(t) * ribbon.mHalfWidth(t);
        const float fade = AlongFade(t);
        for (int column = -1; column <= 1; ++column)
        {
            sMeshVertex v;
            v.mPosition = centre + across * float(column);
            v.mNormal = ribbon.mNormal;
            v.mColour = Colour(column == 0 ? fade : 0.0f);
            v.mU = t * kRepeats;
            v.mV = 0.5f + 0.5f * float(column);
            group.Add(v);
        }
    }
    for (int i = 0; i < kSegments; ++i)
        for (int column = 0; column < 2; ++column)
        {
            const uint32_t a = first + uint32_t(i * 3 + column), b = a + 3;
            group.Quad(a, b, b + 1, a + 1);
        }
}

void RearPlume(sMeshGroup& group)
{
    // From the rear tyre's contact, thrown up behind the bike, arcing over and falling away.
    const Vector3 contact(0.0f, -0.26f, -0.685f);
    const auto centre = [contact](float t) { return contact + Vector3(0.0f, 1.7f * t - 1.25f * t * t, -1.75f * t); };
    group.mVertices.reserve(6 * (kSegments + 1));
    AddRibbon(group, {centre, [](float) { return Vector3(0.0f, 1.0f, 0.0f); }, [](float t) { return 0.06f + 0.5f * t; },
                      Vector3(1.0f, 0.0f, 0.0f)});
    AddRibbon(group, {centre, [](float) { return Vector3(1.0f, 0.0f, 0.0f); }, [](float t) { return 0.08f + 0.6f * t; },
                      Vector3(0.0f, 1.0f, 0.0f)});
}

void FrontPlume(sMeshGroup& group)
{
    // From the front tyre's contact, flung out low to both sides and left behind.
    const Vector3 contact(0.0f, -0.29f, 0.73f);
    for (float side : {-1.0f, 1.0f})
    {
        const auto centre = [contact, side](float t) {
            return contact + Vector3(side * 0.55f * t, 0.45f * t - 0.3f * t * t, -0.55f * t);
        };
        const Vector3 flat = Vector3(0.7071f, 0.0f, 0.7071f * side);
        AddRibbon(group, {centre, [](float) { return Vector3(0.0f, 1.0f, 0.0f); },
                          [](float t) { return 0.04f + 0.25f * t; }, Vector3(0.7071f * side, 0.0f, -0.7071f)});
        AddRibbon(group, {centre, [flat](float) { return flat; }, [](float t) { return 0.04f + 0.22f * t; },
                          Vector3(0.0f, 1.0f, 0.0f)});
    }
}

/// A value in 0..1 for a cell of a grid that repeats every periodX by periodY cells.
float CellNoise(int x, int y, int periodX, int periodY, uint32_t seed)
{
    x = ((x % periodX) + periodX) % periodX;
    y = ((y % periodY) + periodY) % periodY;
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h >> 8) / float(1u << 24);
}

/// Cell noise smoothly blended between cells.
float SmoothNoise(float x, float y, int periodX, int periodY, uint32_t seed)
{
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    const auto at = [&](int dx, int dy) { return CellNoise(x0 + dx, y0 + dy, periodX, periodY, seed); };
    const float top = at(0, 0) + (at(1, 0) - at(0, 0)) * sx;
    const float bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * sx;
    return top + (bottom - top) * sy;
}

RenderFiles::sRgbaImage MistImage()
{
    // Streaks run along u, the way the game scrolls the mist, so the spray seems to stream off the tyre.
    constexpr uint32_t kSize = 64;
    RenderFiles::sRgbaImage image(kSize, kSize);
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x)
        {
            const float u = float(x) / kSize, v = float(y) / kSize;
            const float coarse = SmoothNoise(u * 4.0f, v * 16.0f, 4, 16, 1u);
            const float fine = SmoothNoise(u * 8.0f, v * 32.0f, 8, 32, 2u);
            const float mist = std::clamp(0.15f + 0.75f * coarse + 0.4f * (fine - 0.5f), 0.0f, 1.0f);
            uint8_t* p = image.At(x, y);
            const uint8_t grey = uint8_t(215 + 35 * fine);
            p[0] = grey;
            p[1] = uint8_t(std::min(255, grey + 4));
            p[2] = uint8_t(std::min(255, grey + 10));
            p[3] = uint8_t(mist * 255.0f);
        }
    return image;
}
} // namespace

RenderFiles::sModelRecord BuildRoosterModel(eRoosterSide side)
{
    sMeshGroup group;
    if (side == eRoosterSide::Rear)
        RearPlume(group);
    else
        FrontPlume(group);
    using namespace RenderFiles::eRenderableFlag;
    RenderFiles::cModelBuilder builder;
    builder.AddGroup(group, {"alpha", "rooster_tail", RenderFiles::MaterialKeyOf(kMaterial)},
                     kDoubleSided | kReflectedOther);
    RenderFiles::sModelRecord model = builder.Finish();
    // The same mist, mirrored in the wet road, with the bikes' reflections.
    RenderFiles::AlsoDrawIn(model, "KV_ReflectionCaster_A_BikeRider");
    return model;
}

std::vector<uint8_t> RoosterTextures()
{
    RenderFiles::sTextureSource mist;
    mist.mName = kTexture;
    mist.mId = RenderFiles::TextureIdOf(kTexture);
    mist.mStore = RenderFiles::eTextureStore::Dxt5;
    mist.mImage = MistImage();
    return RenderFiles::WriteTextureFile({RenderFiles::WriteTextureRecord(mist)});
}

std::vector<uint8_t> RoosterMaterials()
{
    RenderFiles::sMaterialDesc spray;
    spray.mName = kMaterial;
    spray.mShader = "rooster_tail";
    spray.mTextures.push_back({"rooster_tail_diffuse", kTexture, false});
    // A cool white, a little thinner than the mist texture's own alpha.
    spray.mConstants = {{"rooster_tail_tint", {0.92f, 0.94f, 0.98f, 0.85f}}};
    return RenderFiles::WriteMaterialSet({spray});
}

} // namespace Rain
