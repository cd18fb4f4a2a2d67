#include "frontend/menu/menu_selection.h"
#include "frontend/menu/menu_style.h"
#include "frontend/menu/menu_value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Items from a pattern: '.' an enabled row, 'x' a disabled one.
std::vector<MenuItem> Rows(const char* pattern)
{
    std::vector<MenuItem> items;
    for (const char* p = pattern; *p; ++p)
        items.push_back(MenuItem::FromText("row", *p == 'x' ? MenuItemFlags::kDisabled : 0u));
    return items;
}

TEST(MenuSelection, StepsSkipDisabledRowsAndStayInsideTheList)
{
    struct sCase
    {
        const char* rows;
        int32_t from;
        int32_t step;
        int32_t expected;
    };
    const sCase cases[] = {
        {"..x.", 1, 1, 3},  // over the disabled row
        {".x..", 2, -1, 0}, // and back over it
        {"...", 2, 1, 2},   // no wrap at the end
        {"...", 0, -1, 0},  // nor at the start
        {"..x", 1, 1, 1},   // past the end on a disabled row: back to the nearest enabled one
        {"xxx", 1, 1, 0},   // only disabled rows: clamped to the first
        {"", 0, 1, 0},
    };
    for (const sCase& c : cases)
    {
        const std::vector<MenuItem> items = Rows(c.rows);
        EXPECT_EQ(StepMenuSelection(c.from, items, c.step), c.expected) << c.rows << " from " << c.from;
    }
    const std::vector<MenuItem> items = Rows(".x.");
    EXPECT_EQ(SnapMenuSelection(items, 1), 0);
}

TEST(MenuSelection, TheScrollCrossesDisabledRowsAsFastAsOneStep)
{
    const std::vector<MenuItem> neighbours = Rows("..");
    const std::vector<MenuItem> gap = Rows(".xx.");
    int32_t a = 1, b = 3;
    float scrollA = 0.0f, scrollB = 0.0f;
    int framesA = 0, framesB = 0;
    while (scrollA != float(a) && framesA < 1000)
        UpdateMenuScroll(neighbours, a, scrollA), ++framesA;
    while (scrollB != float(b) && framesB < 1000)
        UpdateMenuScroll(gap, b, scrollB), ++framesB;
    EXPECT_EQ(framesA, framesB);
    EXPECT_GT(framesA, 1);
}

TEST(MenuSelection, MovesOnlyOnceTheScrollHasCaughtUp)
{
    const std::vector<MenuItem> items = Rows("...");
    int32_t selection = 1;
    float scroll = 0.5f;
    EXPECT_FALSE(MoveMenuSelection(items, selection, scroll, 0x100, true));
    EXPECT_EQ(selection, 1);
    scroll = 1.0f;
    EXPECT_FALSE(MoveMenuSelection(items, selection, scroll, 0x40, true)) << "right does not move a vertical menu";
    EXPECT_TRUE(MoveMenuSelection(items, selection, scroll, 0x100, true));
    EXPECT_EQ(selection, 2);
    scroll = 2.0f;
    EXPECT_TRUE(MoveMenuSelection(items, selection, scroll, 0x20, false));
    EXPECT_EQ(selection, 1);
}

MenuStyle Style(const std::vector<MenuItem>& items, int32_t selection, float scroll, int32_t half, uint32_t flags)
{
    return MenuStyle(items, selection, scroll, {0.1f, 0.1f}, sMenuCounts{-1, half, -1, -1, true, true},
                     sMenuHeights{0.04f, 0.02f, 1.0f, false}, sMenuWidths{0.3f, 0.0f, 0.0f, false},
                     sMenuSpacing{0.01f, 0.015f, false}, sMenuSizes{18.0f, 4.0f}, flags);
}

