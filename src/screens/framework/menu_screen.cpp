#include "screens/framework/menu_screen.h"

#include "data/profile_slots.h"
#include "frontend/draw/theme.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/format/time_format.h"
#include "frontend/menu/menu_background.h"
#include "frontend/menu/menu_selection.h"
#include "frontend/menu/menu_style.h"
#include "frontend/text/text_layout.h"
#include "game/flow/game_flags.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/screen_stack.h"
#include "tweak/tweak.h"

#include "core/language_table.h"
#include "core/utf8.h"
#include "gen/text_ids.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

struct sMenuScreenTweaks
{
    FloatTweakVariable mMenuX{0.0179f, "newfrontend/menu_screen/1: Menu Position X (offset from safe)", -1.0f, 1.0f};
    FloatTweakVariable mMenuY{0.2016f, "newfrontend/menu_screen/1: Menu Position Y", 0.0f, 0.75f};
    FloatTweakVariable mInRaceX{0.16f, "newfrontend/IngameMenuScreen/01: Offset X", -1.0f, 1.0f};
    FloatTweakVariable mMinEntry{0.4f, "newfrontend/menu_screen/0: min entry size", 0.0f, 1.0f};
    FloatTweakVariable mMaxEntry{0.8f, "newfrontend/menu_screen/0: max entry size", 0.0f, 1.0f};
    FloatTweakVariable mRaceTitleX{0.1109f, "newfrontend/Ingame/Popup/Title/01: Position X", 0.0f, 1.0f};
    FloatTweakVariable mRaceTitleY{0.1133f, "newfrontend/Ingame/Popup/Title/02: Position Y", 0.0f, 0.75f};
    FloatTweakVariable mGameModeTextSize{20.0f, "newfrontend/base_screen/03: Game Mode Text Size", 5.0f, 60.0f};
    FloatTweakVariable mTitleBarX{0.25f, "newfrontend/background/titlebar/01: Position X", -1.0f, 1.0f};
    FloatTweakVariable mTitleTextX{0.0486f, "newfrontend/base_screen/06: Game Mode Text X Offset", -1.0f, 1.0f};
    FloatTweakVariable mTitleY{0.0359f, "newfrontend/base_screen/02: Game Mode Position Y", -1.0f, 1.0f};
    FloatTweakVariable mTitleDisplacement{0.0f, "newfrontend/base_screen/07: Game Mode Text Transition Displacement",
                                          -1.0f, 1.0f};
    FloatTweakVariable mShadowAngle{0.82f, "newfrontend/text_shadow/01: Angle", -10.0f, 10.0f};
    FloatTweakVariable mShadowDistance{0.002531f, "newfrontend/text_shadow/02: Distance", 0.0f, 0.05f};
    FloatTweakVariable mShadowAlpha{0.3f, "newfrontend/text_shadow/04: Alpha", 0.0f, 1.0f};
    FloatTweakVariable mTopBarBottom{0.0f, "ui/positions/topbarybottom", 0.0f, 0.75f};
    FloatTweakVariable mSubtitleHeight{0.055f, "ui/positions/topbarsubtitleheight", 0.0f, 0.75f};
    FloatTweakVariable mBottomBarTop{0.0f, "ui/positions/bottombarytop2", 0.0f, 0.75f};
};
sMenuScreenTweaks gMenuScreen;

constexpr int32_t kScrollingListItems = 7;
constexpr uint32_t kScrollingListFlags = 0x2022;
constexpr float kIndent = 0.05f;
constexpr size_t kTitleSize = 256;

uint8_t AlphaOf(float fraction)
{
    return uint8_t(std::clamp(fraction, 0.0f, 1.0f) * 255.0f);
}

} // namespace

void sMenuDescription::Init(const char* title, MenuItems items, int32_t selection, uint32_t flags, MenuFrameFn perFrame)
{
    mTitle = title;
    mItems = items;
    mSelection = selection;
    mScroll = float(selection);
    mFlags = flags | MenuFlags::kStandardLegends;
    mPerFrame = perFrame;
    mTextSize = 18.0f;
    mExtraLegend = nullptr;
    mCornerText = nullptr;
}

