#pragma once
// The bikes' models, made from a short description per bike class ("bikes/CLASS.bike"): the five parts
// that the race draws apart (body, forks, front wheel, swing arm, rear wheel), each with three levels of
// detail; the rig that says where they hinge; the shape's textures and materials; and one paint texture
// per livery, in the team's colours with the rider's race number.

#include "render_files/material_set.h"
#include "render_files/model_writer.h"
#include "render_files/texture_file.h"

#include <array>
#include <string>
#include <vector>

namespace Bikes
{

/// One section of a lofted panel: a rounded shape between bottom and top, half width wide.
struct sStation
{
    float mZ = 0.0f, mBottom = 0.0f, mTop = 0.0f, mHalfWidth = 0.0f;
};

/// A bike class's shape in the race's bike frame: the origin on the ground under the front axle, as the
/// physics places the wheels and the cameras ride. Its description measures z from midway between the
/// tyres, which the reader moves to that frame.
struct sBikeShape
{
    float mWheelbase = 1.4f;
    float mWheelRadius[2] = {0.3f, 0.3f}; ///< Front, rear
    float mTyreWidth[2] = {0.12f, 0.18f};
    float mRakeDegrees = 24.0f;
    float mHeadHeight = 0.9f;
    float mPivotZ = -0.14f, mPivotY = 0.45f;
    std::vector<sStation> mFairing, mTank, mTail;
    float mScreen[5] = {};                ///< Bottom z, bottom y, top z, top y, half width
    float mExhaust[5] = {};               ///< Front z, front y, back z, back y, radius
    float mPaint[6] = {1, 1, 1, 0, 0, 0}; ///< The shape's own base and stripe colours
};

/// Reads a description; false with the line and reason on a bad or missing value.
bool ParseBikeShape(const std::string& text, sBikeShape& shape, int& line, std::string& reason);

/// The shader of every part but the paint: the lit objects' own, with the bike's shine by weather.
inline constexpr const char* kPartShader = "bike_part";

/// Triangles per level of detail are kept near these, whole bike.
constexpr std::array<int, 3> kTriangleTargets = {3000, 1000, 400};

enum class ePart
{
    Body,
    Forks,
    FrontWheel,
    SwingArm,
    RearWheel,
    Count
};
constexpr size_t kPartCount = size_t(ePart::Count);
/// The part's entry name without extension, as the race reads it.
const char* PartName(ePart part);

/// The looks a street bike's parts give it. The stock body holds the stock panels, exhaust and screen in one
/// model; a bike with a fitted part of its own look draws a bare bodywork model with an exhaust and a screen
/// model beside it in its place, each the fitted one or stock, so that parts of different categories combine.
enum class eExhaust
{
    Stock,
    SlipOn,
    Sport,
    Race,
    Count,
    None = Count ///< A body built without one
};
enum class eScreen
{
    Stock,
    DoubleBubble,
    Race,
    SmokedRace,
    Count,
    None = Count
};
enum class eBodywork
{
    Stock,
    LightPanels,
    CarbonPanels,
    RaceFairing,
    Count
};
constexpr size_t kExhaustCount = size_t(eExhaust::Count);
constexpr size_t kScreenCount = size_t(eScreen::Count);
constexpr size_t kBodyworkCount = size_t(eBodywork::Count);
/// The models' entry names without extension, as the parts catalogue names them: "exhaust",
/// "exhaust_slip_on", "exhaust_sport", "exhaust_race"; "screen", "screen_double_bubble", "screen_race",
/// "screen_smoked_race"; "body_panels", "body_light_panels", "body_carbon_panels", "body_race_fairing".
const char* ExhaustModelName(eExhaust exhaust);
const char* ScreenModelName(eScreen screen);
const char* BodyworkModelName(eBodywork kit);

/// What one body model is built with.
struct sBodyChoice
{
    eBodywork mBodywork = eBodywork::Stock;
    eExhaust mExhaust = eExhaust::Stock;
    eScreen mScreen = eScreen::Stock;
};

struct sBikeArt
{
    std::array<RenderFiles::sModelRecord, kPartCount> mParts;
    std::array<RenderFiles::sModelRecord, kBodyworkCount> mBodywork; ///< Without exhaust and screen
    std::array<RenderFiles::sModelRecord, kExhaustCount> mExhausts;
    std::array<RenderFiles::sModelRecord, kScreenCount> mScreens;
    std::array<size_t, 3> mTriangles{}; ///< Per level, all parts
    /// Per level, each model apart.
    std::array<std::array<size_t, 3>, kBodyworkCount> mBodyworkTriangles{};
    std::array<std::array<size_t, 3>, kExhaustCount> mExhaustTriangles{};
    std::array<std::array<size_t, 3>, kScreenCount> mScreenTriangles{};
    std::string mRig; ///< The rig text
    std::vector<RenderFiles::sMaterialDesc> mMaterials;
};

/// The parts, rig and materials of a shape.
sBikeArt BuildBikeArt(const sBikeShape& shape);

/// The menus' stand that a bike stands on, drawn with the shape's materials: a round plinth centred on
/// its origin, kStandHeight metres tall.
constexpr float kStandHeight = 0.07f;
RenderFiles::sModelRecord BuildStandModel();
/// The single-sided stand for a shape: the same plinth with a post on the bike's left, behind the middle of
/// the wheelbase, whose pin reaches in to the rear axle. The menus stand it 2.5 cm to the bike's left.
RenderFiles::sModelRecord BuildSingleSidedStandModel(const sBikeShape& shape);
constexpr float kSingleSidedOffset = 0.025f; ///< Metres

/// The paint texture ("paint"): base colour, stripes, invented marks and the race number on both
/// sides and the tail; a number of 0 or less leaves the number panels blank.
RenderFiles::sRgbaImage PaintImage(const float base[3], const float stripe[3], int number);
/// The shape's texture file: its own paint, the parts, tyre and clock textures.
std::vector<uint8_t> ShapeTextures(const sBikeShape& shape);
/// A livery's texture file: its paint alone.
std::vector<uint8_t> LiveryTextures(const float base[3], const float stripe[3], int number);

} // namespace Bikes
