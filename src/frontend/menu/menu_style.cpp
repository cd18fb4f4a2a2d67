#include "frontend/menu/menu_style.h"
#include "frontend/menu/menu_selection.h"

#include "frontend/draw/shapes.h"
#include "frontend/draw/theme.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/loading/ui_textures.h"
#include "frontend/menu/menu_background.h"
#include "frontend/text/text_layout.h"
#include "frontend/text/text_style.h"
#include "game/flow/game_flags.h"
#include "tweak/tweak.h"

#include "core/debug_output.h"
#include "core/language_table.h"
#include "core/utf8.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

struct sMenuStyleTweaks
{
    IntTweakVariable mUnselectedR{210, "ui/menus/colours/unselected_r", 0, 255};
    IntTweakVariable mUnselectedG{210, "ui/menus/colours/unselected_g", 0, 255};
    IntTweakVariable mUnselectedB{210, "ui/menus/colours/unselected_b", 0, 255};
    FloatTweakVariable mDisabledFade{0.5f, "ui/menus/colours/disabled colour fade", 0.0f, 1.0f};
    FloatTweakVariable mEnabledFade{0.7f, "ui/menus/colours/not disabled colour fade", 0.0f, 1.0f};
    FloatTweakVariable mTexturedArrowSize{0.01637f, "ui/menus/arrows/1: textured arrow logical size", 0.0f, 0.08f};
    FloatTweakVariable mTexturedArrowScale{1.41f, "ui/menus/arrows/1: textured arrow draw size multiplier", 0.0f, 3.0f};
    FloatTweakVariable mMaxHorizontalEntry{0.05f, "ui/menus/max entry width for horizontal menu", 0.0f, 0.2f};
    FloatTweakVariable mItemWidth{0.25f, "newfrontend/menu/item/01: Width", 0.0f, 0.3f};
    FloatTweakVariable mUnselectedScaleY{0.015f, "newfrontend/menu/item/02: Unselected Menu Items Scale Y", 0.0f, 2.0f};
    FloatTweakVariable mSelectedScaleY{0.208f, "newfrontend/menu/item/02b: Selected Menu Items Scale Y", 0.0f, 2.0f};
    FloatTweakVariable mUnselectedOffsetX{0.0234f, "newfrontend/menu/item/05: Unselected Offset X", -0.3f, 0.3f};
    FloatTweakVariable mUnselectedOffsetY{0.0061f, "newfrontend/menu/item/06: Unselected Offset Y", -0.3f, 0.3f};
    FloatTweakVariable mSelectedOffsetX{0.0061f, "newfrontend/menu/item/07: Selected Offset X", -0.3f, 0.3f};
    FloatTweakVariable mSelectedOffsetY{0.0049f, "newfrontend/menu/item/08: Selected Offset Y", -0.3f, 0.3f};
    FloatTweakVariable mCircleOffsetY{0.0149f, "newfrontend/menu/item/12: Circle Offset Y", -0.3f, 0.3f};
    FloatTweakVariable mTransitionFudge{0.0371f, "newfrontend/menu/item/14: Transition Fudge", 0.0f, 0.2f};
    FloatTweakVariable mItemOffsetX{-0.0338f, "newfrontend/menu/item/15: Item Offset X", -0.3f, 0.3f};
    FloatTweakVariable mAlphaOut{0.4437f, "newfrontend/menu/item/16: Alpha Out Transition Additional", 0.0f, 1.0f};
    FloatTweakVariable mTextCutOff{0.0242f, "newfrontend/menu/item/17: Text Cut Off Distance", 0.0f, 1.0f};
    FloatTweakVariable mTextAlphaSpeed{4.679f, "newfrontend/menu/item/18: Text Alpha Speed", 0.0f, 10.0f};
    FloatTweakVariable mSelectedItemOffsetY{-0.0059f, "newfrontend/menu/item/19: Selected Item Y Offset", -0.1f, 0.1f};
    FloatTweakVariable mPaddingSelected{0.02f, "newfrontend/menu/item/autosize/01: Padding Selected", 0.0f, 1.0f};
    FloatTweakVariable mPaddingUnselected{0.02f, "newfrontend/menu/item/autosize/02: Padding Unselected", -1.0f, 1.0f};
    FloatTweakVariable mUnselectedHeight{1.235f, "newfrontend/menu/item/Unselected height multiplier", 0.5f, 2.0f};
    FloatTweakVariable mSelectedHeight{1.245f, "newfrontend/menu/item/Selected height multiplier", 0.5f, 2.0f};
    FloatTweakVariable mPopupSelectedWidth{0.0f, "newfrontend/popup/menuitems/vertical/03: Selected Width", 0.0f, 1.0f};
    FloatTweakVariable mPopupUnselectedWidth{0.0f, "newfrontend/popup/menuitems/vertical/04: Selected Width", 0.0f,
                                             1.0f};
    IntTweakVariable mSmallFont{14, "newfrontend/COMMON/Font/02: Small Font Size", 10, 26};
    IntTweakVariable mLargeFont{19, "newfrontend/COMMON/Font/01: Large Font Size", 10, 40};
};
sMenuStyleTweaks gMenu;

// The highlight bars are drawn as shapes: the theme's highlight in the front end, a warm yellow in a race.
constexpr Colour kRaceHighlight{255, 198, 40, 255};

