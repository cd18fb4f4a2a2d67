// The bikes: descriptions that cannot make a bike are refused with their line and reason; the built
// files of both classes read back through the game's mounts and readers with their five parts at three
// levels of detail, the rig, textures and liveries; and a drawn bike on the OpenGL device (Mesa's
// software renderer) through the catalogue's materials shows a motorbike.

#include "built_data.h"
#include "datagen_run.h"

#include "../../render/model/model_test_support.h"
#include "../../render/render_test_support.h"
#include "../../render/shader/catalogue/catalogue_files.h"
#include "../../render/shader/gl_test_device.h"

#include "bikes/bike_geometry.h"
#include "bikes/bike_models.h"
#include "bikes/bike_rules.h"
#include "bikes/cockpit_models.h"
#include "data/game_tables.h"
#include "frontend/carousel/picker_carousel.h"
#include "race/bike_draw/cockpit_cameras.h"
#include "race/bike_draw/drawn_bike.h"
#include "race/custom_livery/bike_livery.h"
#include "race/custom_livery/paint_pattern.h"
#include "race/custom_livery/parts_catalogue.h"
#include "race/custom_livery/shipped_paint.h"
#include "race/race_bike.h"
#include "render/bucket/view.h"
#include "render/geometry/draw_primitive.h"
#include "render/lighting/environment_lighting.h"
#include "render/model/model_file.h"
#include "render/model/model_instance.h"
#include "render/scene/scene_manager.h"
#include "render/scene/scene_manager_directory.h"
#include "render/texture/texture_manager.h"
#include "rider_anim/rider_skeleton.h"
#include "scripting/lua_state.h"
#include "storage/files/handles.h"

#include <gtest/gtest.h>

#include <variant>

#include <algorithm>
#include <cmath>
#include <set>

namespace fs = std::filesystem;