MenuScreen::MenuScreen(uint32_t flags)
    : BaseScreen(ScreenLayer::kMenu, flags), mPanel(std::make_unique<cMenuBackgroundBlack>())
{
}

MenuScreen::~MenuScreen() = default;

std::unique_ptr<sScreenData> MenuScreen::AdoptData(const sScreenData& given) const
{
    return CopyDataAs<sMenuDescription>(given);
}

void MenuScreen::Update(sScreenData& data)
{
    sMenuDescription& menu = Description(data);
    UpdateMenuScroll(menu.mItems, menu.mSelection, menu.mScroll);
    if (menu.mPerFrame)
        menu.mPerFrame();
}

int32_t MenuScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    sMenuDescription& menu = Description(data);
    MoveMenuSelection(menu.mItems, menu.mSelection, menu.mScroll, buttons, true);
    if (buttons & (MenuButton::kAccept | MenuButton::kStart))
    {
        const int32_t selected = menu.mSelection;
        if (selected >= 0 && selected < int32_t(menu.mItems.size()) && !menu.mItems[size_t(selected)].IsDisabled())
            return selected;
    }
    if (buttons & MenuButton::kBack)
        return ScreenResult::kBack;
    if ((buttons & MenuButton::kExtra) && menu.mExtraLegend && *menu.mExtraLegend)
        return ScreenResult::kExtra;
    return ScreenResult::kNothing;
}

void MenuScreen::Draw(sScreenData& data, float position, bool focused)
{
    sMenuDescription& menu = Description(data);
    DrawTitle(menu, position);
    DrawLegend(menu);
    DrawItems(menu, position, focused);
}

void MenuScreen::SetDrawTheme(sScreenData& data, bool focused)
{
    const sMenuDescription& menu = Description(data);
    if (menu.mFlags & MenuFlags::kExtremeTheme)
        SetFrontEndTheme(FrontEndThemes::kExtreme, focused, true);
    if (menu.mFlags & MenuFlags::kKvTheme)
        SetFrontEndTheme(FrontEndThemes::kKv, focused, true);
}

void MenuScreen::DrawBegin(sScreenData&, float) {}
void MenuScreen::DrawEnd(sScreenData&, float) {}

void MenuScreen::DrawLegend(sMenuDescription& menu)
{
    ButtonBar::Begin(0.0f);
    if (menu.mFlags & MenuFlags::kLegendMove)
        ButtonBar::Add(MenuText(TextId::kMoveLegend), 'u', 1.0f);
    if (menu.mFlags & MenuFlags::kLegendBack)
        ButtonBar::Add(MenuText(TextId::kBack), 'B', 1.0f);
    if (menu.mFlags & MenuFlags::kLegendAccept)
        ButtonBar::Add(MenuText(TextId::kSelectLegend), 'A', 1.0f);
    if (menu.mExtraLegend && *menu.mExtraLegend)
        ButtonBar::Add(menu.mExtraLegend, 'Y', 1.0f);
    ButtonBar::Draw();
}

void MenuScreen::DrawTitle(sMenuDescription& menu, float position)
{
    DrawScreenTitle(this, menu.mTitle, position);
    if (!MenusInFrontEnd())
        return;
    // With several players signed in, a screen that acts for one of them names him in the corner.
    const char* corner = menu.mCornerText;
    if (menu.mFlags & MenuFlags::kNamePlayer)
    {
        int32_t signedIn = 0;
        for (int32_t slot = 0; slot < kMaxLocalPlayers; ++slot)
            signedIn += GetProfileSlot(slot).mState != eSlotState::Empty ? 1 : 0;
        if (signedIn > 1)
            corner = GetProfileSlot(int32_t(menu.mFlags & MenuFlags::kPlayerSlotMask)).mProfile.mName;
    }
    DrawTitleCornerText(this, corner, position);
}

