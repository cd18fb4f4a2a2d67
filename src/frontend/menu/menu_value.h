#pragma once
// Editable settings shown as one menu row: the row's text is the label followed by the current value, and
// accepting the row opens an editor that changes the bound integer. The values point at the integer they
// edit and own nothing.

#include "frontend/menu/menu_item.h"
#include "screens/framework/screen_data.h"

#include <climits>
#include <cstddef>
#include <cstdint>

class MenuValue
{
public:
    MenuValue(int32_t labelId, int32_t userWord) : mLabelId(labelId), mUserWord(userWord) {}
    virtual ~MenuValue() = default;

    /// Shows the value's editor; type is read by the choice editor.
    virtual void OpenEditor(ScreenCallback callback, int32_t type) = 0;
    /// The row's text into buffer (size bytes, always terminated).
    virtual void GetText(char* buffer, size_t size) const = 0;

    /// The label: its own text when set, else the localised text of the label id.
    const char* Label() const;

    int32_t mLabelId = -1;
    const char* mLabelText = nullptr; ///< Not owned
    int32_t mUserWord = 0;
};

namespace IntValueFormat
{
constexpr int32_t kPlain = 1;       ///< "label: 12"
constexpr int32_t kPercent = 2;     ///< "label: 12%"
constexpr int32_t kUnit = 4;        ///< "label: 12 unit"
constexpr int32_t kMillimetres = 8; ///< "label: 12mm"
constexpr int32_t kHundredths = 16; ///< "label: 1.25"
} // namespace IntValueFormat

class IntValue : public MenuValue
{
public:
    static constexpr int32_t kStoredBound = INT_MAX;

    /// A display bound of kStoredBound takes the stored bound.
    IntValue(int32_t labelId, int32_t* value, int32_t minimum, int32_t maximum, int32_t step, int32_t format,
             int32_t displayMinimum = kStoredBound, int32_t displayMaximum = kStoredBound, int32_t userWord = 0);

    void OpenEditor(ScreenCallback callback, int32_t type) override;
    void GetText(char* buffer, size_t size) const override;
    virtual void SetMin(int32_t value);
    virtual void SetMax(int32_t value);
    /// The label and number in the value's format; an unknown format leaves the buffer as it was.
    virtual void FormatValue(char* buffer, size_t size, int32_t number) const;
    virtual void FormatMax(char* buffer, size_t size) const;
    /// The number shown for the stored number (mapped into the display range).
    int32_t DisplayNumber(int32_t stored) const;

    int32_t* mValue = nullptr;
    int32_t mMinimum = 0;
    int32_t mMaximum = 0;
    int32_t mDisplayMinimum = 0;
    int32_t mDisplayMaximum = 0;
    int32_t mStep = 1;
    int32_t mFormat = IntValueFormat::kPlain;
    int32_t mTitleId = -1;
    /// Called with each new number while editing, or none.
    void (*mChanged)(IntValue& value, int32_t number) = nullptr;
};

/// One choice of an enumerated value: a localised text id, or a text when the id is -1.
struct sEnumChoice
{
    int32_t mTextId = -1;
    const char* mText = nullptr;
    bool mAvailable = true;
    int32_t mId = 0;
};

class EnumValue : public MenuValue
{
public:
    EnumValue(int32_t labelId, int32_t* value, std::span<const sEnumChoice> choices, int32_t offset,
              int32_t userWord = 0);

    void OpenEditor(ScreenCallback callback, int32_t type) override;
    void GetText(char* buffer, size_t size) const override;
    /// The choice the bound int names (bound + offset), or null when it lies outside the table.
    const sEnumChoice* Current() const;

    int32_t* mValue = nullptr;
    std::span<const sEnumChoice> mChoices;
    int32_t mOffset = 0;
    int32_t mTitleId = -1;
    /// Called with each newly highlighted choice index while editing, or none.
    void (*mChanged)(EnumValue& value, int32_t index) = nullptr;
};

/// An enumerated value of one option type, so that each option's value has a type of its own.
template <class E>
class TypedEnumValue : public EnumValue
{
public:
    TypedEnumValue(int32_t labelId, int32_t* value, std::span<const sEnumChoice> choices, int32_t offset)
        : EnumValue(labelId, value, choices, offset, 0)
    {
    }
};

/// Opens the editor of a value row, unless the row is locked or disabled or holds no value.
void OpenMenuItemEditor(const MenuItem& item, ScreenCallback callback, int32_t type);
