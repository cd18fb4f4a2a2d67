#pragma once
// The data block of a shown screen. Every screen keeps what belongs to one showing (selection, scroll,
// texts) in a block of its own type, derived from sScreenData; the stack copies the caller's block into the
// entry, hands the copy to the screen and its callback, and records copies in the layer's history, so one
// screen object can be shown again and again with different blocks.
//
//     struct sPauseMenuData : tScreenData<sPauseMenuData, sMenuDescription> { int32_t mPlayer = -1; };
//
// The menu buttons a screen receives, and the results its HandleInput returns, are defined here too.

#include "frontend/menu/menu_item.h"

#include <cstdint>
#include <memory>

struct sScreenData
{
    sScreenData() = default;
    sScreenData(const sScreenData&) = default;
    sScreenData& operator=(const sScreenData&) = default;
    virtual ~sScreenData() = default;

    virtual std::unique_ptr<sScreenData> Clone() const { return std::make_unique<sScreenData>(*this); }
    /// The item list of a block that holds one; every other block has none.
    virtual MenuItems ItemList() const { return {}; }
};

/// The copy operation of a block type: derive TSelf from tScreenData<TSelf, TBase>.
template <class TSelf, class TBase = sScreenData>
struct tScreenData : TBase
{
    std::unique_ptr<sScreenData> Clone() const override
    {
        return std::make_unique<TSelf>(static_cast<const TSelf&>(*this));
    }
};

/// A copy of given when it is a T (or derived from one), else a T as built by default.
template <class T>
std::unique_ptr<sScreenData> CopyDataAs(const sScreenData& given)
{
    if (const T* typed = dynamic_cast<const T*>(&given))
        return typed->Clone();
    return std::make_unique<T>();
}

/// Called with an entry's block and the screen's result. The block stays valid for the whole call, also
/// when the entry has just been closed or the callback shows other screens.
using ScreenCallback = void (*)(sScreenData& data, int32_t result);

/// The menu button word: one category per frame (see ReadMenuButtons).
namespace MenuButton
{
constexpr uint32_t kLeft = 0x20;
constexpr uint32_t kRight = 0x40;
constexpr uint32_t kUp = 0x80;
constexpr uint32_t kDown = 0x100;
constexpr uint32_t kAccept = 0x200;
constexpr uint32_t kBack = 0x400;
constexpr uint32_t kExtra = 0x800;  ///< The extra (Y) action
constexpr uint32_t kStart = 0x1000; ///< Always reported with kAccept
constexpr uint32_t kView = 0x80000; ///< View or close (pad X)
constexpr uint32_t kY = 0x100000;
constexpr uint32_t kCopy = 0x2000000;
constexpr uint32_t kPaste = 0x4000000;
constexpr uint32_t kDelete = 0x8000000;
/// Pad Y sets all of these at once.
constexpr uint32_t kExtraGroup = kExtra | kY | kCopy | kPaste;
} // namespace MenuButton

/// What HandleInput returns; 0 or more is the chosen item, and screens may add codes of their own.
namespace ScreenResult
{
constexpr int32_t kNothing = -1; ///< No callback
constexpr int32_t kBack = -2;
constexpr int32_t kCloseReport = -3; ///< The layer closes and the callback is told
constexpr int32_t kCloseSilent = -4; ///< The layer closes without a callback
constexpr int32_t kExtra = -100;
} // namespace ScreenResult
