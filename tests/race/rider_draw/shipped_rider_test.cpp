// The rider's files as the data builder makes them, read through the game's own mount: they load for one
// skeleton, the seated frame of the riding grid is the skeleton's bind pose (so the model is drawn as it
// was built), and every cell of the grid, however far it hangs off and tucks, keeps the hands on the
// grips and the feet on the pegs; the podium's celebrations loop and come back from a replay's state.
#include "race/rider_draw/drawn_rider.h"
#include "render/skinning/skin_matrices.h"
#include "storage/files/archive/ark_loader.h"
#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

// Joints of the rider's skeleton that hold the bike.
constexpr int32_t kHands[] = {9, 14};
constexpr int32_t kToes[] = {19, 23};
constexpr int32_t kHead = 5;

class ShippedRider : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::filesystem::path data = std::filesystem::path(KORVAN_BINARY_DIR) / "bin" / "pcdata";
        if (!std::filesystem::exists(data / "riders" / "generic.ark"))
            GTEST_SKIP() << "no rider data built in " << data;
        VesClearFactories();
        mData.SetFolder(data.string() + "/");
        ASSERT_TRUE(VesRegisterFactory(&mData));
        ASSERT_TRUE(VesRegisterFactory(&mAnims));
    }
    void TearDown() override { VesClearFactories(); }

    WinFileFactory mData{"data", 65536};
    ArkFactory mAnims{"rider_anims", "data|riders\\generic\\"};
    ArkFactory mChampionship{"rider_kv_archive", "data|riders\\riders_main\\"};
    ArkFactory mStreet{"rider_extreme_archive", "data|riders\\riders_extreme\\"};
};

TEST_F(ShippedRider, TheGridHoldsTheBikeAndItsSeatedFrameIsTheBindPose)
{
    sRiderAnimData anim;
    std::string error;
    ASSERT_TRUE(anim.Load(error)) << error;
    const int32_t bones = anim.mSkeleton.BoneCount();
    ASSERT_GT(bones, kToes[1]);
    EXPECT_EQ(anim.mSkeleton.Mirrors()[size_t(kHands[0])], kHands[1]);

    cRiderPose pose;
    pose.Init(anim.mSkeleton);
    std::vector<Matrix43> skin(static_cast<size_t>(bones)), inverseRest(static_cast<size_t>(bones));
    InverseRestFrames(anim.mSkeleton.BindFrames(), inverseRest);
    const auto place = [&](int32_t frame) {
        EXPECT_TRUE(pose.BlendFrom(anim.mRiding.Frame(frame), 1.0f, false));
        pose.BuildMatrices();
        SkinMatrices(inverseRest, pose.Matrices(), skin);
    };
    place(RidingFrame(kLeanCentre, eRiderPostureRow::Seated));
    for (int32_t b = 0; b < bones; ++b)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(Vector3Length(skin[size_t(b)][r] - Matrix43::Identity[r]), 0.0f, 2e-3f)
                << "bone " << b << " row " << r;

    const auto bind = [&](int32_t joint) { return anim.mSkeleton.BindFrames()[size_t(joint)].mTranslation; };
    for (int32_t row = 0; row < kPostureRows; ++row)
        for (int32_t column = 0; column < kLeanColumns; ++column)
        {
            place(RidingFrame(column, eRiderPostureRow(row)));
            for (int32_t joint : kHands)
                EXPECT_LT(Vector3Length(pose.Matrices()[size_t(joint)].mTranslation - bind(joint)), 0.03f)
                    << "hand " << joint << " in row " << row << ", column " << column;
            for (int32_t joint : kToes)
                EXPECT_LT(Vector3Length(pose.Matrices()[size_t(joint)].mTranslation - bind(joint)), 0.05f)
                    << "foot " << joint << " in row " << row << ", column " << column;
        }

    // Hanging off moves the pelvis to the inside of the bend: to the rider's left for a lean to the left.
    place(RidingFrame(kLeanColumns - 1, eRiderPostureRow::Seated));
    EXPECT_LT(pose.Matrices()[0].mTranslation.x, bind(0).x - 0.05f);
    place(0);
    EXPECT_GT(pose.Matrices()[0].mTranslation.x, bind(0).x + 0.05f);
}

TEST_F(ShippedRider, EveryClipPlaysToItsLastFrame)
{
    sRiderAnimData anim;
    std::string error;
    ASSERT_TRUE(anim.Load(error)) << error;
    cRiderAnimPlayer player;
    player.Init(anim.mSkeleton);
    // The builder's header word is the clip's frame count.
    for (const cRiderAnimClip* clip :
         {&anim.mLookBack, &anim.mTumble, &anim.mSlide, &anim.mCelebrations[0], &anim.mCelebrations[1]})
    {
        player.Start(*clip);
        while (player.NextFrame() != nullptr)
        {
        }
        EXPECT_GT(player.FramesDecoded(), 30);
        EXPECT_EQ(uint32_t(player.FramesDecoded()), clip->Header());
    }
}

