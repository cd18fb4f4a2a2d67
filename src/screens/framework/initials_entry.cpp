#include "screens/framework/initials_entry.h"

#include "frontend/draw/colour.h"
#include "frontend/draw/theme.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/text/text_layout.h"
#include "frontend/text/text_style.h"
#include "screens/framework/screen_data.h"
#include "tweak/tweak.h"

#include <algorithm>

namespace
{

FloatTweakVariable gFontRatio{100.0f, "ui/initials_entry/font_ratio", 0.0f, 100.0f};
FloatTweakVariable gHeightRatio{0.4604f, "ui/initials_entry/height_ratio", 0.0f, 1.0f};

constexpr float kRollStep = 1.0f / 6.0f; // of a roll, a frame

int32_t Wrap(int32_t value, int32_t count)
{
    return ((value % count) + count) % count;
}

char LetterChar(int32_t letter)
{
    return letter == cInitialsEntry::kSpace ? ' ' : char('A' + letter);
}

Colour Faded(Colour colour, float alpha)
{
    colour.a = uint8_t(std::clamp(float(colour.a) * alpha, 0.0f, 255.0f));
    return colour;
}

} // namespace

void cInitialsEntry::Clear()
{
    *this = cInitialsEntry();
}

void cInitialsEntry::HandleInput(uint32_t buttons, const std::u32string& typed)
{
    if (buttons & (MenuButton::kLeft | MenuButton::kRight))
    {
        mCursor = Wrap(mCursor + ((buttons & MenuButton::kRight) ? 1 : -1), kSlots);
        PlayMenuSound(eMenuSound::Step);
    }
    const size_t slot = size_t(mCursor);
    if ((buttons & (MenuButton::kUp | MenuButton::kDown)) && mRoll[slot] <= 0.0f)
    {
        mRoll[slot] = 1.0f;
        mRollStep[slot] = (buttons & MenuButton::kDown) ? 1 : -1;
        PlayMenuSound(eMenuSound::Next);
    }
    for (char32_t c : typed)
    {
        const bool lower = c >= U'a' && c <= U'z', upper = c >= U'A' && c <= U'Z';
        if (!lower && !upper)
            continue;
        mLetters[size_t(mCursor)] = int32_t(c - (lower ? U'a' : U'A'));
        mRoll[size_t(mCursor)] = 0.0f;
        mCursor = Wrap(mCursor + 1, kSlots);
    }
}

void cInitialsEntry::Update()
{
    for (size_t i = 0; i < size_t(kSlots); ++i)
    {
        if (mRoll[i] <= 0.0f)
            continue;
        mRoll[i] -= kRollStep;
        // The last sixth is reached after six frames, give or take the float steps' rounding.
        if (mRoll[i] < kRollStep * 0.5f)
        {
            mRoll[i] = 0.0f;
            mLetters[i] = Wrap(mLetters[i] + mRollStep[i], kLetters);
        }
    }
}

void cInitialsEntry::SetText(const std::string& text)
{
    Clear();
    for (size_t i = 0; i < size_t(kSlots) && i < text.size(); ++i)
    {
        const char c = text[i];
        mLetters[i] = c == ' ' ? kSpace : (c >= 'A' && c <= 'Z') ? c - 'A' : 0;
    }
}

std::string cInitialsEntry::Text() const
{
    std::string text;
    for (int32_t letter : mLetters)
        text += LetterChar(letter);
    return text;
}

void cInitialsEntry::Draw(MenuPoint topLeft, float width, float alpha) const
{
    const float boxWidth = width / float(kSlots), height = width * gHeightRatio.Value();
    Colour highlight;
    GetThemeHighlightColour(highlight, false);
    for (int32_t i = 0; i < kSlots; ++i)
    {
        const MenuPoint tl{topLeft.x + boxWidth * float(i), topLeft.y};
        const MenuPoint br{tl.x + boxWidth * 0.92f, topLeft.y + height};
        const bool current = i == mCursor;
        DrawRect(tl, br, Faded(current ? highlight : ColourGrey40, alpha * 0.8f));
        // A rolling letter slides out upward (toward the next) or downward while the one after it slides in.
        const float roll = mRoll[size_t(i)];
        const float shift = roll > 0.0f ? (1.0f - roll) * height * float(-mRollStep[size_t(i)]) : 0.0f;
        const TextStyle style =
            TextStyle::Init(gFontRatio.Value() * width, Faded(current ? ColourWhite : ColourGrey80, alpha));
        const auto drawLetter = [&](int32_t letter, float offset) {
            const char text[2] = {LetterChar(letter), 0};
            DrawTextInBoxClipped({tl.x, tl.y + offset}, {br.x, br.y + offset}, style, text, tl, br,
                                 TextFlags::kMiddleCentre);
        };
        drawLetter(mLetters[size_t(i)], shift);
        if (roll > 0.0f)
            drawLetter(Wrap(mLetters[size_t(i)] + mRollStep[size_t(i)], kLetters),
                       shift + height * float(mRollStep[size_t(i)]));
    }
}
