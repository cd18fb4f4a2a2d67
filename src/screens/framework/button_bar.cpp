#include "screens/framework/button_bar.h"

#include "frontend/draw/colour.h"
#include "frontend/draw/menu_space.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/format/time_format.h"
#include "frontend/menu/menu_background.h"
#include "frontend/text/text_layout.h"
#include "frontend/text/text_style.h"
#include "game/flow/game_flags.h"
#include "screens/framework/screen_stack.h"
#include "tweak/tweak.h"

#include "core/utf8.h"

#include <algorithm>

namespace
{

struct sButtonBarTweaks
{
    FloatTweakVariable mMargin{0.0f, "ui/button_prompts/button bar x margin", -0.2f, 0.2f};
    FloatTweakVariable mBorder{0.0102f, "ui/button_prompts/button bar background border", 0.0f, 0.1f};
    FloatTweakVariable mYTop{0.0597f, "ui/button_prompts/button bar y top", 0.0f, 0.3f};
    FloatTweakVariable mButtonSize{0.02973f, "ui/positions/button_size", 0.0f, 0.1f};
    FloatTweakVariable mAbxySize{0.85f, "ui/button_prompts/abxy_size", 0.0f, 2.0f};
    FloatTweakVariable mUdlrSize{0.85f, "ui/button_prompts/udlr_size", 0.0f, 2.0f};
    FloatTweakVariable mIconSpacing{0.005f, "ui/button_prompts/text to icon spacing", 0.0f, 0.1f};
    IntTweakVariable mFontSize{14, "ui/button_prompts/font_size", 6, 40};
    FloatTweakVariable mGap{0.005f, "ui/button_prompts/button_xgap", 0.0f, 0.2f};
};
sButtonBarTweaks gBar;

constexpr size_t kEntryTextSize = 128;
// The key caps that stand for the icon pictures are wider than the icons, so entries keep more room apart.
constexpr float kEntrySeparation = 0.015f;

struct sEntry
{
    float mMaxWidth = 1.0f;
    char mText[kEntryTextSize] = {};
    char mGlyph = 0;
};

struct sBar
{
    float mAlpha = 1.0f;
    float mLeft = 0.0f;
    float mRight = 1.0f;
    float mTop = 0.7f;
    int32_t mCount = 0;
    sEntry mEntries[ButtonBar::kMaxEntries];
};
sBar gButtonBar;

struct sEntryMetrics
{
    float mHalfWidth = 0.0f;
    float mHalfHeight = 0.0f;
    float mSpacing = 0.0f;
    bool mLeft = false;
};

sEntryMetrics EntryMetrics(char glyph)
{
    const float base = gBar.mButtonSize.Value();
    sEntryMetrics m{base, base, gBar.mIconSpacing.Value(), false};
    switch (glyph)
    {
    case 'A':
    case 'B':
    case 'Y':
    case 'X':
    case 'C':
    case 'V':
    case 'd': m.mHalfWidth = m.mHalfHeight = base * gBar.mAbxySize.Value(); break;
    case 'n': m.mHalfWidth = base * 2.0f, m.mSpacing = 0.0f, m.mLeft = true; break;
    case 'U':
    case 'u':
        m.mHalfWidth = m.mHalfHeight = base * gBar.mUdlrSize.Value();
        m.mSpacing = 0.0f, m.mLeft = true;
        break;
    case 'l':
        m.mHalfWidth = m.mHalfHeight = base * gBar.mUdlrSize.Value();
        m.mSpacing = 0.01f, m.mLeft = true;
        break;
    default: break;
    }
    return m;
}

// What a key cap shows when the icon pictures are not loaded: the key or button that does the action.
const char* KeyCapLabel(char glyph)
{
    const bool pad = UsePadIcons();
    switch (glyph)
    {
    case 'A': return pad ? "A" : "ENTER";
    case 'B': return pad ? "B" : "ESC";
    case 'Y': return pad ? "Y" : "TAB";
    case 'X': return pad ? "X" : "END";
    case 'C': return "C";
    case 'V': return "V";
    case 'd': return pad ? "X" : "DEL";
    case 'u': return pad ? "D-PAD" : "UP/DOWN";
    case 'l': return pad ? "D-PAD" : "LEFT/RIGHT";
    case 'U':
    case 'n': return pad ? "D-PAD" : "ARROWS";
    default: return "";
    }
}

TextStyle EntryTextStyle()
{
    return TextStyle::Init(float(gBar.mFontSize.Value()), Colour{128, 128, 128, 255});
}

float TextWidth(const sEntry& entry)
{
    return std::min(MeasureTextWidth(EntryTextStyle(), entry.mText), entry.mMaxWidth);
}

// A key cap is as wide as its label needs, at least the icon size.
float IconWidth(const sEntry& entry, const sEntryMetrics& metrics)
{
    if (ButtonIconTexture(int8_t(entry.mGlyph)))
        return metrics.mHalfWidth * 2.0f;
    const TextStyle capStyle = TextStyle::Init(float(gBar.mFontSize.Value()) * 0.8f, ColourWhite);
    return std::max(metrics.mHalfHeight * 1.6f, MeasureTextWidth(capStyle, KeyCapLabel(entry.mGlyph)) + 0.014f);
}

void DrawIcon(const sEntry& entry, const sEntryMetrics& metrics, float left, float centreY, float width)
{
    const uint8_t alpha = uint8_t(std::clamp(gButtonBar.mAlpha, 0.0f, 1.0f) * 255.0f);
    if (const Texture* texture = ButtonIconTexture(int8_t(entry.mGlyph)))
    {
        DrawSprite({left, centreY - metrics.mHalfHeight}, {left + width, centreY + metrics.mHalfHeight}, texture,
                   Colour{128, 128, 128, alpha});
        return;
    }
    const float half = metrics.mHalfHeight * 0.75f;
    DrawRoundBox({left, centreY - half}, {left + width, centreY + half}, Colour{40, 40, 44, alpha}, 0);
    TextStyle capStyle = TextStyle::Init(float(gBar.mFontSize.Value()) * 0.8f, Colour{255, 255, 255, alpha});
    DrawTextInBox({left, centreY - half}, {left + width, centreY + half}, capStyle, KeyCapLabel(entry.mGlyph),
                  TextFlags::kMiddleCentre | TextFlags::kNoEllipsis);
}

float EntryWidth(const sEntry& entry)
{
    const sEntryMetrics m = EntryMetrics(entry.mGlyph);
    return IconWidth(entry, m) + m.mSpacing + TextWidth(entry);
}

} // namespace

