#include "screens/framework/name_entry_screen.h"

#include "game/flow/game_flags.h"
#include "screens/framework/on_screen_keyboard.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include <cmath>

namespace
{

tRegisteredScreen<NameEntryScreen> gNameEntry{ScreenContext::kRace | ScreenContext::kFrontEnd};

sNameEntryData& NameData(sScreenData& data)
{
    return static_cast<sNameEntryData&>(data);
}

} // namespace

NameEntryScreen::NameEntryScreen()
    : Screen(GameFlags == kGameFlagLoading ? ScreenLayer::kPopup : ScreenLayer::kMenu,
             ScreenFlags::kPausesRace | ScreenFlags::kDimsRace, ScreenTransitionFrames(kAlertTransitionBase),
             ScreenTransitionFrames(kAlertTransitionBase))
{
}

std::unique_ptr<sScreenData> NameEntryScreen::AdoptData(const sScreenData& given) const
{
    std::unique_ptr<sScreenData> copy = CopyDataAs<sNameEntryData>(given);
    // The text may be a name another player chose: it enters cut to the entry's room, at a whole character.
    sNameEntryData& data = NameData(*copy);
    cTextEntry bounded;
    bounded.SetText(data.mText.c_str());
    data.mText = bounded.Text();
    return copy;
}

void NameEntryScreen::Enter(sScreenData& data)
{
    sNameEntryData& name = NameData(data);
    mEntry.Reset();
    mEntry.SetText(name.mText.c_str());
    mEntry.SetMaxChars(name.mMaxChars);
    mEntry.SetClearOnNext(name.mClearOnNext);
    if (name.mFlags & NameEntryFlags::kCursorOnDone)
        mEntry.SetCursor(4, 8);
    name.mText = mEntry.Text();
}

void NameEntryScreen::Update(sScreenData&) {}

void NameEntryScreen::Hidden(sScreenData&)
{
    SetTextEntryActive(false);
}

int32_t NameEntryScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    const cTextEntry::eResult result = mEntry.HandleInput(buttons);
    NameData(data).mText = mEntry.Text();
    if (result == cTextEntry::eResult::GoOn)
        return ScreenResult::kNothing;
    SetTextEntryActive(false);
    // On the popup layer the caller's callback closes the entry.
    int32_t layer = ScreenLayer::kMenu;
    if (FindScreenEntry(this, &layer, false) && layer == ScreenLayer::kMenu)
        GoBackScreen(ScreenLayer::kMenu);
    return result == cTextEntry::eResult::Done ? 0 : ScreenResult::kBack;
}

void NameEntryScreen::Draw(sScreenData& data, float position, bool focused)
{
    const sNameEntryData& name = NameData(data);
    const float alpha = 1.0f - std::fabs(position);
    uint32_t flags = focused ? KeyboardFlags::kLegend : 0u;
    if (name.mFlags & NameEntryFlags::kNoBack)
        flags |= KeyboardFlags::kNoBack;
    DrawKeyboardWindow(mEntry, name.mTitle.c_str(), alpha, position, flags);
}

NameEntryScreen* SharedNameEntryScreen()
{
    return gNameEntry.Get();
}

void ShowNameEntry(const sNameEntryData& data, ScreenCallback callback)
{
    if (NameEntryScreen* screen = SharedNameEntryScreen())
        ShowScreen(screen, callback, data, -1, ScreenLayer::kOwn, true, false);
}
