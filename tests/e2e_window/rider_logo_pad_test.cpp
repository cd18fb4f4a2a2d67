// A new career's rider made on the pad in a real window, his front logo of several layers edited there:
// every press of the editor moves a value by one step, so the saved layers hold exactly what was pressed,
// and a press the game lost, or a transform it did not store, shows as a wrong byte.
#include "../e2e/career_walk.h"
#include "../e2e/window_program.h"
#include "frontend/draw/shapes.h"

#include <algorithm>
#include <cstring>
#include <set>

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
    /// A first start walked on the pad into a new career, to its rider editor on Done.
    void StartAtRiderEditor(sRunning& running)
    {
        running = StartInProcess({"--unattended", "--verbose"});
        ASSERT_GT(running.mPid, 0);
        mLog = running.mStderr;
        ASSERT_NO_FATAL_FAILURE(WalkToSinglePlayer());
        ASSERT_NO_FATAL_FAILURE(WalkToRiderEditor(0));
        ASSERT_TRUE(AwaitLog(mLog, "Rider editor: the camera looks at the body", 0, 60)) << Log();
    }
    /// Edits the layer's value under the cursor: opened, the presses, accepted.
    void EditValue(std::initializer_list<const char*> buttons)
    {
        Presses({"a"});
        Presses(buttons);
        Presses({"a"});
    }
    /// The palette colour a step of rows and columns from the one nearest to `from`, as the colour picker
    /// moves: it stops at the palette's edges.
    static sColour4 PaletteStep(Colour from, int32_t rows, int32_t columns)
    {
        int32_t row = 0, column = 0;
        PaletteNearest(from, row, column);
        const Colour c = PaletteColour(std::clamp(row + rows, 0, kPaletteRows - 1),
                                       std::clamp(column + columns, 0, kPaletteColumns - 1));
        return {c.r, c.g, c.b, c.a};
    }
    /// The numbers a custom rider may take: 1 to 99 less those of the riders the game's data is made from.
    static std::vector<int> FreeNumbers()
    {
        std::ifstream in(fs::path(KORVAN_SOURCE_DIR) / "assets/scripts/riders.lua");
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::set<int> taken;
        const std::regex number("[^_]number = (\\d+)");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
            taken.insert(std::stoi((*it)[1]));
        std::vector<int> free;
        for (int n = 1; n <= 99; ++n)
            if (!taken.count(n))
                free.push_back(n);
        return free;
    }
};