namespace
{

std::string Asset(const std::string& path)
{
    std::ifstream in(ProjectAssets() / path);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

/// The shipped description with one line replaced (or, with an empty from, one line added).
std::string Edited(const std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return text + to + "\n";
    std::string out = text;
    const size_t at = out.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? out : out.replace(at, from.size(), to);
}

TEST(BikeShapes, TheShippedShapesMakeBikesWithinTheirTriangleBudgets)
{
    for (const char* name : {"kv", "ex"})
    {
        SCOPED_TRACE(name);
        Bikes::sBikeShape shape;
        int line = 0;
        std::string reason;
        ASSERT_TRUE(Bikes::ParseBikeShape(Asset(std::string("bikes/") + name + ".bike"), shape, line, reason))
            << line << ": " << reason;
        const Bikes::sBikeArt art = Bikes::BuildBikeArt(shape);
        for (int level = 0; level < 3; ++level)
        {
            EXPECT_LE(art.mTriangles[size_t(level)], size_t(Bikes::kTriangleTargets[size_t(level)] * 6 / 5)) << level;
            EXPECT_GE(art.mTriangles[size_t(level)], size_t(Bikes::kTriangleTargets[size_t(level)] / 2)) << level;
            // The same budget holds for the heaviest set of fitted parts, which replace the stock body's three.
            const size_t l = size_t(level);
            const size_t stock =
                art.mBodyworkTriangles[0][l] + art.mExhaustTriangles[0][l] + art.mScreenTriangles[0][l];
            size_t heaviest = 0;
            for (const auto& kit : art.mBodyworkTriangles)
                for (const auto& exhaust : art.mExhaustTriangles)
                    for (const auto& screen : art.mScreenTriangles)
                        heaviest = std::max(heaviest, kit[l] + exhaust[l] + screen[l]);
            EXPECT_LE(art.mTriangles[l] - stock + heaviest, size_t(Bikes::kTriangleTargets[l] * 6 / 5)) << level;
        }
        // Each part casts every level in a call for each run of flags: the body's double-sided screen sits
        // between its other materials.
        for (const RenderFiles::sModelRecord& part : art.mParts)
            for (int32_t level = 0; level < 3; ++level)
            {
                SCOPED_TRACE(level);
                uint32_t drawn = 0, cast = 0, calls = 0;
                for (const RenderFiles::sRenderableRecord& record : part.mRenderables)
                {
                    const auto* geom = std::get_if<RenderFiles::sGeomRenderable>(&record);
                    if (!geom)
                        continue;
                    for (const RenderFiles::sRenderItemRecord& item : geom->mItems)
                        if (item.mLevel != level)
                            continue;
                        else if (item.mBucket == "KV_Real_time_shadow_caster_Z")
                        {
                            EXPECT_EQ(geom->mItems.size(), 1u);
                            cast += geom->mDraw.mIndexCount;
                            ++calls;
                        }
                        else if (item.mBucket == "opaque")
                            drawn += geom->mDraw.mIndexCount;
                }
                EXPECT_GT(drawn, 0u);
                EXPECT_EQ(cast, drawn);
                EXPECT_GE(calls, 1u);
                EXPECT_LE(calls, 3u);
            }

        // The forks reach the front axle along the rake, and the rig says so.
        sBikeRig rig;
        ASSERT_TRUE(ParseBikeRig(art.mRig, rig)) << art.mRig;
        const Vector3 down = rig.mWheelCentre[0] - rig.mSteeringHead;
        const float along = Vector3Dot(down, rig.mSteeringAxis);
        EXPECT_LT(Vector3Length(down - rig.mSteeringAxis * along), 1e-3f);
        EXPECT_NEAR(rig.mWheelCentre[0].z - rig.mWheelCentre[1].z, shape.mWheelbase, 1e-3f);
        EXPECT_NEAR(rig.mWheelRadius[1], shape.mWheelRadius[1], 1e-3f);

        // The bike stands in the race's frame, where the physics reads its wheels back: the front axle over
        // the origin. The front-wheel camera's mount, 0.683 m up and 0.07 m ahead of it, clears the body's
        // panels, and the rider sits on the seat with the hands at the bars.
        EXPECT_NEAR(rig.mWheelCentre[0].z, 0.0f, 1e-4f);
        const Vector3 mount(0.0f, 0.683f, 0.07f);
        for (const std::vector<Bikes::sStation>* panel : {&shape.mFairing, &shape.mTank, &shape.mTail})
            for (size_t i = 0; i + 1 < panel->size(); ++i)
            {
                const Bikes::sStation &a = (*panel)[i], &b = (*panel)[i + 1];
                if (mount.z > a.mZ || mount.z < b.mZ)
                    continue;
                const float t = (a.mZ - mount.z) / (a.mZ - b.mZ);
                const float bottom = a.mBottom + (b.mBottom - a.mBottom) * t, top = a.mTop + (b.mTop - a.mTop) * t;
                EXPECT_TRUE(mount.y < bottom - 0.01f || mount.y > top + 0.01f) << bottom << " " << top;
            }
        const Vector3 pelvis = RiderAnim::Joint(RiderAnim::eJoint::Pelvis).mBindPosition;
        EXPECT_LT(pelvis.z, shape.mTank.back().mZ);
        EXPECT_GT(pelvis.z, shape.mTail.back().mZ);
        EXPECT_NEAR(RiderAnim::Joint(RiderAnim::eJoint::HandR).mBindPosition.z, rig.mSteeringHead.z, 0.15f);

        // The silencer passes the swing arm's right beam (0.04 m out from the tyre, 0.02 m thick each side)
        // on the outside, where the arm's line crosses it.
        const float beamOuter = 0.5f * shape.mTyreWidth[1] + 0.06f;
        EXPECT_GT(Bikes::SilencerFront(shape).x - shape.mExhaust[4], beamOuter);
        EXPECT_GT(Bikes::SilencerBack(shape).x - shape.mExhaust[4] * 0.85f, beamOuter);

        // The same rider sits on every class: the bars bend to put the grips in the hands, the pegs sit
        // under the boots' soles, and the silencer starts behind the right peg and boot.
        const Vector3 knuckles = RiderAnim::Joint(RiderAnim::eJoint::FingersR).mBindPosition;
        const Vector3 barRoot(0.5f * shape.mTyreWidth[0] + 0.045f, 0.0f, 0.0f);
        const Vector3 barEnd = Bikes::BarEnd(shape, barRoot, 0.15f, 1.0f);
        const Vector3 grip = rig.mSteeringHead + barEnd - (barEnd - barRoot) * 0.15f;
        EXPECT_LT(Vector3Length(grip - knuckles), 0.015f);
        EXPECT_GT(Vector3Length(barEnd - barRoot), 0.2f);
        EXPECT_LT(Vector3Length(barEnd - barRoot), 0.3f);
        const Vector3 ankle = RiderAnim::Joint(RiderAnim::eJoint::FootR).mBindPosition;
        const Vector3 ball = RiderAnim::Joint(RiderAnim::eJoint::ToesR).mBindPosition;
        const Vector3 peg = Bikes::PegMiddle(1.0f);
        const Vector3 foot = (ball - ankle) * (1.0f / Vector3Length(ball - ankle));
        const Vector3 fromBall = peg - ball;
        const float square = Vector3Length(fromBall - foot * Vector3Dot(fromBall, foot));
        EXPECT_GT(square, 0.045f + Bikes::kPegRadius); // the boot's half depth
        EXPECT_LT(square, 0.045f + Bikes::kPegRadius + 0.01f);
        EXPECT_LT(peg.y, ball.y - 0.03f);
        EXPECT_LT(Bikes::SilencerFront(shape).z, peg.z - Bikes::kPegRadius - 0.005f);

        // The cockpit is finer than the nearest level; from both eyes the rider looks over the screen's
        // rim at the road, sitting behind the tank.
        const Bikes::sCockpitArt cockpit = Bikes::BuildCockpitArt(shape);
        EXPECT_GT(cockpit.mTriangles, art.mTriangles[0] / 2);
        EXPECT_LT(cockpit.mTriangles, size_t(Bikes::kTriangleTargets[0] * 2));
        for (int set = 0; set < 2; ++set)
        {
            const Vector3 eye = Bikes::CockpitEye(shape, set);
            EXPECT_GT(eye.y, shape.mScreen[3] + 0.05f) << set;
            EXPECT_LT(eye.z, shape.mTank.back().mZ) << set;
            EXPECT_GT(eye.z, shape.mTail.back().mZ) << set;
        }
        // The rev counter's needle turns about an axis out of the clocks' face at the rider's eye.
        ASSERT_TRUE(ParseBikeRig(art.mRig + cockpit.mRig, rig)) << cockpit.mRig;
        ASSERT_TRUE(rig.mHasNeedle);
        const Vector3 toEye = Bikes::CockpitEye(shape, 0) - rig.mNeedlePivot;
        EXPECT_GT(Vector3Dot(rig.mNeedleAxis, toEye), 0.99f * Vector3Length(toEye));
        EXPECT_GT(rig.mNeedlePivot.z, shape.mTank.front().mZ);
        EXPECT_LT(rig.mNeedlePivot.z, shape.mScreen[0]);
    }
}

// The single-sided stand is the round plinth with a post on the bike's left whose pin reaches the rear
// axle's height, over the plinth's own top.
TEST(BikeShapes, TheSingleSidedStandsPostReachesTheRearAxle)
{
    for (const char* name : {"kv", "ex"})
    {
        SCOPED_TRACE(name);
        Bikes::sBikeShape shape;
        int line = 0;
        std::string reason;
        ASSERT_TRUE(Bikes::ParseBikeShape(Asset(std::string("bikes/") + name + ".bike"), shape, line, reason));
        const RenderFiles::sModelRecord round = Bikes::BuildStandModel();
        const RenderFiles::sModelRecord single = Bikes::BuildSingleSidedStandModel(shape);
        EXPECT_NEAR(round.mBounds.mBox.mMax.y, Bikes::kStandHeight, 1e-4f);
        EXPECT_NEAR(single.mBounds.mBox.mMax.y, Bikes::RearAxle(shape).y + Bikes::kStandHeight + 0.014f, 0.003f);
        // The plinth is the same: the post stands on it, inside its rim.
        EXPECT_NEAR(single.mBounds.mBox.mMin.x, round.mBounds.mBox.mMin.x, 1e-4f);
        EXPECT_NEAR(single.mBounds.mBox.mMax.z, round.mBounds.mBox.mMax.z, 1e-4f);
    }
}

TEST(BikeShapes, ABadDescriptionIsRefusedWithItsLineAndReason)
{
    const std::string kv = Asset("bikes/kv.bike");
    struct sCase
    {
        const char* mFrom;
        const char* mTo;
        int mLine; ///< 1: the edited line, 0: the whole description, -1: the added line
        const char* mReason;
    } cases[] = {
        {"", "spoiler 1 2 3", -1, "unknown key"},
        {"wheelbase 1.42", "wheelbase long", 1, "needs 1 numbers"},
        {"fairing 0.92 0.72 0.94 0.13", "fairing 1.20 0.72 0.94 0.13", 1, "from the front back"},
        {"tank 0.22 0.82 1.10 0.19", "tank 0.22 1.20 1.10 0.19", 1, "top above its bottom"},
        {"rake 24", "# no rake", 0, "missing"},
        {"head_height 0.90", "head_height 0.20", 0, "cannot make a bike"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.mTo);
        Bikes::sBikeShape shape;
        int line = 0;
        std::string reason;
        const std::string text = Edited(kv, c.mFrom, c.mTo);
        EXPECT_FALSE(Bikes::ParseBikeShape(text, shape, line, reason));
        EXPECT_NE(reason.find(c.mReason), std::string::npos) << reason;
        const std::string before = text.substr(0, text.find(c.mLine < 0 ? c.mTo : c.mFrom[0] ? c.mTo : c.mFrom));
        const int edited = 1 + int(std::count(before.begin(), before.end(), '\n'));
        EXPECT_EQ(line, c.mLine == 0 ? 0 : edited);
    }
}

TEST(BikeShapes, ABadDescriptionStopsTheBuildNamingItsFile)
{
    cDatagenWorkspace work;
    work.EditAsset("bikes/ex.bike", "rake 25", "rake steep");
    const sDatagenRun run = work.Run();
    EXPECT_NE(run.mExitCode, 0);
    EXPECT_NE(run.mErrors.find("assets/bikes/ex.bike:5: 'rake' needs 1 numbers"), std::string::npos) << run.mErrors;
}

TEST(BikeShapes, TheRidersGiveEachLiveryItsNumberOnce)
{
    const std::string riders = R"(riders = {
        rider_01 = { name = "A", team = "zephyr", number = 7, bike_mesh = "kv_b2" },
        rider_02 = { name = "B", team = "zephyr", number = 9, bike_mesh = "kv_b2" },
        rider_03 = { name = "C", team = "halvard", number = 31, bike_mesh = "ex_a1" },
    })";
    const std::vector<sBikeLivery> kv = RiderLiveries(riders, "kv");
    ASSERT_EQ(kv.size(), 1u);
    EXPECT_EQ(kv[0].mKey, "zephyr_kv_b2");
    EXPECT_EQ(kv[0].mNumber, 7);
    const std::vector<sBikeLivery> ex = RiderLiveries(riders, "ex");
    ASSERT_EQ(ex.size(), 1u);
    EXPECT_EQ(ex[0].mKey, "halvard_ex_a1");
    EXPECT_EQ(ex[0].mNumber, 31);
}

