#include "screens/framework/value_editors.h"

#include "game/flow/game_flags.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

sMenuInput gInput;

bool TestInput(int32_t player, sMenuInput& out)
{
    if (player != 0)
        return false;
    out = gInput;
    return true;
}

std::vector<int32_t> gChanges;
std::vector<int32_t> gResults;

void NumberChanged(IntValue&, int32_t number)
{
    gChanges.push_back(number);
}

void ChoiceChanged(EnumValue&, int32_t index)
{
    gChanges.push_back(index);
}

void EditorClosed(sScreenData&, int32_t result)
{
    gResults.push_back(result);
}

class ValueEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSavedFlags = GameFlags;
        GameFlags = kGameFlagRace;
        gInput = {};
        gChanges.clear();
        gResults.clear();
        SetMenuInputSource(&TestInput, 1);
        InitScreenStack(kScreenHistoryDepth);
        CreateScreens(ScreenContext::kRace);
    }
    void TearDown() override
    {
        ReleaseScreens();
        SetMenuInputSource(nullptr, 0);
        GameFlags = mSavedFlags;
    }

    static void Press(uint32_t buttons)
    {
        for (int i = 0; i < 60 && LayerPosition(ScreenLayer::kMenu) < 0.0f; ++i)
            UpdateScreens();
        gInput.mPressed = gInput.mRepeat = buttons;
        UpdateScreens();
        gInput.mPressed = gInput.mRepeat = 0;
    }

    uint32_t mSavedFlags = 0;
};

TEST_F(ValueEditorTest, TheNumberStepsWithinItsRangeAndBackRestoresItsValueOnEntry)
{
    int32_t stored = 8;
    IntValue value(-1, &stored, 0, 10, 2, IntValueFormat::kPlain);
    value.mChanged = &NumberChanged;
    OpenIntValueEditor(value, &EditorClosed);
    Press(MenuButton::kRight);
    EXPECT_EQ(stored, 10) << "the setting follows the edit at once";
    Press(MenuButton::kRight); // at the maximum: nothing changes, nobody is told
    Press(MenuButton::kLeft);
    EXPECT_EQ(gChanges, (std::vector<int32_t>{10, 8}));
    Press(MenuButton::kLeft);
    EXPECT_EQ(stored, 6);
    Press(MenuButton::kBack);
    EXPECT_EQ(stored, 8);
    EXPECT_EQ(gResults, (std::vector<int32_t>{ScreenResult::kBack}));
}

TEST_F(ValueEditorTest, AcceptingKeepsTheEditedNumber)
{
    int32_t stored = 3;
    IntValue value(-1, &stored, 0, 10, 1, IntValueFormat::kPlain);
    OpenIntValueEditor(value, &EditorClosed);
    Press(MenuButton::kLeft);
    Press(MenuButton::kAccept);
    EXPECT_EQ(stored, 2);
    EXPECT_EQ(gResults, (std::vector<int32_t>{0}));
}

TEST_F(ValueEditorTest, AnUnavailableChoiceIsNotTakenAndBackKeepsTheStoredChoice)
{
    const sEnumChoice choices[] = {{-1, "Dry"}, {-1, "Wet", false}, {-1, "Fog"}};
    int32_t stored = 0;
    EnumValue value(-1, &stored, choices, 0);
    value.mChanged = &ChoiceChanged;
    OpenEnumValueEditor(value, &EditorClosed, 0);
    auto* editor = static_cast<ValueEnumScreen*>(GetLayerScreen(ScreenLayer::kMenu));
    ASSERT_NE(editor, nullptr);
    editor->mHorizontal = false;
    Press(MenuButton::kDown);
    Press(MenuButton::kAccept);
    EXPECT_EQ(stored, 0) << "Wet cannot be chosen";
    EXPECT_TRUE(gResults.empty());
    EXPECT_EQ(gChanges, (std::vector<int32_t>{1}));
    for (int i = 0; i < 20; ++i)
        UpdateScreens(); // the highlight catches up with the selection
    Press(MenuButton::kDown);
    for (int i = 0; i < 20; ++i)
        UpdateScreens();
    Press(MenuButton::kBack);
    EXPECT_EQ(stored, 0);
    EXPECT_EQ(gResults, (std::vector<int32_t>{ScreenResult::kBack}));
}

TEST_F(ValueEditorTest, AnUnknownEditorTypeOpensNothing)
{
    const sEnumChoice choices[] = {{-1, "One"}};
    int32_t stored = 0;
    EnumValue value(-1, &stored, choices, 0);
    OpenEnumValueEditor(value, &EditorClosed, 3);
    EXPECT_EQ(GetLayerScreen(ScreenLayer::kMenu), nullptr);
}

} // namespace
