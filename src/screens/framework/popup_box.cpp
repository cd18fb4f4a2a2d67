#include "screens/framework/popup_box.h"

#include "frontend/draw/ui_batch.h"
#include "frontend/text/text_layout.h"
#include "game/flow/game_flags.h"
#include "screens/framework/button_bar.h"
#include "tweak/tweak.h"

#include "core/language_table.h"
#include "gen/text_ids.h"

#include <algorithm>
#include <cmath>

namespace
{

struct sPopupTweaks
{
    FloatTweakVariable mWidth{0.8805f, "newfrontend/popup/04: Menu Width", 0.0f, 1.0f};
    FloatTweakVariable mHeight{0.4922f, "newfrontend/popup/05: Menu Height", 0.0f, 1.0f};
    FloatTweakVariable mOffsetY{0.016f, "newfrontend/popup/07: Menu Y Offset", -1.0f, 1.0f};
    FloatTweakVariable mPopupAlpha{0.9555f, "newfrontend/popup/06: Popup Alpha", 0.0f, 1.0f};
    FloatTweakVariable mTextGap{0.01f, "ui/popup/new/2: y gap between text and menu", 0.0f, 0.2f};
    FloatTweakVariable mTextOffset{0.0f, "ui/popup/new/1: text x offset from left safe edge", -0.5f, 0.5f};
    FloatTweakVariable mBorder{0.12f, "ui/popup/new/1: border width", 0.0f, 0.5f};
    IntTweakVariable mRange{3, "ui/popup/new/8: Default Range", 0, 20};
    FloatTweakVariable mMinHorizontalEntry{0.08f, "ui/popup/new/3: min entry width for horizontal menu", 0.0f, 1.0f};
    FloatTweakVariable mMaxVerticalEntry{0.55f, "ui/popup/new/7: vert menu max entry width", 0.0f, 1.0f};
    FloatTweakVariable mHorizontalHeight{0.2f, "ui/popup/new/4: available height for horizontal menu", 0.0f, 1.0f};
    FloatTweakVariable mMenuGap{0.0198f, "ui/popup/new/2: extra y gap after menu", 0.0f, 0.2f};
    FloatTweakVariable mMinHeight{0.3809f, "ui/popup/new/5: min height", 0.0f, 0.75f};
    FloatTweakVariable mMaxHeight{0.4746f, "ui/popup/new/5: max height", 0.0f, 0.75f};
    FloatTweakVariable mAlignTopY{0.0849f, "ui/popup/new/6: align top y offset", -0.5f, 0.5f};
    FloatTweakVariable mRaceTlX{0.107f, "newfrontend/Ingame/Popup/01: TL X", 0.0f, 1.0f};
    FloatTweakVariable mRaceTlY{0.1445f, "newfrontend/Ingame/Popup/02: TL Y", 0.0f, 0.75f};
    FloatTweakVariable mRaceBrX{0.3859f, "newfrontend/Ingame/Popup/03: BR X", 0.0f, 1.0f};
    FloatTweakVariable mRaceBrY{0.4922f, "newfrontend/Ingame/Popup/04: BR Y", 0.0f, 0.75f};
};
sPopupTweaks gPopup;

struct sFramedWindowTweaks
{
    FloatTweakVariable mBackgroundFade{0.6136f, "ui/popup/background_fade", 0.0f, 1.0f};
    BoolTweakVariable mButtonBar{true, "ui/popup/button_bar"};
    FloatTweakVariable mTitleSize{20.0f, "ui/popup/titlesize", 5.0f, 60.0f};
    FloatTweakVariable mTitleGap{0.01f, "ui/popup/titlexgap", 0.0f, 0.2f};
    FloatTweakVariable mTitleMinWidth{0.25f, "ui/popup/titleswipeminwidth", 0.0f, 1.0f};
    FloatTweakVariable mBorderGrey{0.447f, "ui/popup/border_col", 0.0f, 1.0f};
    FloatTweakVariable mBorderSize{0.003f, "ui/popup/border_size", 0.0f, 0.05f};
    FloatTweakVariable mSegmentGap{0.013f, "ui/popup/segmentygap", 0.0f, 0.1f};
    FloatTweakVariable mWindowGrey{0.0f, "ui/popup/window_col", 0.0f, 1.0f};
    FloatTweakVariable mBarSize{0.0455f, "ui/popup/bar_size", 0.0f, 0.2f};
    FloatTweakVariable mXGap{0.05f, "ui/alert_screen/xgap", 0.0f, 0.5f};
    FloatTweakVariable mSafeYGap{0.05f, "ui/alert_screen/safeygap", 0.0f, 0.5f};
};
sFramedWindowTweaks gFramed;

// The title segment's width, which glides toward the title's own from frame to frame; below 0 it starts
// at the title's width.
float gFramedTitleWidth = -1.0f;
constexpr float kTitleGlide = 0.25f;

constexpr float kTopMargin = 0.05f;
constexpr float kTitleGap = 0.04f;
// The race's popups are as high as their content, with this gap above and below it.
constexpr float kRaceGap = 0.03f;
constexpr float kRaceMinWidth = 0.3f;
constexpr float kHorizontalSpacing = 0.03f;

float TextSizeOf(const sPopupContent& content)
{
    return content.mTextSize > 0.0f ? content.mTextSize : SmallFontSize();
}

bool HorizontalKind(const PopupMenuSpec& menu, float size)
{
    if (menu.mKind == PopupMenuKind::kVertical)
        return false;
    if (menu.mKind == PopupMenuKind::kHorizontal)
        return true;
    return MenuFitsHorizontally(menu.mItems, size);
}

} // namespace

