// The menus' bike pivots as files give them, and the frame that turns a preview on its stand.
#include "frontend/carousel/menu_bike.h"

#include "frontend/carousel/carousel_stand.h"
#include "scripting/records/records.h"

#include "../../scratch_folder.h"
#include "../shipped_front_end.h"
#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"
#include "storage/files/ves_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace
{

void PutWord(std::vector<uint8_t>& out, uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(word >> shift));
}

std::vector<uint8_t> PivotBytes(uint32_t count, const std::vector<float>& values)
{
    std::vector<uint8_t> out;
    PutWord(out, count);
    for (float v : values)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof(bits));
        PutWord(out, bits);
    }
    return out;
}

// Record i holds (i, 10 + i, 20 + i, 30 + i).
std::vector<float> Records(uint32_t count)
{
    std::vector<float> values;
    for (uint32_t i = 0; i < count; ++i)
        for (float base : {0.0f, 10.0f, 20.0f, 30.0f})
            values.push_back(base + float(i));
    return values;
}

class PivotFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mRoot = MakeScratchFolder("bike_pivots");
        VesClearFactories();
        mFolder.SetFolder(mRoot.string() + "/");
        VesRegisterFactory(&mFolder);
        mPrevious = VesSetErrorCallback([](VesError, const char*, const char*) {});
    }
    void TearDown() override
    {
        VesSetErrorCallback(mPrevious);
        VesClearFactories();
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(mRoot / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return "pivots|" + name;
    }

    std::filesystem::path mRoot;
    WinFileFactory mFolder{"pivots", 4096};
    VesErrorCallback mPrevious = nullptr;
};

TEST_F(PivotFiles, AWholeFileIsReadRecordByRecord)
{
    sMenuBikePivots pivots;
    ASSERT_TRUE(ReadBikePivots(Write("nine.pivots", PivotBytes(9, Records(9))).c_str(), pivots));
    EXPECT_EQ(pivots.mCount, 9);
    const sBikePivot& seat = pivots[eBikePivot::Seat];
    EXPECT_EQ(seat.x, 6.0f);
    EXPECT_EQ(seat.y, 16.0f);
    EXPECT_EQ(seat.z, 26.0f);
    EXPECT_EQ(seat.w, 36.0f);

    ASSERT_TRUE(ReadBikePivots(Write("two.pivots", PivotBytes(2, Records(2))).c_str(), pivots));
    EXPECT_TRUE(pivots.Has(eBikePivot::RearAxle));
    EXPECT_FALSE(pivots.Has(eBikePivot::SteeringHead));
}

TEST_F(PivotFiles, ABadFileLeavesThePivotsAsTheyWere)
{
    std::vector<float> notANumber = Records(3);
    notANumber[6] = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> infinite = Records(3);
    infinite[11] = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* mName;
        std::vector<uint8_t> mBytes;
    } cases[] = {
        {"empty", {}},
        {"short_count", {9, 0}},
        {"ten_records", PivotBytes(10, Records(10))},
        {"huge_count", PivotBytes(0x10000001u, Records(1))},
        {"cut_short", PivotBytes(9, Records(8))},
        {"longer_than_counted", PivotBytes(2, Records(3))},
        {"not_a_number", PivotBytes(3, notANumber)},
        {"infinite", PivotBytes(3, infinite)},
    };
    for (const auto& c : cases)
    {
        sMenuBikePivots pivots;
        pivots.mCount = 1;
        pivots.mRecords[0].z = -1.25f;
        EXPECT_FALSE(ReadBikePivots(Write(std::string(c.mName) + ".pivots", c.mBytes).c_str(), pivots)) << c.mName;
        EXPECT_EQ(pivots.mCount, 1) << c.mName;
        EXPECT_EQ(pivots.mRecords[0].z, -1.25f) << c.mName;
    }
    sMenuBikePivots pivots;
    EXPECT_FALSE(ReadBikePivots("pivots|missing.pivots", pivots));
    EXPECT_EQ(pivots.mCount, 0);
}

Vector3 Apply(const Matrix43& m, const Vector3& v)
{
    return m.Row(0) * v.x + m.Row(1) * v.y + m.Row(2) * v.z + m.Translation();
}