TEST_F(RiderLogoPadTest, TheFrontLogosLayersHoldWhatThePadSetAfterDone)
{
    if (!SoftwarePadsWork())
        GTEST_SKIP() << "software pads need SDL 2.24";
    sRunning running;
    ASSERT_NO_FATAL_FAILURE(StartAtRiderEditor(running));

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

// The rest of the rider by pad: the painted helmet's colour, a pixel logo and the personal logo on the chest,
// the personal logo's own layers, the leathers' colour, the name typed, a number stepped through the free
// ones and a nationality; after Done the saved profile holds each as pressed.
TEST_F(RiderLogoPadTest, TheRidersHelmetLogosNameNumberAndNationalityHoldWhatThePadSetAfterDone)
{
    if (!SoftwarePadsWork())
        GTEST_SKIP() << "software pads need SDL 2.24";
    const std::vector<int> free = FreeNumbers();
    ASSERT_GT(free.size(), 10u);
    ASSERT_TRUE(std::find(free.begin(), free.end(), 99) == free.end()) << "a built-in rider races as 99";
    sRunning running;
    ASSERT_NO_FATAL_FAILURE(StartAtRiderEditor(running));

    // Helmet: the list opens on the painted first helmet, whose accept opens the colour picker.
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 1")) << Log();
    ASSERT_TRUE(PressToScreen("a")) << Log();
    ASSERT_TRUE(PressToScreen("a")) << Log();
    Presses({"dpleft", "dpleft", "dpup"});
    ASSERT_NO_FATAL_FAILURE(SavePicture(mLog, "rider_helmet_colour_by_pad.png"));
    Presses({"a"});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    Step("the helmet");

    // Leathers, Front Logo: a pixel logo, two logos on and mirrored, and the personal logo widened.
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 2")) << Log();
    ASSERT_TRUE(PressToScreen("a")) << Log();
    Presses({"dpdown"});
    ASSERT_TRUE(Press("a", "Rider editor: the camera looks at the front logo")) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    Presses({"a"});                                                          // layer 1's properties, on its type
    EditValue({"dpdown", "dpdown", "dpdown", "dpdown", "dpdown", "dpdown"}); // Pixel Logo
    Presses({"dpup"});                                                       // up from the type: the logo
    EditValue({"dpright", "dpright"});
    Presses({"dpup"}); // Flip
    EditValue({"dpright"});
    Presses({"b", "dpdown", "a"}); // layer 2
    EditValue({"dpup"});           // up from Empty: Personal Logo, the last type
    Presses({"dpdown", "dpdown"}); // past the colour a personal logo has not: Size
    EditValue({"dpright", "dpright"});
    Presses({"b"});
    ASSERT_NO_FATAL_FAILURE(SavePicture(mLog, "rider_front_pixel_and_personal_logo_by_pad.png"));
    const size_t leaving = Log().size();
    ASSERT_TRUE(Press("b", "Rider editor: the camera looks at the body")) << Log();
    ASSERT_TRUE(AwaitLog(mLog, "Screen shown on layer 4", leaving, 30)) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));

    // The leathers' colour, pictured with its picker open.
    Presses({"dpdown", "dpdown"});
    ASSERT_TRUE(PressToScreen("a")) << Log();
    Presses({"dpright", "dpdown"});
    ASSERT_NO_FATAL_FAILURE(SavePicture(mLog, "leathers_colour_picker_by_pad.png"));
    Presses({"a"});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    Presses({"b"});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    Step("the leathers");

    // The personal logo, edited flat: a circle, and up from Empty it offers no personal logo in itself.
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 3")) << Log();
    ASSERT_TRUE(PressToScreen("a")) << Log();
    Presses({"a"});
    EditValue({"dpdown", "dpdown", "dpdown"}); // Circle
    Presses({"b", "dpdown", "a"});
    EditValue({"dpup"}); // Pixel Logo
    Presses({"b"});
    ASSERT_NO_FATAL_FAILURE(SavePicture(mLog, "personal_logo_by_pad.png"));
    Presses({"b"});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    Step("the personal logo");

    // The name, which proposes the profile's, "kv" typed on after it on the on-screen keyboard, and done.
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 4")) << Log();
    ASSERT_TRUE(PressToScreen("a")) << Log();
    Presses({"dpdown", "dpdown", "a", "dpdown", "dpright", "a"});
    Presses({"dpdown", "dpleft", "a"});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));

    // The number: three up the free numbers, five down, so two below the one proposed, passing over the
    // built-in riders' numbers both ways.
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 5")) << Log();
    ASSERT_TRUE(PressToScreen("a")) << Log();
    Presses({"dpright", "dpright", "dpright", "dpleft", "dpleft", "dpleft", "dpleft", "dpleft"});
    // Then down past the lowest free number, which wraps round to the highest and never offers 0, and up
    // again over the wrap to the same number: any refused number in the strip would leave it elsewhere.
    const auto start = std::find(free.begin(), free.end(), sSavedRiderData{}.mNumber);
    ASSERT_TRUE(start != free.end() && start - free.begin() >= 2);
    const int below = int(start - free.begin()) - 2;
    for (int i = 0; i <= below; ++i)
        Presses({"dpleft"});
    ASSERT_NO_FATAL_FAILURE(SavePicture(mLog, "rider_number_wrapped_by_pad.png"));
    for (int i = 0; i <= below; ++i)
        Presses({"dpright"});
    Presses({"a"});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));

    // The nationality: two to the left of the first country, round the list's start.
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 6")) << Log();
    ASSERT_TRUE(PressToScreen("a")) << Log();
    Presses({"dpleft", "dpleft"});
    ASSERT_NO_FATAL_FAILURE(SavePicture(mLog, "rider_nationality_by_pad.png"));
    Presses({"a"});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_NO_FATAL_FAILURE(SavePicture(mLog, "rider_editor_items_by_pad.png"));

    for (int item = 5; item >= 0; --item)
        ASSERT_TRUE(Press("dpup", "Menu selection moves to item " + std::to_string(item))) << Log();
    ASSERT_TRUE(PressToScreen("a")) << Log(); // Done: the credits
    Step("the rider made");

    const std::unique_ptr<PlayerProfile> saved =
        SavedProfileOnce([](const PlayerProfile& profile) { return profile.mRiderCreated != 0; });
    ASSERT_TRUE(saved && saved->mRiderCreated) << Log();
    const RiderAppearance& look = saved->mRider.mChampionshipLook;
    EXPECT_EQ(look.Helmet(), 0) << "the painted helmet";
    const sColour4 helmet = PaletteStep(Colour(255, 255, 255, 255), -1, -2);
    EXPECT_NE(int(helmet.r) + helmet.g + helmet.b, 3 * 255) << "the helmet is no longer white";
    EXPECT_EQ(std::memcmp(&look.mHelmetColour, &helmet, 4), 0)
        << int(look.mHelmetColour.r) << " " << int(look.mHelmetColour.g) << " " << int(look.mHelmetColour.b);
    const sColour4 leathers = PaletteStep(Colour(0, 130, 195, 255), 1, 1);
    EXPECT_EQ(std::memcmp(&look.mBaseColour, &leathers, 4), 0)
        << int(look.mBaseColour.r) << " " << int(look.mBaseColour.g) << " " << int(look.mBaseColour.b);

    const DecalLayer& pixel = look.mFront.mLayers[0];
    EXPECT_EQ(pixel.Type(), eDecalType::PixelLogo);
    EXPECT_EQ(int(pixel.mLogo), 2);
    EXPECT_TRUE(pixel.FlippedX());
    const DecalLayer& personal = look.mFront.mLayers[1];
    EXPECT_EQ(personal.Type(), eDecalType::PersonalLogo);
    EXPECT_EQ(int(personal.mSizeX), 66);
    EXPECT_EQ(int(personal.mSizeY), 64);
    EXPECT_EQ(int(personal.mRed) + personal.mGreen + personal.mBlue, 3 * 255) << "a personal logo layer is white";

    const LiveryDecals& own = saved->mRider.mPersonalLogo;
    EXPECT_EQ(own.mLayers[0].Type(), eDecalType::Circle);
    EXPECT_EQ(own.mLayers[1].Type(), eDecalType::PixelLogo) << "the personal logo cannot hold itself";

    EXPECT_STREQ(saved->mRider.mEditName, "Riderkv");
    const auto proposed = std::find(free.begin(), free.end(), sSavedRiderData{}.mNumber);
    ASSERT_TRUE(proposed != free.end() && proposed - free.begin() >= 2);
    EXPECT_EQ(saved->mRiderSave.mNumber, *(proposed - 2));
    EXPECT_EQ(saved->mRiderSave.mCountry, 42) << "two left of the first of 44";

    Send("quit");
    const sResult result = Finish(running, 120);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

} // namespace