/// The race menus' selected row from its three pictures: the ends as wide as half the row's height, the middle
/// stretched between them. False, drawing nothing, while a piece is missing.
bool DrawRaceHighlight(MenuPoint tl, MenuPoint br, uint8_t alpha)
{
    const Texture* left = UITexture(eUITexture::MenuHighlightLeft);
    const Texture* middle = UITexture(eUITexture::MenuHighlightMiddle);
    const Texture* right = UITexture(eUITexture::MenuHighlightRight);
    if (!left || !middle || !right)
        return false;
    const float end = std::min((br.y - tl.y) * 0.5f, (br.x - tl.x) * 0.5f);
    const Colour tint{128, 128, 128, alpha};
    DrawSprite(tl, {tl.x + end, br.y}, left, tint);
    DrawSprite({tl.x + end, tl.y}, {br.x - end, br.y}, middle, tint);
    DrawSprite({br.x - end, tl.y}, br, right, tint);
    return true;
}
constexpr Colour kUnselectedBar{20, 20, 20, 200};
// Under a dimmed row the bar is light enough for the dark dimmed text to be read on it.
constexpr Colour kDimmedBar{150, 150, 150, 200};
constexpr float kUnfittedIconFactor = 0.9f;

float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

Colour LerpColour(Colour a, Colour b, float t)
{
    Colour c;
    c.Lerp(a, b, std::clamp(t, 0.0f, 1.0f));
    return c;
}

} // namespace

bool MenusInFrontEnd()
{
    return (GameFlags & kGameFlagFrontEnd) != 0;
}

const char* MenuText(int32_t id)
{
    const char* text = LanguageTable::GetString(id);
    return text ? text : "";
}

float SmallFontSize()
{
    return float(gMenu.mSmallFont.Value());
}

float LargeFontSize()
{
    return float(gMenu.mLargeFont.Value());
}

float MaxHorizontalEntryWidth()
{
    return gMenu.mMaxHorizontalEntry.Value();
}

void MenuStyleParams::SetPreset(int32_t n)
{
    mPreset = n;
    switch (n)
    {
    case 0:
        mSelectedShiftX = 0.0306f, mSelectedShiftY = 0.0f, mSelectedWidth = 0.27f, mBarAlpha = 1.0f;
        mSelectedTextOffsetX = gMenu.mSelectedOffsetX.Value();
        mUnselectedTextOffsetX = gMenu.mUnselectedOffsetX.Value();
        mUnselectedWidth = gMenu.mItemWidth.Value();
        mCircleOffsetX = 0.0047f, mCircleOffsetY = 0.0192f;
        mUnselectedText = {128, 128, 128, 255}, mSelectedText = {255, 255, 255, 255}, mDimmedText = {64, 64, 64, 255};
        mSelectedHeightMultiplier = gMenu.mSelectedHeight.Value();
        break;
    case 1:
        mSelectedShiftX = 0.0359f, mSelectedShiftY = 0.0f, mSelectedWidth = 0.1795f, mBarAlpha = 0.9f;
        mSelectedTextOffsetX = gMenu.mSelectedOffsetX.Value();
        mUnselectedTextOffsetX = gMenu.mUnselectedOffsetX.Value();
        mUnselectedWidth = gMenu.mItemWidth.Value();
        mCircleOffsetX = 0.0f, mCircleOffsetY = gMenu.mCircleOffsetY.Value();
        mUnselectedText = {76, 76, 76, 255}, mSelectedText = {64, 64, 64, 255}, mDimmedText = {192, 192, 192, 255};
        mSelectedHeightMultiplier = 1.146f;
        break;
    case 2:
        mSelectedShiftX = 0.0552f, mSelectedShiftY = 0.0059f;
        mSelectedWidth = gMenu.mPopupSelectedWidth.Value(), mBarAlpha = 0.9f;
        mSelectedTextOffsetX = 0.0f, mUnselectedTextOffsetX = 0.01f;
        mUnselectedWidth = gMenu.mPopupUnselectedWidth.Value();
        mCircleOffsetX = -0.0197f, mCircleOffsetY = 0.0223f;
        mUnselectedText = {76, 76, 76, 255}, mSelectedText = {64, 64, 64, 255};
        mDimmedText = MenusInFrontEnd() ? Colour{64, 64, 64, 255} : Colour{192, 192, 192, 255};
        mSelectedHeightMultiplier = 1.139f;
        if (MenusInFrontEnd())
            mUnselectedText = {153, 153, 153, 255}, mSelectedText = ColourWhite;
        break;
    default: break;
    }
}

MenuStyle::MenuStyle(MenuItems items, int32_t selection, float scroll, MenuPoint position, const sMenuCounts& counts,
                     const sMenuHeights& heights, const sMenuWidths& widths, const sMenuSpacing& spacing,
                     const sMenuSizes& sizes, uint32_t flags)
    : mItems(items), mSelection(selection), mScroll(scroll), mPosition(position), mCounts(counts), mHeights(heights),
      mWidths(widths), mSpacing(spacing), mSizes(sizes), mFlags(flags)
{
    mParams.SetPreset(0);
    Refresh();
}

int32_t MenuStyle::Count() const
{
    return std::clamp(mCounts.mCount, 0, std::min(int32_t(mItems.size()), kMaxMenuStyleItems));
}

sMenuCounts ScrollingListCounts(int32_t rows, int32_t count, int32_t selection)
{
    sMenuCounts counts;
    counts.mHalfWindow = std::max(rows - 1, 0) / 2;
    if (rows > 0 && rows % 2 == 0)
    {
        // As the style's window does: kept inside the list where it is long enough, else starting before it.
        counts.mAutoRange = false;
        counts.mFirstVisible = std::min(std::max(selection - counts.mHalfWindow, 0), count - rows);
        counts.mLastVisible = counts.mFirstVisible + rows - 1;
    }
    return counts;
}