/// The data folder made by the real builder, mounted as the game mounts it.
using BikeReadback = cMountedDataTest;

TEST_F(BikeReadback, EveryPartOfBothClassesReadsWithThreeLevelsOfDetail)
{
    ModelTest::cModelWorld world(RenderTest::MakeDevice(false, 16, 16));
    for (const char* folder : {"bike_kv_archive|kv", "bike_ex_archive|ex"})
    {
        SCOPED_TRACE(folder);
        Pigmo2::cTextureManager textures(std::string(folder) + "/bike", true);
        ASSERT_EQ(textures.Count(), 6u);
        for (const char* name : {"paint", "parts", "tyre", "disc", "clocks", "dash"})
        {
            const Pigmo2::cTexture* texture = textures.FindByName(name);
            ASSERT_NE(texture, nullptr) << name;
        }
        // The parts, and the bodywork, exhaust and screen models that fitted parts draw in place of the body.
        std::vector<std::string> parts;
        for (size_t p = 0; p < kBikePartCount; ++p)
            parts.push_back(BikePartName(eBikePart(p)));
        for (size_t k = 0; k < Bikes::kBodyworkCount; ++k)
            parts.push_back(Bikes::BodyworkModelName(Bikes::eBodywork(k)));
        for (size_t e = 0; e < Bikes::kExhaustCount; ++e)
            parts.push_back(Bikes::ExhaustModelName(Bikes::eExhaust(e)));
        for (size_t c = 0; c < Bikes::kScreenCount; ++c)
            parts.push_back(Bikes::ScreenModelName(Bikes::eScreen(c)));
        for (const std::string& part : parts)
        {
            const std::string name = std::string(folder) + "/" + part;
            SCOPED_TRACE(name);
            Model::cModelFile model(name, &textures, nullptr, false, false);
            ASSERT_GT(model.RenderableCount(), 0u);
            EXPECT_TRUE(model.CastsShadows());
            EXPECT_TRUE(model.IsReflectedInTrack());
            std::set<int32_t> levels;
            for (size_t e = 0; e < model.EntryCount(); ++e)
                if (!model.Entry(e).mItems.empty())
                    levels.insert(model.Entry(e).mLevel);
            EXPECT_EQ(levels, (std::set<int32_t>{0, 1, 2}));
        }
        Loader rig;
        ASSERT_TRUE(rig.OpenQuiet((std::string(folder) + "/bike.rig").c_str()));
        // The cockpit has one level and no shadow of its own; the body's stands for it.
        for (const char* name : {"/cockpit", "/cockpit_bars"})
        {
            Model::cModelFile model(std::string(folder) + name, &textures, nullptr, false, false);
            ASSERT_GT(model.RenderableCount(), 0u) << name;
            EXPECT_FALSE(model.CastsShadows()) << name;
            for (size_t e = 0; e < model.EntryCount(); ++e)
                EXPECT_EQ(model.Entry(e).mLevel, 0) << name;
        }
        // Each readout shows a digit or the gear's "N" by its level of detail; past those it shows nothing.
        for (const char* name : {"/cockpit_speed_100", "/cockpit_speed_10", "/cockpit_speed_1", "/cockpit_gear"})
        {
            Model::cModelFile model(std::string(folder) + name, &textures, nullptr, false, false);
            std::set<int32_t> levels;
            for (size_t e = 0; e < model.EntryCount(); ++e)
                if (!model.Entry(e).mItems.empty())
                    levels.insert(model.Entry(e).mLevel);
            EXPECT_EQ(levels, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, kReadoutNeutral})) << name;
        }
        Model::cModelFile needle(std::string(folder) + "/cockpit_needle", &textures, nullptr, false, false);
        EXPECT_GT(needle.RenderableCount(), 0u);
        EXPECT_FALSE(needle.CastsShadows());
    }
    // Every part of the catalogue with a look names a street body that the builder makes.
    cPartsCatalogue catalogue;
    int line = 0;
    std::string reason;
    ASSERT_TRUE(catalogue.Parse(Asset("frontend/bike_parts.params"), line, reason)) << line << ": " << reason;
    size_t meshes = 0;
    for (int32_t n = 0; n < catalogue.NodeCount(); ++n)
        if (const std::string& mesh = catalogue.Node(n).mMesh; !mesh.empty())
        {
            ++meshes;
            EXPECT_TRUE(VesProbe(("bike_ex_archive|ex/" + mesh + ".caff").c_str())) << mesh;
        }
    EXPECT_EQ(meshes, Bikes::kBodyworkCount + Bikes::kExhaustCount + Bikes::kScreenCount);
    // Every bike model has its cockpit cameras' tuning, with the eye where its shape puts it.
    const std::string key = "ex_c2";
    const sCockpitCameras& cameras = LoadCockpitCameras(key, "bike_ex_archive|ex");
    EXPECT_GT(cameras.mSets[0]->mPosY.Value(), 1.2f);
    EXPECT_LT(cameras.mSets[1]->mPosZ.Value(), cameras.mSets[0]->mPosZ.Value()) << "the second view sits further back";
    // A livery holds its paint alone; the rest falls back to the shape's.
    Pigmo2::cTextureManager shape("bike_kv_archive|kv/bike", true);
    Pigmo2::cLocalTextureManager livery("bike_kv_archive|kv/livery_zephyr_kv_b2", &shape, true);
    EXPECT_EQ(livery.Count(), 1u);
    EXPECT_NE(livery.FindByName("paint"), shape.FindByName("paint"));
    EXPECT_EQ(livery.FindByName("tyre"), shape.FindByName("tyre"));
}

