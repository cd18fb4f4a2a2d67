// The sign-on in a real window: a name typed on the keyboard makes the profile and its folder, and Delete on
// the profile, once its question is answered Yes, removes both.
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

} // namespace
