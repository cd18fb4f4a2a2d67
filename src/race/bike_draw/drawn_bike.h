#pragma once
// The drawn bikes of a race. A bike shape is five models that move apart: the body with the tank,
// fairing, screen, seat, tail and exhaust; the forks with the bars, which turn about the steering axis
// and slide along it; the front wheel; the swing arm, which swings about its pivot; and the rear wheel.
// Each model holds three levels of detail. Their files are, for the shape folder F of a bike class,
// "F/body", "F/forks", "F/front_wheel", "F/swing_arm" and "F/rear_wheel" in the class's bike archive
// (a bike fitted with a part that changes its look, or of a model without a windscreen, draws a bodywork, an
// exhaust and a screen model in place of "F/body", each the fitted part's or the stock one),
// sharing the textures "F/bike.textures" and materials "F/bike.shaderinst"; "F/bike.rig" gives where
// the parts hinge, and "F/livery_KEY.textures" holds the paint of each livery, which stands in for the
// shape's own paint texture.
//
// Every drawn frame the bike follows its race bike's pose: the body takes the bike's frame, the wheels
// sit at the pose's wheel centres and spin by its wheel angles, the forks turn with the steering, and the
// forks and swing arm reach the wheels wherever the suspension has put them.
//
// A bike a player rides also has a cockpit, when its model names one: "F/cockpit" (tank, fairing top,
// clocks, screen, mirrors), which rides with the body, and "F/cockpit_bars" (top yoke, bars, levers),
// which turns with the forks. In a view that looks from the bike's own cockpit they are drawn in place of
// the body and forks, which every other view keeps; the bike model's cockpit cameras (cockpit_cameras.h)
// are loaded with them. The clocks move when the shape has them: "F/cockpit_needle" turns about the pivot
// the rig names by the engine's revs, and the digits "F/cockpit_speed_100", "F/cockpit_speed_10",
// "F/cockpit_speed_1" and "F/cockpit_gear", which sit in place in bike space, show the value their level
// of detail picks (ReadoutLevels).
#include "core/maths/matrix43.h"
#include "core/maths/vector3.h"
#include "core/maths/vector4.h"
#include "race/bike_draw/bike_shine.h"
#include "race/custom_livery/livery_image.h"
#include "render/model/shared_models.h"
#include "render/scene/scene_object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Model
{
class cModelInstanceBase;
class cModelInstanceFile;
} // namespace Model
namespace Pigmo2
{
class cTextureManager;
class cMaterialComboManager;
} // namespace Pigmo2
struct sBikePose;
class cLiveryTexture;
class cLiveryTextureSet;
class cRaceBike;
class RaceBikeList;
struct PlayerGameData;
struct BikeCustomisation;

enum class eBikePart
{
    Body,
    Forks,
    FrontWheel,
    SwingArm,
    RearWheel,
    Count
};
constexpr size_t kBikePartCount = static_cast<size_t>(eBikePart::Count);

/// "body", "forks", "front_wheel", "swing_arm", "rear_wheel".
const char* BikePartName(eBikePart part);

/// Where the parts hinge, in bike space (x right, y up, z forward; the origin on the ground midway
/// between the tyres' contact points), with the bike at rest.
struct sBikeRig
{
    Vector3 mSteeringHead;                   ///< The forks' model origin
    Vector3 mSteeringAxis{0.0f, 1.0f, 0.0f}; ///< Unit, up along the forks
    Vector3 mSwingArmPivot;                  ///< The swing arm's model origin
    Vector3 mWheelCentre[2];                 ///< Front, rear: the wheels' model origins at rest
    float mWheelRadius[2] = {0.3f, 0.3f};
    /// The rev counter's needle, when the cockpit has one: it turns clockwise, as the rider sees it, about
    /// mNeedleAxis through mNeedlePivot, by mNeedleSweep radians at mNeedleRevs.
    bool mHasNeedle = false;
    Vector3 mNeedlePivot;
    Vector3 mNeedleAxis{0.0f, 0.0f, -1.0f}; ///< Unit, out of the clocks' face towards the eye
    float mNeedleRevs = 14000.0f;
    float mNeedleSweep = 4.18879f;
};

