#include "frontend/menu/menu_value.h"

#include "screens/framework/value_editors.h"

#include "core/format.h"
#include "core/language_table.h"
#include "core/utf8.h"
#include "gen/text_ids.h"
#include "pc/game_window.h"

#include <cstdlib>
#include <cstring>

namespace
{

bool FrenchSeparator()
{
    const char* language = GetLanguageName();
    return language && Utf8CompareNoCase(language, "French") == 0;
}

} // namespace

const char* MenuValue::Label() const
{
    if (mLabelText)
        return mLabelText;
    const char* text = LanguageTable::GetString(mLabelId);
    return text ? text : "";
}

IntValue::IntValue(int32_t labelId, int32_t* value, int32_t minimum, int32_t maximum, int32_t step, int32_t format,
                   int32_t displayMinimum, int32_t displayMaximum, int32_t userWord)
    : MenuValue(labelId, userWord), mValue(value), mMinimum(minimum), mMaximum(maximum),
      mDisplayMinimum(displayMinimum == kStoredBound ? minimum : displayMinimum),
      mDisplayMaximum(displayMaximum == kStoredBound ? maximum : displayMaximum), mStep(step), mFormat(format)
{
}

int32_t IntValue::DisplayNumber(int32_t stored) const
{
    if (mDisplayMinimum == mMinimum && mDisplayMaximum == mMaximum)
        return stored;
    // A range of one value has no proportion to map: it shows the display minimum.
    if (mMaximum == mMinimum)
        return mDisplayMinimum;
    const int64_t mapped = int64_t(mDisplayMinimum) + (int64_t(stored) - mMinimum) *
                                                          (int64_t(mDisplayMaximum) - mDisplayMinimum) /
                                                          (int64_t(mMaximum) - mMinimum);
    return int32_t(mapped);
}

void IntValue::GetText(char* buffer, size_t size) const
{
    FormatValue(buffer, size, DisplayNumber(mValue ? *mValue : 0));
}

void IntValue::FormatValue(char* buffer, size_t size, int32_t number) const
{
    const char* label = Label();
    switch (mFormat)
    {
    case IntValueFormat::kPlain: StrFormat(buffer, size, "%s: %d", label, number); break;
    case IntValueFormat::kPercent: StrFormat(buffer, size, "%s: %d%%", label, number); break;
    case IntValueFormat::kUnit:
        StrFormat(buffer, size, "%s: %d %s", label, number, LanguageTable::GetString(TextId::kUnitNoUser));
        break;
    case IntValueFormat::kMillimetres:
        StrFormat(buffer, size, "%s: %d%s", label, number, LanguageTable::GetString(TextId::kUnitMillimetres));
        break;
    case IntValueFormat::kHundredths: {
        // The sign is written once, so -125 reads -1.25 and not -1.-25.
        const int64_t magnitude = std::llabs(int64_t(number));
        StrFormat(buffer, size, "%s: %s%d.%02d", label, number < 0 ? "-" : "", int32_t(magnitude / 100),
                  int32_t(magnitude % 100));
        break;
    }
    default: break;
    }
}

void IntValue::FormatMax(char* buffer, size_t size) const
{
    FormatValue(buffer, size, mDisplayMaximum);
}

void IntValue::SetMin(int32_t value)
{
    mMinimum = mDisplayMinimum = value;
}

void IntValue::SetMax(int32_t value)
{
    mMaximum = mDisplayMaximum = value;
}

void IntValue::OpenEditor(ScreenCallback callback, int32_t)
{
    OpenIntValueEditor(*this, callback);
}

EnumValue::EnumValue(int32_t labelId, int32_t* value, std::span<const sEnumChoice> choices, int32_t offset,
                     int32_t userWord)
    : MenuValue(labelId, userWord), mValue(value), mChoices(choices), mOffset(offset)
{
}

const sEnumChoice* EnumValue::Current() const
{
    if (!mValue)
        return nullptr;
    // The bound number may come from a saved profile: a negative or too large index names no choice.
    const int64_t index = int64_t(*mValue) + mOffset;
    if (index < 0 || index >= int64_t(mChoices.size()))
        return nullptr;
    return &mChoices[size_t(index)];
}

void EnumValue::GetText(char* buffer, size_t size) const
{
    const char* label = Label();
    const sEnumChoice* choice = Current();
    if (!choice)
    {
        StrFormat(buffer, size, "%s:", label);
        return;
    }
    const char* text = choice->mText ? choice->mText : LanguageTable::GetString(choice->mTextId);
    StrFormat(buffer, size, FrenchSeparator() ? "%s : %s" : "%s: %s", label, text ? text : "");
}

void EnumValue::OpenEditor(ScreenCallback callback, int32_t type)
{
    OpenEnumValueEditor(*this, callback, type);
}

void OpenMenuItemEditor(const MenuItem& item, ScreenCallback callback, int32_t type)
{
    if (item.mFlags & (MenuItemFlags::kLocked | MenuItemFlags::kDisabled))
        return;
    if ((item.mFlags & MenuItemFlags::kValue) && item.mValue)
        item.mValue->OpenEditor(callback, type);
}
