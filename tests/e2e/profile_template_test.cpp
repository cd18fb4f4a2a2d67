// A new profile made from a saved one, headless on the keyboard: the first profile's player changes his
// options and changes player; the sign-on's new profile, started from him, opens the options with his
// choices under its own name, while a profile started afresh has the defaults.
#include "options_walk.h"

#include <regex>
#include <string>

namespace
{

using namespace KorvanTest;

class ProfileTemplateTest : public cOptionsWalk<cInProcessGameTest>
{
protected:
    /// Back to the main menu, and on until it has come in and takes input: on a slow machine the menu
    /// slides in over several frames after it says who is playing, and a press during that is lost.
    bool BackToMainMenu()
    {
        const size_t before = Log().size();
        return Press("b", "Main menu: 1 playing") && AwaitLog(mLog, "Screen shown on layer 2", before, 60);
    }
    /// From the main menu to the sign-on by Change Player, the panel restored on its profile.
    bool ChangePlayer()
    {
        if (!PressToScreen("b")) // "Quit the game?"
            return false;
        // The answers stand in a row or a column, as their words fit: one of the two keys moves.
        bool moved = false;
        for (int attempt = 0; attempt < 10 && !moved; ++attempt)
        {
            const size_t before = Log().size();
            PressOnce("dpdown");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            PressOnce("dpright");
            moved = AwaitLog(mLog, "Menu selection moves to item 1", before, 3);
        }
        if (!moved)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        const size_t before = Log().size();
        PressOnce("a");
        const bool shown = AwaitLog(mLog, "Screen shown on layer 2", before, 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        return shown;
    }
    /// On the sign-on, the panel on the profile at that row: down to New Profile, below the profiles and the
    /// guest, the proposed name, and the template chosen by its place in the list (0 starts afresh); then
    /// ready on the new profile, at the main menu.
    bool MakeProfileFrom(int row, int choice, const std::string& name, int profiles)
    {
        for (int item = row + 1; item <= profiles; ++item)
            if (!PressUntil("dpdown", "Menu selection moves to item " + std::to_string(item)))
                return false;
        if (!PressToScreen("a") || !PressToScreen("a")) // the name entry, then the template's list
            return false;
        for (int i = 0; i < choice; ++i)
            if (!Press("dpdown", "Menu selection moves to item " + std::to_string(i + 1)))
                return false;
        if (!Press("a", "Sign-on: created the profile " + name) ||
            !AwaitLog(mLog, "Sign-on: the profile list holds " + std::to_string(profiles), 0, 60))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const size_t before = Log().size();
        return Press("a", "port 0 ready") && AwaitLog(mLog, "Screen shown on layer 2", before, 60) &&
               (std::this_thread::sleep_for(std::chrono::milliseconds(1000)), true);
    }

    sRunning mRunning;
};

/// What the options line says after the profile's name.
std::string Choices(const std::string& line)
{
    const size_t colon = line.find(": ");
    return colon == std::string::npos ? "" : line.substr(colon);
}

TEST_F(ProfileTemplateTest, ANewProfileStartedFromASavedOneTakesItsOptions)
{
    ASSERT_NO_FATAL_FAILURE(StartHeadlessAtSinglePlayer({}, mRunning));
    ASSERT_TRUE(BackToMainMenu()) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));

    // Rider's options: the map off, the speed in km/h.
    const std::string defaults = ShowOptions();
    ASSERT_NE(defaults.find("for Rider: "), std::string::npos) << Log();
    int row = 0;
    ASSERT_TRUE(ChooseValue(4, row, 1)) << Log(); // the map: Off
    ASSERT_TRUE(ChooseValue(5, row, 1)) << Log(); // the speed unit: km/h
    const size_t changed = Log().size();
    ASSERT_TRUE(BackToMainMenu()) << Log();
    const std::string rider = OptionsLine(changed, "left");
    ASSERT_NE(rider.find("map 1, speed unit 1"), std::string::npos) << rider;
    std::this_thread::sleep_for(std::chrono::milliseconds(700));

    // Rider2 starts from Rider, the list's second choice after "Start afresh".
    ASSERT_TRUE(ChangePlayer()) << Log();
    ASSERT_TRUE(MakeProfileFrom(0, 1, "Rider2", 2)) << Log();
    const std::string copied = ShowOptions();
    ASSERT_NE(copied.find("for Rider2: "), std::string::npos) << Log();
    EXPECT_EQ(Choices(copied), Choices(rider)) << "the template's options";
    ASSERT_TRUE(BackToMainMenu()) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));

    // Rider3 starts afresh.
    ASSERT_TRUE(ChangePlayer()) << Log();
    ASSERT_TRUE(MakeProfileFrom(1, 0, "Rider3", 3)) << Log();
    const std::string fresh = ShowOptions();
    ASSERT_NE(fresh.find("for Rider3: "), std::string::npos) << Log();
    EXPECT_EQ(Choices(fresh), Choices(defaults)) << "a new profile's options";
    Send("quit");
    const sResult result = Finish(mRunning, 60);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

} // namespace
