#pragma once
// The base of every front-end and in-race screen. The screen stack (screen_stack.h) calls these
// operations; each receives the block of the entry that shows the screen. Screens are built once per
// context (see screen_registry.h) and shown again and again with new blocks.

#include "screens/framework/screen_data.h"

#include <cstdint>
#include <memory>

/// The nine layers; drawn from 0 upward, input from 8 downward.
namespace ScreenLayer
{
constexpr int32_t kCount = 9;
constexpr int32_t kBackground = 0;
constexpr int32_t kMenu = 2;      ///< The default of menu screens
constexpr int32_t kDrawOnly = 3;  ///< Never receives input and is skipped when deciding focus
constexpr int32_t kPopup = 4;     ///< Popups and alerts
constexpr int32_t kOverPopup = 7; ///< Showing a screen here first closes layers 5 and 4
constexpr int32_t kOwn = 9;       ///< Passed to ShowScreen: the screen's own default layer
} // namespace ScreenLayer

namespace ScreenFlags
{
constexpr uint32_t kPausesRace = 0x01;
constexpr uint32_t kDimsRace = 0x02; ///< Asks for the dimmed panel behind it during a race
constexpr uint32_t kHidesHud = 0x04;
constexpr uint32_t kPassesInput = 0x08; ///< Input and focus pass through to the layer below
constexpr uint32_t kFlag10 = 0x10;
constexpr uint32_t kParksBikes = 0x20; ///< The human riders' bikes stay parked while it is shown
constexpr uint32_t kShowsBike = 0x40;  ///< On layer 2 in the front end: the player's bike is drawn behind it
constexpr uint32_t kNoHistory = 0x80;  ///< Never recorded in a layer's history
constexpr uint32_t kFlag100 = 0x100;
} // namespace ScreenFlags

/// "ui/screen_transition_speed" times base frames, truncated (20 for most screens, 8 for alerts).
int32_t ScreenTransitionFrames(int32_t base);
inline constexpr int32_t kScreenTransitionBase = 20;
inline constexpr int32_t kAlertTransitionBase = 8;

class Screen
{
public:
    Screen(int32_t defaultLayer, uint32_t flags, int32_t entryFrames, int32_t exitFrames);
    virtual ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    /// The entry's own copy of a caller's block. The default copies it as it is; screens with a block
    /// type of their own return CopyDataAs<T>(given), so a block of another type never reaches them.
    virtual std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const;

    virtual void Enter(sScreenData& data);
    /// The screen it replaced on its layer has finished leaving.
    virtual void PreviousHidden(sScreenData& data);
    /// The entry transition has finished.
    virtual void Shown(sScreenData& data);
    virtual void Leave(sScreenData& data);
    /// The exit transition has finished.
    virtual void Hidden(sScreenData& data);
    /// Called twice a frame while current, once while leaving.
    virtual void Update(sScreenData& data);
    /// buttons: a MenuButton word; returns a ScreenResult or a chosen item.
    virtual int32_t HandleInput(sScreenData& data, uint32_t buttons);
    /// position: -1..0 entering, 0 shown, 0..1 leaving.
    virtual void Draw(sScreenData& data, float position, bool focused);
    virtual void SetDrawTheme(sScreenData& data, bool focused);
    virtual void DrawBegin(sScreenData& data, float position);
    virtual void DrawEnd(sScreenData& data, float position);
    /// False makes a change from this screen to next on its layer immediate.
    virtual bool AllowTransitionTo(const Screen* next) const;

    int32_t DefaultLayer() const { return mDefaultLayer; }
    uint32_t Flags() const { return mFlags; }
    void SetFlags(uint32_t flags) { mFlags = flags; }
    int32_t EntryFrames() const { return mEntryFrames; }
    int32_t ExitFrames() const { return mExitFrames; }

protected:
    int32_t mDefaultLayer;
    uint32_t mFlags;
    int32_t mEntryFrames;
    int32_t mExitFrames;
};

/// A screen whose transitions follow the transition speed and which closes the 2D batch around its
/// drawing.
class BaseScreen : public Screen
{
public:
    BaseScreen(int32_t defaultLayer, uint32_t flags);

    void DrawBegin(sScreenData& data, float position) override;
    void DrawEnd(sScreenData& data, float position) override;
};