void MenuStyle::Refresh()
{
    if (mCounts.mAutoCount)
        mCounts.mCount = std::min(int32_t(mItems.size()), kMaxMenuStyleItems);
    const int32_t count = Count();
    const int32_t half = std::max(mCounts.mHalfWindow, 0);
    if (mCounts.mAutoRange)
    {
        if (Scrolls())
        {
            mCounts.mFirstVisible = (mFlags & MenuStyleFlags::kFollowSelection)
                                        ? mSelection - half
                                        : std::min(std::max(mSelection - half, 0), count - 2 * half - 1);
            mCounts.mLastVisible = mCounts.mFirstVisible + 2 * half;
        }
        else
        {
            mCounts.mFirstVisible = 0;
            mCounts.mLastVisible = count - 1;
        }
    }
    const float size = mSizes.mBase + mSizes.mBonus;
    const float lineHeight = TextStyle::Init(size, ColourWhite).FontLineHeight();
    auto verticalHeights = [&] {
        mHeights.mRowHeight = 1.2f * lineHeight;
        mHeights.mRowGrowth = 0.44f * 1.2f * lineHeight;
    };
    auto columnWidth = [&] {
        if (Horizontal())
        {
            mWidths.mColumnWidth = lineHeight;
            return;
        }
        float w = mTextWidth + 0.01f;
        if (mWidths.mMinimum > 0.0f)
            w = std::max(w, mWidths.mMinimum);
        if (mWidths.mMaximum > 0.0f)
            w = std::min(w, mWidths.mMaximum);
        mWidths.mColumnWidth = w;
    };
    if (!Horizontal())
    {
        if (mHeights.mAuto)
            verticalHeights();
        Measure();
        if (mWidths.mAuto)
            columnWidth();
    }
    else
    {
        if (mWidths.mAuto)
            columnWidth();
        Measure();
        if (mHeights.mAuto)
        {
            mHeights.mRowHeight = size > 0.0f ? mTextWidth * mSizes.mBase / size : 0.0f;
            mHeights.mRowGrowth = mTextWidth - mHeights.mRowHeight;
        }
    }
    if (mSpacing.mAutoMargin)
        mSpacing.mArrowMargin = Horizontal() ? 0.035f : 0.015f;
}

void MenuStyle::Measure()
{
    const TextStyle style = TextStyle::Init(mSizes.mBase + mSizes.mBonus, ColourWhite);
    float widest = 0.0f;
    char text[kMenuItemTextSize];
    for (int32_t i = 0; i < Count(); ++i)
    {
        const MenuItem& item = mItems[size_t(i)];
        if (item.mFlags & (MenuItemFlags::kPicture | MenuItemFlags::kCustom))
        {
            mTextWidth = 0.0f;
            return;
        }
        item.GetText(text, sizeof text);
        float width = MeasureTextWidth(style, text);
        if (item.mIcon)
            width +=
                kUnfittedIconFactor * (Horizontal() ? mWidths.mColumnWidth : mHeights.mRowHeight + mHeights.mRowGrowth);
        widest = std::max(widest, width);
    }
    mTextWidth = widest + style.xScale * -1.5f;
}

float MenuStyle::ContentExtent() const
{
    const int32_t rows = std::max(0, mCounts.mLastVisible - mCounts.mFirstVisible + 1);
    if (rows == 0)
        return 0.0f;
    const bool uniform = (mFlags & MenuStyleFlags::kUniformRows) != 0;
    const float rowLength = uniform ? mHeights.mRowHeight + mHeights.mRowGrowth : mHeights.mRowHeight;
    return (uniform ? 0.0f : mHeights.mRowGrowth) + float(rows) * rowLength + float(rows - 1) * mSpacing.mRowSpacing;
}

float MenuStyle::ContentHeight(bool withArrows) const
{
    float extent = ContentExtent();
    if (withArrows && Scrolls() && (mFlags & MenuStyleFlags::kArrows))
        extent += ArrowMargin() * (Horizontal() ? 2.0f : 3.0f);
    return extent;
}

float MenuStyle::ArrowMargin() const
{
    return UntexturedArrowSize() + mSpacing.mArrowMargin;
}

MenuPoint MenuStyle::TopLeft(bool inset) const
{
    return {inset ? mPosition.x - 0.01f : mPosition.x, mPosition.y};
}

MenuPoint MenuStyle::BottomRight() const
{
    return {mPosition.x + mWidths.mColumnWidth, mPosition.y + ContentExtent()};
}

void MenuStyle::ComputeWeights(float* weights) const
{
    const int32_t count = Count();
    for (int32_t i = 0; i < count; ++i)
        weights[i] = 0.0f;
    const int32_t s = mSelection;
    if (s < 0 || s >= count || (mFlags & MenuStyleFlags::kNoHighlight))
        return;
    if ((mFlags & MenuStyleFlags::kNoGliding) || float(s) == mScroll)
    {
        weights[s] = 1.0f;
        return;
    }
    if (float(s) > mScroll)
    {
        const int32_t n = FindPreviousEnabledItem(mItems.first(size_t(count)), s);
        if (n < 0)
        {
            weights[s] = 1.0f;
            return;
        }
        const float t = std::clamp((mScroll - float(n)) / float(s - n), 0.0f, 1.0f);
        weights[s] = t;
        weights[n] = 1.0f - t;
        return;
    }
    const int32_t n = FindNextEnabledItem(mItems.first(size_t(count)), s);
    if (n < 0)
    {
        weights[s] = 1.0f;
        return;
    }
    const float t = std::clamp((mScroll - float(s)) / float(n - s), 0.0f, 1.0f);
    weights[n] = t;
    weights[s] = 1.0f - t;
}

