// The garage of a street season by keys in a real window: the season opened by the code word's setting,
// a bike without a windscreen bought, the workshop's Customise Bike with its near and far views, and Swap
// Parts, whose camera goes to each category's place on the bike, which passes over the windscreen it cannot
// change, and where upgrades are bought and fitted with the season's credits: light panels, then a silencer,
// which the bike wears together.
#include "../e2e/career_walk.h"
#include "../e2e/window_program.h"

namespace
{

using namespace KorvanTest;

class SwapPartsWindowTest : public cCareerWalk<cWindowTest<cInProcessGameTest>>
{
};

TEST_F(SwapPartsWindowTest, APartIsBoughtAndFittedWhileTheCameraFollowsTheCategories)
{
    const sRunning running =
        StartInProcess({"--unattended", "--verbose", "game/unlock_championships=true"}, &KeyInGame);
    ASSERT_GT(running.mPid, 0);
    mLog = running.mStderr;
    mKeys = true;
    // The second street bike of the list has no windscreen.
    ASSERT_NO_FATAL_FAILURE(WalkToSeasonStatus(1, 1));

    ASSERT_TRUE(PressUntil("dpdown", "Menu selection moves to item 1")) << Log();
    ASSERT_TRUE(PressToScreen("a")) << Log(); // the workshop
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 1")) << Log();
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 2")) << Log();
    ASSERT_TRUE(PressToScreen("a")) << Log(); // Customise Bike
    ASSERT_TRUE(Press("x", "Customise bike: the far view")) << Log();
    ASSERT_TRUE(Press("x", "Customise bike: the near view")) << Log();
    Step("customise bike");

    ASSERT_TRUE(Press("a", "Swap parts: the camera looks at the Engine")) << Log();
    ASSERT_TRUE(Press("dpdown", "Swap parts: the camera looks at the Exhaust")) << Log();
    for (int item = 2; item <= 5; ++item)
        ASSERT_TRUE(Press("dpdown", "Menu selection moves to item " + std::to_string(item))) << Log();
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 7")) << "the windscreen is passed over\n" << Log();
    PressOnce("a"); // Bodywork, on its stock part
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 1")) << Log(); // Light Panels
    ASSERT_TRUE(PressToScreen("a")) << Log();                                // the buy question, on No
    ASSERT_TRUE(PressUntil("dpleft", "Menu selection moves to item 0")) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ASSERT_TRUE(Press("a", "Swap parts: bought and fitted part 802")) << Log();
    const std::string log = Log();
    const int before = Number(log, "Career: bike \\d+ bought for season 1, (\\d+) credits left");
    const int after = Number(log, "Swap parts: bought and fitted part 802, (\\d+) credits left");
    ASSERT_GT(before, 0) << log;
    EXPECT_EQ(before - after, 1200) << "the part's price is taken\n" << log;
    // The bike has no windscreen, so the panels carry the stock exhaust alone.
    EXPECT_NE(log.find("the bike wears body_light_panels exhaust\n"), std::string::npos) << log;

    // A slip-on silencer bought up in the exhaust category goes on beside the light panels.
    PressOnce("b");
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(PressUntil("dpup", "Swap parts: the camera looks at the Exhaust")) << Log();
    PressOnce("a");
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 1")) << Log(); // Slip-on Silencer
    ASSERT_TRUE(PressToScreen("a")) << Log();
    ASSERT_TRUE(PressUntil("dpleft", "Menu selection moves to item 0")) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ASSERT_TRUE(Press("a", "Swap parts: the bike wears body_light_panels exhaust_slip_on")) << Log();
    EXPECT_NE(Log().find("Swap parts: bought and fitted part 202"), std::string::npos) << Log();

    Send("quit");
    const sResult result = Finish(running, 120);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

} // namespace
