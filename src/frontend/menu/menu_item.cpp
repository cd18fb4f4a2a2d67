#include "frontend/menu/menu_item.h"

#include "frontend/menu/menu_value.h"

#include "core/language_table.h"
#include "core/utf8.h"

MenuItem MenuItem::FromText(const char* text, uint32_t extraFlags, int32_t id)
{
    MenuItem item;
    item.mFlags = MenuItemFlags::kText | extraFlags;
    item.mText = text;
    item.mId = id;
    return item;
}

MenuItem MenuItem::FromTextId(int32_t textId, uint32_t extraFlags, int32_t id)
{
    MenuItem item;
    item.mFlags = MenuItemFlags::kTextId | extraFlags;
    item.mTextId = textId;
    item.mId = id;
    return item;
}

MenuItem MenuItem::FromValue(MenuValue* value, uint32_t extraFlags, int32_t id)
{
    MenuItem item;
    item.mFlags = MenuItemFlags::kValue | extraFlags;
    item.mValue = value;
    item.mId = id;
    return item;
}

void MenuItem::GetText(char* buffer, size_t size) const
{
    if (!buffer || size == 0)
        return;
    buffer[0] = 0;
    const char* text = nullptr;
    if (mFlags & MenuItemFlags::kText)
        text = mText;
    else if (mFlags & MenuItemFlags::kTextId)
        text = LanguageTable::GetString(mTextId);
    else if ((mFlags & MenuItemFlags::kValue) && mValue)
    {
        mValue->GetText(buffer, size);
        return;
    }
    if (text)
        Utf8CopyBounded(buffer, size, text);
}