void MenuStyle::Draw()
{
    const int32_t count = Count();
    if (count == 0)
        return;
    float rowLength = mHeights.mRowHeight, growth = mHeights.mRowGrowth;
    if (mFlags & MenuStyleFlags::kUniformRows)
        rowLength += growth, growth = 0.0f;
    const float step = rowLength + mSpacing.mRowSpacing;
    const int32_t half = mCounts.mHalfWindow;
    const int32_t s = mSelection;
    float main = Horizontal() ? mPosition.x : mPosition.y;
    const bool glides = Scrolls() && !(mFlags & MenuStyleFlags::kNoGliding);
    if (glides &&
        ((mFlags & MenuStyleFlags::kFollowSelection) || (float(s) > mScroll && half < s && s < count - half) ||
         (float(s) < mScroll && half <= s && s < count - half - 1)))
        main -= (mScroll - float(s)) * step;

    const float extent = ContentExtent();
    const MenuPoint boxTl = mPosition;
    const MenuPoint boxBr = Horizontal() ? MenuPoint{mPosition.x + extent, mPosition.y + mWidths.mColumnWidth}
                                         : MenuPoint{mPosition.x + mWidths.mColumnWidth, mPosition.y + extent};
    if (mFlags & MenuStyleFlags::kArrows)
        DrawFrame({0.0f, 0.0f}, extent);

    int32_t first = mCounts.mFirstVisible, last = mCounts.mLastVisible;
    if (glides && float(s) != mScroll)
    {
        if (float(s) > mScroll && s < count - half)
            --first, main -= step;
        else if (float(s) < mScroll && s >= half)
            ++last;
    }
    if (first < 0)
    {
        main += float(-first) * step;
        first = 0;
    }
    last = std::min(last, count - 1);
    if (first > last)
        return;

    float weights[kMaxMenuStyleItems];
    ComputeWeights(weights);
    float rowStart[kMaxMenuStyleItems];
    rowStart[first] = main;
    for (int32_t j = first + 1; j <= last; ++j)
        rowStart[j] = rowStart[j - 1] + rowLength + growth * weights[j - 1] + mSpacing.mRowSpacing;
    int32_t best = first;
    for (int32_t j = first; j <= last; ++j)
        if (weights[j] > weights[best])
            best = j;

    auto drawRow = [&](int32_t i) {
        const float length = rowLength + growth * weights[i];
        const MenuPoint tl = Horizontal() ? MenuPoint{rowStart[i], mPosition.y} : MenuPoint{mPosition.x, rowStart[i]};
        const MenuPoint br = Horizontal() ? MenuPoint{rowStart[i] + length, mPosition.y + mWidths.mColumnWidth}
                                          : MenuPoint{mPosition.x + mWidths.mColumnWidth, rowStart[i] + length};
        DrawItem(i, tl, br, boxTl, boxBr, length, weights);
    };
    for (int32_t i = last; i >= first; --i)
    {
        const MenuItem& item = mItems[size_t(i)];
        if (i == best || !(item.mFlags & (MenuItemFlags::kText | MenuItemFlags::kTextId | MenuItemFlags::kValue |
                                          MenuItemFlags::kPicture | MenuItemFlags::kCustom)))
            continue;
        drawRow(i);
    }
    drawRow(best);
}

void MenuStyle::DrawItem(int32_t index, MenuPoint rowTopLeft, MenuPoint rowBottomRight, MenuPoint menuTopLeft,
                         MenuPoint menuBottomRight, float rowExtent, const float* weights)
{
    const MenuItem& item = mItems[size_t(index)];
    const float weight = weights[index];
    if (item.mFlags & MenuItemFlags::kCustom)
    {
        if (item.mDraw)
        {
            const MenuPoint far = Horizontal()
                                      ? MenuPoint{rowTopLeft.x + rowExtent, rowTopLeft.y + mWidths.mColumnWidth}
                                      : MenuPoint{rowTopLeft.x + mWidths.mColumnWidth, rowTopLeft.y + rowExtent};
            item.mDraw(item, *this, rowTopLeft, far, menuTopLeft, menuBottomRight, index, weight);
        }
        return;
    }
    if (item.mFlags & MenuItemFlags::kPicture)
    {
        DrawPictureRow(index, rowTopLeft, rowBottomRight, menuTopLeft, menuBottomRight, weight);
        return;
    }
    DrawTextRow(index, rowTopLeft, rowBottomRight, menuTopLeft, menuBottomRight, weight);
}

