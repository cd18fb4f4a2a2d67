#include "tracks/moving_asset_models.h"

#include "render_files/material_set.h"
#include "render_files/mesh_builder.h"
#include "render_files/model_writer.h"
#include "render_files/texture_file.h"
#include "trackart/shapes.h"

#include <cmath>

namespace
{
using RenderFiles::sMeshGroup;
using TrackArt::sUv;

constexpr const char* kShader = "lit_object";
constexpr float kPi = 3.14159265f;

/// The palette: a 4 x 4 grid of plain colours, each face painted from the centre of one cell.
enum class ePaint : uint32_t
{
    TruckYellow,
    Tyre,
    Steel,
    Glass,
    Beacon,
    TractorGreen,
    Cream,
    Red,
    Black,
    White,
    Count
};
constexpr uint32_t kPalette[] = {0xE8B020, 0x242424, 0x8C9094, 0x24323E, 0xFF9A10,
                                 0x2F7A2A, 0xE8E4D8, 0xB02020, 0x111111, 0xF2F2F2};
static_assert(std::size(kPalette) == size_t(ePaint::Count));
constexpr uint32_t kCells = 4;
constexpr uint32_t kTextureSize = 64;

sUv Cell(ePaint paint)
{
    const uint32_t c = uint32_t(paint);
    return {(float(c % kCells) + 0.5f) / float(kCells), (float(c / kCells) + 0.5f) / float(kCells)};
}

/// A box along the model's axes, its bottom centred at (x, y, z), painted in one colour.
void Block(sMeshGroup& mesh, float x, float y, float z, float width, float height, float depth, ePaint paint)
{
    TrackArt::sBox box;
    box.mBase = Vector3(x, y, z);
    box.mWidth = width;
    box.mHeight = height;
    box.mDepth = depth;
    box.mSideMin = box.mSideMax = box.mTopMin = box.mTopMax = Cell(paint);
    TrackArt::Box(mesh, &mesh, box);
}

/// A wheel turning about the x axis: a 12-sided tread and both faces, with a hub of another colour.
void Wheel(sMeshGroup& mesh, float x, float z, float radius, float width, ePaint tyre, ePaint hub)
{
    constexpr int kSides = 12;
    const float half = width * 0.5f;
    const auto rim = [&](int i, float side, float r) {
        const float a = 2.0f * kPi * float(i) / kSides;
        return Vector3(x + side, radius + std::sin(a) * r, z + std::cos(a) * r);
    };
    const sUv t = Cell(tyre), h = Cell(hub);
    for (int i = 0; i < kSides; ++i)
    {
        const float mid = 2.0f * kPi * (float(i) + 0.5f) / kSides;
        TrackArt::Face(
            mesh, {rim(i, -half, radius), rim(i + 1, -half, radius), rim(i + 1, half, radius), rim(i, half, radius)},
            {t, t, t, t}, 0xFFFFFFFF, Vector3(0.0f, std::sin(mid), std::cos(mid)));
        for (const float side : {-half, half})
        {
            const Vector3 out(side < 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f);
            // The outer ring in the tyre's colour, the hub inside it.
            TrackArt::Face(mesh,
                           {rim(i, side, radius), rim(i + 1, side, radius), rim(i + 1, side, radius * 0.55f),
                            rim(i, side, radius * 0.55f)},
                           {t, t, t, t}, 0xFFFFFFFF, out);
            const Vector3 centre(x + side, radius, z);
            TrackArt::Face(mesh, {rim(i, side, radius * 0.55f), rim(i + 1, side, radius * 0.55f), centre, centre},
                           {h, h, h, h}, 0xFFFFFFFF, out);
        }
    }
}

/// About 7.4 m long and 2.4 m wide: the cab in front, the flatbed with its lifting arm at the back.
sMeshGroup RecoveryTruckMesh()
{
    sMeshGroup mesh;
    Block(mesh, 0.0f, 0.55f, 0.0f, 2.2f, 0.35f, 7.2f, ePaint::Tyre);           // chassis
    Block(mesh, 0.0f, 0.9f, 2.55f, 2.4f, 1.1f, 2.1f, ePaint::TruckYellow);     // cab, lower
    Block(mesh, 0.0f, 2.0f, 2.45f, 2.4f, 0.85f, 1.9f, ePaint::Glass);          // cab windows
    Block(mesh, 0.0f, 2.85f, 2.45f, 2.42f, 0.15f, 1.95f, ePaint::TruckYellow); // cab roof
    Block(mesh, 0.0f, 3.0f, 2.45f, 1.6f, 0.18f, 0.3f, ePaint::Beacon);         // light bar
    Block(mesh, 0.0f, 0.9f, 3.7f, 2.3f, 0.25f, 0.2f, ePaint::Black);           // bumper
    Block(mesh, 0.0f, 0.9f, -1.2f, 2.4f, 0.2f, 5.0f, ePaint::Steel);           // flatbed
    Block(mesh, -1.15f, 1.1f, -1.2f, 0.1f, 0.35f, 5.0f, ePaint::TruckYellow);  // bed sides
    Block(mesh, 1.15f, 1.1f, -1.2f, 0.1f, 0.35f, 5.0f, ePaint::TruckYellow);
    Block(mesh, 0.0f, 1.1f, 1.2f, 2.3f, 1.4f, 0.25f, ePaint::Steel);         // headboard
    Block(mesh, 0.0f, 1.1f, -3.1f, 0.35f, 1.5f, 0.35f, ePaint::TruckYellow); // lifting arm post
    Block(mesh, 0.0f, 2.6f, -2.4f, 0.3f, 0.3f, 1.8f, ePaint::TruckYellow);   // lifting arm
    Block(mesh, -0.9f, 1.1f, -3.6f, 0.5f, 0.3f, 0.08f, ePaint::White);       // chevrons
    Block(mesh, 0.9f, 1.1f, -3.6f, 0.5f, 0.3f, 0.08f, ePaint::Red);
    for (const float side : {-1.0f, 1.0f})
        for (const float z : {2.6f, -1.6f, -2.8f})
            Wheel(mesh, side * 1.05f, z, 0.5f, 0.4f, ePaint::Tyre, ePaint::Steel);
    return mesh;
}

/// About 4.6 m with its mower deck: a green bonnet, the cab on its big rear wheels, the red deck behind.
sMeshGroup TractorMesh()
{
    sMeshGroup mesh;
    Block(mesh, 0.0f, 0.55f, 0.9f, 0.9f, 0.75f, 2.2f, ePaint::TractorGreen); // bonnet
    Block(mesh, 0.0f, 1.3f, 1.8f, 0.7f, 0.05f, 0.4f, ePaint::Black);         // grille top
    Block(mesh, 0.0f, 0.55f, -0.7f, 1.2f, 0.7f, 1.2f, ePaint::TractorGreen); // seat box
    Block(mesh, 0.0f, 1.25f, -0.7f, 1.3f, 1.05f, 1.3f, ePaint::Glass);       // cab
    Block(mesh, 0.0f, 2.3f, -0.7f, 1.45f, 0.12f, 1.45f, ePaint::Cream);      // cab roof
    Block(mesh, 0.45f, 1.3f, 1.4f, 0.1f, 0.7f, 0.1f, ePaint::Black);         // exhaust
    Block(mesh, 0.0f, 2.42f, -0.7f, 0.25f, 0.12f, 0.25f, ePaint::Beacon);    // lamp
    Block(mesh, 0.0f, 0.35f, -2.2f, 0.4f, 0.15f, 1.0f, ePaint::Steel);       // hitch
    Block(mesh, 0.0f, 0.08f, -2.9f, 2.6f, 0.3f, 1.0f, ePaint::Red);          // mower deck
    for (const float side : {-1.0f, 1.0f})
    {
        Wheel(mesh, side * 0.85f, -0.7f, 0.75f, 0.45f, ePaint::Tyre, ePaint::Cream);
        Wheel(mesh, side * 0.7f, 1.4f, 0.42f, 0.3f, ePaint::Tyre, ePaint::Cream);
    }
    return mesh;
}

sMeshGroup MeshOf(const std::string& name)
{
    return name == "tractor" ? TractorMesh() : RecoveryTruckMesh();
}

std::string MaterialOf(const std::string& name)
{
    return "mover_" + name;
}

/// The movers' tint: the palette is drawn in its own colours.
constexpr float kTint[4] = {1.0f, 1.0f, 1.0f, 1.0f};

RenderFiles::sRgbaImage PaletteImage()
{
    RenderFiles::sRgbaImage image(kTextureSize, kTextureSize);
    const uint32_t cell = kTextureSize / kCells;
    for (uint32_t y = 0; y < kTextureSize; ++y)
        for (uint32_t x = 0; x < kTextureSize; ++x)
        {
            const uint32_t c = (y / cell) * kCells + x / cell;
            const uint32_t rgb = c < std::size(kPalette) ? kPalette[c] : 0x808080;
            uint8_t* p = image.At(x, y);
            p[0] = uint8_t(rgb >> 16);
            p[1] = uint8_t(rgb >> 8);
            p[2] = uint8_t(rgb);
            p[3] = 255;
        }
    return image;
}

} // namespace