PopupMenuSpec::PopupMenuSpec()
{
    mParams.SetPreset(0);
    mParams.SetPreset(2);
}

PopupMenuSpec::PopupMenuSpec(MenuItems items, int32_t selection, float highlight, int32_t kind)
    : mItems(items), mSelection(selection), mHighlight(highlight), mKind(kind)
{
    mParams.SetPreset(0);
    mParams.SetPreset(2);
}

void PopupRect(MenuPoint& topLeft, MenuPoint& bottomRight)
{
    const float w = gPopup.mWidth.Value(), h = gPopup.mHeight.Value(), yOffset = gPopup.mOffsetY.Value();
    topLeft = {0.5f - w * 0.5f, 0.375f - h * 0.5f + yOffset};
    bottomRight = {0.5f + w * 0.5f, 0.375f + h * 0.5f + yOffset};
}

void RacePopupRect(MenuPoint& topLeft, MenuPoint& bottomRight)
{
    topLeft = {gPopup.mRaceTlX.Value(), gPopup.mRaceTlY.Value()};
    bottomRight = {gPopup.mRaceBrX.Value(), gPopup.mRaceBrY.Value()};
}

PopupBox::PopupBox(const sPopupContent& content) : mContent(content)
{
    mPanel.SetTitle(content.mTitle);
}

void PopupBox::Layout()
{
    if (!(mContent.mFlags & PopupFlags::kKeepAlpha))
        mContent.mAlpha = 1.0f - std::fabs(mContent.mPosition);
    const float size = TextSizeOf(mContent);
    const bool hasMenu = mContent.mMenu && !mContent.mMenu->mItems.empty();
    mHorizontal = hasMenu && HorizontalKind(*mContent.mMenu, size);
    const float border = MenuPanelBorderWidth();
    if (MenusInFrontEnd())
    {
        MenuPoint tl, br;
        PopupRect(tl, br);
        const float contentWidth = (br.x - tl.x) - border;
        mTextWidth = contentWidth - gPopup.mTextOffset.Value() - gPopup.mBorder.Value();
    }
    else
    {
        // The race's panel is as wide as its content needs, and its message wraps inside it.
        MenuPoint raceTl, raceBr;
        RacePopupRect(raceTl, raceBr);
        mRaceWidth = std::max(raceBr.x - raceTl.x, kRaceMinWidth);
        // The highlight bar of a vertical menu stays inside the panel.
        if (hasMenu && !mHorizontal)
            mRaceWidth =
                std::max(mRaceWidth, mContent.mMenuOffsetX + mContent.mMenu->mParams.mSelectedWidth + kRaceGap * 2.0f);
        if (mContent.mExtraRight > mContent.mExtraLeft)
        {
            const float margin = std::max(mContent.mExtraLeft - raceTl.x, 0.0f);
            mRaceWidth = std::max(mRaceWidth, mContent.mExtraRight + margin - raceTl.x);
        }
        mTextWidth = mRaceWidth - border - gPopup.mTextOffset.Value();
    }
    mMessageHeight = 0.0f;
    if (mContent.mMessage && *mContent.mMessage)
    {
        TextLayout layout;
        const TextStyle style = TextStyle::Init(size, ColourWhite);
        layout.LayoutWrapped(mContent.mMessage, style, mTextWidth,
                             std::max(mContent.mMessageHeight - gPopup.mTextGap.Value(), style.FontLineHeight()));
        const int32_t lines = std::max(layout.lineCount, 1);
        mMessageHeight = style.LineHeight() * float(lines - 1) + style.FontLineHeight() + gPopup.mTextGap.Value();
    }
    mMenuHeight = 0.0f;
    if (hasMenu)
    {
        if (mHorizontal)
            mMenuHeight = gPopup.mHorizontalHeight.Value();
        else
        {
            MenuStyle style(mContent.mMenu->mItems, mContent.mMenu->mSelection, mContent.mMenu->mHighlight, {},
                            sMenuCounts{-1, 0, -1, -1, true, true}, sMenuHeights{}, sMenuWidths{}, sMenuSpacing{},
                            sMenuSizes{size, size * 0.3f}, MenuStyleFlags::kNoGliding);
            mMenuHeight = style.ContentHeight(true) + (MenusInFrontEnd() ? gPopup.mMenuGap.Value() : 0.0f);
        }
    }
    float height = 2.0f * (mContent.mTitle && *mContent.mTitle ? cMenuBackgroundPopup::HeaderHeight() * 0.5f : 0.0f) +
                   kTopMargin + mMessageHeight + mMenuHeight + mContent.mExtraHeight;
    if (mContent.mFlags & PopupFlags::kMaximumHeight)
        height = gPopup.mMaxHeight.Value();
    mBoxHeight =
        std::clamp(height, gPopup.mMinHeight.Value(), std::max(gPopup.mMinHeight.Value(), gPopup.mMaxHeight.Value()));
}

