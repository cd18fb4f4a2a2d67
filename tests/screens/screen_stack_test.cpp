#include "screens/framework/screen_stack.h"

#include "game/flow/game_flags.h"
#include "screens/framework/menu_screen.h"
#include "tweak/tweak.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

struct sTestData : tScreenData<sTestData>
{
    int32_t mValue = 0;
    std::string mText;
};

// A screen that writes down every operation and answers input with a result chosen by the test.
class cProbeScreen : public Screen
{
public:
    cProbeScreen(const char* name, int32_t layer, uint32_t flags, int32_t frames)
        : Screen(layer, flags, frames, frames), mName(name)
    {
    }

    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override
    {
        return CopyDataAs<sTestData>(given);
    }
    void Enter(sScreenData&) override { Log("enter"); }
    void PreviousHidden(sScreenData&) override { Log("previous-hidden"); }
    void Shown(sScreenData&) override { Log("shown"); }
    void Leave(sScreenData&) override { Log("leave"); }
    void Hidden(sScreenData&) override { Log("hidden"); }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override
    {
        ++mInputCalls;
        mLastButtons = buttons;
        static_cast<sTestData&>(data).mValue += 1;
        return mResult;
    }
    bool AllowTransitionTo(const Screen* next) const override { return !(mRefuseSelf && next == this); }

    void Log(const char* what);

    std::string mName;
    int32_t mResult = ScreenResult::kNothing;
    int32_t mInputCalls = 0;
    uint32_t mLastButtons = 0;
    bool mRefuseSelf = false;
};

std::vector<std::string> gLog;

void cProbeScreen::Log(const char* what)
{
    gLog.push_back(mName + ":" + what);
}

sMenuInput gInput[2];

bool TestInput(int32_t player, sMenuInput& out)
{
    if (player < 0 || player > 1)
        return false;
    out = gInput[player];
    return true;
}

struct sCallbackRecord
{
    int32_t mCalls = 0;
    int32_t mResult = 0;
    int32_t mValue = 0;
    std::string mText;
};
sCallbackRecord gCallback;

sTestData Block(int32_t value, const char* text = "")
{
    sTestData data;
    data.mValue = value;
    data.mText = text;
    return data;
}

void RecordCallback(sScreenData& data, int32_t result)
{
    ++gCallback.mCalls;
    gCallback.mResult = result;
    const sTestData& test = static_cast<const sTestData&>(data);
    gCallback.mValue = test.mValue;
    gCallback.mText = test.mText;
}

class ScreenStackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gLog.clear();
        gCallback = {};
        gInput[0] = gInput[1] = {};
        SetMenuInputSource(&TestInput, 2);
        InitScreenStack(4);
    }
    void TearDown() override
    {
        ClearScreenStack();
        SetMenuInputSource(nullptr, 0);
    }

    static void Press(uint32_t buttons)
    {
        gInput[0].mPressed = buttons;
        UpdateScreens();
        gInput[0].mPressed = 0;
    }
};

TEST_F(ScreenStackTest, BackReturnsToTheRecordedScreenWithItsBlockAsItWas)
{
    cProbeScreen a("a", ScreenLayer::kMenu, 0, 0), b("b", ScreenLayer::kMenu, 0, 0);
    ShowScreen(&a, nullptr, Block(10), 0, ScreenLayer::kOwn, false, false);
    Press(MenuButton::kAccept); // a's input adds one to its block
    ShowScreen(&b, nullptr, Block(20), 0, ScreenLayer::kOwn, true, false);
    EXPECT_EQ(GetLayerScreen(ScreenLayer::kMenu), &b);
    EXPECT_EQ(LayerHistoryCount(ScreenLayer::kMenu), 1);

    GoBackScreen(ScreenLayer::kMenu);
    EXPECT_EQ(GetLayerScreen(ScreenLayer::kMenu), &a);
    int32_t layer = -1;
    const auto* data = static_cast<const sTestData*>(FindScreenEntry(&a, &layer, false));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(layer, ScreenLayer::kMenu);
    EXPECT_EQ(data->mValue, 11);
    EXPECT_EQ(LayerHistoryCount(ScreenLayer::kMenu), 0);
}

