#pragma once
// The rider's model, made round the skeleton's bind pose: a helmet with its chin bar and tinted visor in a
// lighter rim, leathers that narrow to the waist with the hump behind the neck, armour on the shoulders and
// the team's stripes down the arms, legs and sides, gloves and boots, in three levels of detail. Each vertex follows
// the bone of its limb, blended with the next bone near a joint, so that elbows, knees and the spine bend
// smoothly. Colours come from a small palette texture, "leathers", whose blocks each livery repaints; every
// quad takes one block whole, so no colour bleeds across another. The race number's board on the back is
// the one part mapped across a picture: the texture's top right quarter, which each rider's livery paints.
#include "render_files/material_set.h"
#include "render_files/model_writer.h"
#include "render_files/texture_file.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace RiderMesh
{

/// Bytes a vertex: position, normal, colour, texture coordinates, four blend weights, four bone bytes.
constexpr uint32_t kVertexStride = 56;

/// Triangles per level of detail are kept near these.
constexpr std::array<int, 3> kTriangleTargets = {2600, 1050, 600};

enum class ePaint
{
    Leathers,
    Stripe,
    Dark, ///< Gloves and boots
    Visor,
    Helmet,
    HelmetStripe,
    Slider,   ///< Knee and elbow sliders
    VisorRim, ///< The lighter seal round the visor
    Count
};

/// The palette's texture coordinates of a paint.
void PaintUv(ePaint paint, float& u, float& v);

struct sRiderArt
{
    RenderFiles::sModelRecord mModel;
    std::array<size_t, 3> mTriangles{}; ///< Per level
    std::vector<RenderFiles::sMaterialDesc> mMaterials;
};

/// The cuts of rider the game dresses. The race's riders wear the racing leathers; the menus also seat a
/// street racer (leathers of another cut: a rounder helmet with a smaller chin bar, a low hump) and a street
/// fighter (a textile jacket with looser sleeves, armour at the shoulders, elbows and back in place of the
/// hump, no knee sliders, and a wide tinted visor without a rim). Every cut is skinned to the same skeleton
/// and painted by the same palette, so any leathers fit any cut.
enum class eRiderCut
{
    Racing,
    StreetRacer,
    StreetFighter,
};

sRiderArt BuildRiderArt(eRiderCut cut = eRiderCut::Racing);

/// The palette in a team's colours: leathers in the base colour, stripes and helmet in the stripe colour;
/// beside it the board of the race number worn on the back (a number of 0 or less leaves it the base colour).
RenderFiles::sRgbaImage LeathersImage(const float base[3], const float stripe[3], int number = 0);
/// A texture file holding the palette as "leathers".
std::vector<uint8_t> LeathersTextures(const float base[3], const float stripe[3], int number = 0);

/// The street riders' palette: a near-black jacket and trousers shot with the team's base colour, the
/// stripes in that colour, brown gloves and boots, the helmet in the stripe colour striped in the base, and
/// dull sliders; the number board as on the championship leathers.
RenderFiles::sRgbaImage StreetLeathersImage(const float base[3], const float stripe[3], int number = 0);
/// A texture file holding the street palette as "leathers".
std::vector<uint8_t> StreetLeathersTextures(const float base[3], const float stripe[3], int number = 0);

} // namespace RiderMesh