float PopupBox::PanelWidth() const
{
    if (!MenusInFrontEnd())
        return mRaceWidth;
    MenuPoint tl, br;
    PopupRect(tl, br);
    return br.x - tl.x;
}

bool PopupBox::Draw()
{
    Layout();
    MenuPoint tl, br;
    PopupRect(tl, br);
    if (mContent.mFlags & PopupFlags::kAlignTop)
    {
        tl.y = SafeAreaTop() + gPopup.mAlignTopY.Value();
        br.y = tl.y + mBoxHeight;
    }
    else
    {
        tl.y = 0.375f - mBoxHeight * 0.5f;
        br.y = 0.375f + mBoxHeight * 0.5f;
    }
    const bool frontEnd = MenusInFrontEnd();
    const float alpha = std::clamp(mContent.mAlpha, 0.0f, 1.0f);
    const float size = TextSizeOf(mContent);
    if (!frontEnd)
    {
        // The race's popup sits at its own place, as high as its content needs.
        MenuPoint raceTl, raceBr;
        RacePopupRect(raceTl, raceBr);
        const float menuHeight =
            mHorizontal ? TextStyle::Init(size * 1.3f, ColourWhite).FontLineHeight() + kRaceGap : mMenuHeight;
        // The title's band is drawn inside the panel, above the content.
        const float title = mContent.mTitle && *mContent.mTitle ? cMenuBackgroundPopup::HeaderHeight() * 0.6f : 0.0f;
        const float needed = title + 2.0f * kRaceGap + mMessageHeight + menuHeight + mContent.mExtraHeight;
        tl = {raceTl.x, raceTl.y};
        br = {raceTl.x + mRaceWidth, raceTl.y + needed};
    }
    mPanel.SetRect(tl, br);
    mPanel.SetAlpha(alpha * (frontEnd ? gPopup.mPopupAlpha.Value() : 1.0f));
    mPanel.Draw();

    const float inset = MenuPanelBorderWidth() * 0.5f;
    float cursorY =
        tl.y + inset + (mContent.mTitle && *mContent.mTitle ? cMenuBackgroundPopup::HeaderHeight() * 0.6f : 0.0f);
    cursorY += frontEnd ? kTitleGap : kRaceGap - inset;
    const float left = tl.x + inset + gPopup.mTextOffset.Value();
    const float right = br.x - inset;
    const float spare = std::max(0.0f, gPopup.mMinHeight.Value() - (mMessageHeight + mMenuHeight + kTopMargin));
    if (mContent.mMessage && *mContent.mMessage)
    {
        const Colour colour =
            frontEnd ? Colour{255, 255, 255, uint8_t(alpha * 255.0f)} : Colour{0, 0, 0, uint8_t(alpha * 255.0f)};
        const TextStyle style = TextStyle::Init(size, colour);
        if ((mContent.mFlags & PopupFlags::kCentreMessage) && frontEnd)
            cursorY += spare * 0.5f;
        DrawTextInBox({left, cursorY}, {right, cursorY + mMessageHeight}, style, mContent.mMessage,
                      TextFlags::kWrap | TextFlags::kTopCentre);
        cursorY += mMessageHeight;
    }
    bool drawn = false;
    if (mContent.mMenu && !mContent.mMenu->mItems.empty())
    {
        const PopupMenuSpec& menu = *mContent.mMenu;
        uint32_t flags = MenuStyleFlags::kNoGliding;
        if (mContent.mFlags & PopupFlags::kMenuStyleFlag40)
            flags |= MenuStyleFlags::kNoBars;
        if (mContent.mFlags & PopupFlags::kShrinkMenuText)
            flags |= MenuStyleFlags::kShrinkText;
        if (mHorizontal)
            flags |= MenuStyleFlags::kHorizontal | MenuStyleFlags::kCentred;
        const int32_t range = gPopup.mRange.Value();
        const bool scrolls = !mHorizontal && int32_t(menu.mItems.size()) > 2 * range + 1;
        if (scrolls)
            flags |= MenuStyleFlags::kScrolling | MenuStyleFlags::kArrows;
        const sMenuWidths widths = mHorizontal ? sMenuWidths{0.0f, gPopup.mMinHorizontalEntry.Value(), 0.0f, true}
                                               : sMenuWidths{0.0f, 0.0f, gPopup.mMaxVerticalEntry.Value(), true};
        MenuStyleMainMenu style(menu.mItems, menu.mSelection, menu.mHighlight, {left + mContent.mMenuOffsetX, cursorY},
                                sMenuCounts{-1, scrolls ? range : 0, -1, -1, true, true}, sMenuHeights{}, widths,
                                sMenuSpacing{}, sMenuSizes{size, size * 0.3f}, flags, mContent.mPosition, nullptr);
        style.mParams = menu.mParams;
        // The rows' bars start left of their text: in the front end's popup they stop just inside its frame.
        if (frontEnd)
            style.mBarsLeft = tl.x + 0.005f;
        style.Refresh();
        if (mHorizontal)
        {
            style.mSpacing.mRowSpacing = kHorizontalSpacing;
            if (mContent.mFlags & PopupFlags::kWideHorizontal)
                style.mSpacing.mRowSpacing *= 1.25f;
            const float extent = style.ContentHeight(false);
            style.mPosition.x = (left + right) * 0.5f - extent * 0.5f;
        }
        else if ((mContent.mFlags & PopupFlags::kCentreMenu) && frontEnd)
            style.mPosition.y += spare * 0.5f;
        DrawMenuStyle(style);
        drawn = true;
        cursorY = style.mPosition.y + (mHorizontal ? style.mWidths.mColumnWidth : style.ContentHeight(true));
    }
    if (!(mContent.mFlags & PopupFlags::kNoLegend))
    {
        ButtonBar::Begin(0.0f);
        if (mContent.mMenu && !mContent.mMenu->mItems.empty())
            ButtonBar::Add(MenuText(TextId::kMoveLegend), mHorizontal ? 'l' : 'u', 1.0f);
        ButtonBar::Add(MenuText(TextId::kCancel), 'B', 1.0f);
        ButtonBar::Add(MenuText(TextId::kSelectLegend), 'A', 1.0f);
        ButtonBar::Draw();
    }
    mReachedY = cursorY;
    return drawn;
}