TEST(MenuStyleLayout, HighlightWeightsFollowTheScrollBetweenEnabledRows)
{
    const std::vector<MenuItem> items = Rows("..x.");
    float w[kMaxMenuStyleItems];
    Style(items, 1, 1.0f, 0, 0).ComputeWeights(w);
    EXPECT_EQ(w[1], 1.0f);
    EXPECT_EQ(w[0], 0.0f);
    Style(items, 1, 0.5f, 0, 0).ComputeWeights(w);
    EXPECT_FLOAT_EQ(w[0], 0.5f);
    EXPECT_FLOAT_EQ(w[1], 0.5f);
    // Gliding from 1 to 3 over the disabled row: it never lights up.
    Style(items, 3, 2.0f, 0, 0).ComputeWeights(w);
    EXPECT_EQ(w[2], 0.0f);
    EXPECT_FLOAT_EQ(w[1] + w[3], 1.0f);
    Style(items, 1, 0.5f, 0, MenuStyleFlags::kNoHighlight).ComputeWeights(w);
    EXPECT_EQ(w[0] + w[1], 0.0f);
}

TEST(MenuStyleLayout, AShortListInAScrollingWindowStartsBeforeItsFirstRow)
{
    const std::vector<MenuItem> items = Rows("...");
    const MenuStyle style = Style(items, 0, 0.0f, 3, MenuStyleFlags::kScrolling);
    EXPECT_EQ(style.mCounts.mFirstVisible, -4);
    EXPECT_EQ(style.mCounts.mLastVisible, 2);
}

TEST(MenuStyleLayout, AScrollingListShowsTheRowsItAsksFor)
{
    struct sCase
    {
        int32_t rows, count, selection;
        int32_t first, last;
    };
    // Ten rows: the extra one below the selection, the window kept inside a long list; seven rows as the
    // style's own centred window has them.
    const sCase cases[] = {
        {10, 30, 0, 0, 9}, {10, 30, 4, 0, 9}, {10, 30, 5, 1, 10},  {10, 30, 15, 11, 20}, {10, 30, 29, 20, 29},
        {10, 8, 3, -2, 7}, {7, 30, 0, 0, 6},  {7, 30, 15, 12, 18}, {7, 30, 29, 23, 29},
    };
    for (const sCase& c : cases)
    {
        const std::vector<MenuItem> items(size_t(c.count), MenuItem::FromText("row", 0u));
        const MenuStyle style(items, c.selection, float(c.selection), {0.1f, 0.1f},
                              ScrollingListCounts(c.rows, c.count, c.selection),
                              sMenuHeights{0.04f, 0.02f, 1.0f, false}, sMenuWidths{0.3f, 0.0f, 0.0f, false},
                              sMenuSpacing{0.01f, 0.015f, false}, sMenuSizes{18.0f, 4.0f}, MenuStyleFlags::kScrolling);
        EXPECT_EQ(style.mCounts.mFirstVisible, c.first) << c.rows << " rows, selection " << c.selection;
        EXPECT_EQ(style.mCounts.mLastVisible, c.last) << c.rows << " rows, selection " << c.selection;
    }
}

TEST(MenuStyleLayout, ScrollingListsWithArrowsAddTheirMargins)
{
    const std::vector<MenuItem> items = Rows("..........");
    const uint32_t scrolling = MenuStyleFlags::kScrolling | MenuStyleFlags::kArrows;
    const MenuStyle vertical = Style(items, 5, 5.0f, 2, scrolling);
    const MenuStyle horizontal = Style(items, 5, 5.0f, 2, scrolling | MenuStyleFlags::kHorizontal);
    EXPECT_FLOAT_EQ(vertical.ContentHeight(true) - vertical.ContentHeight(false), 3.0f * vertical.ArrowMargin());
    EXPECT_FLOAT_EQ(horizontal.ContentHeight(true) - horizontal.ContentHeight(false), 2.0f * horizontal.ArrowMargin());
    // Five rows of 0.04 with the growth of one and four gaps.
    EXPECT_FLOAT_EQ(vertical.ContentHeight(false), 0.02f + 5 * 0.04f + 4 * 0.01f);
}

