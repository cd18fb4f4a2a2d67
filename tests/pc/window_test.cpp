#include "pc/controller_ports.h"
#include "pc/game_window.h"
#include "pc/message_loop.h"
#include "pc/text_input.h"
#include "platform/platform.h"
#include "platform/stored_values.h"
#include "private_display.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace
{

namespace fs = std::filesystem;

class GameWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDisplay.IsRunning());
        mValues = (fs::temp_directory_path() / ("korvan_window_" + std::to_string(getpid()))).string();
        fs::remove(mValues);
        SetStoredValuesPath(mValues.c_str());
        ASSERT_TRUE(Platform::Startup(Platform::sStartOptions{}));
        ASSERT_TRUE(CreateGameWindow(Platform::eWindowApi::None));
        StartControllerPorts();
    }
    void TearDown() override
    {
        SetAlwaysFocused(false);
        HasFocus = 1;
        FocusGraceFrames = 0;
        StopControllerPorts();
        gGameWindow.Destroy();
        Platform::Shutdown();
        fs::remove(mValues);
    }

    // The next event of a kind, within a second.
    static bool NextEvent(Platform::eEventKind kind, Platform::sEvent& event)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (std::chrono::steady_clock::now() < end)
            if (Platform::WaitEvent(event, 20) && event.mKind == kind)
                return true;
        return false;
    }

    KorvanTest::cPrivateDisplay mDisplay;
    std::string mValues;
};

TEST_F(GameWindowTest, FirstShowUsesTheStoredPositionAndClosingStoresIt)
{
    ASSERT_TRUE(Platform::WriteStoredValue(mValues.c_str(), "window_x_pos", 40));
    ASSERT_TRUE(Platform::WriteStoredValue(mValues.c_str(), "window_y_pos", 30));
    EXPECT_FALSE(gGameWindow.IsShown());
    RestoreWindowPosition(320, 240);
    EXPECT_TRUE(gGameWindow.IsShown());
    int width = 0, height = 0;
    gGameWindow.GetClientSize(width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    EXPECT_EQ(gGameWindow.GetPosition().mX, 40);
    EXPECT_EQ(gGameWindow.GetPosition().mY, 30);

    gGameWindow.SetPosition(75, 65);
    Platform::sEvent event;
    NextEvent(Platform::eEventKind::None, event); // let the move arrive
    int quit = -1;
    Platform::sEvent close;
    close.mKind = Platform::eEventKind::CloseRequested;
    EXPECT_TRUE(HandleWindowEvent(close, quit)) << "closing ends the loop";
    EXPECT_EQ(quit, 0);
    EXPECT_TRUE(gGameWindow.IsOpen()) << "the shut-down closes the window after the graphics";
    int32_t x = 0, y = 0;
    ASSERT_TRUE(Platform::ReadStoredValue(mValues.c_str(), "window_x_pos", x));
    ASSERT_TRUE(Platform::ReadStoredValue(mValues.c_str(), "window_y_pos", y));
    EXPECT_EQ(x, 75);
    EXPECT_EQ(y, 65);
}

TEST_F(GameWindowTest, WithoutStoredValuesTheWindowGoesToTheCorner)
{
    RestoreWindowPosition(200, 100);
    EXPECT_EQ(gGameWindow.GetPosition().mX, 0);
    EXPECT_EQ(gGameWindow.GetPosition().mY, 0);
}

TEST_F(GameWindowTest, FocusLossClearsInputAndRunsThirtyMoreFrames)
{
    KeyTable[kGameKeySpace] = 1;
    gControllerPorts[0]->mButtons = kButtonAccept;
    int quit = 0;
    Platform::sEvent lost;
    lost.mKind = Platform::eEventKind::FocusLost;
    HandleWindowEvent(lost, quit);
    EXPECT_EQ(HasFocus, 0);
    EXPECT_EQ(FocusGraceFrames, kFocusGraceFrames);
    EXPECT_EQ(KeyTable[kGameKeySpace], 0);
    EXPECT_EQ(gControllerPorts[0]->mButtons, 0u);
    for (int frame = 0; frame < 40; ++frame)
        RunFrame(sFrameSteps{});
    EXPECT_EQ(FocusGraceFrames, 0);

    Platform::sEvent gained;
    gained.mKind = Platform::eEventKind::FocusGained;
    HandleWindowEvent(gained, quit);
    EXPECT_EQ(HasFocus, 1);

    SetAlwaysFocused(true);
    HandleWindowEvent(lost, quit);
    EXPECT_EQ(HasFocus, 1) << "unattended, the window always counts as focused";
}

// In the background no frame runs, but the loop still wakes for what must go on, such as the network.
TEST_F(GameWindowTest, TheBackgroundRunsNoFrameButKeepsItsOwnStepGoing)
{
    int quit = 0;
    Platform::sEvent lost;
    lost.mKind = Platform::eEventKind::FocusLost;
    HandleWindowEvent(lost, quit);
    FocusGraceFrames = 0;
    static int frames = 0, wakes = 0;
    frames = wakes = 0;
    sFrameSteps steps;
    steps.mRunFixedSteps = [] { ++frames; };
    steps.mBackground = [] {
        if (++wakes == 3)
            Platform::PostQuit(7);
    };
    EXPECT_EQ(RunMessageLoop(steps), 7);
    EXPECT_EQ(wakes, 3);
    EXPECT_EQ(frames, 0);
}

TEST_F(GameWindowTest, AltAndF4SeenByTheKeyboardDeviceClose)
{
    KeyTable[kGameKeyAlt] = 1;
    KeyTable[kGameKeyF4] = 1;
    RunFrame(sFrameSteps{});
    KeyTable[kGameKeyAlt] = 0;
    KeyTable[kGameKeyF4] = 0;
    Platform::sEvent event;
    EXPECT_TRUE(NextEvent(Platform::eEventKind::CloseRequested, event));
}

} // namespace

TEST(WindowFit, AWindowTooBigForTheDesktopTakesTheLargestStandardSizeThatFits)
{
    struct sCase
    {
        int mWidth, mHeight;               ///< Asked for
        int mDesktopWidth, mDesktopHeight; ///< Usable
        int mExpectedWidth, mExpectedHeight;
    } const cases[] = {
        {1024, 768, 1920, 1080, 1024, 768}, // fits
        {1024, 768, 1280, 720, 800, 600},   // a 720-pixel-high desktop
        {1024, 768, 1366, 728, 800, 600},   // a panel takes 40 pixels of 768
        {1024, 768, 1024, 768, 800, 600},   // no room for the frame
        {1280, 960, 1280, 1024, 1152, 864}, // the next size down
        {1600, 900, 1600, 900, 1024, 768},  // a standard size that fits inside the one asked for
        {1024, 768, 600, 400, 640, 480},    // nothing fits: the smallest
    };
    for (const sCase& c : cases)
    {
        int width = c.mWidth, height = c.mHeight;
        FitWindowToDesktop(width, height, c.mDesktopWidth, c.mDesktopHeight);
        EXPECT_EQ(width, c.mExpectedWidth)
            << c.mWidth << "x" << c.mHeight << " on " << c.mDesktopWidth << "x" << c.mDesktopHeight;
        EXPECT_EQ(height, c.mExpectedHeight)
            << c.mWidth << "x" << c.mHeight << " on " << c.mDesktopWidth << "x" << c.mDesktopHeight;
    }
}
