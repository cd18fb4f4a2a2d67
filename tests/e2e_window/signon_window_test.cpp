// The sign-on in a real window: a name typed on the keyboard makes the profile and its folder, and Delete on
// the profile, once its question is answered Yes, removes both; a pad pulled out leaves its panel, and a
// profile that one panel has taken cannot be taken by another.
#include "menu_window_test.h"

namespace
{

using namespace KorvanTest;

using SignonWindowTest = cMenuWindowTest;

// The profile folders under the game's home folder whose name is the profile's.
int CountProfileFolders(const fs::path& home, const std::string& name)
{
    int found = 0;
    for (const auto& entry : fs::recursive_directory_iterator(home))
        found += entry.is_directory() && entry.path().filename() == "Player " + name ? 1 : 0;
    return found;
}

TEST_F(SignonWindowTest, ATypedNameMakesTheProfileAndDeleteRemovesIt)
{
    const sRunning running = StartInProcess({"--unattended", "--verbose"});
    const std::string window = EnterSignOn(running);
    ASSERT_FALSE(window.empty()) << ReadFile(running.mStderr);
    const auto log = [&] { return ReadFile(running.mStderr); };
    ASSERT_TRUE(PressKeyAwaiting(window, "Return", running.mStderr, "Sign-on: port 0 joined")) << log();
    ASSERT_TRUE(PressKeyAwaiting(window, "Return", running.mStderr, "Screen shown on layer 4")) << log();
    // The proposed name goes letter by letter, and the typed one takes its place.
    for (int i = 0; i < 5; ++i)
        PressKey(window, "BackSpace");
    for (const char* letter : {"k", "a", "i"})
        PressKey(window, letter);
    ASSERT_TRUE(PressKeyAwaiting(window, "Return", running.mStderr, "Sign-on: created the profile kai")) << log();
    ASSERT_TRUE(AwaitLog(running.mStderr, "Sign-on: the profile list holds 1", 0)) << log();
    EXPECT_EQ(CountProfileFolders(mHome, "kai"), 1);

    // The panel stands on the new profile: Delete asks, No is offered first, and Yes removes it.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(PressKeyAwaiting(window, "Delete", running.mStderr, "Screen shown on layer 4")) << log();
    const size_t asked = log().size();
    PressKey(window, "Up");
    PressKey(window, "Left");
    ASSERT_TRUE(AwaitLog(running.mStderr, "Menu selection moves to item 0", asked)) << log();
    ASSERT_TRUE(PressKeyAwaiting(window, "Return", running.mStderr, "Sign-on: deleted the profile kai")) << log();
    ASSERT_TRUE(AwaitLog(running.mStderr, "Sign-on: the profile list holds 0", asked)) << log();
    EXPECT_EQ(CountProfileFolders(mHome, "kai"), 0);
    Send("quit");
    const sResult result = Finish(running, 60);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

TEST_F(SignonWindowTest, APulledPadLeavesItsPanelAndATakenProfileIsSkipped)
{
    if (!SoftwarePadsWork())
        GTEST_SKIP() << "software pads need SDL 2.24";
    const sRunning running = StartInProcess({"--unattended", "--verbose"});
    const std::string window = EnterSignOn(running);
    ASSERT_FALSE(window.empty()) << ReadFile(running.mStderr);
    const auto log = [&] { return ReadFile(running.mStderr); };
    ASSERT_TRUE(SendAwaiting("plug", running.mStderr, "The software pad is open in the game")) << log();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(PressPadAwaiting("a", running.mStderr, "Sign-on: port 1 joined")) << log();
    // Pulled out and plugged back in, the pad's panel asks to join again.
    Send("unplug");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(SendAwaiting("replug", running.mStderr, "The software pad is open in the game")) << log();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const size_t replugged = log().size();
    ASSERT_TRUE(PressPadAwaiting("a", running.mStderr, "Sign-on: port 1 joined")) << log().substr(replugged);

    // The keyboard's player makes Rider and takes him; the pad's panel steps up to the guest and no further,
    // since Rider is taken.
    ASSERT_TRUE(PressKeyAwaiting(window, "Return", running.mStderr, "Sign-on: port 0 joined")) << log();
    ASSERT_TRUE(PressKeyAwaiting(window, "Return", running.mStderr, "Screen shown on layer 4")) << log();
    ASSERT_TRUE(PressKeyAwaiting(window, "Return", running.mStderr, "Sign-on: created the profile Rider")) << log();
    ASSERT_TRUE(AwaitLog(running.mStderr, "Sign-on: the profile list holds 1", 0)) << log();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(PressKeyAwaiting(window, "Return", running.mStderr, "Sign-on: port 0 ready")) << log();
    const size_t taken = log().size();
    for (int i = 0; i < 3; ++i)
    {
        Send("press dpup");
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    EXPECT_EQ(log().find("Menu selection moves to item 0", taken), std::string::npos) << log().substr(taken);
    ASSERT_TRUE(PressPadAwaiting("a", running.mStderr, "Main menu: 2 playing")) << log().substr(taken);
    Send("quit");
    const sResult result = Finish(running, 60);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

} // namespace