TEST_F(ScreenStackTest, GoingBackWithoutHistoryEmptiesTheLayerAndLeavesTheHistoryAsItWas)
{
    cProbeScreen a("a", ScreenLayer::kMenu, 0, 0);
    ShowScreen(&a, nullptr, Block(1), 0, ScreenLayer::kOwn, false, false);
    GoBackScreen(ScreenLayer::kMenu);
    EXPECT_EQ(GetLayerScreen(ScreenLayer::kMenu), nullptr);
    EXPECT_EQ(LayerHistoryCount(ScreenLayer::kMenu), 0);
    GoBackScreen(ScreenLayer::kMenu);
    EXPECT_EQ(GetLayerScreen(ScreenLayer::kMenu), nullptr);
}

TEST_F(ScreenStackTest, AScreenThatKeepsNoHistoryIsSkippedByBack)
{
    cProbeScreen a("a", ScreenLayer::kMenu, 0, 0), b("b", ScreenLayer::kMenu, ScreenFlags::kNoHistory, 0);
    cProbeScreen c("c", ScreenLayer::kMenu, 0, 0);
    ShowScreen(&a, nullptr, Block(1), 0, ScreenLayer::kOwn, false, false);
    ShowScreen(&b, nullptr, Block(2), 0, ScreenLayer::kOwn, true, false);
    ShowScreen(&c, nullptr, Block(3), 0, ScreenLayer::kOwn, true, false);
    EXPECT_EQ(LayerHistoryCount(ScreenLayer::kMenu), 1);
    GoBackScreen(ScreenLayer::kMenu);
    EXPECT_EQ(GetLayerScreen(ScreenLayer::kMenu), &a);
}

TEST_F(ScreenStackTest, ANewScreenEntersOnlyAfterTheOneItReplacedHasLeft)
{
    cProbeScreen a("a", ScreenLayer::kMenu, 0, 2), b("b", ScreenLayer::kMenu, 0, 2);
    ShowScreen(&a, nullptr, Block(1), 0, ScreenLayer::kOwn, false, true);
    gLog.clear();
    ShowScreen(&b, nullptr, Block(2), 0, ScreenLayer::kOwn, false, false);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:leave", "b:enter"}));
    gLog.clear();
    UpdateScreens(); // a leaves halfway; b waits
    UpdateScreens(); // a is hidden; b still waits for the next frame
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:hidden", "b:previous-hidden"}));
    EXPECT_EQ(LayerPosition(ScreenLayer::kMenu), -1.0f);
    UpdateScreens();
    UpdateScreens();
    EXPECT_EQ(gLog.back(), "b:shown");
    EXPECT_EQ(LayerPosition(ScreenLayer::kMenu), 0.0f);
}

TEST_F(ScreenStackTest, AScreenThatRefusesItselfSwitchesAtOnce)
{
    cProbeScreen a("a", ScreenLayer::kMenu, 0, 5);
    a.mRefuseSelf = true;
    ShowScreen(&a, nullptr, Block(1), 0, ScreenLayer::kOwn, false, true);
    gLog.clear();
    ShowScreen(&a, nullptr, Block(2), 0, ScreenLayer::kOwn, false, false);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:leave", "a:hidden", "a:enter", "a:shown"}));
    EXPECT_EQ(static_cast<sTestData*>(FindScreenEntry(&a, nullptr, true))->mValue, 2);
}

TEST_F(ScreenStackTest, ResultsDecideBetweenClosingAndCallingBack)
{
    struct sCase
    {
        int32_t result;
        bool closed;
        bool called;
    };
    const sCase cases[] = {
        {ScreenResult::kNothing, false, false},   {ScreenResult::kBack, false, true},
        {ScreenResult::kCloseReport, true, true}, {ScreenResult::kCloseSilent, true, false},
        {ScreenResult::kExtra, false, true},      {3, false, true},
    };
    for (const sCase& c : cases)
    {
        InitScreenStack(4);
        gCallback = {};
        cProbeScreen a("a", ScreenLayer::kMenu, 0, 0);
        a.mResult = c.result;
        ShowScreen(&a, &RecordCallback, Block(5, "five"), 0, ScreenLayer::kOwn, false, false);
        Press(MenuButton::kAccept);
        EXPECT_EQ(GetLayerScreen(ScreenLayer::kMenu) == nullptr, c.closed) << c.result;
        EXPECT_EQ(gCallback.mCalls, c.called ? 1 : 0) << c.result;
        if (c.called)
        {
            EXPECT_EQ(gCallback.mResult, c.result);
            EXPECT_EQ(gCallback.mValue, 6);
            EXPECT_EQ(gCallback.mText, "five");
        }
    }
}