// The street riders' archive holds the model and every built-in rider's leathers under the folder the race
// draws the street class from, and those leathers are not the championship ones; beside them the menus'
// street racer and street fighter.
TEST_F(ShippedRider, TheStreetArchiveHoldsTheModelAndLeathersOfItsOwn)
{
    ASSERT_TRUE(VesRegisterFactory(&mChampionship));
    ASSERT_TRUE(VesRegisterFactory(&mStreet));
    const auto read = [](const std::string& path) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadFileBytesQuiet(path.c_str(), bytes)) << path;
        return bytes;
    };
    const std::string kv = kChampionshipRiderFolder, ex = kStreetRiderFolder;
    EXPECT_EQ(read(ex + "/rider.caff"), read(kv + "/rider.caff"));
    for (const char* file : {"/rider.textures", "/livery_rider_05.textures", "/livery_rider_42.textures"})
    {
        const std::vector<uint8_t> own = read(ex + file);
        EXPECT_FALSE(own.empty()) << file;
        EXPECT_NE(own, read(kv + file)) << file;
    }
    // The menus' street cuts: models of their own beside the racing one, with materials and plain leathers.
    for (const char* cut : {kStreetRacerModel, kStreetFighterModel})
    {
        const std::string base = ex + "/" + cut;
        const std::vector<uint8_t> model = read(base + ".caff");
        EXPECT_FALSE(model.empty()) << cut;
        EXPECT_NE(model, read(ex + "/rider.caff")) << cut;
        EXPECT_EQ(read(base + ".textures"), read(ex + "/rider.textures")) << cut;
        EXPECT_FALSE(read(base + ".shaderinst").empty()) << cut;
    }
}

class cNoGround : public IRiderGround
{
public:
    bool GroundHeight(const Vector3&, float&) const override { return false; }
    bool LineHit(const Vector3&, const Vector3&, float&, Vector3&) const override { return false; }
};

// A rider on a podium step celebrates again and again while the bike stands, the celebration raises a
// hand above the head, a replay's stored state brings back the same frame, and a reset ends it.
TEST_F(ShippedRider, ACelebrationLoopsRaisesAHandAndComesBackFromItsStoredState)
{
    sRiderAnimData anim;
    std::string error;
    ASSERT_TRUE(anim.Load(error)) << error;
    const cNoGround ground;
    const sRiderAnimInput standing;
    cRiderPose pose, scratch;
    pose.Init(anim.mSkeleton);
    scratch.Init(anim.mSkeleton);
    for (int32_t which = 0; which < kRiderCelebrations; ++which)
    {
        SCOPED_TRACE(which);
        cRiderAnimation rider;
        rider.Init(anim, 0);
        rider.StartCelebration(which);
        float highestHand = -1.0f, headThen = 0.0f;
        // Three times the clip's length.
        const int32_t steps = 3 * int32_t(anim.mCelebrations[which].Header());
        for (int32_t step = 0; step < steps; ++step)
        {
            rider.Step(standing, ground, {});
            ASSERT_TRUE(rider.Celebrating()) << "step " << step;
            rider.Evaluate(pose, scratch);
            pose.BuildMatrices();
            for (int32_t hand : kHands)
                if (pose.Matrices()[size_t(hand)].mTranslation.y > highestHand)
                {
                    highestHand = pose.Matrices()[size_t(hand)].mTranslation.y;
                    headThen = pose.Matrices()[size_t(kHead)].mTranslation.y;
                }
        }
        EXPECT_GT(highestHand, headThen);

        cRiderAnimation replayed;
        replayed.Init(anim, 0);
        replayed.State() = rider.State();
        ASSERT_TRUE(replayed.Restore());
        cRiderPose again, againScratch;
        again.Init(anim.mSkeleton);
        againScratch.Init(anim.mSkeleton);
        rider.Evaluate(pose, scratch);
        replayed.Evaluate(again, againScratch);
        pose.BuildMatrices();
        again.BuildMatrices();
        for (int32_t hand : kHands)
            EXPECT_LT(
                Vector3Length(pose.Matrices()[size_t(hand)].mTranslation - again.Matrices()[size_t(hand)].mTranslation),
                1e-5f);

        rider.Reset();
        EXPECT_FALSE(rider.Celebrating());
    }
}

} // namespace
