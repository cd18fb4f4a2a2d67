#pragma once
// One row of a menu: what it shows (a text, a localised text, an editable value, a picture or a custom
// drawing), how it is marked (locked, disabled, italic) and an id for the screen that owns it. Item lists
// are spans, so a list carries its own length and needs no terminating item.

#include "frontend/draw/menu_space.h"

#include <cstddef>
#include <cstdint>
#include <span>

class MenuStyle;
class MenuValue;
class Texture;

namespace MenuItemFlags
{
constexpr uint32_t kText = 0x1;              ///< mText is UTF-8 text
constexpr uint32_t kTextId = 0x2;            ///< mTextId is a localised text id
constexpr uint32_t kValue = 0x4;             ///< mValue's text is shown; accepting opens its editor
constexpr uint32_t kPicture = 0x8;           ///< mPicture is drawn in place of a text
constexpr uint32_t kCustom = 0x10;           ///< mDraw draws the row
constexpr uint32_t kLocked = 0x20;           ///< Dimmed; the value has no editor
constexpr uint32_t kDisabled = 0x40;         ///< Dimmed and never selected
constexpr uint32_t kPictureHighlight = 0x80; ///< A picture drawn yellow and 1.3 times larger
constexpr uint32_t kItalic = 0x200;
constexpr uint32_t kHighlightToBlack = 0x400; ///< The highlighted text blends toward black, not white
constexpr uint32_t kIconAtEnd = 0x800;        ///< mIcon is drawn at the row's right end, not before the text
} // namespace MenuItemFlags

struct MenuItem;

/// Draws a custom row. farCorner is the row's top-left moved along the list by its extent and across it by
/// the column width.
using MenuItemDrawFn = void (*)(const MenuItem& item, const MenuStyle& style, MenuPoint rowTopLeft, MenuPoint farCorner,
                                MenuPoint menuTopLeft, MenuPoint menuBottomRight, int32_t index, float weight);

/// The size of the buffer an item's text is written into.
inline constexpr size_t kMenuItemTextSize = 256;

struct MenuItem
{
    uint32_t mFlags = 0;
    const char* mText = nullptr;       ///< kText; not owned
    int32_t mTextId = -1;              ///< kTextId
    MenuValue* mValue = nullptr;       ///< kValue; not owned
    const Texture* mPicture = nullptr; ///< kPicture
    MenuItemDrawFn mDraw = nullptr;    ///< kCustom
    const Texture* mIcon = nullptr;    ///< Drawn in front of the text (or at the end, kIconAtEnd), or none
    int32_t mId = 0;                   ///< The owning screen's own id for the row

    static MenuItem FromText(const char* text, uint32_t extraFlags = 0, int32_t id = 0);
    static MenuItem FromTextId(int32_t textId, uint32_t extraFlags = 0, int32_t id = 0);
    static MenuItem FromValue(MenuValue* value, uint32_t extraFlags = 0, int32_t id = 0);

    bool IsDisabled() const { return (mFlags & MenuItemFlags::kDisabled) != 0; }
    /// The row's text into buffer (always terminated); the empty text for a row without a text flag.
    void GetText(char* buffer, size_t size) const;
};

using MenuItems = std::span<const MenuItem>;

inline int32_t CountMenuItems(MenuItems items)
{
    return int32_t(items.size());
}
