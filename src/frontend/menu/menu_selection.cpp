#include "frontend/menu/menu_selection.h"

#include "frontend/menu/menu_sounds.h"
#include "tweak/tweak.h"

#include "core/debug_output.h"

#include <algorithm>

namespace
{

FloatTweakVariable gMoveSpeed{0.2f, "ui/menus/move_speed", 0.001f, 1.0f};

bool ItemDisabled(MenuItems items, int32_t index)
{
    return index >= 0 && index < int32_t(items.size()) && items[size_t(index)].IsDisabled();
}

} // namespace

int32_t FindPreviousEnabledItem(MenuItems items, int32_t index)
{
    for (int32_t i = std::min(index, int32_t(items.size())) - 1; i >= 0; --i)
        if (!items[size_t(i)].IsDisabled())
            return i;
    return -1;
}

int32_t FindNextEnabledItem(MenuItems items, int32_t index)
{
    for (int32_t i = std::max(index + 1, 0); i < int32_t(items.size()); ++i)
        if (!items[size_t(i)].IsDisabled())
            return i;
    return -1;
}

int32_t StepMenuSelection(int32_t selection, MenuItems items, int32_t step)
{
    const int32_t count = int32_t(items.size());
    if (count == 0)
        return 0;
    selection += step;
    while (selection >= 0 && selection < count && ItemDisabled(items, selection))
        selection += step;
    selection = std::clamp(selection, 0, count - 1);
    // Past the end on a disabled item: walk back toward where the step came from.
    while (ItemDisabled(items, selection) && selection - step >= 0 && selection - step < count)
        selection -= step;
    return std::clamp(selection, 0, count - 1);
}

int32_t SnapMenuSelection(MenuItems items, int32_t selection)
{
    return StepMenuSelection(selection + 1, items, -1);
}

void UpdateMenuScroll(MenuItems items, int32_t& selection, float& scroll)
{
    if (items.empty())
        return;
    selection = SnapMenuSelection(items, selection);
    const float speed = gMoveSpeed.Value();
    const float target = float(selection);
    if (target > scroll)
    {
        const int32_t n = FindPreviousEnabledItem(items, selection);
        const float distance = n >= 0 ? float(selection - n) : 1.0f;
        scroll = std::min(scroll + speed * distance, target);
    }
    else if (target < scroll)
    {
        const int32_t n = FindNextEnabledItem(items, selection);
        const float distance = n >= 0 ? float(n - selection) : 1.0f;
        scroll = std::max(scroll - speed * distance, target);
    }
}

bool MoveMenuSelection(MenuItems items, int32_t& selection, float& scroll, uint32_t buttons, bool vertical)
{
    if (items.empty() || scroll != float(selection))
        return false;
    const uint32_t previous = vertical ? 0x80u : 0x20u;
    const uint32_t next = vertical ? 0x100u : 0x40u;
    int32_t moved = selection;
    if (buttons & previous)
        moved = StepMenuSelection(selection, items, -1);
    else if (buttons & next)
        moved = StepMenuSelection(selection, items, 1);
    if (moved == selection)
        return false;
    PlayMenuSound((buttons & previous) ? eMenuSound::Previous : eMenuSound::Next);
    DebugPrintf("Menu selection moves to item %d\n", int(moved));
    selection = moved;
    return true;
}