void MenuScreen::DrawItems(sMenuDescription& menu, float position, bool)
{
    float x = SafeAreaLeft(true) + ((menu.mFlags & MenuFlags::kNoIndent) ? 0.0f : kIndent) + gMenuScreen.mMenuX.Value();
    if (!MenusInFrontEnd())
        x += gMenuScreen.mInRaceX.Value();
    const float y = gMenuScreen.mMenuY.Value();
    const float size = SmallFontSize();
    const sMenuWidths widths{0.0f, gMenuScreen.mMinEntry.Value(), gMenuScreen.mMaxEntry.Value(), true};
    MenuStyleMainMenu style(menu.mItems, menu.mSelection, menu.mScroll, {x, y}, sMenuCounts{}, sMenuHeights{}, widths,
                            sMenuSpacing{}, sMenuSizes{size, size * 0.3f}, 0u, position, mPanel.get());
    // A long list scrolls only where its rows would not fit the room its window and arrows take.
    if (int32_t(menu.mItems.size()) >= kScrollingListItems &&
        ListNeedsScrollingWindow(style, menu.mScrollingRows, kScrollingListFlags))
    {
        style.mCounts = ScrollingListCounts(menu.mScrollingRows, int32_t(menu.mItems.size()), menu.mSelection);
        style.mScroll = float(menu.mSelection);
        style.mFlags = kScrollingListFlags;
    }
    style.mParams.SetPreset(MenusInFrontEnd() ? 0 : 2);
    if (!MenusInFrontEnd())
    {
        // The race's list stands on the dark panel: light rows and a dark text on the highlight.
        style.mParams.mUnselectedText = {215, 215, 215, 255};
        style.mParams.mSelectedText = {20, 20, 20, 255};
        style.mParams.mSelectedWidth = std::max(style.mParams.mSelectedWidth, 0.3f);
    }
    style.Refresh();
    const float height = style.ContentHeight(true);
    mPanel->SetAlpha(1.0f - std::fabs(position));
    mPanel->SetRect({x - 0.03f, y - 0.03f}, {x + style.mWidths.mColumnWidth + 0.08f, y + height + 0.03f});
    if (!MenusInFrontEnd())
        mPanel->Draw();
    DrawMenuStyle(style);
}

void MenuScreen::DrawCentredItems(sMenuDescription& menu, float position)
{
    const float size = menu.mTextSize > 0.0f ? menu.mTextSize : 18.0f;
    const float x = SafeAreaLeft(false) + ((menu.mFlags & MenuFlags::kNoIndent) ? 0.0f : kIndent);
    const bool many = menu.mItems.size() >= 10;
    const sMenuWidths widths{0.0f, gMenuScreen.mMinEntry.Value(), gMenuScreen.mMaxEntry.Value(), true};
    MenuStyle style(menu.mItems, menu.mSelection, menu.mScroll, {x, 0.0f}, sMenuCounts{-1, many ? 4 : 0, -1, -1},
                    sMenuHeights{}, widths, sMenuSpacing{}, sMenuSizes{size, 0.0f}, many ? 0x1022u : 0x1000u);
    const float middle = (gMenuScreen.mTopBarBottom.Value() + gMenuScreen.mBottomBarTop.Value()) * 0.5f;
    style.mPosition.y = middle - style.ContentHeight(true) * 0.5f;
    style.mArrowFade = position;
    style.Refresh();
    DrawMenuStyle(style);
}