void MenuStyle::DrawPictureRow(int32_t index, MenuPoint rowTopLeft, MenuPoint rowBottomRight, MenuPoint menuTopLeft,
                               MenuPoint menuBottomRight, float weight)
{
    const MenuItem& item = mItems[size_t(index)];
    if (!item.mPicture)
        return;
    const float r = mHeights.mRowHeight * mHeights.mPictureScale, g = mHeights.mRowGrowth * mHeights.mPictureScale;
    MenuPoint centre{(rowTopLeft.x + rowBottomRight.x) * 0.5f, (rowTopLeft.y + rowBottomRight.y) * 0.5f};
    if (mFlags & MenuStyleFlags::kPicturesLeft)
        centre.x = rowTopLeft.x + (r + g) * 0.5f;
    float half = (g * weight + r) * 0.5f;
    Colour colour = ColourMidGrey;
    if ((mFlags & MenuStyleFlags::kTintSelectedPicture) && weight == 1.0f)
        colour = {127, 127, 0, 255};
    if (item.mFlags & MenuItemFlags::kPictureHighlight)
        colour = ColourYellow, half *= 1.3f;
    const MenuPoint tl{centre.x - half, centre.y - half}, br{centre.x + half, centre.y + half};
    if (Scrolls())
        DrawSpriteClipped(tl, br, menuTopLeft, menuBottomRight, item.mPicture, {0, 0}, {1, 1}, colour, 0);
    else
        DrawSprite(tl, br, item.mPicture, colour);
}

void MenuStyle::DrawTextRow(int32_t index, MenuPoint rowTopLeft, MenuPoint rowBottomRight, MenuPoint menuTopLeft,
                            MenuPoint menuBottomRight, float weight)
{
    const MenuItem& item = mItems[size_t(index)];
    const float full = mSizes.mBase + mSizes.mBonus;
    const float size = mSizes.mBase + mSizes.mBonus * weight;
    float textLeft = rowTopLeft.x;
    if (item.mIcon && full > 0.0f)
    {
        const float along = Horizontal() ? mWidths.mColumnWidth : (rowBottomRight.y - rowTopLeft.y);
        const float s = size / full * along;
        const MenuPoint tl{rowTopLeft.x, rowTopLeft.y + 0.1f * s}, br{rowTopLeft.x + 0.8f * s, rowTopLeft.y + 0.9f * s};
        if (Scrolls())
            DrawSpriteEx(tl, br, menuTopLeft, menuBottomRight, item.mIcon, ColourMidGrey, 0);
        else
            DrawSprite(tl, br, item.mIcon, ColourMidGrey);
        textLeft += 0.9f * s;
    }
    Colour colour;
    MenuItemTextColour(colour, item, weight);
    TextStyle style = TextStyle::InitSkewed(size, colour, (item.mFlags & MenuItemFlags::kItalic) ? 0.5f : 0.0f);
    uint32_t flags = (mFlags & MenuStyleFlags::kCentred)        ? TextFlags::kMiddleCentre
                     : (mFlags & MenuStyleFlags::kRightAligned) ? TextFlags::kMiddleRight
                                                                : TextFlags::kMiddleLeft;
    MenuPoint br = rowBottomRight;
    if ((mFlags & MenuStyleFlags::kNarrowingText) && full > 0.0f)
    {
        flags |= TextFlags::kWrap;
        br.x = textLeft + mWidths.mColumnWidth * size / full;
    }
    if (Horizontal() && !(mFlags & MenuStyleFlags::kUniformRows))
        flags |= TextFlags::kNoEllipsis;
    char text[kMenuItemTextSize];
    item.GetText(text, sizeof text);
    const MenuPoint tl{textLeft, rowTopLeft.y};
    if (mFlags & MenuStyleFlags::kShrinkText)
        DrawTextFitted(tl, br, style, text, menuTopLeft, menuBottomRight, flags, nullptr, 0.0f);
    else if (Scrolls())
        DrawTextInBoxClipped(tl, br, style, text, menuTopLeft, menuBottomRight, flags);
    else
        DrawTextInBox(tl, br, style, text, flags);
}

void MenuStyle::DrawFrame(MenuPoint offset, float extent)
{
    const int32_t count = Count();
    const bool before = mCounts.mFirstVisible > 0;
    const bool after = mCounts.mLastVisible < count - 1;
    const float margin = mSpacing.mArrowMargin;
    const float size = UntexturedArrowSize();
    const float x = mPosition.x, y = mPosition.y;
    if (!Horizontal())
    {
        const float ax = x + size + mWidths.mColumnWidth + offset.x;
        if (before)
            DrawScrollArrow({ax, y - margin + mHeights.mRowHeight + offset.y}, ArrowDirection::kUp, mArrowFade);
        if (after)
            DrawScrollArrow({ax, y + 2.0f * margin + extent - mHeights.mRowHeight - offset.y}, ArrowDirection::kDown,
                            mArrowFade);
        return;
    }
    const float ay = y + mWidths.mColumnWidth * 0.5f + offset.y;
    if (before)
        DrawScrollArrow({x - offset.x, ay}, ArrowDirection::kLeft, mArrowFade);
    if (after)
        DrawScrollArrow({x + extent + offset.x, ay}, ArrowDirection::kRight, mArrowFade);
}

MenuStyleMainMenu::MenuStyleMainMenu(MenuItems items, int32_t selection, float scroll, MenuPoint position,
                                     const sMenuCounts& counts, const sMenuHeights& heights, const sMenuWidths& widths,
                                     const sMenuSpacing& spacing, const sMenuSizes& sizes, uint32_t flags,
                                     float arrowFade, cMenuBackgroundBase* background)
    : MenuStyle(items, selection, scroll, position, counts, heights, widths, spacing, sizes, flags),
      mBackground(background)
{
    mArrowFade = arrowFade;
}

void MenuStyleMainMenu::ItemText(int32_t index, char* buffer, size_t size) const
{
    const MenuItem& item = mItems[size_t(index)];
    if (mTextCallback)
    {
        const char* text = mTextCallback(index);
        Utf8CopyBounded(buffer, size, text ? text : "");
        return;
    }
    item.GetText(buffer, size);
}