const std::vector<sMoverModel>& MoverModels()
{
    static const std::vector<sMoverModel> models = {
        {"recovery_truck", "RecoveryTruck", 8.0f},
        {"tractor", "Tractor", 3.0f},
    };
    return models;
}

std::vector<uint8_t> WriteMoverModel(const std::string& name)
{
    using namespace RenderFiles::eRenderableFlag;
    RenderFiles::cModelBuilder model;
    const sMeshGroup mesh = MeshOf(name);
    // Nothing is cut out of a mover: with its tint, palette and vertices whole, no alpha test need run.
    const bool whole = kTint[3] >= 1.0f && PaletteImage().AlphaWhole() && mesh.VertexAlphaWhole();
    model.AddGroup(mesh, {"opaque", kShader, RenderFiles::MaterialKeyOf(MaterialOf(name))},
                   kCastsShadows | kReflectedInTrack | (whole ? kOpaqueAlpha : 0u));
    return RenderFiles::WriteModel(model.Finish());
}

std::vector<uint8_t> WriteMoverTextures(const std::string& name)
{
    RenderFiles::sTextureSource texture;
    texture.mName = MaterialOf(name) + "_paint";
    texture.mId = RenderFiles::TextureIdOf(texture.mName);
    texture.mStore = RenderFiles::eTextureStore::Argb;
    texture.mImage = PaletteImage();
    return RenderFiles::WriteTextureFile({RenderFiles::WriteTextureRecord(texture)});
}

std::vector<uint8_t> WriteMoverMaterials(const std::string& name)
{
    RenderFiles::sMaterialDesc m;
    m.mName = MaterialOf(name);
    m.mShader = kShader;
    const std::string shader = kShader;
    m.mTextures.push_back({shader + "_diffuse", MaterialOf(name) + "_paint", true});
    m.mConstants.push_back({shader + "_tint", {kTint[0], kTint[1], kTint[2], kTint[3]}});
    m.mConstants.push_back({shader + "_params", {0.35f, 24.0f, 0.0f, 0.0f}});
    return RenderFiles::WriteMaterialSet({m});
}
