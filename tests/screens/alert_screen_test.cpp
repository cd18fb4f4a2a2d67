#include "screens/framework/alert_screen.h"

#include "game/flow/game_flags.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include "screen_context_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

struct sAnswer
{
    int32_t mCalls = 0;
    int32_t mResult = -99;
    std::string mMessage;
};
sAnswer gAnswer;

void Answered(sScreenData& data, int32_t result)
{
    ++gAnswer.mCalls;
    gAnswer.mResult = result;
    gAnswer.mMessage = static_cast<const sAlertDescription&>(data).mMessage;
}

class AlertTest : public ScreenTest::cScreenContextTest
{
protected:
    void SetUp() override
    {
        gAnswer = {};
        StartContext(ScreenContext::kFrontEnd, kGameFlagFrontEnd);
        ASSERT_NE(SharedAlertScreen(), nullptr);
    }

    static AlertAnswers Answers(int32_t count, uint32_t flags)
    {
        static const char* const kTexts[] = {"Yes", "No", "Maybe"};
        AlertAnswers answers;
        for (int32_t i = 0; i < count; ++i)
            answers.mAnswers[i] = kTexts[i];
        answers.mFlags = flags;
        return answers;
    }
};

TEST_F(AlertTest, TheAlertKeepsItsOwnFormattedTextAfterTheCallersBufferChanges)
{
    char format[64];
    std::strcpy(format, "Rider %s left after %d laps");
    char name[32];
    std::strcpy(name, "Vesna");
    AlertText text(format);
    text.mArguments[0] = name;
    text.mArguments[1] = 3;
    ShowAlert(text, Answers(1, 0), &Answered, -1);
    std::memset(format, 'x', sizeof format - 1);
    std::memset(name, 'y', sizeof name - 1);
    Answer(MenuButton::kAccept);
    EXPECT_EQ(gAnswer.mCalls, 1);
    EXPECT_EQ(gAnswer.mResult, 0);
    EXPECT_EQ(gAnswer.mMessage, "Rider Vesna left after 3 laps");
}

TEST_F(AlertTest, AnArgumentThatWouldBeWrittenThroughIsDropped)
{
    int32_t target = 1234;
    AlertText text("count%n done");
    text.mArguments[0] = &target;
    const sAlertDescription alert(text, AlertAnswers{});
    EXPECT_EQ(target, 1234);
    EXPECT_EQ(alert.mMessage.substr(0, 5), "count");
}

TEST_F(AlertTest, AVeryLongArgumentIsCutAtACharacterBoundary)
{
    std::string name;
    for (int i = 0; i < 1500; ++i)
        name += "\xC3\xA9"; // two bytes each
    AlertText text("%s has crashed");
    text.mArguments[0] = name.c_str();
    const sAlertDescription alert(text, AlertAnswers{});
    ASSERT_FALSE(alert.mMessage.empty());
    EXPECT_LT(alert.mMessage.size(), 1024u);
    EXPECT_EQ(alert.mMessage.size() % 2, 0u) << "no half of a character is left at the end";
}

TEST_F(AlertTest, AlertTextOfNoIdHasNoFormat)
{
    EXPECT_EQ(AlertText(-1).mFormat, nullptr);
    EXPECT_TRUE(sAlertDescription(AlertText(-1), AlertAnswers{}).mMessage.empty());
}

TEST_F(AlertTest, BackCancelsWithTheNumberOfAnswersOrOne)
{
    struct sCase
    {
        int32_t answers;
        int32_t expected;
    };
    for (const sCase c : {sCase{3, 3}, sCase{2, 2}, sCase{1, 1}, sCase{0, 1}})
    {
        gAnswer = {};
        ShowAlert(AlertText("Leave?"), Answers(c.answers, AlertFlags::kBackCancels), &Answered, -1);
        Answer(MenuButton::kBack);
        EXPECT_EQ(gAnswer.mCalls, 1) << c.answers;
        EXPECT_EQ(gAnswer.mResult, c.expected) << c.answers;
        for (int i = 0; i < 20; ++i)
            UpdateScreens();
    }
}

TEST_F(AlertTest, ACancelOnlyMessageIgnoresAcceptAndClosesWithBack)
{
    ShowAlert(AlertText("Busy"), Answers(0, AlertFlags::kBackCancels), &Answered, -1);
    Answer(MenuButton::kAccept);
    EXPECT_EQ(gAnswer.mCalls, 0);
    EXPECT_TRUE(IsScreenShown(SharedAlertScreen()));
    Answer(MenuButton::kBack);
    EXPECT_EQ(gAnswer.mCalls, 1);
    EXPECT_FALSE(IsScreenShown(SharedAlertScreen()));
}

TEST_F(AlertTest, TheDefaultAnswerIsHighlightedAndTakenByAnImmediateAccept)
{
    ShowAlert(AlertText("Save?"), Answers(2, 1), &Answered, -1);
    int32_t layer = -1;
    const auto* alert = static_cast<const sAlertDescription*>(FindScreenEntry(SharedAlertScreen(), &layer, false));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(layer, ScreenLayer::kPopup);
    EXPECT_EQ(alert->mSelected, 1);
    EXPECT_EQ(alert->mScroll, 1.0f);
    Answer(MenuButton::kStart | MenuButton::kAccept);
    EXPECT_EQ(gAnswer.mResult, 1);
}

TEST_F(AlertTest, ASecondAlertReplacesTheFirstAndClosingItReturnsToIt)
{
    ShowAlert(AlertText("First"), Answers(1, 0), nullptr, -1);
    ShowAlert(AlertText("Second"), Answers(1, 0), &Answered, -1);
    Answer(MenuButton::kAccept);
    EXPECT_EQ(gAnswer.mMessage, "Second");
    const auto* back = static_cast<const sAlertDescription*>(FindScreenEntry(SharedAlertScreen(), nullptr, false));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->mMessage, "First");
}

TEST_F(AlertTest, DuringARaceTheAlertTakesTheMenuLayerAndGoesBackToWhatWasThere)
{
    GameFlags = kGameFlagRace;
    MenuScreen menu(0);
    sMenuDescription description;
    description.Init("MENU", {}, 0, 0, nullptr);
    ShowScreen(&menu, nullptr, description, -1, ScreenLayer::kOwn, false, true);
    ShowAlert(AlertText("Restart?"), Answers(2, AlertFlags::kBackCancels), &Answered, -1);
    EXPECT_EQ(LayerPosition(ScreenLayer::kMenu), -1.0f) << "the alert waits for the menu to leave";
    for (int i = 0; i < 60 && GetLayerScreen(ScreenLayer::kMenu) != SharedAlertScreen(); ++i)
        UpdateScreens();
    EXPECT_EQ(GetLayerScreen(ScreenLayer::kMenu), SharedAlertScreen());
    Answer(MenuButton::kBack, ScreenLayer::kMenu);
    EXPECT_EQ(gAnswer.mResult, 2);
    EXPECT_EQ(GetLayerScreen(ScreenLayer::kMenu), &menu);
    ClearScreenStack();
}

} // namespace