float MainMenuBarLeft(const MenuStyleParams& params, bool selected)
{
    return gMenu.mItemOffsetX.Value() + (selected ? params.mSelectedShiftX * 0.5f : 0.0f);
}

float MainMenuTextLeft(const MenuStyleParams& params, bool selected)
{
    return selected ? params.mSelectedTextOffsetX : params.mUnselectedTextOffsetX;
}

float MainMenuBarWidth(const MenuStyleParams& params, float textWidth, bool selected)
{
    // The text starts further in than its bar, and the bar's slanted end needs room past the text.
    const float inset = std::max(0.0f, MainMenuTextLeft(params, selected) - MainMenuBarLeft(params, selected));
    return textWidth + inset + (selected ? gMenu.mPaddingSelected.Value() : gMenu.mPaddingUnselected.Value());
}

void KeepBarRightOf(float limit, float& left, float& width)
{
    if (limit <= 0.0f || left >= limit)
        return;
    width = std::max(0.0f, width - (limit - left));
    left = limit;
}

float MainMenuBarSlant(const MenuStyleParams& params, const sMenuHeights& heights, bool selected)
{
    // The tallest row a bar stands in, and the share of it the bar takes.
    const float row = heights.mRowHeight + heights.mRowGrowth;
    const float share = (selected ? params.mSelectedHeightMultiplier : gMenu.mUnselectedHeight.Value()) * 0.8f;
    return row * share * kSlantPerHeight;
}

void MenuStyleMainMenu::Measure()
{
    if (!mMeasureEnabled)
        return;
    const TextStyle big = TextStyle::Init(mSizes.mBase + mSizes.mBonus, ColourWhite);
    const TextStyle small = TextStyle::Init(mSizes.mBase, ColourWhite);
    float widest = 0.0f;
    int32_t widestIndex = -1;
    char text[kMenuItemTextSize];
    for (int32_t i = 0; i < Count(); ++i)
    {
        ItemText(i, text, sizeof text);
        const MenuItem& item = mItems[size_t(i)];
        // An icon at the row's end widens its bar by a row's height.
        const bool iconAtEnd = item.mIcon && (item.mFlags & MenuItemFlags::kIconAtEnd);
        const float w = MeasureTextWidth(big, text) + (iconAtEnd ? mHeights.mRowHeight : 0.0f);
        if (w > widest)
            widest = w, widestIndex = i;
    }
    mTextWidth = widest;
    mSmallTextWidth = 0.0f;
    if (widestIndex >= 0)
    {
        ItemText(widestIndex, text, sizeof text);
        const MenuItem& item = mItems[size_t(widestIndex)];
        const bool iconAtEnd = item.mIcon && (item.mFlags & MenuItemFlags::kIconAtEnd);
        mSmallTextWidth = MeasureTextWidth(small, text) + (iconAtEnd ? mHeights.mRowHeight : 0.0f);
    }
}

void MenuStyleMainMenu::Draw()
{
    if (MenusInFrontEnd() && mBackground)
        mBackground->Draw();
    Measure();
    MenuStyle::Draw();
}

void MenuStyleMainMenu::DrawBar(MenuPoint rowTopLeft, MenuPoint rowBottomRight, float weight, bool dimmed)
{
    const float rowHeight = rowBottomRight.y - rowTopLeft.y;
    const float centreY = (rowTopLeft.y + rowBottomRight.y) * 0.5f;
    const float fade = std::clamp(1.0f - std::fabs(mArrowFade) * (1.0f + gMenu.mAlphaOut.Value()), 0.0f, 1.0f);
    if (weight < 0.5f)
    {
        // The unselected bar exists only in the front end's looks.
        if (!MenusInFrontEnd() || mParams.mPreset == 1)
            return;
        const float half = rowHeight * 0.5f * gMenu.mUnselectedHeight.Value() * 0.8f;
        float left = rowTopLeft.x + MainMenuBarLeft(mParams, false) + gMenu.mTransitionFudge.Value() * mArrowFade;
        float width = mParams.mUnselectedWidth;
        KeepBarRightOf(mBarsLeft, left, width);
        Colour c = dimmed && mParams.mPreset == 0 ? kDimmedBar : kUnselectedBar;
        c.a = uint8_t(float(c.a) * mParams.mBarAlpha * fade);
        DrawRect({left, centreY - half}, {left + width, centreY + half}, c, SlantFlags::kRightFull);
        return;
    }
    const float half = rowHeight * 0.5f * mParams.mSelectedHeightMultiplier * 0.8f;
    const float top = centreY - half + gMenu.mSelectedItemOffsetY.Value() + mParams.mSelectedShiftY;
    float left = rowTopLeft.x + MainMenuBarLeft(mParams, true);
    float width = mParams.mSelectedWidth;
    KeepBarRightOf(mBarsLeft, left, width);
    Colour c = MenusInFrontEnd() ? Colour{} : kRaceHighlight;
    if (MenusInFrontEnd())
        GetThemeHighlightColour(c, false);
    c.a = uint8_t(255.0f * std::clamp(mParams.mBarAlpha * fade * (weight - 0.5f) * 2.0f, 0.0f, 1.0f));
    if (!MenusInFrontEnd() && DrawRaceHighlight({left, top}, {left + width, top + 2.0f * half}, c.a))
        return;
    DrawRect({left, top}, {left + width, top + 2.0f * half}, c, SlantFlags::kRightFull);
}