// A list scrolls only where all its rows take more room than the scrolling window with its arrows: rows of
// 0.04 with a growth of 0.02 and arrows of 3 × 0.015, so one row more than the window still fits.
TEST(MenuStyleLayout, AListScrollsOnlyWhenItsRowsOutgrowTheWindowAndArrows)
{
    struct sCase
    {
        int32_t rows, count;
        bool scrolls;
    };
    const sCase cases[] = {{7, 6, false}, {7, 7, false},   {7, 8, false}, {7, 9, true},
                           {7, 30, true}, {10, 11, false}, {10, 12, true}};
    const uint32_t scrolling = MenuStyleFlags::kScrolling | MenuStyleFlags::kArrows;
    for (const sCase& c : cases)
    {
        const std::vector<MenuItem> items(size_t(c.count), MenuItem::FromText("row", 0u));
        const MenuStyle style(items, 0, 0.0f, {0.1f, 0.1f}, sMenuCounts{}, sMenuHeights{0.04f, 0.02f, 1.0f, false},
                              sMenuWidths{0.3f, 0.0f, 0.0f, false}, sMenuSpacing{0.0f, 0.015f, false},
                              sMenuSizes{18.0f, 4.0f}, 0u);
        EXPECT_EQ(ListNeedsScrollingWindow(style, c.rows, scrolling), c.scrolls) << c.count << " in " << c.rows;
    }
}

TEST(MenuStyleLayout, AListLongerThanTheWeightTableIsCutThere)
{
    const std::vector<MenuItem> items(300, MenuItem::FromText("row"));
    const MenuStyle style = Style(items, 0, 0.0f, 0, 0);
    EXPECT_EQ(style.mCounts.mCount, kMaxMenuStyleItems);
    EXPECT_EQ(style.mCounts.mLastVisible, kMaxMenuStyleItems - 1);
}

std::string TextOf(const MenuValue& value)
{
    char buffer[kMenuItemTextSize] = "untouched";
    value.GetText(buffer, sizeof buffer);
    return buffer;
}

TEST(MenuValues, NumbersShowInTheirFormatAndDisplayRange)
{
    struct sCase
    {
        int32_t stored, min, max, format, displayMin, displayMax;
        const char* expected;
    };
    const sCase cases[] = {
        {7, 0, 10, IntValueFormat::kPlain, IntValue::kStoredBound, IntValue::kStoredBound, "Laps: 7"},
        {40, 0, 100, IntValueFormat::kPercent, IntValue::kStoredBound, IntValue::kStoredBound, "Laps: 40%"},
        {125, 0, 500, IntValueFormat::kHundredths, IntValue::kStoredBound, IntValue::kStoredBound, "Laps: 1.25"},
        {5, 0, 500, IntValueFormat::kHundredths, IntValue::kStoredBound, IntValue::kStoredBound, "Laps: 0.05"},
        {-125, -500, 500, IntValueFormat::kHundredths, IntValue::kStoredBound, IntValue::kStoredBound, "Laps: -1.25"},
        {3, 0, 10, IntValueFormat::kPlain, 1400, 1600, "Laps: 1460"},
        // A range of one value maps nothing: the display minimum.
        {4, 4, 4, IntValueFormat::kPlain, 10, 20, "Laps: 10"},
        {4, 0, 10, 3, IntValue::kStoredBound, IntValue::kStoredBound, "untouched"},
    };
    for (const sCase& c : cases)
    {
        int32_t stored = c.stored;
        IntValue value(-1, &stored, c.min, c.max, 1, c.format, c.displayMin, c.displayMax);
        value.mLabelText = "Laps";
        EXPECT_EQ(TextOf(value), c.expected) << c.stored;
    }
}

TEST(MenuValues, SettingABoundDropsTheDisplayMapping)
{
    int32_t stored = 5;
    IntValue value(-1, &stored, 0, 10, 1, IntValueFormat::kPlain, 100, 200);
    value.mLabelText = "Gear";
    EXPECT_EQ(TextOf(value), "Gear: 150");
    value.SetMax(20);
    value.SetMin(0);
    EXPECT_EQ(TextOf(value), "Gear: 5");
}