// Each built-in rider's bike as the rider picker shows it wears his own number: its livery is the one
// baked with it, so painting his number on that paint again changes next to nothing (the shipped paint is
// compressed, which blurs a few texels of the panels' dark rims), and another number changes the panels.
TEST_F(BikeReadback, EveryBuiltInRidersPickerBikeWearsHisNumber)
{
    Scripting::SetScriptLookupHook([](const char* name) {
        return std::make_unique<Scripting::LuaScript>(("scripts/" + std::string(name) + ".English.lua").c_str());
    });
    ASSERT_TRUE(LoadTeams() && LoadBikeModels() && LoadRiders());
    std::vector<const BuiltInRiderData*> riders;
    for (const auto& rider : GameTables().mRiders)
        riders.push_back(rider.get());
    const std::vector<sCarouselItem> items = CarouselItemsOfRiders(riders);
    ASSERT_EQ(items.size(), 42u);
    const auto changed = [](const sLiveryImage& a, const sLiveryImage& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.mRgba.size(); i += 4)
            n += std::abs(int(a.mRgba[i]) - int(b.mRgba[i])) + std::abs(int(a.mRgba[i + 1]) - int(b.mRgba[i + 1])) +
                     std::abs(int(a.mRgba[i + 2]) - int(b.mRgba[i + 2])) >
                 96;
        return n;
    };
    for (size_t i = 0; i < riders.size(); ++i)
    {
        const BuiltInRiderData& rider = *riders[i];
        const int number = rider.mSave->mNumber;
        SCOPED_TRACE(std::string(rider.mName.Text()) + " #" + std::to_string(number));
        const sBikeLook& look = items[i].mBike;
        EXPECT_EQ(look.mLivery,
                  std::string(GetTeamData(rider.mTeam.mIndex)->mKey.Text()) + "_" + rider.mBikeMesh.Text());
        EXPECT_EQ(ShippedLiveryNumber(look.mLivery), number);
        sLiveryImage shipped;
        ASSERT_TRUE(ReadPaintTexture(look.mShapeFolder + "/livery_" + look.mLivery, shipped));
        ASSERT_EQ(shipped.mWidth, 256);
        sLiveryImage same = shipped, other = shipped;
        PaintNumberPanels(same, number);
        PaintNumberPanels(other, number == 11 ? 77 : 11);
        EXPECT_LT(changed(shipped, same), 40u);
        EXPECT_GT(changed(shipped, other), 60u) << "a segment or more differs on each panel";
    }
    ClearGameTables();
    Scripting::SetScriptLookupHook(nullptr);
}