// The entry has left its layer (no exit frames) before its callback runs, and the callback shows another
// screen on the same layer at once: the block it reads must still be the closed entry's.
void ShowNextFromCallback(sScreenData& data, int32_t result);
cProbeScreen* gNext = nullptr;

void ShowNextFromCallback(sScreenData& data, int32_t result)
{
    ShowScreen(gNext, nullptr, Block(99, "next"), 0, ScreenLayer::kMenu, false, true);
    RecordCallback(data, result);
}

TEST_F(ScreenStackTest, ACallbackWorksOnTheBlockOfItsJustClosedEntry)
{
    cProbeScreen a("a", ScreenLayer::kMenu, 0, 0), b("b", ScreenLayer::kMenu, 0, 0);
    gNext = &b;
    a.mResult = ScreenResult::kCloseReport;
    ShowScreen(&a, &ShowNextFromCallback, Block(7, "a block long enough to live on the heap"), 0, ScreenLayer::kOwn,
               false, false);
    Press(MenuButton::kAccept);
    EXPECT_EQ(gCallback.mCalls, 1);
    EXPECT_EQ(gCallback.mValue, 8);
    EXPECT_EQ(gCallback.mText, "a block long enough to live on the heap");
    EXPECT_EQ(GetLayerScreen(ScreenLayer::kMenu), &b);
    // The next frames release the old block; the new screen's stays.
    UpdateScreens();
    UpdateScreens();
    EXPECT_EQ(static_cast<sTestData*>(FindScreenEntry(&b, nullptr, false))->mText, "next");
}

TEST_F(ScreenStackTest, AnEnteringPopupHoldsTheInputOfTheLayersBelowUnlessItPassesIt)
{
    for (const uint32_t flags : {0u, ScreenFlags::kPassesInput})
    {
        InitScreenStack(4);
        cProbeScreen menu("menu", ScreenLayer::kMenu, 0, 0), popup("popup", ScreenLayer::kPopup, flags, 3);
        ShowScreen(&menu, nullptr, Block(0), 0, ScreenLayer::kOwn, false, false);
        ShowScreen(&popup, nullptr, Block(0), 0, ScreenLayer::kOwn, false, false);
        Press(MenuButton::kDown);
        EXPECT_EQ(popup.mInputCalls, 0) << "a screen gets no input while it enters";
        EXPECT_EQ(menu.mInputCalls, flags ? 1 : 0) << flags;
    }
}

TEST_F(ScreenStackTest, TheDrawOnlyLayerNeverTakesInputNorFocus)
{
    cProbeScreen menu("menu", ScreenLayer::kMenu, 0, 0), shown("shown", ScreenLayer::kDrawOnly, 0, 0);
    ShowScreen(&menu, nullptr, Block(0), 0, ScreenLayer::kOwn, false, false);
    ShowScreen(&shown, nullptr, Block(0), 0, ScreenLayer::kOwn, false, false);
    Press(MenuButton::kAccept);
    EXPECT_EQ(shown.mInputCalls, 0);
    EXPECT_EQ(menu.mInputCalls, 1);
    EXPECT_EQ(GetLayerScreen(ScreenLayer::kOwn), &menu);
}

TEST_F(ScreenStackTest, ShowingOnLayerSevenClosesThePopupLayers)
{
    cProbeScreen popup("popup", ScreenLayer::kPopup, 0, 0), five("five", 5, 0, 0);
    cProbeScreen top("top", ScreenLayer::kOverPopup, 0, 0);
    ShowScreen(&popup, nullptr, Block(0), 0, ScreenLayer::kOwn, false, false);
    ShowScreen(&five, nullptr, Block(0), 0, ScreenLayer::kOwn, false, false);
    gLog.clear();
    ShowScreen(&top, nullptr, Block(0), 0, ScreenLayer::kOwn, false, false);
    EXPECT_EQ(gLog, (std::vector<std::string>{"five:leave", "five:hidden", "popup:leave", "popup:hidden", "top:enter",
                                              "top:shown"}));
    EXPECT_EQ(GetLayerScreen(ScreenLayer::kPopup), nullptr);
    EXPECT_EQ(GetLayerScreen(5), nullptr);
}

