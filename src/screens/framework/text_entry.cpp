#include "screens/framework/text_entry.h"

#include "core/utf8.h"
#include "frontend/draw/colour.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/text/text_style.h"
#include "pc/text_input.h"
#include "screens/framework/screen_data.h"

#include <algorithm>
#include <cstring>

namespace
{

using Set = int32_t[cTextEntry::kCharacterKeys];

// clang-format off
constexpr Set kPlain = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h',
                        'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z'};
constexpr Set kShifted = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H',
                          'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z'};
constexpr Set kAccented = {'\'', '-', '+', '=', '!', ',', '(', ')', '&', ';',
                           0xE0, 0xE1, 0xE2, 0xE4, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xF2,
                           0xF3, 0xF4, 0xF6, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFF, 0xE7, 0xDF, 0xF1, 0xE6};
constexpr Set kShiftedAccented = {'\'', '-', '+', '=', '!', ',', '(', ')', '&', ';',
                                  0xC0, 0xC1, 0xC2, 0xC4, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD2,
                                  0xD3, 0xD4, 0xD6, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0x178, 0xC7, 0xDF, 0xD1, 0xC6};
// clang-format on

constexpr int32_t kDoneColumn = 8;
constexpr int32_t kMoveSoundGap = 2; ///< Frames; quicker cursor moves play no further sound

bool InSet(const Set& set, int32_t codePoint)
{
    return std::find(std::begin(set), std::end(set), codePoint) != std::end(set);
}

} // namespace

void SetTextEntryActive(bool active)
{
    TextEntryActive = active;
}

void cTextEntry::Reset()
{
    SetTextEntryActive(false);
    mShift = mAccents = false;
    mRow = mColumn = 0;
    mText[0] = '\0';
    mClearOnNext = false;
    mWidthLimit = kDefaultWidthLimit;
    mMaxChars = kMaxChars;
    TextInputReset();
    mAccentsAllowed = true;
}

void cTextEntry::SetText(const char* text)
{
    // The text may be another player's rider name: only whole characters, never past the buffer.
    Utf8CopyBounded(mText, sizeof mText, text ? text : "", kMaxBytes);
}

void cTextEntry::SetMaxChars(int32_t count)
{
    mMaxChars = std::clamp(count, 0, kMaxChars);
}

bool cTextEntry::AddChar(int32_t codePoint)
{
    const int32_t bytes = int32_t(std::strlen(mText));
    const int32_t size = Utf8EncodedSize(codePoint);
    if (Utf8Length(mText) >= mMaxChars || bytes + size > kMaxBytes)
        return false;
    char longer[kMaxBytes + 1];
    std::memcpy(longer, mText, size_t(bytes));
    Utf8EncodeChar(longer + bytes, codePoint);
    longer[bytes + size] = '\0';
    const TextStyle style = TextStyle::Init(kTextSize, ColourWhite);
    if (MeasureTextWidth(style, longer) > mWidthLimit)
        return false;
    std::memcpy(mText, longer, size_t(bytes + size + 1));
    PlayMenuSound(eMenuSound::Step);
    return true;
}

bool cTextEntry::DeleteLast()
{
    mClearOnNext = false;
    const size_t bytes = std::strlen(mText);
    if (bytes == 0)
        return false;
    mText[bytes - size_t(Utf8PrevCharSize(mText + bytes, mText))] = '\0';
    PlayMenuSound(eMenuSound::Step);
    return true;
}

const int32_t* cTextEntry::CurrentSet() const
{
    if (mAccents)
        return mShift ? kShiftedAccented : kAccented;
    return mShift ? kShifted : kPlain;
}

int32_t cTextEntry::KeyChar(int32_t row, int32_t column) const
{
    const int32_t index = column + row * kColumns;
    return index >= 0 && index < kCharacterKeys ? CurrentSet()[index] : ' ';
}

bool cTextEntry::IsEntryChar(int32_t codePoint)
{
    return codePoint == ' ' || InSet(kPlain, codePoint) || InSet(kShifted, codePoint) || InSet(kAccented, codePoint) ||
           InSet(kShiftedAccented, codePoint);
}

