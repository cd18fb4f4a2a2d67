#include "screens/framework/popup_box.h"

#include "game/flow/game_flags.h"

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

} // namespace