/// Reads a rig text: lines "head x y z", "axis x y z", "pivot x y z", "front x y z r", "rear x y z r",
/// and for a cockpit with a needle all of "needle x y z", "needle_axis x y z" and "needle_sweep revs
/// radians". False when a line is missing or does not read.
bool ParseBikeRig(const std::string& text, sBikeRig& rig);

/// The frames of the five parts in bike space for a pose and a steering angle (radians about the
/// steering axis, positive to the right). The pose's wheel centres place the wheels; a pose whose wheel
/// centres are both zero (not yet read back) leaves them at rest.
std::array<Matrix43, kBikePartCount> BikePartFrames(const sBikeRig& rig, const sBikePose& pose, float steer);

/// The needle's frame in bike space for the engine's revs: turned from rest about the rig's axis, on its
/// pivot, no further than the end of the scale.
Matrix43 NeedleFrame(const sBikeRig& rig, float revs);

/// The cockpit's readouts: speed hundreds, tens and units, and the gear.
constexpr size_t kReadoutCount = 4;
/// The level of detail of each readout digit for a speed in the shown unit and a gear (0 neutral): 0 to 9
/// a digit, 10 the "N" of neutral, 11 blank (the speed's leading zeros).
constexpr int32_t kReadoutNeutral = 10, kReadoutBlank = 11;
std::array<int32_t, kReadoutCount> ReadoutLevels(float speed, int32_t gear);

/// The steering angle shown for the rider's steering input (-128..127) at a speed: full lock at a
/// standstill, less the faster the bike goes.
float ShownSteer(int32_t steering, float speedMph);

/// What a race bike looks like: its bike archive's shape folder (as "bike_kv_archive|kv") and livery key.
struct sBikeLook
{
    std::string mShapeFolder;
    std::string mLivery;                              ///< Empty: the shape's own paint
    std::string mModel;                               ///< The bike model key, which names its cockpit cameras
    bool mWithCockpit = false;                        ///< Load the cockpit and its cameras
    bool mKmh = false;                                ///< The clocks read km/h, else mph
    std::shared_ptr<const sLiveryImage> mCustomPaint; ///< A custom bike's own paint, or null
    /// Above 0, without a custom paint: the livery's (or shape's) paint is read back and this race number
    /// painted on its panels, for a bike ridden under another number than the one its livery carries.
    int mNumber = 0;
    /// Empty: the stock "F/body". Else the models of the shape folder drawn in its place with the body's frame:
    /// the bodywork first ("body_race_fairing"), then the exhaust and screen that ride on it.
    std::vector<std::string> mBodyModels;
};

/// Puts the body models of the parts the record has fitted (none: stock) on a look, leaving off the screen
/// when the look's bike model has no windscreen. Needs the parts catalogue; without it the look keeps its body.
void FitBodyModels(sBikeLook& look, const BikeCustomisation* bike);

/// The look of a bike model key: "kv_*" bikes use "bike_kv_archive|kv", the street class
/// "bike_ex_archive|ex"; the livery is "TEAM_MODEL" when a team is given.
sBikeLook BikeLookFor(const std::string& bikeModel, const std::string& team);
/// The look of a competitor block: its bike mesh, in the livery of the team of the built-in rider of its
/// name, or of the one whose bike and number it rides (a profile's name stands in for its rider's), with
/// the block's race number on its panels; with a cockpit when a player rides it and its model names one;
/// its clocks read in the unit of the racer's profile. A custom bike shows its custom bike record: the
/// shipped livery it names, or its own paint composed from the record and the rider's number, and the body
/// of its fitted parts.
sBikeLook BikeLookOf(const PlayerGameData& block);
/// Has a look without a custom paint wear a race number (above 0) that its livery does not carry.
void WearNumber(sBikeLook& look, int number);

/// A model's scene entry that culls itself out of some views: view index i draws it while bit i of
/// mViews is set, and passes of no view draw what view 0 draws.
class cViewMaskedObject : public Scene::cSceneObjectModelInstance
{
public:
    cViewMaskedObject(Scene::cSceneManager* manager, Model::cModelInstanceBase* instance, uint32_t views)
        : cSceneObjectModelInstance(manager, instance), mViews(views)
    {
    }
    /// The instance's visible flag is still kept for the view: the model is in it, drawn or not.
    bool IsVisible(Pigmo2::cView& view) override;
    bool CullAndAdd(Pigmo2::cView& view, uint32_t pass) override;
    bool DrawnIn(int32_t view) const;