TEST_F(ScreenStackTest, MenuButtonsTakeOneCategoryAFrameAndStartAlsoAccepts)
{
    struct sCase
    {
        uint32_t pressed;
        uint32_t repeat;
        uint32_t expected;
    };
    const sCase cases[] = {
        {MenuButton::kStart, 0, MenuButton::kStart | MenuButton::kAccept},
        {MenuButton::kAccept | MenuButton::kBack, 0, MenuButton::kAccept},
        {MenuButton::kBack, MenuButton::kUp, MenuButton::kBack},
        {MenuButton::kExtraGroup, 0, MenuButton::kExtraGroup},
        {0, MenuButton::kDown | MenuButton::kLeft, MenuButton::kDown},
        {0, 0, 0},
    };
    for (const sCase& c : cases)
    {
        gInput[1] = {c.pressed, c.repeat, false};
        EXPECT_EQ(ReadMenuButtons(1, nullptr), c.expected) << c.pressed << "/" << c.repeat;
        EXPECT_EQ(ReadMenuButtons(-1, nullptr), c.expected) << "any player";
    }
    EXPECT_EQ(ReadMenuButtons(5, nullptr), 0u);
}

TEST_F(ScreenStackTest, ItemsAreCountedOnlyInBlocksThatHoldThem)
{
    const MenuItem items[3] = {MenuItem::FromText("one"), MenuItem::FromText("two"), MenuItem::FromText("three")};
    MenuScreen menu(0);
    cProbeScreen other("other", ScreenLayer::kMenu, 0, 0);
    sMenuDescription description;
    description.Init("title", items, 0, 0, nullptr);
    ShowScreen(&menu, nullptr, description, 0, ScreenLayer::kMenu, false, true);
    EXPECT_EQ(MenuItemCountChange(), 3);
    ShowScreen(&other, nullptr, Block(0, "no items"), 0, ScreenLayer::kMenu, false, true);
    EXPECT_EQ(MenuItemCountChange(), -3);
    // A menu screen given a block of another type works on a menu block of its own.
    ShowScreen(&menu, nullptr, Block(0), 0, ScreenLayer::kMenu, false, true);
    EXPECT_EQ(MenuItemCountChange(), 0);
    ASSERT_NE(dynamic_cast<sMenuDescription*>(FindScreenEntry(&menu, nullptr, false)), nullptr);
}

TEST_F(ScreenStackTest, FlagsAndCallbacksOfShownScreensAreFound)
{
    cProbeScreen pausing("pausing", ScreenLayer::kMenu, ScreenFlags::kPausesRace | ScreenFlags::kDimsRace, 2);
    EXPECT_FALSE(FindLayerWithScreenFlags(ScreenFlags::kPausesRace, true));
    ShowScreen(&pausing, &RecordCallback, Block(0), 1, ScreenLayer::kOwn, false, false);
    EXPECT_TRUE(FindLayerWithScreenFlags(ScreenFlags::kPausesRace | ScreenFlags::kDimsRace, false));
    EXPECT_FALSE(FindLayerWithScreenFlags(ScreenFlags::kPausesRace | ScreenFlags::kHidesHud, false));
    EXPECT_EQ(GetShownScreenCallback(&pausing), &RecordCallback);
    EXPECT_EQ(GetShownScreenPlayer(&pausing), 1);
    CloseScreen(&pausing);
    EXPECT_FALSE(IsScreenShown(&pausing));
    EXPECT_FALSE(FindLayerWithScreenFlags(ScreenFlags::kPausesRace, false));
    EXPECT_TRUE(FindLayerWithScreenFlags(ScreenFlags::kPausesRace, true)) << "still leaving";
    SetActingPlayer(1);
    EXPECT_EQ(GetShownScreenPlayer(&pausing), 1);
    SetActingPlayer(-1);
}

TEST(ScreenTransitions, FramesFollowTheTransitionSpeed)
{
    auto* speed = dynamic_cast<FloatTweakVariable*>(FindTweakVariable("ui/screen_transition_speed"));
    ASSERT_NE(speed, nullptr);
    const float saved = speed->Value();
    struct sCase
    {
        float speed;
        int32_t screen, alert;
    };
    for (const sCase c : {sCase{1.0f, 20, 8}, sCase{0.01f, 0, 0}, sCase{10.0f, 200, 80}, sCase{0.5f, 10, 4}})
    {
        speed->SetClamped(c.speed);
        EXPECT_EQ(ScreenTransitionFrames(kScreenTransitionBase), c.screen) << c.speed;
        EXPECT_EQ(ScreenTransitionFrames(kAlertTransitionBase), c.alert) << c.speed;
    }
    speed->SetClamped(saved);
}

} // namespace