/// A lit picture of a drawn bike from the side and three-quarters front, with the colours it shows.
class BikePicture : public BikeReadback
{
};

struct sShot
{
    const char* mFile;
    Vector3 mCamera;
    float mLean;
    bool mAsTheGame = false; ///< Turned left for right, as the race's and menus' cameras show it
};

TEST_F(BikePicture, ADrawnBikeShowsAMotorbikeInItsLivery)
{
    constexpr uint32_t kWidth = 480, kHeight = 360;
    std::unique_ptr<Gfx::IDevice> device;
    MakeTestGlDevice(kWidth, kHeight, device);
    if (!device)
        GTEST_SKIP() << "no OpenGL device";
    ModelTest::cModelWorld world(std::move(device));
    Pigmo2::cDrawPrimitive draw;
    auto files = CatalogueTest::CatalogueFiles();
    ASSERT_NO_FATAL_FAILURE(CatalogueTest::UseCatalogueShaders(world, files, {"Models", "Bikes"}));
    cEnvironmentLighting lighting;
    lighting.BeginTrackLoad();
    lighting.EndTrackLoad();
    Scene::cSceneManagerDirectory directory;
    directory.Register(std::make_unique<Scene::cSceneManagerBasic>("main"));
    Scene::cSceneManagerBasic& main = *static_cast<Scene::cSceneManagerBasic*>(directory.Find("main"));

    std::string error;
    auto kv = std::make_unique<cDrawnBike>(BikeLookFor("kv_b2", "zephyr"), error);
    ASSERT_TRUE(kv->Ok()) << error;
    EXPECT_EQ(kv->ObjectCount(), 3 * kBikePartCount) << "in main, shadowcaster and reflection_track";
    auto ex = std::make_unique<cDrawnBike>(BikeLookFor("ex_a1", "halvard"), error);
    ASSERT_TRUE(ex->Ok()) << error;

    /// Draws the bike alone (the other stands far behind the camera) and counts what it shows.
    struct sCount
    {
        size_t mCovered = 0, mDark = 0, mBlue = 0;
    };
    RenderTest::sPixels last;
    const auto shoot = [&](cDrawnBike& bike, cDrawnBike& other, const sShot& shot) {
        sBikePose pose;
        const float lean = shot.mLean * 3.14159265f / 180.0f;
        pose.mUp = Vector3(-std::sin(lean), std::cos(lean), 0.0f);
        pose.mWheelAngle[0] = 0.4f;
        pose.mWheelAngle[1] = 1.1f;
        sBikePose away;
        away.mPosition = shot.mCamera * 40.0f;
        Pigmo2::cView view;
        view.mCamera.mViewIndex = 0;
        view.mCamera.mPosition = shot.mCamera;
        view.mCamera.mNear = 0.3f;
        const Vector3 target(0.0f, 0.55f, 0.0f);
        view.mCamera.mOrientation.SetLookAt(target - shot.mCamera, Vector3(0, 1, 0));
        view.mCamera.mDirty = true;
        view.Update();
        bike.Update(pose, ShownSteer(shot.mLean > 0 ? 60 : 0, 10.0f), shot.mCamera);
        other.Update(away, 0.0f, shot.mCamera);
        EXPECT_EQ(bike.Level(), 0) << "close up";
        for (cDrawnBike* b : {&bike, &other})
        {
            for (size_t p = 0; p < kBikePartCount; ++p)
            {
                b->Part(eBikePart(p)).SetTransform(0.0f);
                b->Part(eBikePart(p)).FlipBuffers();
            }
            for (size_t m = 0; m < b->MountedCount(); ++m)
                b->Mounted(m).FlipBuffers();
        }
        main.Cull(0, view, Scene::kCullSortSecond | Scene::kCullDeferApart);
        main.Flip();

        Gfx::IDevice& gfx = *world.mDevice;
        gfx.Clear(Gfx::kClearColour | Gfx::kClearDepth, 0xFF8090A0, 1.0f, 0);
        PushView(&view);
        main.AddVisible(0, view, 0, nullptr);
        world.mSetup->Manager().RenderPass(kPassMain);
        PopView();
        RenderTest::sPixels pixels = RenderTest::ReadBack(gfx);
        // The game's cameras negate their right axis: what they show is this picture turned left for right.
        if (shot.mAsTheGame)
            for (uint32_t y = 0; y < kHeight; ++y)
                for (uint32_t x = 0; x < kWidth / 2; ++x)
                    std::swap_ranges(&pixels.mBgra[(size_t(y) * kWidth + x) * 4],
                                     &pixels.mBgra[(size_t(y) * kWidth + x) * 4 + 4],
                                     &pixels.mBgra[(size_t(y) * kWidth + kWidth - 1 - x) * 4]);
        RenderTest::SavePicture(pixels, shot.mFile);
        last = pixels;
        sCount count;
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x)
            {
                const uint32_t c = pixels.At(x, y) & 0xFFFFFF;
                const int r = int(c >> 16), g = int((c >> 8) & 255), b = int(c & 255);
                if (c == 0x8090A0)
                    continue;
                ++count.mCovered;
                count.mDark += (r + g + b) < 120;
                count.mBlue += b > r + 40 && b > 120;
            }
        // The bike covers a good part of the picture, with its dark tyres.
        EXPECT_GT(count.mCovered, size_t(kWidth * kHeight / 25));
        EXPECT_LT(count.mCovered, size_t(kWidth * kHeight * 2 / 3));
        EXPECT_GT(count.mDark, count.mCovered / 20);
        return count;
    };
    const sShot shots[] = {{"bike_side.png", {3.2f, 0.7f, 0.0f}, 0.0f},
                           {"bike_front_quarter.png", {2.2f, 1.1f, 2.4f}, 0.0f},
                           {"bike_leaning.png", {0.4f, 0.8f, 3.4f}, 35.0f},
                           {"bike_chase.png", {0.3f, 1.5f, -3.6f}, 20.0f}};
    for (const sShot& shot : shots)
    {
        SCOPED_TRACE(shot.mFile);
        const sCount count = shoot(*kv, *ex, shot);
        EXPECT_GT(count.mBlue, count.mCovered / 20) << "the team's sky blue";
    }
    // The street bike in silver and navy.
    const sCount street = shoot(*ex, *kv, {"bike_street_side.png", {-3.2f, 0.8f, 0.4f}, 0.0f});
    EXPECT_LT(street.mBlue, street.mCovered / 20);
    // Fitted parts' models show on the right side, each combining with the others; the stock three apart
    // make the stock bike again, and a bodywork the archive lacks leaves the stock look.
    const sShot right = {"bike_street_right.png", {3.2f, 0.8f, 0.4f}, 0.0f};
    shoot(*ex, *kv, right);
    const RenderTest::sPixels stock = last;
    const auto differing = [&](const RenderTest::sPixels& a, const RenderTest::sPixels& b) {
        size_t n = 0;
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x)
                n += a.At(x, y) != b.At(x, y);
        return n;
    };
    enum class eShows
    {
        Stock,
        Changed
    };
    const struct
    {
        std::vector<std::string> mModels;
        const char* mFile;
        eShows mShows;
        size_t mMounted;
    } fitted[] = {
        {{"body_panels", "exhaust", "screen"}, "bike_street_split.png", eShows::Stock, 2},
        {{"body_panels", "exhaust_race", "screen"}, "bike_street_race_exhaust.png", eShows::Changed, 2},
        {{"body_panels", "exhaust_sport", "screen"}, "bike_street_sport_exhaust.png", eShows::Changed, 2},
        {{"body_race_fairing", "exhaust_race", "screen_race"}, "bike_street_race_fairing.png", eShows::Changed, 2},
        {{"body_carbon_panels", "exhaust", "screen_smoked_race"}, "bike_street_carbon.png", eShows::Changed, 2},
        {{"body_light_panels", "exhaust_slip_on"}, "bike_street_light_panels.png", eShows::Changed, 1},
        {{"body_none", "exhaust_race", "screen"}, "bike_street_no_such_body.png", eShows::Stock, 0},
    };
    for (const auto& f : fitted)
    {
        SCOPED_TRACE(f.mFile);
        sBikeLook look = BikeLookFor("ex_a1", "halvard");
        look.mBodyModels = f.mModels;
        ex = std::make_unique<cDrawnBike>(look, error);
        ASSERT_TRUE(ex->Ok()) << error;
        EXPECT_EQ(ex->MountedCount(), f.mMounted);
        shoot(*ex, *kv, {f.mFile, right.mCamera, 0.0f});
        if (f.mShows == eShows::Changed)
            EXPECT_GT(differing(stock, last), size_t(kWidth * kHeight / 400));
        else
            EXPECT_LT(differing(stock, last), size_t(kWidth * kHeight / 2000));
    }
    // A custom paint's number and stamped logos, close up on each side of both shapes as the game's cameras
    // see them: the number reads the right way round on both, and both sit on the fairing's flat sides.
    CustomLiveryEntry livery;
    livery.Reset();
    livery.mStyle = 0;
    livery.mBaseColour = {40, 90, 200, 255};
    LiveryDecals decals;
    decals.Reset();
    decals.mLayers[0].SetType(eDecalType::Square);
    decals.mLayers[0].mSizeX = 100, decals.mLayers[0].mSizeY = 200, decals.mLayers[0].mPosX = -60;
    decals.mLayers[0].mRed = 250, decals.mLayers[0].mGreen = 200;
    decals.mLayers[1].SetType(eDecalType::Triangle);
    decals.mLayers[1].mSizeX = decals.mLayers[1].mSizeY = 120, decals.mLayers[1].mPosX = 50;
    decals.mLayers[1].mGreen = 230;
    sLiveryImage sheet, paint;
    ComposeLogoSheet(sheet, decals, nullptr, {});
    ComposeBikePaint(paint, livery, 32, sheet, DefaultLogoPlacements());
    const struct
    {
        const char* mShape;
        const char* mTeam;
        const char* mFile;
        Vector3 mCamera;
    } closeUps[] = {{"kv_b2", "zephyr", "bike_custom_right.png", {1.7f, 0.8f, 0.2f}},
                    {"kv_b2", "zephyr", "bike_custom_left.png", {-1.7f, 0.8f, 0.2f}},
                    {"ex_a1", "halvard", "bike_street_custom_right.png", {1.7f, 0.8f, 0.2f}},
                    {"ex_a1", "halvard", "bike_street_custom_left.png", {-1.7f, 0.8f, 0.2f}}};
    for (const auto& c : closeUps)
    {
        SCOPED_TRACE(c.mFile);
        sBikeLook look = BikeLookFor(c.mShape, c.mTeam);
        look.mLivery.clear();
        look.mCustomPaint = std::make_shared<const sLiveryImage>(paint);
        auto custom = std::make_unique<cDrawnBike>(look, error);
        ASSERT_TRUE(custom->Ok()) << error;
        shoot(*custom, c.mShape[0] == 'k' ? *ex : *kv, {c.mFile, c.mCamera, 0.0f, true});
    }
    cDrawnBike& bike = *kv;
    // Far away, the bike drops to its lightest level.
    bike.Update(sBikePose{}, 0.0f, Vector3(0, 0, 200));
    EXPECT_EQ(bike.Level(), 2);
}

} // namespace