void ExpectNear(const Vector3& a, const Vector3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

TEST(MenuBikeFrame, ABikeTurnsAboutTheMiddleOfItsWheelbase)
{
    // The race's bike frame: the origin under the front axle, the rear axle 1.4 m behind it.
    sMenuBikePivots pivots;
    pivots.mCount = 2;
    pivots.mRecords[0] = {0.0f, 0.3f, 0.0f, 0.3f};
    pivots.mRecords[1] = {0.0f, 0.31f, -1.4f, 0.31f};
    const Vector3 turn = MenuBikeTurningPoint(pivots);
    EXPECT_FLOAT_EQ(turn.z, -0.7f);
    EXPECT_FLOAT_EQ(turn.y, 0.556f); // the render offset's height
    const Vector3 position(2.0f, 1.0f, 5.0f);
    for (float yaw : {0.0f, 0.8f, std::numbers::pi_v<float> / 2.0f, 3.0f, -2.0f})
    {
        const Matrix43 frame = MenuBikeFrame(pivots, position, yaw, 0.0f);
        ExpectNear(Apply(frame, turn), position, "the turning point stays put");
        // Both wheels stand on the level under the turning point, the same distance from its foot.
        const Vector3 foot = position - Vector3(0.0f, turn.y, 0.0f);
        const Vector3 front = Apply(frame, Vector3(0.0f, 0.0f, 0.0f)) - foot;
        const Vector3 rear = Apply(frame, Vector3(0.0f, 0.0f, -1.4f)) - foot;
        EXPECT_NEAR(front.y, 0.0f, 1e-5f);
        EXPECT_NEAR(rear.y, 0.0f, 1e-5f);
        EXPECT_NEAR(std::hypot(front.x, front.z), 0.7f, 1e-5f);
        EXPECT_NEAR(std::hypot(rear.x, rear.z), 0.7f, 1e-5f);
        // Yaw 0 faces +z; a quarter turn faces +x.
        EXPECT_NEAR(frame.Row(2).x, std::sin(yaw), 1e-5f);
        EXPECT_NEAR(frame.Row(2).z, std::cos(yaw), 1e-5f);
    }
    // A positive pitch lifts the front, about the same point.
    const Matrix43 pitched = MenuBikeFrame(pivots, position, 0.0f, 0.1f);
    ExpectNear(Apply(pitched, turn), position, "pitched");
    EXPECT_GT(Apply(pitched, Vector3()).y, Apply(pitched, Vector3(0.0f, 0.0f, -1.4f)).y);

    // Without the axles the render offset names the point: 0.778 m behind the origin.
    EXPECT_FLOAT_EQ(MenuBikeTurningPoint(sMenuBikePivots{}).z, -0.778f);
}

TEST(MenuBikeCategory, ByTheCategorysFirstLetters)
{
    const struct
    {
        const char* mName;
        int32_t mCode;
    } cases[] = {{"kv", 0}, {"kv_a1", 0}, {"ex", 1}, {"ex_b3", 1}, {"k", 2}, {"sv", 2}, {"", 2}, {"EX", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(MenuBikeCategory(c.mName), c.mCode) << '"' << c.mName << '"';
}

TEST(ShippedBikePivots, EachClassStandsOnItsAxlesWithTheSeatBetweenThem)
{
    cShippedFrontEnd shipped;
    if (!shipped.Mount())
        GTEST_SKIP() << "no game data built in " << cShippedFrontEnd::Folder();
    for (const char* shape : {"kv", "ex"})
    {
        const std::string path = std::string("root_archive|frontend/") + shape + ".pivots";
        sMenuBikePivots p;
        ASSERT_TRUE(ReadBikePivots(path.c_str(), p)) << path;
        ASSERT_EQ(p.mCount, kMaxBikePivots) << path;
        const sBikePivot &front = p[eBikePivot::FrontAxle], &rear = p[eBikePivot::RearAxle];
        // Axles at their wheels' radius over the ground, the front one over the origin.
        EXPECT_NEAR(front.y, front.w, 0.01f) << shape;
        EXPECT_NEAR(rear.y, rear.w, 0.01f) << shape;
        EXPECT_NEAR(front.z, 0.0f, 0.01f) << shape;
        EXPECT_LT(rear.z, -1.2f) << shape;
        const sBikePivot& seat = p[eBikePivot::Seat];
        EXPECT_GT(seat.z, rear.z) << shape;
        EXPECT_LT(seat.z, front.z) << shape;
        EXPECT_GT(seat.y, 0.6f) << shape;
        EXPECT_NEAR(p[eBikePivot::LeftPeg].x, -p[eBikePivot::RightPeg].x, 1e-5f) << shape;
        EXPECT_GT(p[eBikePivot::BarEnd].x, 0.1f) << shape;
        EXPECT_LT(p[eBikePivot::Tail].z, seat.z) << shape;
    }
}

} // namespace

namespace
{

TEST(CarouselStandModel, TheSingleSidedStandIsTheBikeModelsChoice)
{
    EXPECT_STREQ(CarouselStandModel(nullptr), "stand");
    const struct
    {
        const char* mStand;
        const char* mModel;
    } cases[] = {{"", "stand"}, {"single", "stand_single"}, {"double", "stand"}, {"Single", "stand"}};
    for (const auto& c : cases)
    {
        BikeModelData model;
        model.mStand = Scripting::Spaghetto(c.mStand);
        EXPECT_STREQ(CarouselStandModel(&model), c.mModel) << '"' << c.mStand << '"';
    }
}

} // namespace
