#pragma once
// A menu style lays out and draws one list of menu items for one frame: it measures the texts, decides
// which rows are visible, glides the list and the highlight toward the selection, grows the highlighted row
// and draws each row, plus the scroll arrows. Screens build one on the stack each frame from their block;
// the lasting state (selection and scroll position) lives in the block and is moved by the functions of
// menu_selection.h.
//
// MenuStyleMainMenu is the stylised look of the main menus and the race's menus: every row stands on a bar
// that sizes itself to the widest text, and the texts slide in and out with the screen's transition.

#include "frontend/draw/colour.h"
#include "frontend/draw/menu_space.h"
#include "frontend/menu/menu_item.h"

#include <cstdint>

class Texture;

namespace MenuStyleFlags
{
constexpr uint32_t kHorizontal = 0x1;
constexpr uint32_t kScrolling = 0x2; ///< Only the window around the selection is shown
constexpr uint32_t kCentred = 0x4;
constexpr uint32_t kRightAligned = 0x8;
constexpr uint32_t kUniformRows = 0x10;
constexpr uint32_t kArrows = 0x20;
constexpr uint32_t kNoBars = 0x40; ///< Main-menu look without bar backgrounds
constexpr uint32_t kFollowSelection = 0x80;
constexpr uint32_t kNarrowingText = 0x100;
constexpr uint32_t kPicturesLeft = 0x200;
constexpr uint32_t kTintSelectedPicture = 0x400;
constexpr uint32_t kNoHighlight = 0x800;
constexpr uint32_t kShrinkText = 0x1000;
constexpr uint32_t kNoGliding = 0x2000;
} // namespace MenuStyleFlags

/// The look of the main-menu bars; presets 0 (front end), 1 (white panels) and 2 (the race's menus).
struct MenuStyleParams
{
    int32_t mPreset = 0;
    float mSelectedShiftX = 0.0f;
    float mSelectedShiftY = 0.0f;
    float mSelectedWidth = 0.0f;
    float mBarAlpha = 1.0f;
    float mSelectedTextOffsetX = 0.0f;
    float mUnselectedTextOffsetX = 0.0f;
    float mUnselectedWidth = 0.0f;
    float mCircleOffsetX = 0.0f;
    float mCircleOffsetY = 0.0f;
    Colour mUnselectedText;
    Colour mSelectedText;
    Colour mDimmedText;
    float mSelectedHeightMultiplier = 1.0f;

    /// Fills the look of preset n; any other number stores only the number.
    void SetPreset(int32_t n);
};

struct sMenuCounts
{
    int32_t mCount = -1;
    int32_t mHalfWindow = 0;
    int32_t mFirstVisible = -1;
    int32_t mLastVisible = -1;
    bool mAutoCount = true;
    bool mAutoRange = true;
};

/// The counts of a scrolling list that shows rows rows of count around its selection. The style's own window
/// is 2·half + 1 rows centred on the selection; an even number of rows takes its extra row below it.
sMenuCounts ScrollingListCounts(int32_t rows, int32_t count, int32_t selection);

struct sMenuHeights
{
    float mRowHeight = 0.0f;
    float mRowGrowth = 0.0f;
    float mPictureScale = 1.0f;
    bool mAuto = true;
};

struct sMenuWidths
{
    float mColumnWidth = 0.0f;
    float mMinimum = 0.0f; ///< 0: none
    float mMaximum = 0.0f; ///< 0: none
    bool mAuto = true;
};

struct sMenuSpacing
{
    float mRowSpacing = 0.0f;
    float mArrowMargin = 0.0f;
    bool mAutoMargin = true;
};

struct sMenuSizes
{
    float mBase = 18.0f; ///< Font size of an unhighlighted row
    float mBonus = 0.0f; ///< Added to a fully highlighted row
};

/// The most items a style lays out; further items are not shown.
inline constexpr int32_t kMaxMenuStyleItems = 128;

class MenuStyle
{
public:
    MenuStyle(MenuItems items, int32_t selection, float scroll, MenuPoint position, const sMenuCounts& counts,
              const sMenuHeights& heights, const sMenuWidths& widths, const sMenuSpacing& spacing,
              const sMenuSizes& sizes, uint32_t flags);
    virtual ~MenuStyle() = default;

    virtual void Measure();
    virtual void Draw();
    virtual void DrawItem(int32_t index, MenuPoint rowTopLeft, MenuPoint rowBottomRight, MenuPoint menuTopLeft,
                          MenuPoint menuBottomRight, float rowExtent, const float* weights);
    /// The scroll arrows of a list of the given extent, displaced by offset.
    virtual void DrawFrame(MenuPoint offset, float extent);

    void Refresh();
    /// The content extent along the list; with arrows, a scrolling list with arrows adds their margins.
    float ContentHeight(bool withArrows) const;
    float ArrowMargin() const;
    MenuPoint TopLeft(bool inset) const;
    MenuPoint BottomRight() const;
    /// The highlight weight of each item (count values, at most kMaxMenuStyleItems).
    void ComputeWeights(float* weights) const;