void DrawScreenTitle(const Screen*, const char* title, float position)
{
    if (!title || !*title)
        return;
    char text[kTitleSize];
    Utf8CopyBounded(text, sizeof text, title);
    const float alpha = 1.0f - std::fabs(position);
    if (!MenusInFrontEnd())
    {
        UpperCaseForLanguage(text);
        TextStyle style = TextStyle::Init(LargeFontSize(), Colour{255, 255, 255, AlphaOf(alpha)});
        const MenuPoint tl{gMenuScreen.mRaceTitleX.Value(), gMenuScreen.mRaceTitleY.Value()};
        const MenuPoint br{SafeAreaRight(true), tl.y + style.LineHeight()};
        // A dark shadow keeps the white title readable over any part of the scene.
        DrawTextInBoxWithOffsetShadow(tl, br, style, text, gMenuScreen.mShadowDistance.Value() * 1.2f,
                                      gMenuScreen.mShadowAngle.Value(), Colour{0, 0, 0, AlphaOf(alpha * 0.8f)},
                                      TextFlags::kMiddleLeft);
        return;
    }
    UIBatch::End();
    // The leading word in the caption colour, the rest in the theme colour.
    char* rest = std::strchr(text, ' ');
    if (rest)
        *rest++ = 0;
    UpperCaseForLanguage(text);
    const float slide = std::fabs(position) * gMenuScreen.mTitleDisplacement.Value();
    TextStyle style = TextStyle::Init(gMenuScreen.mGameModeTextSize.Value(), Colour{255, 255, 255, AlphaOf(alpha)});
    const float x = SafeAreaLeft(false) + gMenuScreen.mTitleBarX.Value() + gMenuScreen.mTitleTextX.Value() - slide;
    const float y = SafeAreaTop() + gMenuScreen.mTitleY.Value();
    const Colour shadow{0, 0, 0, AlphaOf(alpha * gMenuScreen.mShadowAlpha.Value())};
    DrawTextWithOffsetShadow({x, y}, style, text, gMenuScreen.mShadowDistance.Value(), gMenuScreen.mShadowAngle.Value(),
                             shadow, 0);
    if (rest && *rest)
    {
        UpperCaseForLanguage(rest);
        const float restX = x + MeasureTextWidth(style, text) + style.GlyphWidth(' ');
        TextStyle restStyle = style;
        restStyle.colour = GetThemeSkinColourFaded(alpha);
        DrawTextWithOffsetShadow({restX, y}, restStyle, rest, gMenuScreen.mShadowDistance.Value(),
                                 gMenuScreen.mShadowAngle.Value(), shadow, 0);
    }
}

void DrawScreenTitleNote(const char* text, float position)
{
    if (!text || !*text || !MenusInFrontEnd())
        return;
    const float alpha = 1.0f - std::fabs(position);
    const float slide = std::fabs(position) * gMenuScreen.mTitleDisplacement.Value();
    const TextStyle title = TextStyle::Init(gMenuScreen.mGameModeTextSize.Value(), Colour{});
    const TextStyle style =
        TextStyle::Init(gMenuScreen.mGameModeTextSize.Value() * 0.7f, Colour{220, 220, 220, AlphaOf(alpha)});
    const float x = SafeAreaLeft(false) + gMenuScreen.mTitleBarX.Value() + gMenuScreen.mTitleTextX.Value() - slide;
    const float y = SafeAreaTop() + gMenuScreen.mTitleY.Value() + title.LineHeight();
    DrawTextWithOffsetShadow({x, y}, style, text, gMenuScreen.mShadowDistance.Value(), gMenuScreen.mShadowAngle.Value(),
                             Colour{0, 0, 0, AlphaOf(alpha * gMenuScreen.mShadowAlpha.Value())}, 0);
}

void DrawTitleCornerText(const Screen*, const char* text, float position)
{
    if (position > 0.0f || !text || !*text)
        return;
    const float alpha = std::max(0.0f, 1.0f - 1.5f * std::fabs(position));
    const Colour colour = MenusInFrontEnd() ? Colour{204, 204, 204, AlphaOf(alpha)} : Colour{0, 0, 0, AlphaOf(alpha)};
    const TextStyle style = TextStyle::Init(16.0f, colour);
    const float top = gMenuScreen.mTopBarBottom.Value();
    DrawTextInBox({SafeAreaLeft(true), top}, {SafeAreaRight(true), top + gMenuScreen.mSubtitleHeight.Value()}, style,
                  text, TextFlags::kMiddleRight);
}
