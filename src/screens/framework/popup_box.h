#pragma once
// A box over the menus, built on the stack for one frame: laid out from what it holds (an optional title, an
// optional wrapped message, an optional menu) and drawn centred or aligned to the top. Alerts, value editors,
// popup menus and race screens draw with it.

#include "frontend/menu/menu_background.h"
#include "frontend/menu/menu_item.h"
#include "frontend/menu/menu_style.h"

#include <cstdint>

namespace PopupFlags
{
constexpr uint32_t kNoLegend = 0x01;
constexpr uint32_t kCentreMessage = 0x02; ///< Centred vertically while the box is at its minimum height
constexpr uint32_t kCentreMenu = 0x04;
constexpr uint32_t kKeepAlpha = 0x08; ///< The given alpha stays; otherwise 1 - |position|
constexpr uint32_t kAlignTop = 0x10;
constexpr uint32_t kMaximumHeight = 0x20;
constexpr uint32_t kMenuStyleFlag40 = 0x40;
constexpr uint32_t kShrinkMenuText = 0x80;
constexpr uint32_t kWideHorizontal = 0x100; ///< Horizontal menus get 1.25 times the item spacing
} // namespace PopupFlags

namespace PopupMenuKind
{
constexpr int32_t kVertical = 0;
constexpr int32_t kHorizontal = 1;
constexpr int32_t kAuto = 2; ///< Horizontal when every item is narrow enough
} // namespace PopupMenuKind

/// The menu of a popup: its items, selection and highlight, its look (presets 0 then 2) and kind.
struct PopupMenuSpec
{
    MenuItems mItems;
    int32_t mSelection = 0;
    float mHighlight = 0.0f;
    MenuStyleParams mParams;
    int32_t mKind = PopupMenuKind::kAuto;

    PopupMenuSpec();
    PopupMenuSpec(MenuItems items, int32_t selection, float highlight, int32_t kind = PopupMenuKind::kAuto);
};

struct sPopupContent
{
    const char* mTitle = nullptr;
    const char* mMessage = nullptr;
    float mMessageHeight = 0.3f; ///< The height handed to the message layout
    float mTextSize = 0.0f;      ///< 0: the small font size
    float mSecondScale = 0.75f;  ///< Kept for the callers that give it; the message uses one size
    const PopupMenuSpec* mMenu = nullptr;
    float mMenuOffsetX = 0.0f;
    float mExtraHeight = 0.0f;
    /// The x span of what the caller draws in the extra height below the content (both 0: nothing there); the
    /// race's panel widens to hold it with the same margin on both sides.
    float mExtraLeft = 0.0f;
    float mExtraRight = 0.0f;
    float mAlpha = 1.0f;
    float mPosition = 0.0f;
    uint32_t mFlags = 0;
};

class PopupBox
{
public:
    explicit PopupBox(const sPopupContent& content);

    void Layout();
    /// True when a menu was drawn.
    bool Draw();

    float MessageHeight() const { return mMessageHeight; }
    float MenuHeight() const { return mMenuHeight; }
    float BoxHeight() const { return mBoxHeight; }
    /// The panel's width, once laid out.
    float PanelWidth() const;
    bool HorizontalMenu() const { return mHorizontal; }
    MenuPoint BoxTopLeft() const { return mPanel.mTopLeft; }
    MenuPoint BoxBottomRight() const { return mPanel.mBottomRight; }
    /// The y reached by the last Draw.
    float ReachedY() const { return mReachedY; }

private:
    sPopupContent mContent;
    cMenuBackgroundPopup mPanel;
    float mTextWidth = 0.0f;
    float mRaceWidth = 0.0f; ///< The race panel's width, from what it holds
    float mMessageHeight = 0.0f;
    float mMenuHeight = 0.0f;
    float mBoxHeight = 0.0f;
    bool mHorizontal = false;
    float mReachedY = 0.0f;
};

/// The default popup panel's rectangle (width, height and offset of the "newfrontend/popup/" settings).
void PopupRect(MenuPoint& topLeft, MenuPoint& bottomRight);
/// The race's popup rectangle.
void RacePopupRect(MenuPoint& topLeft, MenuPoint& bottomRight);

namespace FramedWindowFlags
{
constexpr uint32_t kNoLegendBar = 0x01;
} // namespace FramedWindowFlags

/// The older framed window: a title segment whose width glides toward its title's, a dark body with a
/// grey border and room for the legend bar; in the front end the screen behind is darkened by fade.
/// Returns the y where the window's content starts.
float DrawFramedWindow(MenuPoint topLeft, MenuPoint bottomRight, const char* title, float fade, float alpha,
                       uint32_t flags);
/// The framed window's standard rectangle.
void FramedWindowRect(MenuPoint& topLeft, MenuPoint& bottomRight);
/// The title width the next framed window starts gliding from; the stack resets it every frame.
void ResetFramedWindowTitle();

bool DrawPopupMenu(const PopupMenuSpec& menu, float alpha, float position, uint32_t flags);
float DrawPopupMenuY(const PopupMenuSpec& menu, float alpha, float position, uint32_t flags);
bool DrawPopupMessage(const char* message, float alpha, float position, uint32_t flags);
bool DrawPopupTitleMessage(const char* title, const char* message, float alpha, float position, uint32_t flags);
float DrawPopupTitleMessageY(const char* title, const char* message, float alpha, float position, uint32_t flags);
bool DrawPopupFull(const char* title, const char* message, float textSize, const PopupMenuSpec& menu, float alpha,
                   float position, uint32_t flags);
