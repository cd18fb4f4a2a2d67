#include "screens/framework/on_screen_keyboard.h"

#include "core/utf8.h"
#include "frontend/draw/colour.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/menu/menu_style.h"
#include "frontend/text/text_layout.h"
#include "gen/text_ids.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/popup_box.h"
#include "tweak/tweak.h"

#include <algorithm>

namespace
{

FloatTweakVariable gWindowXGap{0.0906f, "ui/textentry/window_xgap", 0.0f, 1.0f};
FloatTweakVariable gWindowYGap{0.1641f, "ui/textentry/window_ygap", 0.0f, 1.0f};
FloatTweakVariable gWindowScale{0.3577f, "ui/textentry/window_tesize", 0.0f, 1.0f};

constexpr float kPitch = 0.04f;                      ///< Key pitch at scale 1 (times 2.5)
constexpr float kKeyBox = 0.035f;                    ///< Key size at scale 1 (times 2.5)
constexpr float kTextTop = 5.4f, kTextBottom = 6.5f; ///< The typed text's box, in pitches below the top
constexpr int32_t kCursorUpTo = 9;      ///< A cursor follows the text while it holds at most this many characters
constexpr float kWindowSideGap = 0.02f; ///< Least room between the keyboard and the window's sides

Colour Faded(Colour colour, float alpha)
{
    colour.a = uint8_t(std::clamp(float(colour.a) * alpha, 0.0f, 255.0f));
    return colour;
}

void DrawKey(MenuPoint tl, MenuPoint br, const char* label, float size, bool selected, float alpha, uint32_t flags)
{
    const Colour box = selected ? ((flags & KeyboardFlags::kInWindow) ? ColourGrey20 : ColourBlack) : ColourGrey40;
    DrawRect(tl, br, Faded(box, alpha * 0.7f));
    const TextStyle style = TextStyle::Init(size, Faded(selected ? ColourYellow : ColourWhite, alpha));
    DrawTextInBox(tl, br, style, label, TextFlags::kMiddleCentre | TextFlags::kShrinkToFit);
}

} // namespace

MenuPoint KeyboardSize(float scale)
{
    const float p = scale * 2.5f * kPitch;
    return {p * float(cTextEntry::kColumns), p * kTextBottom};
}

int32_t DrawKeyboard(const cTextEntry& entry, MenuPoint at, float scale, float alpha, uint32_t flags)
{
    const float s = scale * 2.5f, p = s * kPitch, k = s * kKeyBox;
    const float gap = (p - k) * 0.5f;
    const int32_t row = entry.Row(), column = entry.Column();
    auto cell = [&](int32_t r, int32_t c0, int32_t c1, MenuPoint& tl, MenuPoint& br) {
        tl = {at.x + float(c0) * p + gap, at.y + float(r) * p + gap};
        br = {at.x + float(c1 + 1) * p - gap, at.y + float(r + 1) * p - gap};
    };
    MenuPoint tl, br;
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < (r == 3 ? 6 : cTextEntry::kColumns); ++c)
        {
            char label[8] = {};
            Utf8EncodeChar(label, entry.KeyChar(r, c));
            cell(r, c, c, tl, br);
            DrawKey(tl, br, label, 18.0f * s, r == row && c == column, alpha, flags);
        }
    struct sControlKey
    {
        int32_t mRow, mFirst, mLast;
        const char* mLabel;
        bool mShown;
    };
    const sControlKey keys[] = {
        {3, 6, 9, MenuText(TextId::kKeySpace), true},
        {4, 0, 2, MenuText(entry.Shift() ? TextId::kKeyLowerCase : TextId::kKeyUpperCase), true},
        {4, 3, 5, MenuText(entry.Accents() ? TextId::kKeyLetters : TextId::kKeySymbols), entry.AccentsAllowed()},
        {4, 6, 7, MenuText(TextId::kKeyDelete), true},
        {4, 8, 9, MenuText(TextId::kKeyDone), true},
    };
    for (const sControlKey& key : keys)
    {
        if (!key.mShown)
            continue;
        cell(key.mRow, key.mFirst, key.mLast, tl, br);
        const bool selected = row == key.mRow && column >= key.mFirst && column <= key.mLast;
        DrawKey(tl, br, key.mLabel, 15.0f * s, selected, alpha, flags);
    }

    const MenuPoint textTl{at.x, at.y + kTextTop * p},
        textBr{at.x + float(cTextEntry::kColumns) * p, at.y + kTextBottom * p};
    DrawRect(textTl, textBr, Faded(ColourBlack, alpha * 0.7f));
    const TextStyle style = TextStyle::Init(16.0f * s, Faded(ColourWhite, alpha));
    const float margin = gap * 2.0f;
    const MenuPoint inTl{textTl.x + margin, textTl.y}, inBr{textBr.x - margin, textBr.y};
    const char* text = entry.Text();
    DrawTextFitted(inTl, inBr, style, text, inTl, inBr, TextFlags::kMiddleLeft, nullptr, 1.0f);
    const int32_t length = Utf8Length(text);
    if (length <= kCursorUpTo)
    {
        const float x = std::min(inTl.x + MeasureTextWidth(style, text), inBr.x);
        DrawTextInBox({x, inTl.y}, {inBr.x + margin, inBr.y}, style, "|", TextFlags::kMiddleLeft);
    }
    return length;
}

