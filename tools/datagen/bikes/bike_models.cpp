#include "bikes/bike_models.h"

#include "bikes/bike_engine.h"
#include "bikes/bike_geometry.h"
#include "bikes/bike_parts.h"
#include "bikes/cockpit_models.h"
#include "race/custom_livery/paint_pattern.h"
#include "render_files/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace Bikes
{
namespace
{
using RenderFiles::cModelBuilder;
using RenderFiles::sMaterialDesc;
using RenderFiles::sMeshGroup;
using RenderFiles::sMeshVertex;
using RenderFiles::sRgbaImage;

constexpr const char* kCasterMaterial = "shadow_caster";
constexpr const char* kFarParts = "far_parts";

struct sMaterialLine
{
    const char* mName;
    const char* mTexture;
    float mTint[3];
    float mSpecular, mShininess;
    float mAlpha = 1.0f; ///< Below 1 for the see-through parts, drawn blended
    /// From this level on the material joins the coarser levels' one call, in its tint times this: the mean of
    /// its own texture over that of the parts texture. 0: never.
    int32_t mFarFrom = 1;
    float mFarShade = 1.0f;
};
const sMaterialLine kMaterials[] = {
    {"frame", "parts", {0.70f, 0.72f, 0.75f}, 0.7f, 30.0f},
    {"dark", "parts", {0.10f, 0.10f, 0.11f}, 0.3f, 12.0f},
    {"engine", "parts", {0.42f, 0.43f, 0.45f}, 0.5f, 20.0f},
    // Polished aluminium: the engine's side covers.
    {"alloy", "parts", {0.80f, 0.81f, 0.84f}, 1.0f, 70.0f},
    {"chrome", "parts", {0.92f, 0.92f, 0.95f}, 1.0f, 60.0f},
    {"gold", "parts", {0.85f, 0.62f, 0.18f}, 0.9f, 40.0f},
    {"rim", "parts", {0.16f, 0.16f, 0.18f}, 0.6f, 30.0f},
    {"disc", "disc", {0.80f, 0.80f, 0.82f}, 0.8f, 40.0f, 1.0f, 1, 0.84f},
    // The tread and the lettering are seen from the middle distance.
    {"tyre", "tyre", {1.0f, 1.0f, 1.0f}, 0.15f, 6.0f, 1.0f, 2, 0.20f},
    // A sheet seen from both sides, drawn on its own.
    {"screen", "parts", {0.22f, 0.26f, 0.30f}, 1.0f, 80.0f, 1.0f, 0},
    {"screen_smoked", "parts", {0.07f, 0.07f, 0.08f}, 1.0f, 90.0f, 1.0f, 0},
    // The carbon panels' weave: near black with a blue-grey sheen.
    {"carbon", "parts", {0.13f, 0.14f, 0.16f}, 0.9f, 50.0f},
    {"clocks", "clocks", {1.0f, 1.0f, 1.0f}, 0.3f, 20.0f, 1.0f, 1, 0.16f},
    {"lamp", "parts", {1.0f, 1.0f, 0.96f}, 1.0f, 50.0f},
    {"tail_lamp", "parts", {0.85f, 0.05f, 0.04f}, 1.0f, 40.0f},
    // The coarser levels' one call for all the solid parts above: their tints ride in the vertex colours.
    {kFarParts, "parts", {1.0f, 1.0f, 1.0f}, 0.6f, 30.0f, 1.0f, 0},
    // The cockpit's own: its clocks' face, needle and lit segments, the mirrors, the screen seen through
    // and the brake reservoir.
    {"dash", "dash", {1.0f, 1.0f, 1.0f}, 0.4f, 30.0f},
    {"needle", "parts", {1.0f, 0.42f, 0.04f}, 0.6f, 30.0f},
    {"segment", "parts", {0.05f, 0.07f, 0.06f}, 0.2f, 10.0f},
    {"mirror", "parts", {0.55f, 0.62f, 0.72f}, 1.0f, 90.0f},
    {"glass", "parts", {0.62f, 0.7f, 0.78f}, 1.0f, 80.0f, 0.16f},
    {"glass_tint", "parts", {0.75f, 0.7f, 0.55f}, 0.8f, 40.0f, 0.6f},
    // The menus' stand: dark grey with a ring in the orange accent.
    {"stand", "parts", {0.16f, 0.17f, 0.19f}, 0.5f, 30.0f},
    {"stand_accent", "parts", {1.0f, 0.478f, 0.102f}, 0.7f, 30.0f},
};

/// From level 1 on, the solid materials draw as one group over the parts texture, each vertex coloured by its
/// material's tint: a far bike then costs a handful of calls instead of one for each material. Only their
/// highlights and the finest grain of their textures differ, and too little to see from that far.
void MergeFarParts(sGroups& groups, int32_t level)
{
    sMeshGroup merged;
    for (const sMaterialLine& line : kMaterials)
    {
        const auto found = groups.mByMaterial.find(line.mName);
        if (found == groups.mByMaterial.end() || line.mFarFrom <= 0 || level < line.mFarFrom || line.mAlpha < 1.0f)
            continue;
        sMeshGroup tinted = found->second;
        const auto channel = [&](float c) {
            return uint32_t(std::clamp(c * line.mFarShade, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        const uint32_t colour =
            0xFF000000u | channel(line.mTint[0]) << 16 | channel(line.mTint[1]) << 8 | channel(line.mTint[2]);
        for (sMeshVertex& v : tinted.mVertices)
            v.mColour = colour;
        merged.Append(tinted);
        groups.mByMaterial.erase(found);
    }
    if (!merged.Empty())
        groups.mByMaterial[kFarParts] = std::move(merged);
}

std::vector<sMaterialDesc> BikeMaterials()
{
    std::vector<sMaterialDesc> out;
    sMaterialDesc paint;
    paint.mName = "paint";
    paint.mShader = "bike_paint";
    paint.mTextures.push_back({"bike_paint_diffuse", "paint", false});
    // Reflection, fresnel power, specular, shininess.
    paint.mConstants = {{"bike_paint_tint", {1, 1, 1, 1}}, {"bike_paint_params", {0.55f, 4.0f, 0.9f, 40.0f}}};
    out.push_back(paint);
    for (const sMaterialLine& line : kMaterials)
    {
        sMaterialDesc m;
        m.mName = line.mName;
        m.mShader = kPartShader;
        m.mTextures.push_back({"bike_part_diffuse", line.mTexture, false});
        m.mConstants = {{"bike_part_tint", {line.mTint[0], line.mTint[1], line.mTint[2], line.mAlpha}},
                        {"bike_part_params", {line.mSpecular, line.mShininess, 0.0f, 0.0f}}};
        out.push_back(m);
    }
    // What the parts write into the shadow maps: their depth from the sun.
    sMaterialDesc caster;
    caster.mName = kCasterMaterial;
    caster.mShader = "KV_Real_time_shadow_caster_Z";
    out.push_back(caster);
    return out;
}

bool ReadFloats(std::istringstream& in, float* out, int count)
{
    for (int i = 0; i < count; ++i)
        if (!(in >> out[i]))
            return false;
    std::string rest;
    return !(in >> rest) || rest[0] == '#';
}

} // namespace

namespace
{
/// From the description's origin midway between the tyres to the race's, under the front axle.
void MoveToBikeFrame(sBikeShape& shape)
{
    const float back = 0.5f * shape.mWheelbase;
    for (std::vector<sStation>* panel : {&shape.mFairing, &shape.mTank, &shape.mTail})
        for (sStation& station : *panel)
            station.mZ -= back;
    for (float* z : {&shape.mPivotZ, &shape.mScreen[0], &shape.mScreen[2], &shape.mExhaust[0], &shape.mExhaust[2]})
        *z -= back;
}
} // namespace

const char* PartName(ePart part)
{
    static const char* const names[] = {"body", "forks", "front_wheel", "swing_arm", "rear_wheel"};
    return part < ePart::Count ? names[size_t(part)] : "";
}

bool ParseBikeShape(const std::string& text, sBikeShape& shape, int& line, std::string& reason)
{
    std::istringstream lines(text);
    std::string row;
    line = 0;
    unsigned seen = 0;
    while (std::getline(lines, row))
    {
        ++line;
        std::istringstream in(row);
        std::string key;
        if (!(in >> key) || key[0] == '#')
            continue;
        float v[6] = {};
        const auto need = [&](int count, unsigned bit) {
            if (!ReadFloats(in, v, count))
            {
                reason = "'" + key + "' needs " + std::to_string(count) + " numbers";
                return false;
            }
            seen |= bit;
            return true;
        };
        if (key == "wheelbase")
        {
            if (!need(1, 1))
                return false;
            shape.mWheelbase = v[0];
        }
        else if (key == "wheel_radius" || key == "tyre_width")
        {
            if (!need(2, key == "wheel_radius" ? 2u : 4u))
                return false;
            float* out = key == "wheel_radius" ? shape.mWheelRadius : shape.mTyreWidth;
            out[0] = v[0], out[1] = v[1];
        }
        else if (key == "rake" || key == "head_height")
        {
            if (!need(1, key == "rake" ? 8u : 16u))
                return false;
            (key == "rake" ? shape.mRakeDegrees : shape.mHeadHeight) = v[0];
        }
        else if (key == "pivot")
        {
            if (!need(2, 32))
                return false;
            shape.mPivotZ = v[0], shape.mPivotY = v[1];
        }
        else if (key == "fairing" || key == "tank" || key == "tail")
        {
            if (!need(4, 0))
                return false;
            if (v[2] <= v[1] || v[3] <= 0.0f)
            {
                reason = "a station needs its top above its bottom and a width";
                return false;
            }
            std::vector<sStation>& list = key == "fairing" ? shape.mFairing : key == "tank" ? shape.mTank : shape.mTail;
            if (!list.empty() && v[0] >= list.back().mZ)
            {
                reason = "stations run from the front back";
                return false;
            }
            list.push_back({v[0], v[1], v[2], v[3]});
        }
        else if (key == "screen" || key == "exhaust")
        {
            if (!need(5, key == "screen" ? 64u : 128u))
                return false;
            std::copy(v, v + 5, key == "screen" ? shape.mScreen : shape.mExhaust);
        }
        else if (key == "paint")
        {
            if (!need(6, 256))
                return false;
            std::copy(v, v + 6, shape.mPaint);
        }
        else
        {
            reason = "unknown key '" + key + "'";
            return false;
        }
    }
    line = 0;
    if (seen != 511)
    {
        reason = "a value is missing (wheelbase, wheel_radius, tyre_width, rake, head_height, pivot, screen, exhaust, "
                 "paint)";
        return false;
    }
    if (shape.mFairing.size() < 2 || shape.mTank.size() < 2 || shape.mTail.size() < 2)
    {
        reason = "the fairing, tank and tail need two stations each";
        return false;
    }
    if (shape.mWheelbase < 0.8f || shape.mWheelRadius[0] <= 0.1f || shape.mWheelRadius[1] <= 0.1f ||
        shape.mHeadHeight <= shape.mWheelRadius[0] || shape.mRakeDegrees < 0.0f || shape.mRakeDegrees > 45.0f)
    {
        reason = "the wheels, rake or steering head cannot make a bike";
        return false;
    }
    MoveToBikeFrame(shape);
    return true;
}

namespace
{
bool MaterialAlphaWhole(const std::string& material);

/// One part's model: its three levels, drawn in the track's reflection and cast into the shadow maps.
template <typename Build>
RenderFiles::sModelRecord PartModel(Build build, std::array<size_t, 3>* triangles)
{
    const uint32_t flags =
        RenderFiles::eRenderableFlag::kCastsShadows | RenderFiles::eRenderableFlag::kReflectedInTrack;
    cModelBuilder builder;
    for (int level = 0; level < 3; ++level)
    {
        sGroups groups;
        build(kDetail[level], groups);
        if (level > 0)
            MergeFarParts(groups, level);
        for (auto& [material, group] : groups.mByMaterial)
        {
            if (group.Empty())
                continue;
            const std::string shader = material == "paint" ? "bike_paint" : kPartShader;
            const bool sheet = material == "screen" || material == "screen_smoked";
            uint32_t extra = sheet ? RenderFiles::eRenderableFlag::kDoubleSided : 0u;
            if (MaterialAlphaWhole(material) && group.VertexAlphaWhole())
                extra |= RenderFiles::eRenderableFlag::kOpaqueAlpha;
            builder.AddGroup(group, {"opaque", shader, RenderFiles::MaterialKeyOf(material)}, flags | extra, level);
            if (triangles)
                (*triangles)[size_t(level)] += group.TriangleCount();
        }
    }
    RenderFiles::sModelRecord model = builder.Finish();
    // The wet track mirrors the bike with its own materials.
    RenderFiles::AlsoDrawIn(model, "KV_ReflectionCaster_O_Track");
    // The maps take each level's depth, whatever the materials: a call for each run of it. The player's
    // own bike casts its finest level; the others cast the level their distance chose.
    for (int32_t level = 0; level < 3; ++level)
        RenderFiles::AlsoDrawLevelMerged(model, level,
                                         RenderFiles::sMaterialUse{"KV_Real_time_shadow_caster_Z",
                                                                   "KV_Real_time_shadow_caster_Z",
                                                                   RenderFiles::MaterialKeyOf(kCasterMaterial)});
    return model;
}
} // namespace

const char* ExhaustModelName(eExhaust exhaust)
{
    static const char* const names[] = {"exhaust", "exhaust_slip_on", "exhaust_sport", "exhaust_race"};
    return exhaust < eExhaust::Count ? names[size_t(exhaust)] : "";
}

const char* ScreenModelName(eScreen screen)
{
    static const char* const names[] = {"screen", "screen_double_bubble", "screen_race", "screen_smoked_race"};
    return screen < eScreen::Count ? names[size_t(screen)] : "";
}

const char* BodyworkModelName(eBodywork kit)
{
    static const char* const names[] = {"body_panels", "body_light_panels", "body_carbon_panels", "body_race_fairing"};
    return kit < eBodywork::Count ? names[size_t(kit)] : "";
}

sBikeArt BuildBikeArt(const sBikeShape& shape)
{
    sBikeArt art;
    for (size_t p = 0; p < kPartCount; ++p)
        art.mParts[p] = PartModel(
            [&](const sDetail& d, sGroups& groups) {
                switch (ePart(p))
                {
                case ePart::Body: BuildBody(shape, d, {}, groups); break;
                case ePart::Forks: BuildForks(shape, d, groups); break;
                case ePart::FrontWheel: BuildWheel(shape, 0, d, groups); break;
                case ePart::SwingArm: BuildSwingArm(shape, d, groups); break;
                case ePart::RearWheel: BuildWheel(shape, 1, d, groups); break;
                case ePart::Count: break;
                }
            },
            &art.mTriangles);
    // The body apart from its exhaust and screen, and each of those alone, so that fitted parts combine.
    for (size_t k = 0; k < kBodyworkCount; ++k)
    {
        const sBodyChoice bare{eBodywork(k), eExhaust::None, eScreen::None};
        art.mBodywork[k] =
            PartModel([&](const sDetail& d, sGroups& g) { BuildBody(shape, d, bare, g); }, &art.mBodyworkTriangles[k]);
    }
    for (size_t e = 0; e < kExhaustCount; ++e)
        art.mExhausts[e] = PartModel([&](const sDetail& d, sGroups& g) { BuildSilencer(shape, d, eExhaust(e), g); },
                                     &art.mExhaustTriangles[e]);
    for (size_t c = 0; c < kScreenCount; ++c)
        art.mScreens[c] = PartModel([&](const sDetail& d, sGroups& g) { BuildScreen(shape, d, eScreen(c), g); },
                                    &art.mScreenTriangles[c]);
    const Vector3 head = Head(shape), axis = SteeringAxis(shape), pivot = Pivot(shape);
    const Vector3 front = FrontAxle(shape), rear = RearAxle(shape);
    char rig[512];
    std::snprintf(rig, sizeof(rig),
                  "head %.4f %.4f %.4f\naxis %.4f %.4f %.4f\npivot %.4f %.4f %.4f\nfront %.4f %.4f %.4f %.4f\n"
                  "rear %.4f %.4f %.4f %.4f\n",
                  head.x, head.y, head.z, axis.x, axis.y, axis.z, pivot.x, pivot.y, pivot.z, front.x, front.y, front.z,
                  shape.mWheelRadius[0], rear.x, rear.y, rear.z, shape.mWheelRadius[1]);
    art.mRig = rig;
    art.mMaterials = BikeMaterials();
    return art;
}

namespace
{
// A low round plinth: a bevelled base, an accent ring round its side and a slightly smaller top.
void Plinth(sGroups& g)
{
    constexpr int kSides = 48;
    const float top = kStandHeight;
    Tube(g["stand"], {0.0f, 0.0f, 0.0f}, {0.0f, top - 0.015f, 0.0f}, 1.2f, 1.16f, kSides, true);
    Tube(g["stand_accent"], {0.0f, 0.02f, 0.0f}, {0.0f, 0.036f, 0.0f}, 1.193f, 1.184f, kSides, false);
    Tube(g["stand"], {0.0f, top - 0.015f, 0.0f}, {0.0f, top, 0.0f}, 1.14f, 1.1f, kSides, true);
}

RenderFiles::sModelRecord StandRecord(sGroups& g)
{
    cModelBuilder builder;
    for (auto& [material, group] : g.mByMaterial)
        builder.AddGroup(group, {"opaque", kPartShader, RenderFiles::MaterialKeyOf(material)},
                         RenderFiles::eRenderableFlag::kCastsShadows);
    return builder.Finish();
}
} // namespace

RenderFiles::sModelRecord BuildStandModel()
{
    sGroups g;
    Plinth(g);
    return StandRecord(g);
}

RenderFiles::sModelRecord BuildSingleSidedStandModel(const sBikeShape& shape)
{
    sGroups g;
    Plinth(g);
    // Stand space: the origin under the middle of the wheelbase, 2.5 cm to the bike's right of the stand's
    // own middle; the post stands clear of the tyre and the swing arm's beam on the left.
    const Vector3 rear = RearAxle(shape);
    const float middle = 0.5f * (FrontAxle(shape).z + rear.z);
    const float z = rear.z - middle, left = -(0.5f * shape.mTyreWidth[1] + 0.11f) + kSingleSidedOffset;
    const float axleY = rear.y + kStandHeight;
    Tube(g["stand"], {left, kStandHeight, z}, {left, axleY - 0.02f, z}, 0.035f, 0.03f, 16, true);
    Block(g["stand_accent"], {left, axleY - 0.01f, z}, {0.04f, 0.02f, 0.04f});
    Tube(g["stand"], {left, axleY, z}, {left + 0.09f, axleY, z}, 0.014f, 0.014f, 12, true);
    return StandRecord(g);
}

sRgbaImage PaintImage(const float base[3], const float stripe[3], int number)
{
    sLiveryImage paint(kPaintSize, kPaintSize);
    PaintPattern(paint, base, stripe, number);
    sRgbaImage image(kPaintSize, kPaintSize);
    image.mRgba = std::move(paint.mRgba);
    return image;
}

namespace
{
std::vector<uint8_t> Record(const std::string& name, RenderFiles::eTextureStore store, sRgbaImage image)
{
    RenderFiles::sTextureSource source;
    source.mName = name;
    source.mId = RenderFiles::TextureIdOf(name);
    source.mStore = store;
    source.mImage = std::move(image);
    return RenderFiles::WriteTextureRecord(source);
}

uint8_t Grain(uint32_t x, uint32_t y)
{
    uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return uint8_t(h >> 28);
}
} // namespace

namespace
{
/// The textures of the parts other than the paint, the same for every shape.
struct sPartImages
{
    sRgbaImage mParts{32, 32}, mTyre{64, 64}, mDisc{32, 32}, mClocks{64, 64};
};

sPartImages PartImages()
{
    sPartImages images;
    sRgbaImage &parts = images.mParts, &tyre = images.mTyre, &disc = images.mDisc, &clocks = images.mClocks;
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x)
        {
            uint8_t* p = parts.At(x, y);
            p[0] = p[1] = p[2] = uint8_t(228 + Grain(x, y)), p[3] = 255;
            uint8_t* q = disc.At(x, y);
            // Drilled holes across the disc's face.
            const bool hole = (x % 8 == 3 || x % 8 == 4) && (y % 8 == 3 || y % 8 == 4);
            q[0] = q[1] = q[2] = hole ? 40 : uint8_t(200 + Grain(y, x)), q[3] = 255;
        }
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x)
        {
            // v across the tyre: the tread in the middle, grooves slanting from it, a lettered band on
            // each wall.
            const float v = (float(y) + 0.5f) / 64.0f;
            uint8_t shade = uint8_t(38 + Grain(x, y) / 2);
            const bool tread = std::fabs(v - 0.5f) < 0.3f;
            if (tread && ((x + uint32_t(std::fabs(v - 0.5f) * 40.0f)) % 16) < 2 && std::fabs(v - 0.5f) > 0.05f)
                shade = 14;
            if (std::fabs(std::fabs(v - 0.5f) - 0.40f) < 0.025f && (x % 16) < 10)
                shade = 150;
            uint8_t* p = tyre.At(x, y);
            p[0] = p[1] = p[2] = shade, p[3] = 255;
            // Clocks: a white-ringed rev counter with an orange needle on black.
            const float cx = float(x) - 24.0f, cy = float(y) - 32.0f, r = std::sqrt(cx * cx + cy * cy);
            uint8_t* c = clocks.At(x, y);
            uint8_t rgb[3] = {12, 12, 14};
            if (std::fabs(r - 19.0f) < 1.5f)
                rgb[0] = rgb[1] = rgb[2] = 230;
            if (r < 17.0f && std::fabs(cx * 0.6f + cy * 0.8f) < 1.2f && cx < 0)
                rgb[0] = 255, rgb[1] = 120, rgb[2] = 10;
            if (x >= 46 && x < 60 && y >= 24 && y < 40)
                rgb[0] = 120, rgb[1] = 170, rgb[2] = 150;
            c[0] = rgb[0], c[1] = rgb[1], c[2] = rgb[2], c[3] = 255;
        }
    return images;
}

/// Whether a material of the bike's own set draws alpha 1 wherever its vertices do: its tint's alpha is 1 and
/// its texture has no texel under full alpha. The paint's texture is always stored without cut-outs, which
/// keeps every texel opaque, and its tint is white.
bool MaterialAlphaWhole(const std::string& material)
{
    if (material == "paint")
        return true;
    static const std::map<std::string, bool> opaque = [] {
        const sPartImages images = PartImages();
        return std::map<std::string, bool>{{"parts", images.mParts.AlphaWhole()},
                                           {"tyre", images.mTyre.AlphaWhole()},
                                           {"disc", images.mDisc.AlphaWhole()},
                                           {"clocks", images.mClocks.AlphaWhole()},
                                           {"dash", DashImage().AlphaWhole()}};
    }();
    for (const sMaterialLine& line : kMaterials)
        if (material == line.mName)
        {
            const auto found = opaque.find(line.mTexture);
            return line.mAlpha >= 1.0f && found != opaque.end() && found->second;
        }
    return false;
}
} // namespace

std::vector<uint8_t> ShapeTextures(const sBikeShape& shape)
{
    std::vector<std::vector<uint8_t>> records;
    records.push_back(Record("paint", RenderFiles::eTextureStore::Dxt1, PaintImage(shape.mPaint, shape.mPaint + 3, 0)));
    sPartImages images = PartImages();
    sRgbaImage &parts = images.mParts, &tyre = images.mTyre, &disc = images.mDisc, &clocks = images.mClocks;
    records.push_back(Record("parts", RenderFiles::eTextureStore::Argb, std::move(parts)));
    records.push_back(Record("tyre", RenderFiles::eTextureStore::Argb, std::move(tyre)));
    records.push_back(Record("disc", RenderFiles::eTextureStore::Argb, std::move(disc)));
    records.push_back(Record("clocks", RenderFiles::eTextureStore::Argb, std::move(clocks)));
    records.push_back(Record("dash", RenderFiles::eTextureStore::Argb, DashImage()));
    return RenderFiles::WriteTextureFile(records);
}

std::vector<uint8_t> LiveryTextures(const float base[3], const float stripe[3], int number)
{
    return RenderFiles::WriteTextureFile(
        {Record("paint", RenderFiles::eTextureStore::Dxt1, PaintImage(base, stripe, number))});
}

} // namespace Bikes
