// The drawn bike: where its parts go for a pose (steering about the rake, suspension, spinning wheels),
// its rig file, its levels of detail, its cockpit's moving clocks, and its scene objects, which come and
// go with it.
#include "race/bike_draw/bike_shine.h"
#include "race/bike_draw/detail_levels.h"
#include "race/bike_draw/drawn_bike.h"

#include "race/bike_draw/cockpit_cameras.h"

#include "../../render/model/model_test_support.h"
#include "../../scratch_folder.h"
#include "data/game_tables.h"
#include "data/player_game_data.h"
#include "platform/gfx/null/null_device.h"
#include "race/custom_livery/livery_texture.h"
#include "race/race_bike.h"
#include "render/bucket/render_env.h"
#include "render/model/model_instance.h"
#include "render/scene/scene_manager.h"
#include "render/scene/scene_manager_directory.h"
#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"
#include "tweak/tweak_variable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>

namespace
{

constexpr const char* kRig = "head 0 0.9 0.45\n"
                             "axis 0 0.9135 -0.4067\n"
                             "pivot 0 0.45 -0.14\n"
                             "front 0 0.3 0.7 0.3\n"
                             "rear 0 0.31 -0.7 0.31\n";

sBikeRig Rig()
{
    sBikeRig rig;
    EXPECT_TRUE(ParseBikeRig(kRig, rig));
    return rig;
}

Vector3 Centre(const Matrix43& frame)
{
    return frame.Translation();
}

float Distance(const Vector3& a, const Vector3& b)
{
    return Vector3Length(a - b);
}

TEST(BikeRig, ARigNeedsEveryLineWithNumbers)
{
    const sBikeRig rig = Rig();
    EXPECT_NEAR(Vector3Length(rig.mSteeringAxis), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(rig.mWheelRadius[1], 0.31f);
    EXPECT_EQ(rig.mSwingArmPivot, Vector3(0.0f, 0.45f, -0.14f));
    sBikeRig bad;
    const std::string text = kRig;
    EXPECT_FALSE(ParseBikeRig(text.substr(0, text.find("rear")), bad)) << "no rear wheel";
    EXPECT_FALSE(ParseBikeRig(text + "wing 1 2 3\n", bad)) << "an unknown line";
    EXPECT_FALSE(ParseBikeRig("head 0 0.9\n" + text.substr(text.find("axis")), bad)) << "a short line";
    EXPECT_FALSE(
        ParseBikeRig(text.substr(0, text.find("front")) + "front 0 0.3 0.7 0\n" + "rear 0 0.31 -0.7 0.31\n", bad))
        << "a wheel without a radius";
}

constexpr const char* kNeedle = "needle 0 1.05 0.4\n"
                                "needle_axis 0 0.5 -0.866\n"
                                "needle_sweep 14000 4.18879\n";

TEST(BikeRig, ANeedleNeedsAllThreeOfItsLines)
{
    sBikeRig rig;
    ASSERT_TRUE(ParseBikeRig(std::string(kRig) + kNeedle, rig));
    EXPECT_TRUE(rig.mHasNeedle);
    EXPECT_EQ(rig.mNeedlePivot, Vector3(0.0f, 1.05f, 0.4f));
    EXPECT_NEAR(Vector3Length(rig.mNeedleAxis), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(rig.mNeedleRevs, 14000.0f);
    EXPECT_FALSE(Rig().mHasNeedle) << "a rig without one";
    const std::string needle = kNeedle;
    sBikeRig bad;
    EXPECT_FALSE(ParseBikeRig(kRig + needle.substr(0, needle.find("needle_sweep")), bad)) << "no sweep";
    EXPECT_FALSE(
        ParseBikeRig(std::string(kRig) + "needle_sweep 0 4.2\n" + needle.substr(0, needle.find("needle_sweep")), bad))
        << "a scale that ends at no revs";
}

TEST(BikeClocks, TheNeedleTurnsClockwiseAsTheRiderSeesItUpToTheEndOfTheScale)
{
    sBikeRig rig;
    ASSERT_TRUE(ParseBikeRig(std::string(kRig) + kNeedle, rig));
    EXPECT_EQ(NeedleFrame(rig, 0.0f).Translation(), rig.mNeedlePivot);
    // A point at the needle's tip at rest, a little off the pivot square to the axis.
    const Vector3 tip(0.03f, 0.0f, 0.0f);
    const auto tipAt = [&](float revs) {
        Vector3 out;
        Matrix43TransformPoint(out, tip, NeedleFrame(rig, revs));
        return out - rig.mNeedlePivot;
    };
    EXPECT_LT(Distance(tipAt(0.0f), tip), 1e-5f);
    EXPECT_LT(Distance(tipAt(-500.0f), tip), 1e-5f) << "no further back than rest";
    EXPECT_LT(Distance(tipAt(20000.0f), tipAt(14000.0f)), 1e-5f) << "no further on than the end of the scale";
    // Half the scale is 120 degrees round the axis; clockwise seen from the eye (along -axis) is a turn
    // whose cross product with the rest position points away from the eye.
    const Vector3 half = tipAt(7000.0f);
    EXPECT_NEAR(Vector3Dot(half, tip) / Vector3Dot(tip, tip), std::cos(2.0943951f), 1e-3f);
    Vector3 turn;
    Vector3Cross(turn, tip, half);
    EXPECT_LT(Vector3Dot(turn, rig.mNeedleAxis), 0.0f);
}

TEST(BikeClocks, TheReadoutsShowTheSpeedWithoutLeadingZerosAndTheGear)
{
    struct sCase
    {
        float mSpeed;
        int32_t mGear;
        std::array<int32_t, kReadoutCount> mLevels;
    } const cases[] = {
        {0.0f, 0, {kReadoutBlank, kReadoutBlank, 0, kReadoutNeutral}},
        {7.4f, 1, {kReadoutBlank, kReadoutBlank, 7, 1}},
        {9.6f, 2, {kReadoutBlank, 1, 0, 2}},
        {186.0f, 6, {1, 8, 6, 6}},
        {1500.0f, 12, {9, 9, 9, 9}},
        {-3.0f, -1, {kReadoutBlank, kReadoutBlank, 0, kReadoutNeutral}},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(ReadoutLevels(c.mSpeed, c.mGear), c.mLevels) << c.mSpeed << " " << c.mGear;
}

TEST(BikeParts, AtRestThePartsSitWhereTheRigPutsThem)
{
    const sBikeRig rig = Rig();
    const auto frames = BikePartFrames(rig, sBikePose{}, 0.0f);
    EXPECT_EQ(frames[size_t(eBikePart::Body)], Matrix43::Identity);
    EXPECT_LT(Distance(Centre(frames[size_t(eBikePart::Forks)]), rig.mSteeringHead), 1e-5f);
    EXPECT_LT(Distance(Centre(frames[size_t(eBikePart::FrontWheel)]), rig.mWheelCentre[0]), 1e-5f);
    EXPECT_LT(Distance(Centre(frames[size_t(eBikePart::SwingArm)]), rig.mSwingArmPivot), 1e-5f);
    EXPECT_LT(Distance(Centre(frames[size_t(eBikePart::RearWheel)]), rig.mWheelCentre[1]), 1e-5f);
}

TEST(BikeParts, SteeringTurnsTheForksAndFrontWheelAboutTheRakedAxis)
{
    const sBikeRig rig = Rig();
    const auto frames = BikePartFrames(rig, sBikePose{}, 0.3f);
    const Matrix43& wheel = frames[size_t(eBikePart::FrontWheel)];
    // The wheel keeps its distance from the axis and its place along it.
    const Vector3 rest = rig.mWheelCentre[0] - rig.mSteeringHead, now = Centre(wheel) - rig.mSteeringHead;
    EXPECT_NEAR(Vector3Dot(now, rig.mSteeringAxis), Vector3Dot(rest, rig.mSteeringAxis), 1e-5f);
    EXPECT_NEAR(Vector3Length(now), Vector3Length(rest), 1e-5f);
    // Turned to the right: the wheel's forward points to +x, and so does the forks'.
    EXPECT_GT(wheel.Row(2).x, 0.2f);
    EXPECT_GT(frames[size_t(eBikePart::Forks)].Row(2).x, 0.2f);
    EXPECT_LT(BikePartFrames(rig, sBikePose{}, -0.3f)[size_t(eBikePart::FrontWheel)].Row(2).x, -0.2f);
}

TEST(BikeParts, TheSuspensionAndWheelAnglesMoveTheirParts)
{
    const sBikeRig rig = Rig();
    sBikePose pose;
    // The front pushed up its axis by 5 cm, the rear up by 6 cm, and both wheels turned.
    pose.mWheelCentre[0] = rig.mWheelCentre[0] + rig.mSteeringAxis * 0.05f;
    pose.mWheelCentre[1] = rig.mWheelCentre[1] + Vector3(0, 0.06f, 0);
    pose.mWheelAngle[0] = 1.0f;
    pose.mWheelAngle[1] = -0.5f;
    const auto frames = BikePartFrames(rig, pose, 0.0f);
    EXPECT_LT(Distance(Centre(frames[size_t(eBikePart::FrontWheel)]), pose.mWheelCentre[0]), 1e-4f);
    // The rear wheel stays on the swing arm's circle, on the line from the pivot to where the pose has it.
    const Vector3 rear = Centre(frames[size_t(eBikePart::RearWheel)]);
    EXPECT_NEAR(Distance(rear, rig.mSwingArmPivot), Distance(rig.mWheelCentre[1], rig.mSwingArmPivot), 1e-4f);
    Vector3 across;
    Vector3Cross(across, rear - rig.mSwingArmPivot, pose.mWheelCentre[1] - rig.mSwingArmPivot);
    EXPECT_LT(Vector3Length(across), 1e-4f);
    EXPECT_LT(frames[size_t(eBikePart::SwingArm)].Row(2).y, -0.05f) << "swung up at the back, its front dips";
    // Spun about the axle (x).
    EXPECT_NEAR(frames[size_t(eBikePart::FrontWheel)].Row(1).y, std::cos(1.0f), 1e-4f);
    EXPECT_NEAR(frames[size_t(eBikePart::RearWheel)].Row(1).y, std::cos(0.5f), 1e-4f);
    EXPECT_FLOAT_EQ(frames[size_t(eBikePart::RearWheel)].Row(0).x, 1.0f);

    // A wheel centre far from any travel the forks have stops at the end of their travel.
    pose.mWheelCentre[0] = rig.mWheelCentre[0] + rig.mSteeringAxis * 0.5f;
    const Vector3 bottomed = Centre(BikePartFrames(rig, pose, 0.0f)[size_t(eBikePart::FrontWheel)]);
    EXPECT_LT(Distance(bottomed, rig.mWheelCentre[0]), 0.13f);
}

TEST(BikeParts, TheShownLockFallsWithSpeed)
{
    EXPECT_GT(ShownSteer(127, 0.0f), 0.4f);
    EXPECT_LT(ShownSteer(-128, 0.0f), -0.4f);
    EXPECT_EQ(ShownSteer(0, 50.0f), 0.0f);
    EXPECT_LT(ShownSteer(127, 120.0f), ShownSteer(127, 20.0f) / 2.0f);
}

TEST(DetailLevels, TheNearestTakeTheDetailedLevelsUpToEachBandsLimit)
{
    // The default bike bands: 30 m for two at level 0, 60 m for six at level 1, 200 m for twenty.
    sDetailBands bands;
    bands.mDistance = {200.0f, 60.0f, 30.0f};
    bands.mQuota = {20, 6, 2};
    const struct
    {
        const char* mName;
        std::vector<float> mDistances;
        float mBias;
        std::vector<int32_t> mLevels;
    } cases[] = {
        {"near ones beyond the nearest band's room", {5, 3, 4, 20}, 1.0f, {1, 0, 0, 1}},
        {"bands by distance", {25, 45, 150, 400}, 1.0f, {0, 1, 2, 2}},
        {"a hidden bike takes no room", {-1, 2, 3}, 1.0f, {2, 0, 0}},
        {"equal distances keep their order", {10, 10, 10}, 1.0f, {0, 0, 1}},
        {"half the bias halves the bands", {20, 40}, 0.5f, {1, 2}},
        {"no bias: all coarse", {0, 1}, 0.0f, {2, 2}},
    };
    for (const auto& c : cases)
    {
        bands.mBias = c.mBias;
        std::vector<int32_t> levels(c.mDistances.size(), -5);
        AssignDetailLevels(c.mDistances, bands, levels);
        EXPECT_EQ(levels, c.mLevels) << c.mName;
    }
    // Seven riders in the middle band overflow its six places to the widest band.
    bands.mBias = 1.0f;
    std::vector<float> pack(7, 50.0f);
    std::vector<int32_t> levels(pack.size());
    AssignDetailLevels(pack, bands, levels);
    EXPECT_EQ(std::count(levels.begin(), levels.end(), 1), 6);
    EXPECT_EQ(levels.back(), 2);
}

TEST(DetailLevels, BikeDetailSetsTheQuotasAndOtherValuesLeaveThem)
{
    sDetailLevelSettings& s = gDetailLevels;
    const struct
    {
        int32_t mDetail;
        std::array<int32_t, 3> mBikes, mRiders;
    } cases[] = {{0, {20, 2, 1}, {20, 2, 1}},
                 {1, {20, 4, 1}, {20, 4, 2}},
                 {2, {20, 6, 2}, {20, 10, 6}},
                 {7, {20, 6, 2}, {20, 10, 6}}};
    for (const auto& c : cases)
    {
        s.ApplyBikeDetail(c.mDetail);
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(s.mBikeQuota[i].Value(), c.mBikes[i]) << c.mDetail;
            EXPECT_EQ(s.mRiderQuota[i].Value(), c.mRiders[i]) << c.mDetail;
        }
    }
    EXPECT_EQ(s.Bikes().mQuota[2], 2);
    EXPECT_FLOAT_EQ(s.Riders().mDistance[1], 40.0f);
}

TEST(BikeLooks, EachClassHasItsArchiveAndEachTeamItsLivery)
{
    const sBikeLook kv = BikeLookFor("kv_b2", "zephyr");
    EXPECT_EQ(kv.mShapeFolder, "bike_kv_archive|kv");
    EXPECT_EQ(kv.mLivery, "zephyr_kv_b2");
    const sBikeLook ex = BikeLookFor("ex_a1", "");
    EXPECT_EQ(ex.mShapeFolder, "bike_ex_archive|ex");
    EXPECT_EQ(ex.mLivery, "");
}

TEST(BikeLooks, ACompetitorWearsTheLiveryOfItsRidersTeam)
{
    VesClearFactories();
    WinFileFactory scripts("data", 4096);
    scripts.SetFolder(std::string(KORVAN_SOURCE_DIR) + "/assets/scripts/");
    VesRegisterFactory(&scripts);
    Scripting::SetScriptLookupHook([](const char* name) {
        const std::string path = std::string("data|") + name + ".lua";
        return std::make_unique<Scripting::LuaScript>(path.c_str());
    });
    ASSERT_TRUE(LoadTeams() && LoadRiders());
    PlayerGameData& block = CompetitorBlock(3);
    FindSurname(block, "Tor Halden", false);
    block.mMeshName.SetText("kv_a1");
    block.mBikeNumber.SetClamped(82);
    const sBikeLook look = BikeLookOf(block);
    EXPECT_EQ(look.mShapeFolder, "bike_kv_archive|kv");
    EXPECT_EQ(look.mLivery, "amberline_kv_a1");
    EXPECT_EQ(look.mNumber, 0) << "the livery carries his number";
    // A player on a built-in rider's bike and number under the profile's name: that rider's livery as it is;
    // under a number of his own the panels are painted again, on the livery or on the shape's paint.
    const struct
    {
        const char* mName;
        const char* mMesh;
        int mNumber;
        const char* mLivery;
        int mPainted;
    } riders[] = {{"Rider", "kv_a1", 82, "amberline_kv_a1", 0},
                  {"Rider", "kv_a2", 58, "halvard_kv_a2", 0},
                  {"Rider", "kv_a1", 7, "", 7},
                  {"Tor Halden", "kv_a1", 7, "amberline_kv_a1", 7},
                  {"Nobody Known", "ex_b3", 0, "", 0},
                  {"Nobody Known", "ex_b3", 15, "corvane_ex_b3", 0}};
    for (const auto& r : riders)
    {
        SCOPED_TRACE(std::string(r.mName) + " on " + r.mMesh + " #" + std::to_string(r.mNumber));
        FindSurname(block, r.mName, false);
        block.mMeshName.SetText(r.mMesh);
        block.mBikeNumber.SetClamped(r.mNumber);
        const sBikeLook seen = BikeLookOf(block);
        EXPECT_EQ(seen.mLivery, r.mLivery);
        EXPECT_EQ(seen.mNumber, r.mPainted);
    }
    EXPECT_EQ(BikeLookOf(block).mShapeFolder, "bike_ex_archive|ex");
    FindSurname(block, "", false);
    block.mMeshName.SetText("none");
    block.mBikeNumber.SetClamped(23);
    ClearGameTables();
    Scripting::SetScriptLookupHook(nullptr);
    VesClearFactories();
}

TEST(BikeLighting, TheSetUpIsChosenInItsOrderWithItsColourAndGlow)
{
    using S = eBikeLightingSetUp;
    struct sCase
    {
        const char* mWhat;
        bool mPixelShaders, mCartoon, mFixed;
        float mColour, mGlowStrength;
        S mSetUp;
        float mScale, mGlow;
    };
    // Brightness 2, glow factor 0.5: the colour is scaled to c x 2, the glow is d x 0.5 x 0.5.
    const sCase cases[] = {
        {"no pixel shaders outranks all", false, true, true, 0.5f, 1.0f, S::Plain, 1.0f, 0.0f},
        {"the cartoon cheat outranks the flag", true, true, true, 0.5f, 1.0f, S::Cartoon, 1.0f, 0.0f},
        {"the fixed flag outranks the glow", true, false, true, 0.5f, 1.0f, S::Fixed, 1.0f, 0.0f},
        {"a glow outranks the colour", true, false, false, 0.5f, 1.0f, S::Glow, 1.0f, 0.25f},
        {"a glow without colour is dark", true, false, false, 0.0f, 2.0f, S::Glow, 0.0f, 0.5f},
        {"a colour alone", true, false, false, 0.25f, 0.0f, S::Coloured, 0.5f, 0.0f},
        {"neither", true, false, false, 0.0f, 0.0f, S::Plain, 1.0f, 0.0f},
        {"a negative glow and colour are neither", true, false, false, -1.0f, -1.0f, S::Plain, 1.0f, 0.0f},
    };
    for (const sCase& c : cases)
    {
        sBikeLighting lighting;
        lighting.mFixed = c.mFixed;
        lighting.mBrightness = 2.0f;
        lighting.mColour = c.mColour;
        lighting.mGlowStrength = c.mGlowStrength;
        lighting.mGlowFactor = 0.5f;
        lighting.mAlpha = 51;
        const sBikeLightingValues v = BikeLightingValues(lighting, c.mPixelShaders, c.mCartoon);
        EXPECT_EQ(v.mSetUp, c.mSetUp) << c.mWhat;
        EXPECT_FLOAT_EQ(v.mColourScale.x, c.mScale) << c.mWhat;
        EXPECT_FLOAT_EQ(v.mColourScale.z, c.mScale) << c.mWhat;
        EXPECT_FLOAT_EQ(v.mColourScale.w, 0.2f) << c.mWhat << ": the alpha byte over 255";
        EXPECT_FLOAT_EQ(v.mGlow.w, c.mGlow) << c.mWhat;
        EXPECT_FLOAT_EQ(v.mGlow.x, c.mGlow > 0.0f ? 0.5f : 0.0f) << c.mWhat;
    }
}

TEST(BikeShine, EachWeatherHasItsSettingsAndTheSunnyDefaultsLeaveTheMaterialsAsMade)
{
    const struct
    {
        const char* mPath;
        size_t mWeather;
        eShineSurface mSurface;
        float mDefault;
    } cases[] = {
        {"display/shine/sunny/bike", 0, eShineSurface::Bike, 0.7f},
        {"display/shine/sunny/wheel", 0, eShineSurface::Wheel, 0.1f},
        {"display/shine/sunny/rider", 0, eShineSurface::Rider, 0.23f},
        {"display/shine/cloudy/bike", 1, eShineSurface::Bike, 0.3f},
        {"display/shine/cloudy/wheel", 1, eShineSurface::Wheel, 0.06f},
        {"display/shine/cloudy/rider", 1, eShineSurface::Rider, 0.15f},
        {"display/shine/rainy/bike", 2, eShineSurface::Bike, 0.2f},
        {"display/shine/rainy/wheel", 2, eShineSurface::Wheel, 0.7f},
        {"display/shine/rainy/rider", 2, eShineSurface::Rider, 0.1f},
    };
    const std::array<float, kShineSurfaces> sunny = {0.7f, 0.1f, 0.23f};
    for (const auto& c : cases)
    {
        FloatTweakVariable& setting = gBikeShine.mShine[c.mWeather][size_t(c.mSurface)];
        EXPECT_EQ(FindTweakVariable(c.mPath), &setting) << c.mPath;
        EXPECT_FLOAT_EQ(setting.Value(), c.mDefault) << c.mPath;
        EXPECT_FLOAT_EQ(setting.Min(), 0.0f) << c.mPath;
        EXPECT_FLOAT_EQ(setting.Max(), 1.0f) << c.mPath;
        const size_t s = size_t(c.mSurface);
        EXPECT_FLOAT_EQ(BikeShineFactors(int32_t(c.mWeather))[s], c.mDefault / sunny[s]) << c.mPath;
        // A changed setting changes that weather's factor alone.
        setting.SetFromText("0.5");
        EXPECT_FLOAT_EQ(BikeShineFactors(int32_t(c.mWeather))[s], 0.5f / sunny[s]) << c.mPath;
        for (int32_t other = 0; other < 3; ++other)
        {
            if (size_t(other) == c.mWeather)
                continue;
            EXPECT_FLOAT_EQ(BikeShineFactors(other)[s], gBikeShine.mShine[size_t(other)][s].Value() / sunny[s])
                << c.mPath;
        }
        setting.SetFromText("2");
        EXPECT_FLOAT_EQ(setting.Value(), 1.0f) << c.mPath << ": held to its range";
        setting.SetClamped(c.mDefault);
    }
    for (const int32_t weather : {0, 3, 4, -1})
        for (size_t s = 0; s < kShineSurfaces; ++s)
            EXPECT_FLOAT_EQ(BikeShineFactors(weather)[s], 1.0f) << "weather " << weather << " shines as the sun";
}

/// Five small part models and a rig in a scratch "bikes" mount, and the four scene managers.
class DrawnBike : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mRoot = MakeScratchFolder("drawn_bike");
        std::filesystem::remove_all(mRoot);
        std::filesystem::create_directories(mRoot / "kv");
        VesClearFactories();
        mBikes.SetFolder(mRoot.string() + "/");
        VesRegisterFactory(&mBikes);
        for (const char* name : {"main", "reflection_track", "reflection_other"})
            mDirectory.Register(std::make_unique<Scene::cSceneManagerBasic>(name));
        mDirectory.Register(std::make_unique<Scene::cSceneManagerShadowCaster>("shadowcaster"));
        for (size_t p = 0; p < kBikePartCount; ++p)
            Write(std::string(BikePartName(eBikePart(p))) + ".caff", Model::WriteModelFile(ModelTest::SmallModel()));
        Write("bike.rig", std::vector<uint8_t>(kRig, kRig + std::strlen(kRig)));
    }
    void TearDown() override
    {
        VesClearFactories();
        std::filesystem::remove_all(mRoot);
    }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(mRoot / "kv" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    int32_t Objects(const char* list) const
    {
        return static_cast<Scene::cSceneManagerBasic*>(mDirectory.Find(list))->Objects().Count();
    }
    int32_t EnabledObjects(const char* list) const
    {
        int32_t count = 0;
        for (const Scene::cSceneObject& object :
             static_cast<Scene::cSceneManagerBasic*>(mDirectory.Find(list))->Objects())
            count += object.mEnabled ? 1 : 0;
        return count;
    }

    ModelTest::cModelWorld mWorld{Gfx::CreateNullDevice(Gfx::sDeviceSettings())};
    Scene::cSceneManagerDirectory mDirectory;
    std::filesystem::path mRoot;
    WinFileFactory mBikes{"bikes", 4096};
};

TEST_F(DrawnBike, ItsPartsJoinTheManagersFollowThePoseAndLeaveWithIt)
{
    {
        std::string error;
        cDrawnBike bike({"bikes|kv", ""}, error);
        ASSERT_TRUE(bike.Ok()) << error;
        // Each part's model casts shadows and is seen in the track's reflection.
        EXPECT_EQ(Objects("main"), int32_t(kBikePartCount));
        EXPECT_EQ(Objects("shadowcaster"), int32_t(kBikePartCount));
        EXPECT_EQ(Objects("reflection_track"), int32_t(kBikePartCount));
        EXPECT_EQ(Objects("reflection_other"), 0);

        sBikePose pose;
        pose.mPosition = Vector3(10, 2, 30);
        pose.mForward = Vector3(1, 0, 0);
        bike.Update(pose, 0.0f, Vector3(10, 2, 100));
        EXPECT_EQ(bike.Part(eBikePart::Body).WorldMatrix(), pose.Matrix());
        // The rear wheel sits at its rig place, turned with the bike (forward along +x).
        const Vector3 rear = bike.Part(eBikePart::RearWheel).WorldMatrix().Translation();
        EXPECT_LT(Distance(rear, Vector3(10 - 0.7f, 2.31f, 30)), 1e-4f);
        EXPECT_EQ(bike.Level(), 2);
        for (size_t p = 0; p < kBikePartCount; ++p)
            EXPECT_EQ(bike.Part(eBikePart(p)).Env()->mLevelOfDetail, 2);
        bike.Update(pose, 0.0f, Vector3(12, 2, 30));
        EXPECT_EQ(bike.Part(eBikePart::Forks).Env()->mLevelOfDetail, 0);

        // What the culling saw is read from the draw half.
        Pigmo2::cLocalRenderEnv& env = *bike.Part(eBikePart::Body).Env();
        env.mFrames[env.BufferIndex() ^ 1].mVisible[1] = 1;
        EXPECT_TRUE(bike.VisibleInView(1));
        EXPECT_FALSE(bike.VisibleInView(0));
        EXPECT_FALSE(bike.VisibleInView(7));
    }
    for (const char* list : {"main", "shadowcaster", "reflection_track", "reflection_other"})
        EXPECT_EQ(Objects(list), 0) << list;
}

TEST_F(DrawnBike, TheCockpitStandsInForTheBodyAndForksOnlyInViewsFromIt)
{
    Write("cockpit.caff", Model::WriteModelFile(ModelTest::SmallModel()));
    Write("cockpit_bars.caff", Model::WriteModelFile(ModelTest::SmallModel()));
    const std::string tuning = "/cockpit/kv_c3/Cam1:\n'Pos Y' = 1.3100;\n'Pos Z' = -0.2500;\n";
    Write("kv_c3_cockpit.params", std::vector<uint8_t>(tuning.begin(), tuning.end()));
    {
        std::string error;
        cDrawnBike bike({"bikes|kv", "", "kv_c3", true}, error);
        ASSERT_TRUE(bike.Ok()) << error;
        ASSERT_TRUE(bike.HasCockpit());
        EXPECT_EQ(Objects("main"), int32_t(kBikePartCount) + 2);
        EXPECT_EQ(Objects("shadowcaster"), int32_t(kBikePartCount)) << "the body's shadow stands for the cockpit's";

        // The cameras come with the cockpit, from the model's own tuning file.
        const sCockpitCameras* cameras = FindCockpitCameras("kv_c3");
        ASSERT_NE(cameras, nullptr);
        EXPECT_FLOAT_EQ(cameras->mSets[0]->mPosY.Value(), 1.31f);
        EXPECT_FLOAT_EQ(cameras->mSets[0]->mPosZ.Value(), -0.25f);
        EXPECT_FLOAT_EQ(cameras->mSets[1]->mFov.Value(), 1.35f) << "an entry the file leaves out keeps its default";

        sBikePose pose;
        pose.mPosition = Vector3(10, 2, 30);
        bike.Update(pose, 0.3f, Vector3(10, 3, 30), -1, 0b10u);
        EXPECT_TRUE(bike.BodyDrawnInView(0));
        EXPECT_FALSE(bike.CockpitDrawnInView(0));
        EXPECT_FALSE(bike.BodyDrawnInView(1));
        EXPECT_TRUE(bike.CockpitDrawnInView(1));
        // The bars turn with the forks; the rest of the cockpit rides with the body.
        EXPECT_EQ(bike.CockpitPart(1).WorldMatrix(), bike.Part(eBikePart::Forks).WorldMatrix());
        EXPECT_EQ(bike.CockpitPart(0).WorldMatrix(), bike.Part(eBikePart::Body).WorldMatrix());
        bike.Update(pose, 0.0f, Vector3(10, 3, 30));
        EXPECT_TRUE(bike.BodyDrawnInView(1));
        EXPECT_FALSE(bike.CockpitDrawnInView(1));
    }
    EXPECT_EQ(Objects("main"), 0);

    // A shape without a cockpit still makes a bike, drawn whole in every view, and no cameras.
    std::filesystem::remove(mRoot / "kv" / "cockpit_bars.caff");
    std::string error;
    cDrawnBike plain({"bikes|kv", "", "kv_d4", true}, error);
    ASSERT_TRUE(plain.Ok()) << error;
    EXPECT_FALSE(plain.HasCockpit());
    EXPECT_EQ(FindCockpitCameras("kv_d4"), nullptr);
    plain.Update(sBikePose(), 0.0f, Vector3(), -1, 0b1u);
    EXPECT_TRUE(plain.BodyDrawnInView(0));
    EXPECT_EQ(Objects("main"), int32_t(kBikePartCount));
}

// Switched off, a bike leaves every list it joined, its cockpit, shadow and reflections with it, whatever
// views its updates give it, and comes back whole.
TEST_F(DrawnBike, AnUndrawnBikeIsInNoListUntilItIsDrawnAgain)
{
    Write("cockpit.caff", Model::WriteModelFile(ModelTest::SmallModel()));
    Write("cockpit_bars.caff", Model::WriteModelFile(ModelTest::SmallModel()));
    std::string error;
    cDrawnBike bike({"bikes|kv", "", "kv_c3", true}, error);
    ASSERT_TRUE(bike.Ok()) << error;
    const char* const lists[] = {"main", "shadowcaster", "reflection_track"};
    bike.SetDrawn(false);
    bike.Update(sBikePose(), 0.0f, Vector3(10, 3, 30), -1, 0b10u);
    EXPECT_FALSE(bike.Drawn());
    for (const char* list : lists)
        EXPECT_EQ(EnabledObjects(list), 0) << list;
    bike.SetDrawn(true);
    EXPECT_TRUE(bike.Drawn());
    for (const char* list : lists)
        EXPECT_EQ(EnabledObjects(list), Objects(list)) << list;
    EXPECT_EQ(EnabledObjects("main"), int32_t(kBikePartCount) + 2);
}

TEST_F(DrawnBike, TheClocksFollowTheRevsSpeedAndGearInTheCockpitViewsAlone)
{
    const std::string rig = std::string(kRig) + kNeedle;
    Write("bike.rig", std::vector<uint8_t>(rig.begin(), rig.end()));
    for (const char* name : {"cockpit", "cockpit_bars", "cockpit_needle", "cockpit_speed_100", "cockpit_speed_10",
                             "cockpit_speed_1", "cockpit_gear"})
        Write(std::string(name) + ".caff", Model::WriteModelFile(ModelTest::SmallModel()));
    {
        std::string error;
        sBikeLook look{"bikes|kv", "", "kv_c3", true};
        look.mKmh = true;
        cDrawnBike bike(look, error);
        ASSERT_TRUE(bike.Ok()) << error;
        ASSERT_TRUE(bike.HasMovingClocks());
        EXPECT_EQ(Objects("main"), int32_t(kBikePartCount) + 2 + 1 + int32_t(kReadoutCount));
        EXPECT_EQ(Objects("shadowcaster"), int32_t(kBikePartCount));

        sBikePose pose;
        pose.mPosition = Vector3(10, 2, 30);
        pose.mSpeedMph = 100.0f;
        pose.mGear = 4;
        pose.mDisplayRevs = 7000.0f;
        bike.Update(pose, 0.0f, Vector3(10, 3, 30), -1, 0b1u);
        // 100 mph reads 161 on clocks in km/h.
        const int32_t shown[kReadoutCount] = {1, 6, 1, 4};
        for (size_t i = 0; i < kReadoutCount; ++i)
            EXPECT_EQ(bike.Readout(i).Env()->mLevelOfDetail, shown[i]) << i;
        EXPECT_EQ(bike.Readout(0).WorldMatrix(), bike.Part(eBikePart::Body).WorldMatrix());
        Matrix43 needle;
        Matrix43Multiply(needle, NeedleFrame(bike.Rig(), 7000.0f), pose.Matrix());
        EXPECT_EQ(bike.Needle().WorldMatrix(), needle);
        EXPECT_TRUE(bike.CockpitDrawnInView(0));
        EXPECT_FALSE(bike.CockpitDrawnInView(1));
    }
    EXPECT_EQ(Objects("main"), 0);

    // Without its digits the cockpit keeps the clocks its face paints.
    std::filesystem::remove(mRoot / "kv" / "cockpit_gear.caff");
    std::string error;
    cDrawnBike painted({"bikes|kv", "", "kv_c3", true}, error);
    ASSERT_TRUE(painted.Ok()) << error;
    EXPECT_TRUE(painted.HasCockpit());
    EXPECT_FALSE(painted.HasMovingClocks());
    painted.Update(sBikePose(), 0.0f, Vector3(), -1, 0b1u);
    EXPECT_EQ(Objects("main"), int32_t(kBikePartCount) + 2);
}

TEST_F(DrawnBike, ABikeInItsOwnPaintTakesANewPaintInPlaceAndAShippedOneRefusesIt)
{
    sLiveryImage paint(256, 256);
    paint.Fill(200, 10, 10, 255);
    sBikeLook look{"bikes|kv", ""};
    look.mCustomPaint = std::make_shared<const sLiveryImage>(paint);
    std::string error;
    cDrawnBike own(look, error);
    ASSERT_TRUE(own.Ok()) << error;
    ASSERT_NE(own.CustomPaint(), nullptr);
    const cLiveryTexture* texture = own.CustomPaint();
    EXPECT_EQ(texture->Uploads(), 1u);
    EXPECT_TRUE(texture->AlphaWhole()) << "no texel an alpha test could cut";
    paint.Fill(10, 200, 10, 255);
    paint.At(255, 255)[3] = 254;
    EXPECT_TRUE(own.Repaint(paint));
    // The same texture, which the bike's materials hold, is written again.
    EXPECT_EQ(own.CustomPaint(), texture);
    EXPECT_EQ(texture->Uploads(), 2u);
    EXPECT_FALSE(texture->AlphaWhole()) << "one texel short of whole";
    EXPECT_FALSE(own.Repaint(sLiveryImage()));

    cDrawnBike shipped({"bikes|kv", ""}, error);
    ASSERT_TRUE(shipped.Ok()) << error;
    EXPECT_EQ(shipped.CustomPaint(), nullptr);
    EXPECT_FALSE(shipped.Repaint(paint));
}

TEST_F(DrawnBike, AMissingPartOrRigIsNamed)
{
    std::filesystem::remove(mRoot / "kv" / "swing_arm.caff");
    std::string error;
    {
        cDrawnBike bike({"bikes|kv", ""}, error);
        EXPECT_FALSE(bike.Ok());
        EXPECT_NE(error.find("bikes|kv/swing_arm"), std::string::npos) << error;
    }
    EXPECT_EQ(Objects("main"), 0);
    std::filesystem::remove(mRoot / "kv" / "bike.rig");
    cDrawnBike again({"bikes|kv", ""}, error);
    EXPECT_FALSE(again.Ok());
    EXPECT_NE(error.find("bikes|kv/bike.rig"), std::string::npos) << error;
}

TEST_F(DrawnBike, TheBodyWheelsAndRiderTakeTheirOwnShineOfTheWeather)
{
    std::string error;
    cDrawnBike bike({"bikes|kv", ""}, error);
    ASSERT_TRUE(bike.Ok()) << error;
    cDrawnBike riderModel({"bikes|kv", ""}, error); // any model instance stands in for the rider
    Model::cModelInstanceBase& rider = riderModel.Part(eBikePart::Body);
    const auto shine = [](Model::cModelInstanceBase& instance) {
        return instance.Env()->Written(Pigmo2::cLocalRenderEnv::kBikeShine).Values()[0];
    };
    EXPECT_FLOAT_EQ(shine(bike.Part(eBikePart::FrontWheel)), 1.0f) << "an object shines as its materials say";

    sBikeLighting lighting;
    lighting.mShine = BikeShineFactors(2);
    bike.SetBikeLightingMode(lighting, &rider);
    for (const eBikePart part : {eBikePart::Body, eBikePart::Forks, eBikePart::SwingArm})
        EXPECT_FLOAT_EQ(shine(bike.Part(part)), 0.2f / 0.7f) << BikePartName(part) << ": duller in the rain";
    for (const eBikePart part : {eBikePart::FrontWheel, eBikePart::RearWheel})
        EXPECT_FLOAT_EQ(shine(bike.Part(part)), 7.0f) << BikePartName(part) << ": the tyres glisten";
    EXPECT_FLOAT_EQ(shine(rider), 0.1f / 0.23f);

    lighting.mShine = BikeShineFactors(0);
    bike.SetBikeLightingMode(lighting, &rider);
    for (size_t p = 0; p < kBikePartCount; ++p)
        EXPECT_FLOAT_EQ(shine(bike.Part(eBikePart(p))), 1.0f) << BikePartName(eBikePart(p));
    EXPECT_FLOAT_EQ(shine(rider), 1.0f);
}

} // namespace