void cTextEntry::MoveRight()
{
    if (mRow == 4)
    {
        if (IsShiftKey(mRow, mColumn))
            mColumn = mAccentsAllowed ? 3 : 6;
        else if (IsAccentsKey(mRow, mColumn))
            mColumn = 6;
        else if (IsDeleteKey(mRow, mColumn))
            mColumn = kDoneColumn;
        else
            mColumn = 0;
    }
    else if (mRow == 3 && mColumn > 5)
        mColumn = 0;
    else
        mColumn = mColumn == kColumns - 1 ? 0 : mColumn + 1;
}

void cTextEntry::MoveLeft()
{
    if (mRow == 4)
    {
        if (IsDoneKey(mRow, mColumn))
            mColumn = 6;
        else if (IsDeleteKey(mRow, mColumn))
            mColumn = mAccentsAllowed ? 3 : 0;
        else if (IsAccentsKey(mRow, mColumn))
            mColumn = 0;
        else
            mColumn = kDoneColumn;
    }
    else if (mRow == 3 && mColumn > 5)
        mColumn = 5;
    else
        mColumn = mColumn == 0 ? kColumns - 1 : mColumn - 1;
}

void cTextEntry::MoveDown()
{
    // Below row 3's middle keys lies the accents key, which a system without accents lacks.
    const bool nothingBelow = mRow == 4 || (mRow == 3 && !mAccentsAllowed && mColumn >= 3 && mColumn <= 5);
    mRow = nothingBelow ? 0 : mRow + 1;
}

void cTextEntry::MoveUp()
{
    if (mRow == 0)
        mRow = !mAccentsAllowed && mColumn >= 3 && mColumn <= 5 ? 3 : 4;
    else
        --mRow;
}

void cTextEntry::ClearIfAsked()
{
    if (mClearOnNext)
        mText[0] = '\0', mClearOnNext = false;
}

void cTextEntry::PressKey()
{
    if (mRow < 4)
    {
        ClearIfAsked();
        AddChar(KeyChar(mRow, mColumn));
    }
    else if (IsShiftKey(mRow, mColumn))
        mShift = !mShift, PlayMenuSound(eMenuSound::Step);
    else if (IsAccentsKey(mRow, mColumn))
        mAccents = mAccentsAllowed && !mAccents, PlayMenuSound(eMenuSound::Step);
    else if (IsDeleteKey(mRow, mColumn))
        DeleteLast();
}

void cTextEntry::TakeTyped(int32_t code)
{
    if (code == int32_t(kTextBackspace))
        DeleteLast();
    else
    {
        ClearIfAsked();
        AddChar(code);
    }
    mRow = 4, mColumn = kDoneColumn;
}

cTextEntry::eResult cTextEntry::HandleInput(uint32_t buttons)
{
    ++mFrame;
    eResult result = eResult::GoOn;
    for (bool first = true;; first = false)
    {
        SetTextEntryActive(true);
        int32_t typed = int32_t(TextInputPop());
        if (buttons & MenuButton::kAccept)
        {
            // The keyboard's Enter accepts: what was typed with it is dropped.
            while (TextInputPop() != 0)
            {
            }
            typed = 0;
        }
        const int32_t row = mRow, column = mColumn;
        if (first)
        {
            if (buttons & MenuButton::kRight)
                MoveRight();
            else if (buttons & MenuButton::kLeft)
                MoveLeft();
            if (buttons & MenuButton::kDown)
                MoveDown();
            else if (buttons & MenuButton::kUp)
                MoveUp();
            if (buttons & MenuButton::kBack)
                result = eResult::Cancelled;
            if (buttons & MenuButton::kAccept)
            {
                if (IsDoneKey(mRow, mColumn))
                {
                    // Trailing spaces go; a name of spaces alone finishes nothing.
                    for (size_t n = std::strlen(mText); n > 0 && mText[n - 1] == ' '; --n)
                        mText[n - 1] = '\0';
                    if (mText[0] != '\0')
                        result = eResult::Done;
                }
                else
                    PressKey();
            }
        }
        const bool take = typed != 0 && (typed == int32_t(kTextBackspace) || IsEntryChar(typed));
        if (take)
            TakeTyped(typed);
        if ((mRow != row || mColumn != column) && mFrame - mLastMoveFrame > kMoveSoundGap)
        {
            PlayMenuSound(eMenuSound::Next);
            mLastMoveFrame = mFrame;
        }
        if (typed == 0 || result != eResult::GoOn)
            return result;
    }
}