    MenuItems mItems;
    int32_t mSelection = 0;
    float mScroll = 0.0f;
    MenuPoint mPosition;
    float mTextWidth = 0.0f;
    float mSmallTextWidth = 0.0f;
    sMenuCounts mCounts;
    sMenuHeights mHeights;
    sMenuWidths mWidths;
    sMenuSpacing mSpacing;
    sMenuSizes mSizes;
    MenuStyleParams mParams;
    uint32_t mFlags = 0;
    float mArrowFade = 0.0f; ///< The screen's transition position; arrows fade with 1 - |fade|

protected:
    bool Horizontal() const { return (mFlags & MenuStyleFlags::kHorizontal) != 0; }
    bool Scrolls() const { return (mFlags & MenuStyleFlags::kScrolling) != 0; }
    int32_t Count() const;
    float ContentExtent() const;
    void DrawTextRow(int32_t index, MenuPoint rowTopLeft, MenuPoint rowBottomRight, MenuPoint menuTopLeft,
                     MenuPoint menuBottomRight, float weight);
    void DrawPictureRow(int32_t index, MenuPoint rowTopLeft, MenuPoint rowBottomRight, MenuPoint menuTopLeft,
                        MenuPoint menuBottomRight, float weight);
};

class cMenuBackgroundBase;

class MenuStyleMainMenu : public MenuStyle
{
public:
    using TextCallback = const char* (*)(int32_t index);

    MenuStyleMainMenu(MenuItems items, int32_t selection, float scroll, MenuPoint position, const sMenuCounts& counts,
                      const sMenuHeights& heights, const sMenuWidths& widths, const sMenuSpacing& spacing,
                      const sMenuSizes& sizes, uint32_t flags, float arrowFade, cMenuBackgroundBase* background);

    void Measure() override;
    void Draw() override;
    void DrawItem(int32_t index, MenuPoint rowTopLeft, MenuPoint rowBottomRight, MenuPoint menuTopLeft,
                  MenuPoint menuBottomRight, float rowExtent, const float* weights) override;

    /// Grows the bars to reach past the widest text, and keeps them short of mBarsRight for rows starting
    /// at rowLeft.
    void FitBars(float rowLeft);

    void SetTextCallback(TextCallback callback) { mTextCallback = callback; }
    bool HasTextCallback() const { return mTextCallback != nullptr; }

    TextCallback mTextCallback = nullptr;
    cMenuBackgroundBase* mBackground = nullptr; ///< Not owned; drawn first in the front end
    bool mMeasureEnabled = true;
    bool mFixedWidths = false;
    float mBarsRight = 0.0f; ///< Above 0: no bar, slant and all, reaches past it; a text too long shrinks
    float mBarsLeft = 0.0f;  ///< Above 0: no bar starts left of it

private:
    void ItemText(int32_t index, char* buffer, size_t size) const;
    void DrawBar(MenuPoint rowTopLeft, MenuPoint rowBottomRight, float weight, bool dimmed);
    void DrawMainMenuText(int32_t index, MenuPoint rowTopLeft, MenuPoint rowBottomRight, MenuPoint menuTopLeft,
                          MenuPoint menuBottomRight, float weight);
};

void DrawMenuStyle(MenuStyle& style);

/// True when a list laid out as style (its counts and flags aside) needs a scrolling window of rows rows
/// drawn with scrollingFlags: when all its rows take more room than that window with its arrows.
bool ListNeedsScrollingWindow(MenuStyle style, int32_t rows, uint32_t scrollingFlags);

/// Where a main-menu bar and its text start, from the row's left edge.
float MainMenuBarLeft(const MenuStyleParams& params, bool selected);
float MainMenuTextLeft(const MenuStyleParams& params, bool selected);
/// The width of a main-menu bar that reaches past a text of this width.
float MainMenuBarWidth(const MenuStyleParams& params, float textWidth, bool selected);

/// Moves a bar's left edge up to limit (above 0) and keeps its right end where it was.
void KeepBarRightOf(float limit, float& left, float& width);
/// How far a main-menu bar's slanted end reaches past its width, in the tallest row of those heights.
float MainMenuBarSlant(const MenuStyleParams& params, const sMenuHeights& heights, bool selected);

/// The text colour of a plain style's row.
void MenuItemTextColour(Colour& out, const MenuItem& item, float weight);

/// Every item text at size (below 0: the small font size) is narrower than the horizontal-menu limit.
bool MenuFitsHorizontally(MenuItems items, float size);
/// Chooses the largest window that fits the box and centres the menu in it.
void FitMenuInBox(MenuStyle& style, MenuPoint topLeft, MenuPoint bottomRight, bool horizontal, uint32_t flags);

/// True while the front end, not a race, is the game's state: menus take the front end's look then.
bool MenusInFrontEnd();
/// A localised text; the empty text for an id without one.
const char* MenuText(int32_t id);

/// "newfrontend/COMMON/Font/02: Small Font Size" and "01: Large Font Size".
float SmallFontSize();
float LargeFontSize();
/// "ui/menus/max entry width for horizontal menu".
float MaxHorizontalEntryWidth();