void MenuStyleMainMenu::DrawMainMenuText(int32_t index, MenuPoint rowTopLeft, MenuPoint rowBottomRight,
                                         MenuPoint menuTopLeft, MenuPoint menuBottomRight, float weight)
{
    const MenuItem& item = mItems[size_t(index)];
    const float slide = mParams.mSelectedWidth * std::fabs(mArrowFade);
    const float alphaFactor = 1.0f - gMenu.mTextAlphaSpeed.Value() * slide;
    if (alphaFactor <= 0.0f)
        return;
    char text[kMenuItemTextSize];
    ItemText(index, text, sizeof text);
    const float size = mSizes.mBase + mSizes.mBonus * weight;
    Colour colour = LerpColour(mParams.mUnselectedText, mParams.mSelectedText, weight);
    if (item.mFlags & (MenuItemFlags::kLocked | MenuItemFlags::kDisabled))
        colour = mParams.mDimmedText;
    colour.a = uint8_t(float(colour.a) * std::clamp(alphaFactor, 0.0f, 1.0f));
    const TextStyle style = TextStyle::InitSkewed(size, colour, (item.mFlags & MenuItemFlags::kItalic) ? 0.5f : 0.0f);
    // While the screen moves, the text slides left and loses the characters that pass the cut-off.
    const char* shown = text;
    float dropped = 0.0f;
    while (*shown && slide - dropped > gMenu.mTextCutOff.Value())
    {
        const char* next = shown;
        const int32_t codePoint = Utf8NextChar(next);
        dropped += CharAdvance(codePoint, style);
        shown = next;
    }
    float left =
        rowTopLeft.x + Lerp(mParams.mUnselectedTextOffsetX, mParams.mSelectedTextOffsetX, weight) - slide + dropped;
    const float offsetY = Lerp(gMenu.mUnselectedOffsetY.Value(), gMenu.mSelectedOffsetY.Value(), weight) * 0.25f;
    // A locked row loses the icon before its text; one at its end is its lock mark and stays.
    const bool iconAtEnd = item.mIcon && (item.mFlags & MenuItemFlags::kIconAtEnd);
    const bool icon = iconAtEnd || (item.mIcon && !(item.mFlags & MenuItemFlags::kLocked));
    const float iconSize = (rowBottomRight.y - rowTopLeft.y) * size / std::max(mSizes.mBase + mSizes.mBonus, 1.0f);
    if (icon && !iconAtEnd)
    {
        DrawSprite({left, rowTopLeft.y + 0.1f * iconSize}, {left + 0.8f * iconSize, rowTopLeft.y + 0.9f * iconSize},
                   item.mIcon, ColourMidGrey);
        left += 0.9f * iconSize;
    }
    const MenuPoint tl{left, rowTopLeft.y + offsetY};
    const float barWidth = Lerp(mParams.mUnselectedWidth, mParams.mSelectedWidth, weight);
    MenuPoint br{std::max(rowBottomRight.x, left + barWidth), rowBottomRight.y + offsetY};
    if (iconAtEnd)
    {
        // The icon sits at the bar's end, before its slant, and the text stops short of it; Measure left room
        // for it.
        const float barLeft = Lerp(MainMenuBarLeft(mParams, false), MainMenuBarLeft(mParams, true), weight);
        const float slant = Lerp(gMenu.mPaddingUnselected.Value(), gMenu.mPaddingSelected.Value(), weight) * 0.5f;
        const float right = rowTopLeft.x + barLeft + barWidth - slant - slide;
        DrawSprite({right - 0.8f * iconSize, rowTopLeft.y + 0.1f * iconSize}, {right, rowTopLeft.y + 0.9f * iconSize},
                   item.mIcon, ColourMidGrey);
        br.x = right - 0.9f * iconSize;
    }
    uint32_t flags = TextFlags::kMiddleLeft;
    if (mBarsRight > 0.0f)
    {
        // The text ends where the bar's slant begins.
        const float barLeft = Lerp(MainMenuBarLeft(mParams, false), MainMenuBarLeft(mParams, true), weight);
        br.x = std::min(br.x, rowTopLeft.x + barLeft + barWidth - slide);
        flags |= TextFlags::kShrinkToFit;
    }
    if (mFlags & MenuStyleFlags::kShrinkText)
    {
        DrawTextFitted(tl, {rowTopLeft.x + barWidth, br.y}, style, shown, menuTopLeft, menuBottomRight, flags, nullptr,
                       0.0f);
        return;
    }
    if (Scrolls())
        DrawTextInBoxClipped(tl, br, style, shown, menuTopLeft, menuBottomRight, flags);
    else
        DrawTextInBox(tl, br, style, shown, flags);
}

void MenuStyleMainMenu::FitBars(float rowLeft)
{
    if (!mFixedWidths)
    {
        mParams.mUnselectedWidth =
            std::max(mParams.mUnselectedWidth, MainMenuBarWidth(mParams, mSmallTextWidth, false));
        mParams.mSelectedWidth = std::max(mParams.mSelectedWidth, MainMenuBarWidth(mParams, mTextWidth, true));
    }
    if (mBarsRight <= 0.0f)
        return;
    auto room = [&](bool selected) {
        return std::max(0.0f, mBarsRight - rowLeft - MainMenuBarLeft(mParams, selected) -
                                  MainMenuBarSlant(mParams, mHeights, selected));
    };
    mParams.mUnselectedWidth = std::min(mParams.mUnselectedWidth, room(false));
    mParams.mSelectedWidth = std::min(mParams.mSelectedWidth, room(true));
}

