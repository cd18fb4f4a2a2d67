#include "screens/framework/popup_box.h"

#include "frontend/menu/menu_background.h"
#include "frontend/menu/menu_style.h"
#include "frontend/text/text_layout.h"
#include "game/flow/game_flags.h"

#include "../frontend/text/test_font.h"

#include <gtest/gtest.h>

namespace
{

class PopupBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSavedFlags = GameFlags;
        GameFlags = kGameFlagFrontEnd;
    }
    void TearDown() override { GameFlags = mSavedFlags; }
    uint32_t mSavedFlags = 0;
};

TEST_F(PopupBoxTest, AShortBoxTakesTheMinimumHeightAndTheMaximumFlagTheMaximum)
{
    sPopupContent content;
    content.mMessage = "Saved.";
    PopupBox small(content);
    small.Layout();
    EXPECT_FLOAT_EQ(small.BoxHeight(), 0.3809f);
    content.mFlags = PopupFlags::kMaximumHeight;
    PopupBox tall(content);
    tall.Layout();
    EXPECT_FLOAT_EQ(tall.BoxHeight(), 0.4746f);
}

TEST_F(PopupBoxTest, TheMenuKindDecidesTheOrientation)
{
    const MenuItem items[2] = {MenuItem::FromText("a rather long first choice"), MenuItem::FromText("another")};
    struct sCase
    {
        int32_t kind;
        bool horizontal;
    };
    for (const sCase c : {sCase{PopupMenuKind::kVertical, false}, sCase{PopupMenuKind::kHorizontal, true}})
    {
        const PopupMenuSpec menu(items, 0, 0.0f, c.kind);
        sPopupContent content;
        content.mMenu = &menu;
        PopupBox box(content);
        box.Layout();
        EXPECT_EQ(box.HorizontalMenu(), c.horizontal) << c.kind;
        EXPECT_GT(box.MenuHeight(), 0.0f);
    }
}

// A titled choice list, as the set-up screens open it, keeps its last entry inside its panel in the
// front end and in the race's pause alike.
TEST_F(PopupBoxTest, ATitledChoiceListEndsInsideItsPanel)
{
    const MenuItem items[2] = {MenuItem::FromText("Off"), MenuItem::FromText("On")};
    const PopupMenuSpec menu(items, 0, 0.0f, PopupMenuKind::kVertical);
    for (const uint32_t flags : {uint32_t(kGameFlagFrontEnd), uint32_t(0)})
    {
        GameFlags = flags;
        sPopupContent content;
        content.mTitle = "Custom Ratios";
        content.mMenu = &menu;
        content.mFlags = PopupFlags::kNoLegend | PopupFlags::kWideHorizontal;
        PopupBox box(content);
        ASSERT_TRUE(box.Draw());
        EXPECT_GT(box.ReachedY(), box.BoxTopLeft().y) << flags;
        EXPECT_LE(box.ReachedY(), box.BoxBottomRight().y) << flags;
    }
}

// The number editor's popup holds its whole prompt and the slider it draws below it: at its full width in the
// race's pause (where the panel is narrower than the slider by default) and in the front end.
TEST_F(PopupBoxTest, ANumberEditorsPanelHoldsItsPromptAndSlider)
{
    ASSERT_TRUE(FontTest::UseCellFont("popup_box"));
    // Long enough to wrap inside the race's panel in the test font, short enough for one line in the front end.
    const char* const prompt = "A higher final drive gives more top speed down the straights and a slower pick-up "
                               "out of the corners; a lower one the other way round.";
    struct sCase
    {
        uint32_t flags;
        float sliderLeft;
    };
    for (const sCase c : {sCase{0u, 0.1156f}, sCase{uint32_t(kGameFlagFrontEnd), 0.0953f}})
    {
        GameFlags = c.flags;
        sPopupContent content;
        content.mTitle = "Final Drive: 25";
        content.mMessage = prompt;
        content.mExtraHeight = 0.0619f;
        content.mExtraLeft = c.sliderLeft;
        content.mExtraRight = c.sliderLeft + 0.3766f;
        content.mFlags = PopupFlags::kNoLegend;
        PopupBox box(content);
        box.Draw();
        const MenuPoint tl = box.BoxTopLeft(), br = box.BoxBottomRight();
        EXPECT_GE(br.x - content.mExtraRight, content.mExtraLeft - tl.x - 1e-5f) << c.flags;
        EXPECT_LE(box.ReachedY() + content.mExtraHeight, br.y) << c.flags;

        // The prompt laid out across the panel's inside, with room for every line, must fit the message height
        // (which ends in the 0.01 gap before what follows).
        const TextStyle style = TextStyle::Init(SmallFontSize(), ColourWhite);
        TextLayout layout;
        layout.LayoutWrapped(prompt, style, (br.x - tl.x) - MenuPanelBorderWidth(), 1.0f);
        ASSERT_GE(layout.lineCount, 1);
        const float needed = style.LineHeight() * float(layout.lineCount - 1) + style.FontLineHeight() + 0.01f;
        EXPECT_GE(box.MessageHeight(), needed - 1e-6f) << c.flags << ": " << layout.lineCount << " lines";
    }
}

} // namespace