sKeyboardWindow DrawKeyboardWindow(const cTextEntry& entry, const char* title, float alpha, float position,
                                   uint32_t flags)
{
    const float setScale = gWindowScale.Value();
    const bool frontEnd = MenusInFrontEnd();
    sPopupContent content;
    content.mTitle = title;
    content.mAlpha = alpha;
    content.mPosition = position;
    content.mFlags = PopupFlags::kNoLegend | PopupFlags::kKeepAlpha;
    // The keyboard keeps a gap on both sides however narrow the window is (the race's is narrower than the
    // keyboard at its set size), and is centred across it.
    PopupBox measured(content);
    measured.Layout();
    const float room = std::max(0.0f, measured.PanelWidth() - 2.0f * kWindowSideGap);
    const float scale = std::min(setScale, room / KeyboardSize(1.0f).x);
    const MenuPoint size = KeyboardSize(scale);
    // The front end's window has its set height; the race's is as high as the title and the keyboard it
    // holds, which stand below one another.
    content.mExtraHeight = frontEnd ? gWindowYGap.Value() + KeyboardSize(setScale).y : size.y;
    PopupBox box(content);
    box.Draw();
    sKeyboardWindow window;
    window.mBoxTopLeft = box.BoxTopLeft();
    window.mBoxBottomRight = box.BoxBottomRight();
    const MenuPoint corner = window.mBoxTopLeft;
    const MenuPoint right = window.mBoxBottomRight;
    const float x =
        std::max(corner.x + std::min(gWindowXGap.Value(), kWindowSideGap), (corner.x + right.x - size.x) * 0.5f);
    window.mKeyboardTopLeft = {x, frontEnd ? corner.y + gWindowYGap.Value() : box.ReachedY()};
    window.mKeyboardSize = size;
    DrawKeyboard(entry, window.mKeyboardTopLeft, scale, alpha, flags | KeyboardFlags::kInWindow);
    if (flags & KeyboardFlags::kLegend)
    {
        ButtonBar::Begin(0.0f);
        ButtonBar::Add(MenuText(TextId::kMoveLegend), 'U', 1.0f);
        if (!(flags & KeyboardFlags::kNoBack))
            ButtonBar::Add(MenuText(TextId::kBack), 'B', 1.0f);
        ButtonBar::Add(MenuText(TextId::kSelectLegend), 'A', 1.0f);
        ButtonBar::Draw();
    }
    return window;
}