void ResetFramedWindowTitle()
{
    gFramedTitleWidth = -1.0f;
}

void FramedWindowRect(MenuPoint& topLeft, MenuPoint& bottomRight)
{
    topLeft = {SafeAreaLeft(true) + gFramed.mXGap.Value(), gFramed.mSafeYGap.Value()};
    bottomRight = {SafeAreaRight(true) - gFramed.mXGap.Value(), 0.75f - gFramed.mSafeYGap.Value()};
}

float DrawFramedWindow(MenuPoint topLeft, MenuPoint bottomRight, const char* title, float fade, float alpha,
                       uint32_t flags)
{
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    if (MenusInFrontEnd() && fade > 0.0f)
        DrawRect({ScreenLeftWide(true), 0.0f}, {ScreenRightWide(true), 0.75f},
                 Colour{0, 0, 0, uint8_t(std::clamp(gFramed.mBackgroundFade.Value() * fade, 0.0f, 1.0f) * 255.0f)});
    const bool legend = !(flags & FramedWindowFlags::kNoLegendBar) && gFramed.mButtonBar.Value();
    const float border = gFramed.mBorderSize.Value();
    const uint8_t borderGrey = uint8_t(gFramed.mBorderGrey.Value() * 255.0f);
    const Colour borderColour{borderGrey, borderGrey, borderGrey, uint8_t(a * 255.0f)};
    const uint8_t bodyGrey = uint8_t(gFramed.mWindowGrey.Value() * 255.0f);
    const Colour bodyColour{bodyGrey, bodyGrey, bodyGrey, uint8_t(a * 230.0f)};
    auto bordered = [&](MenuPoint tl, MenuPoint br) {
        DrawRect({tl.x - border, tl.y - border}, {br.x + border, br.y + border}, borderColour);
        DrawRect(tl, br, bodyColour);
    };
    float contentTop = topLeft.y;
    if (title && *title)
    {
        const TextStyle style = TextStyle::Init(gFramed.mTitleSize.Value(), Colour{255, 255, 255, uint8_t(a * 255.0f)});
        const float windowWidth = bottomRight.x - topLeft.x;
        const float wanted = std::clamp(MeasureTextWidth(style, title) + gFramed.mTitleGap.Value() + 0.02f,
                                        std::min(gFramed.mTitleMinWidth.Value(), windowWidth), windowWidth);
        gFramedTitleWidth =
            gFramedTitleWidth < 0.0f ? wanted : gFramedTitleWidth + (wanted - gFramedTitleWidth) * kTitleGlide;
        const float height = style.FontLineHeight() * 1.4f;
        bordered(topLeft, {topLeft.x + gFramedTitleWidth, topLeft.y + height});
        DrawTextInBox({topLeft.x + gFramed.mTitleGap.Value(), topLeft.y},
                      {topLeft.x + gFramedTitleWidth, topLeft.y + height}, style, title, TextFlags::kMiddleLeft);
        contentTop = topLeft.y + height + gFramed.mSegmentGap.Value();
    }
    const float bottom = bottomRight.y - (legend ? gFramed.mBarSize.Value() + gFramed.mSegmentGap.Value() : 0.0f);
    bordered({topLeft.x, contentTop}, {bottomRight.x, std::max(bottom, contentTop)});
    return contentTop;
}