namespace ButtonBar
{

void Begin(float xOffset)
{
    if (!FocusedScreenDrawing())
        return;
    const float inset = gBar.mMargin.Value() + gBar.mBorder.Value();
    BeginAt(SafeAreaBottom() - gBar.mYTop.Value() + gBar.mBorder.Value(), SafeAreaLeft(true) + inset + xOffset,
            SafeAreaRight(true) - inset + xOffset, 1.0f);
}

void BeginAt(float barTop, float left, float right, float alpha)
{
    if (!FocusedScreenDrawing())
        return;
    gButtonBar.mAlpha = alpha;
    gButtonBar.mLeft = left;
    gButtonBar.mRight = right;
    gButtonBar.mTop = barTop;
    gButtonBar.mCount = 0;
}

void Add(const char* text, char glyph, float maxTextWidth)
{
    if (!FocusedScreenDrawing() || gButtonBar.mCount >= kMaxEntries)
        return;
    sEntry& entry = gButtonBar.mEntries[gButtonBar.mCount++];
    Utf8CopyBounded(entry.mText, sizeof entry.mText, text ? text : "");
    FixTextCaseForLanguage(entry.mText);
    entry.mGlyph = glyph;
    entry.mMaxWidth = maxTextWidth;
}

int32_t EntryCount()
{
    return gButtonBar.mCount;
}

void MeasureSides(bool left, float& leftWidth, bool right, float& rightWidth)
{
    leftWidth = rightWidth = 0.0f;
    for (int32_t i = 0; i < gButtonBar.mCount; ++i)
    {
        const sEntry& entry = gButtonBar.mEntries[i];
        const bool onLeft = EntryMetrics(entry.mGlyph).mLeft;
        const float width = EntryWidth(entry) + gBar.mGap.Value();
        if (onLeft && left)
            leftWidth += width;
        if (!onLeft && right)
            rightWidth += width;
    }
}

void Draw()
{
    if (!FocusedScreenDrawing() || gButtonBar.mCount == 0)
        return;
    const float border = gBar.mBorder.Value();
    const float centreY = gButtonBar.mTop + (gBar.mYTop.Value() - 2.0f * border) * 0.5f;
    const uint8_t alpha = uint8_t(std::clamp(gButtonBar.mAlpha, 0.0f, 1.0f) * 255.0f);
    // During a race the legend stands on a light strip of its own, so it reads over any scene.
    if (!(GameFlags & kGameFlagFrontEnd))
    {
        const MenuPoint tl{gButtonBar.mLeft - border, gButtonBar.mTop - border * 0.5f};
        const MenuPoint br{gButtonBar.mRight + border, gButtonBar.mTop + gBar.mYTop.Value() - border * 1.5f};
        if (!DrawWhitePanel(tl, br, float(alpha) / 255.0f * 0.9f))
            DrawRoundBox(tl, br, Colour{242, 242, 238, uint8_t(float(alpha) * 0.9f)}, 0);
    }
    TextStyle style = EntryTextStyle();
    style.colour.a = alpha;
    if (!(GameFlags & kGameFlagFrontEnd))
        style.colour = Colour{40, 40, 40, alpha};
    float leftCursor = gButtonBar.mLeft, rightCursor = gButtonBar.mRight;
    const float lineHalf = style.FontLineHeight();
    for (int32_t i = 0; i < gButtonBar.mCount; ++i)
    {
        const sEntry& entry = gButtonBar.mEntries[i];
        const sEntryMetrics m = EntryMetrics(entry.mGlyph);
        const float iconWidth = IconWidth(entry, m);
        const float textWidth = TextWidth(entry);
        if (m.mLeft)
        {
            DrawIcon(entry, m, leftCursor, centreY, iconWidth);
            const float textLeft = leftCursor + iconWidth + m.mSpacing + gBar.mIconSpacing.Value();
            DrawTextInBox({textLeft, centreY - lineHalf}, {textLeft + textWidth + 0.01f, centreY + lineHalf}, style,
                          entry.mText, TextFlags::kMiddleLeft);
            leftCursor = textLeft + textWidth + gBar.mGap.Value() + kEntrySeparation;
        }
        else
        {
            const float textLeft = rightCursor - textWidth;
            DrawTextInBox({textLeft, centreY - lineHalf}, {rightCursor + 0.01f, centreY + lineHalf}, style, entry.mText,
                          TextFlags::kMiddleLeft);
            const float iconLeft = textLeft - m.mSpacing - gBar.mIconSpacing.Value() - iconWidth;
            DrawIcon(entry, m, iconLeft, centreY, iconWidth);
            rightCursor = iconLeft - gBar.mGap.Value() - kEntrySeparation;
        }
    }
}

} // namespace ButtonBar
