// A new career's rider made on the pad in a real window, his front logo of several layers edited there:
// every press of the editor moves a value by one step, so the saved layers hold exactly what was pressed,
// and a press the game lost, or a transform it did not store, shows as a wrong byte.
#include "../e2e/career_walk.h"
#include "../e2e/window_program.h"

#include <cstring>

namespace
{

using namespace KorvanTest;

class RiderLogoPadTest : public cCareerWalk<cWindowTest<cInProcessGameTest>>
{
protected:
    /// Presses the buttons one after another, each given its time to be taken.
    void Presses(std::initializer_list<const char*> buttons)
    {
        for (const char* button : buttons)
        {
            PressOnce(button);
            std::this_thread::sleep_for(std::chrono::milliseconds(350));
        }
    }
    /// Edits the layer's value under the cursor: opened, the presses, accepted.
    void EditValue(std::initializer_list<const char*> buttons)
    {
        Presses({"a"});
        Presses(buttons);
        Presses({"a"});
    }
};

TEST_F(RiderLogoPadTest, TheFrontLogosLayersHoldWhatThePadSetAfterDone)
{
    if (!SoftwarePadsWork())
        GTEST_SKIP() << "software pads need SDL 2.24";
    const sRunning running = StartInProcess({"--unattended", "--verbose"});
    ASSERT_GT(running.mPid, 0);
    mLog = running.mStderr;
    ASSERT_NO_FATAL_FAILURE(WalkToSinglePlayer());
    ASSERT_NO_FATAL_FAILURE(WalkToRiderEditor(0));
    ASSERT_TRUE(AwaitLog(mLog, "Rider editor: the camera looks at the body", 0, 60)) << Log();

    // Done, Helmet, Leathers: the leathers editor, its Front Logo, the logo editor on the chest.
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 1")) << Log();
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 2")) << Log();
    ASSERT_TRUE(PressToScreen("a")) << Log();
    Presses({"dpdown"});
    ASSERT_TRUE(Press("a", "Rider editor: the camera looks at the front logo")) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    Step("the front logo");

    // Layer 1 a text, moved, sized, turned, skewed, mirrored and written. The properties: type, colour,
    // position, size, rotation, skew, flip, text.
    Presses({"a"});                // the layer's properties, on its type
    EditValue({"dpdown"});         // Text
    Presses({"dpdown", "dpdown"}); // Position
    EditValue({"dpright", "dpright", "dpright", "dpup", "dpup"});
    Presses({"dpdown"}); // Size
    EditValue({"dpright", "dpright", "dpdown"});
    Presses({"dpdown"}); // Rotation
    EditValue({"dpright", "dpright", "dpright"});
    Presses({"dpdown"}); // Skew
    EditValue({"dpleft", "dpleft", "dpup"});
    Presses({"dpdown"}); // Flip
    EditValue({"dpright"});
    // Its text, which a new text layer proposes as "Korvan", typed on by the on-screen keyboard, the cursor
    // starting on its first key: "kv", then the bottom row's shift and, left of it, done.
    Presses({"dpdown"});
    ASSERT_TRUE(PressToScreen("a")) << Log();
    Presses({"dpdown", "dpdown", "a", "dpdown", "dpright", "a"});
    Presses({"dpdown", "dpleft", "a"});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    Presses({"b"}); // back to the layers

    // Layer 2 a square, narrowed and turned back past zero; copied onto layer 3.
    Presses({"dpdown", "a"});
    EditValue({"dpdown", "dpdown"});         // Square
    Presses({"dpdown", "dpdown", "dpdown"}); // Size
    EditValue({"dpleft", "dpleft", "dpleft", "dpleft"});
    Presses({"dpdown"}); // Rotation
    EditValue({"dpleft"});
    Presses({"b", "y", "dpdown", "y"}); // copied, and pasted on layer 3
    Step("the layers edited");
    ASSERT_NO_FATAL_FAILURE(SavePicture(mLog, "rider_front_logo_by_pad.png"));

    // Out of the logo and leathers editors, up to Done: the rider is made and the profile saved.
    const size_t leaving = Log().size();
    ASSERT_TRUE(Press("b", "Rider editor: the camera looks at the body")) << Log();
    // The leathers editor slides back in and takes no input until it is in place.
    ASSERT_TRUE(AwaitLog(mLog, "Screen shown on layer 4", leaving, 30)) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    Presses({"b"});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(Press("dpup", "Menu selection moves to item 1")) << Log();
    ASSERT_TRUE(Press("dpup", "Menu selection moves to item 0")) << Log();
    ASSERT_TRUE(PressToScreen("a")) << Log(); // Done: the credits
    Step("the rider made");

    const std::unique_ptr<PlayerProfile> saved =
        SavedProfileOnce([](const PlayerProfile& profile) { return profile.mRiderCreated != 0; });
    ASSERT_TRUE(saved && saved->mRiderCreated) << Log();
    const LiveryDecals& front = saved->mRider.mChampionshipLook.mFront;

    const DecalLayer& text = front.mLayers[0];
    EXPECT_EQ(text.Type(), eDecalType::Text);
    EXPECT_EQ(int(text.mPosX), 3);
    EXPECT_EQ(int(text.mPosY), -2) << "up moves the layer up the area";
    EXPECT_EQ(int(text.mSizeX), 66);
    EXPECT_EQ(int(text.mSizeY), 63);
    EXPECT_EQ(int(text.mRotation), 3);
    EXPECT_EQ(int(text.mSkewX), -2);
    EXPECT_EQ(int(text.mSkewY), -1);
    EXPECT_TRUE(text.FlippedX());
    EXPECT_FALSE(text.FlippedY());
    EXPECT_STREQ(text.GetText(), "Korvankv");

    const DecalLayer& square = front.mLayers[1];
    EXPECT_EQ(square.Type(), eDecalType::Square);
    EXPECT_EQ(int(square.mSizeX), 60);
    EXPECT_EQ(int(square.mSizeY), 64);
    EXPECT_EQ(int(square.mRotation), 255) << "a turn back from zero wraps round";
    EXPECT_EQ(int(square.mPosX), 0);
    EXPECT_FALSE(square.FlippedX());

    EXPECT_EQ(std::memcmp(&front.mLayers[2], &square, sizeof(DecalLayer)), 0) << "layer 3 holds the pasted copy";
    for (int i = 3; i < 8; ++i)
        EXPECT_EQ(front.mLayers[i].Type(), eDecalType::Empty) << "layer " << i + 1;
    EXPECT_EQ(saved->mRider.mChampionshipLook.mRear.mLayers[0].Type(), eDecalType::Empty)
        << "only the front was edited";

    Send("quit");
    const sResult result = Finish(running, 120);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

} // namespace