namespace
{

bool DrawBox(const sPopupContent& content, float* reached)
{
    PopupBox box(content);
    const bool drawn = box.Draw();
    if (reached)
        *reached = box.ReachedY();
    return drawn;
}

sPopupContent Content(const char* title, const char* message, const PopupMenuSpec* menu, float alpha, float position,
                      uint32_t flags)
{
    sPopupContent c;
    c.mTitle = title;
    c.mMessage = message;
    c.mMenu = menu;
    c.mAlpha = alpha;
    c.mPosition = position;
    c.mFlags = flags;
    return c;
}

} // namespace

bool DrawPopupMenu(const PopupMenuSpec& menu, float alpha, float position, uint32_t flags)
{
    return DrawBox(Content(nullptr, nullptr, &menu, alpha, position, flags), nullptr);
}

float DrawPopupMenuY(const PopupMenuSpec& menu, float alpha, float position, uint32_t flags)
{
    float y = 0.0f;
    DrawBox(Content(nullptr, nullptr, &menu, alpha, position, flags), &y);
    return y;
}

bool DrawPopupMessage(const char* message, float alpha, float position, uint32_t flags)
{
    return DrawBox(Content(nullptr, message, nullptr, alpha, position, flags), nullptr);
}

bool DrawPopupTitleMessage(const char* title, const char* message, float alpha, float position, uint32_t flags)
{
    return DrawBox(Content(title, message, nullptr, alpha, position, flags), nullptr);
}

float DrawPopupTitleMessageY(const char* title, const char* message, float alpha, float position, uint32_t flags)
{
    float y = 0.0f;
    DrawBox(Content(title, message, nullptr, alpha, position, flags), &y);
    return y;
}

bool DrawPopupFull(const char* title, const char* message, float textSize, const PopupMenuSpec& menu, float alpha,
                   float position, uint32_t flags)
{
    sPopupContent c = Content(title, message, &menu, alpha, position, flags);
    c.mTextSize = textSize;
    return DrawBox(c, nullptr);
}