    uint32_t mViews;
};

/// The bike lighting a drawing asks for: a light position, the fixed-state flag, brightness b, colour c,
/// glow strength d, glow factor e and the drawn alpha; and the weather's shine factors (bike_shine.h) that
/// the bodywork and parts, the wheels and the rider take.
struct sBikeLighting
{
    Vector3 mLight{0.0f, -1.0f, 0.0f};
    bool mFixed = false;
    float mBrightness = 1.0f;
    float mColour = 0.0f;
    float mGlowStrength = 0.0f;
    float mGlowFactor = 0.0f;
    uint8_t mAlpha = 255;
    std::array<float, kShineSurfaces> mShine{1.0f, 1.0f, 1.0f}; ///< By eShineSurface
};

enum class eBikeLightingSetUp
{
    Plain,
    Cartoon,
    Fixed,
    Glow,
    Coloured,
};

/// The set-up a lighting request draws with and the two values its materials read: the colour scale
/// (rgb, alpha in w) and the glow (rgb, strength in w).
struct sBikeLightingValues
{
    eBikeLightingSetUp mSetUp = eBikeLightingSetUp::Plain;
    Vector4 mColourScale{1.0f, 1.0f, 1.0f, 1.0f};
    Vector4 mGlow{0.0f, 0.0f, 0.0f, 0.0f};
};

/// Chooses the set-up in this order: without pixel shaders plain; with the cartoon cheat cartoon; with the
/// fixed flag fixed at colour 1; with a glow strength above 0 the glow at colour c x b and glow
/// (0.5, 0.5, 0.5, d x e x 0.5); with a colour above 0 coloured at c x b; otherwise plain.
sBikeLightingValues BikeLightingValues(const sBikeLighting& lighting, bool pixelShaders, bool cartoon);

/// One race bike on screen.
class cDrawnBike
{
public:
    /// Loads the parts and enters their scene objects into the managers of the directory that exist.
    /// Ok() is false, with the reason in the error, when a part or the rig cannot be read.
    /// The parts' geometry and the shape's textures come from the shared models, which must outlive the bike;
    /// without them the bike reads its own.
    cDrawnBike(const sBikeLook& look, std::string& error, Model::cSharedModels* shared = nullptr);
    /// Leaves the scene managers.
    ~cDrawnBike();
    cDrawnBike(const cDrawnBike&) = delete;
    cDrawnBike& operator=(const cDrawnBike&) = delete;

    bool Ok() const { return mOk; }
    /// A bike built with a custom paint shows this one in its place from the next frame drawn; false for a
    /// bike built without one, or when the paint cannot be written.
    bool Repaint(const sLiveryImage& paint);
    /// The composed paint the bike wears, or null for a shipped one.
    const cLiveryTexture* CustomPaint() const;

    /// Places the parts for the pose at the level of detail given (-1: the level of a bike alone at its
    /// distance from the camera, detail_levels.h), then tells the scene managers the bike moved.
    /// cockpitViews has bit i set while view i looks from this bike's cockpit.
    void Update(const sBikePose& pose, float steer, const Vector3& camera, int32_t level = -1,
                uint32_t cockpitViews = 0);