TEST(MenuValues, AChoiceOutsideItsTableShowsTheLabelAlone)
{
    const sEnumChoice choices[] = {{-1, "Dry"}, {-1, "Wet"}};
    for (const int32_t stored : {-1, -100, 2, 1 << 30})
    {
        int32_t bound = stored;
        EnumValue value(-1, &bound, choices, 0);
        value.mLabelText = "Weather";
        EXPECT_EQ(TextOf(value), "Weather:") << stored;
    }
    int32_t bound = 0;
    EnumValue value(-1, &bound, choices, 1);
    value.mLabelText = "Weather";
    EXPECT_EQ(TextOf(value), "Weather: Wet");
}

} // namespace

TEST(MenuStyleLayout, AMainMenuBarReachesPastItsLongestText)
{
    for (int32_t preset : {0, 1, 2})
    {
        MenuStyleParams params;
        params.SetPreset(preset);
        for (bool selected : {false, true})
            for (float text : {0.05f, 0.3f, 0.6f})
            {
                const float barRight = MainMenuBarLeft(params, selected) + MainMenuBarWidth(params, text, selected);
                EXPECT_GT(barRight, MainMenuTextLeft(params, selected) + text)
                    << "preset " << preset << (selected ? " selected" : " unselected") << ", text " << text;
            }
    }
}

TEST(MenuStyleLayout, MainMenuBarsGrowWithTheirTextButStopAtTheirLimit)
{
    const std::vector<MenuItem> items = Rows("..");
    const float rowLeft = 0.2f;
    struct sCase
    {
        float text;   ///< The widest text, as the highlighted row draws it
        float limit;  ///< mBarsRight; 0 for none
        bool reaches; ///< The selected bar still reaches past the text
    };
    for (const sCase& c :
         {sCase{0.1f, 0.0f, true}, sCase{0.5f, 0.0f, true}, sCase{0.1f, 0.6f, true}, sCase{0.5f, 0.55f, false}})
    {
        MenuStyleMainMenu style(items, 0, 0.0f, {rowLeft, 0.1f}, sMenuCounts{}, sMenuHeights{}, sMenuWidths{},
                                sMenuSpacing{}, sMenuSizes{}, 0u, 0.0f, nullptr);
        style.mParams.SetPreset(0);
        style.mTextWidth = c.text;
        style.mSmallTextWidth = c.text * 0.8f;
        style.mHeights = {0.04f, 0.02f, 1.0f, false};
        style.mBarsRight = c.limit;
        style.FitBars(rowLeft);
        const MenuStyleParams& p = style.mParams;
        const float selectedRight = rowLeft + MainMenuBarLeft(p, true) + p.mSelectedWidth;
        const float unselectedRight = rowLeft + MainMenuBarLeft(p, false) + p.mUnselectedWidth;
        if (c.limit > 0.0f)
        {
            // The slanted end counts: it is drawn past the bar's width.
            EXPECT_LE(selectedRight + MainMenuBarSlant(p, style.mHeights, true), c.limit + 1e-6f) << "text " << c.text;
            EXPECT_LE(unselectedRight + MainMenuBarSlant(p, style.mHeights, false), c.limit + 1e-6f)
                << "text " << c.text;
        }
        EXPECT_EQ(selectedRight > rowLeft + MainMenuTextLeft(p, true) + c.text, c.reaches) << "text " << c.text;
    }
}

TEST(MenuStyleLayout, ABarKeptRightOfAnEdgeLosesOnlyWhatLayPastIt)
{
    struct sCase
    {
        float left, width, limit;
        float keptLeft, keptWidth;
    };
    for (const sCase& c : {sCase{0.1f, 0.3f, 0.0f, 0.1f, 0.3f}, sCase{0.1f, 0.3f, 0.05f, 0.1f, 0.3f},
                           sCase{0.1f, 0.3f, 0.12f, 0.12f, 0.28f}, sCase{0.1f, 0.3f, 0.5f, 0.5f, 0.0f}})
    {
        float left = c.left, width = c.width;
        KeepBarRightOf(c.limit, left, width);
        EXPECT_FLOAT_EQ(left, c.keptLeft) << "limit " << c.limit;
        EXPECT_FLOAT_EQ(width, c.keptWidth) << "limit " << c.limit;
    }
}