void MenuStyleMainMenu::DrawItem(int32_t index, MenuPoint rowTopLeft, MenuPoint rowBottomRight, MenuPoint menuTopLeft,
                                 MenuPoint menuBottomRight, float rowExtent, const float* weights)
{
    const float weight = weights[index];
    FitBars(rowTopLeft.x);
    const MenuItem& item = mItems[size_t(index)];
    if (!Horizontal() && !(mFlags & MenuStyleFlags::kNoBars))
    {
        // A row with nothing written on it is a separator, and keeps the plain bar.
        char text[kMenuItemTextSize];
        ItemText(index, text, sizeof text);
        const bool dimmed = (item.mFlags & (MenuItemFlags::kLocked | MenuItemFlags::kDisabled)) && text[0] != '\0';
        DrawBar(rowTopLeft, rowBottomRight, weight, dimmed);
    }
    else if (Horizontal() && !MenusInFrontEnd() && weight >= 0.5f)
    {
        // A horizontal choice in a race is marked by a box behind it.
        Colour c = kRaceHighlight;
        c.a = uint8_t(255.0f * std::clamp((1.0f - std::fabs(mArrowFade)) * (weight - 0.5f) * 2.0f, 0.0f, 1.0f));
        const float pad = 0.01f;
        DrawRoundBox({rowTopLeft.x - pad, rowTopLeft.y}, {rowBottomRight.x + pad, rowBottomRight.y}, c, 0);
    }
    if (item.mFlags & (MenuItemFlags::kCustom | MenuItemFlags::kPicture))
    {
        MenuStyle::DrawItem(index, rowTopLeft, rowBottomRight, menuTopLeft, menuBottomRight, rowExtent, weights);
        return;
    }
    DrawMainMenuText(index, rowTopLeft, rowBottomRight, menuTopLeft, menuBottomRight, weight);
}

void DrawMenuStyle(MenuStyle& style)
{
    style.Draw();
}

bool ListNeedsScrollingWindow(MenuStyle style, int32_t rows, uint32_t scrollingFlags)
{
    style.mCounts = sMenuCounts{};
    style.mFlags = scrollingFlags & ~(MenuStyleFlags::kScrolling | MenuStyleFlags::kArrows);
    style.Refresh();
    const float whole = style.ContentHeight(true);
    style.mCounts = ScrollingListCounts(rows, int32_t(style.mItems.size()), style.mSelection);
    style.mFlags = scrollingFlags;
    style.Refresh();
    return whole > style.ContentHeight(true) + 1e-6f;
}

void MenuItemTextColour(Colour& out, const MenuItem& item, float weight)
{
    const Colour base{uint8_t(std::clamp(gMenu.mUnselectedR.Value(), 0, 255)),
                      uint8_t(std::clamp(gMenu.mUnselectedG.Value(), 0, 255)),
                      uint8_t(std::clamp(gMenu.mUnselectedB.Value(), 0, 255)), 255};
    const Colour target = (item.mFlags & MenuItemFlags::kHighlightToBlack) ? ColourBlack : ColourWhite;
    out = LerpColour(base, target, weight);
    const bool dimmed = (item.mFlags & (MenuItemFlags::kLocked | MenuItemFlags::kDisabled)) != 0;
    const float fade = std::clamp(dimmed ? gMenu.mDisabledFade.Value() : gMenu.mEnabledFade.Value(), 0.0f, 1.0f);
    out.r = uint8_t(float(out.r) * fade);
    out.g = uint8_t(float(out.g) * fade);
    out.b = uint8_t(float(out.b) * fade);
}

bool MenuFitsHorizontally(MenuItems items, float size)
{
    const TextStyle style = TextStyle::Init(size < 0.0f ? SmallFontSize() : size, ColourWhite);
    char text[kMenuItemTextSize];
    for (const MenuItem& item : items)
    {
        item.GetText(text, sizeof text);
        if (MeasureTextWidth(style, text) >= MaxHorizontalEntryWidth())
            return false;
    }
    return true;
}

void FitMenuInBox(MenuStyle& style, MenuPoint topLeft, MenuPoint bottomRight, bool horizontal, uint32_t flags)
{
    const float available = (horizontal ? bottomRight.x - topLeft.x : bottomRight.y - topLeft.y) - 0.04f;
    const uint32_t plain = horizontal ? flags | 0x15u : flags;
    const uint32_t scrolled = horizontal ? flags | 0x17u : flags | MenuStyleFlags::kScrolling;
    float unscrolledExtent = 0.0f, scrolledExtent = 0.0f;
    for (int32_t n = 5; n >= 0; --n)
    {
        style.mCounts = {-1, n, -1, -1, true, true};
        style.mFlags = plain;
        style.Refresh();
        unscrolledExtent = style.ContentHeight(true);
        style.mFlags = scrolled;
        style.Refresh();
        scrolledExtent = style.ContentHeight(true);
        if (unscrolledExtent <= available || scrolledExtent <= available)
            break;
    }
    const MenuPoint centre{(topLeft.x + bottomRight.x) * 0.5f, (topLeft.y + bottomRight.y) * 0.5f};
    const bool fits = unscrolledExtent <= available;
    style.mFlags = fits ? plain : scrolled;
    const float extent = fits ? unscrolledExtent : scrolledExtent;
    const float margin = fits ? 0.0f : style.ArrowMargin();
    if (horizontal)
    {
        style.mPosition.x = centre.x - extent * 0.5f + margin;
        style.mPosition.y = centre.y - style.mWidths.mColumnWidth * 0.5f;
    }
    else
        style.mPosition.y = centre.y - extent * 0.5f + margin;
    style.Refresh();
}