    int32_t Level() const { return mLevel; }
    const sBikeRig& Rig() const { return mRig; }
    Model::cModelInstanceFile& Part(eBikePart part) const { return *mParts[static_cast<size_t>(part)]; }
    /// The exhaust and screen models on a fitted bodywork.
    size_t MountedCount() const { return mMounted.size(); }
    Model::cModelInstanceFile& Mounted(size_t index) const { return *mMounted[index]; }
    /// Whether the last culling of that view saw the body, read from the draw half.
    bool VisibleInView(int32_t view) const;
    /// Scene objects entered, over all parts.
    size_t ObjectCount() const { return mObjects.size(); }
    bool HasCockpit() const { return mCockpit[0] != nullptr; }
    /// The needle and the readouts, when the cockpit has them.
    bool HasMovingClocks() const { return mNeedle != nullptr; }
    Model::cModelInstanceFile& Needle() const { return *mNeedle; }
    Model::cModelInstanceFile& Readout(size_t readout) const { return *mReadouts[readout]; }
    /// 0 the cockpit, 1 its bars; only when HasCockpit.
    Model::cModelInstanceFile& CockpitPart(int part) const { return *mCockpit[size_t(part)]; }
    /// Whether view i draws the body (false while it looks from the cockpit), and the cockpit.
    bool BodyDrawnInView(int32_t view) const;
    bool CockpitDrawnInView(int32_t view) const;
    /// Whether the bike is drawn at all: in every view, its shadow and its reflections.
    void SetDrawn(bool drawn);
    bool Drawn() const { return mDrawn; }
    /// Lights the bike's parts, and the rider given, for the frame being written, by "dx/pixel_shader" and
    /// "cheats/render/toon"; returns the set-up chosen.
    eBikeLightingSetUp SetBikeLightingMode(const sBikeLighting& lighting, Model::cModelInstanceBase* rider);

private:
    bool mOk = false;
    bool mDrawn = true;
    sBikeRig mRig;
    int32_t mLevel = 0;
    std::unique_ptr<Model::cSharedModels> mOwnShared; ///< Without a shared set: the shape's "F/bike" and parts
    std::unique_ptr<Pigmo2::cTextureManager> mLiveryTextures;
    std::unique_ptr<cLiveryTextureSet> mCustomTextures; ///< The composed paint over the rest
    std::unique_ptr<Pigmo2::cMaterialComboManager> mLiveryMaterials;
    std::array<std::unique_ptr<Model::cModelInstanceFile>, kBikePartCount> mParts;
    /// The exhaust and screen riding on a fitted bodywork, with the body's frame.
    std::vector<std::unique_ptr<Model::cModelInstanceFile>> mMounted;
    std::array<std::unique_ptr<Model::cModelInstanceFile>, 2> mCockpit;
    std::unique_ptr<Model::cModelInstanceFile> mNeedle;
    std::array<std::unique_ptr<Model::cModelInstanceFile>, kReadoutCount> mReadouts;
    bool mKmh = false;
    std::vector<std::unique_ptr<Scene::cSceneObject>> mObjects;
    /// The main-scene entries of the body and forks, and of the cockpit, whose views change.
    std::vector<cViewMaskedObject*> mOutside;
    std::vector<cViewMaskedObject*> mInside;

    /// Lists an instance with the frame driver and enters its scene objects; view-masked in the main scene
    /// when it is drawn outside the cockpit only.
    void Enter(Model::cModelInstanceFile* instance, bool outside);
    bool LoadCockpit(const sBikeLook& look, Pigmo2::cTextureManager* textures);
    void LoadClocks(const sBikeLook& look, Pigmo2::cTextureManager* textures);
    void UpdateClocks(const sBikePose& pose, const Matrix43& bike);
};

/// The drawn bikes of the race, one per race bike: the race flow creates them at race load, updates them
/// once per drawn frame with the camera it draws from, and releases them at unload.
class cDrawnBikes
{
public:
    /// One drawn bike per race bike, in the list's order, each with the look given for its index.
    /// False, naming the part, when a bike's models cannot be read; the bikes made so far stay.
    bool Create(const RaceBikeList& bikes, const std::vector<sBikeLook>& looks, std::string& error);
    /// As above, each bike with the look of its competitor block.
    bool Create(const RaceBikeList& bikes, std::string& error);
    /// The levels of detail are shared out among the bikes by their distance from the camera
    /// (detail_levels.h). cockpitViews[i] has bit v set while view v looks from bike i's cockpit (missing
    /// entries: none).
    void Update(const RaceBikeList& bikes, const Vector3& camera, const std::vector<uint32_t>& cockpitViews = {});
    void Release()
    {
        mBikes.clear();
        mShared.Clear();
    }

    size_t Count() const { return mBikes.size(); }
    cDrawnBike& Bike(size_t index) const { return *mBikes[index]; }
    void SetDrawn(bool drawn);

private:
    Model::cSharedModels mShared; ///< Outlives the bikes, whose parts draw its geometry
    std::vector<std::unique_ptr<cDrawnBike>> mBikes;
    std::vector<float> mDistances; ///< Of the last update, metres; -1 for a hidden bike
    std::vector<int32_t> mLevels;
};
