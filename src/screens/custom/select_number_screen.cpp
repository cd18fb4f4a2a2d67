#include "data/game_tables.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "gen/text_ids.h"
#include "screens/custom/child_panel.h"
#include "screens/custom/child_screens.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace
{
constexpr int32_t kNumberLayer = 4;
constexpr int32_t kHighestNumber = 99;

struct sSelectNumberData : tScreenData<sSelectNumberData>
{
    int32_t* mNumber = nullptr;
    int32_t mStart = 0; ///< The number at entry, which backing out puts back
    int32_t mSelection = 0;
};

/// The numbers a custom rider may race with, in ascending order: 1 to 99 less the built-in riders'.
struct sFreeNumbers
{
    std::array<int32_t, kHighestNumber> mNumbers{};
    int32_t mCount = 0;
};

sFreeNumbers FreeNumbers()
{
    std::array<bool, kHighestNumber + 1> taken{};
    taken[0] = true;
    for (const auto& rider : GameTables().mRiders)
        if (rider && rider->mSave && rider->mSave->mNumber >= 0 && rider->mSave->mNumber <= kHighestNumber)
            taken[size_t(rider->mSave->mNumber)] = true;
    sFreeNumbers free;
    for (int32_t n = 1; n <= kHighestNumber; ++n)
        if (!taken[size_t(n)])
            free.mNumbers[size_t(free.mCount++)] = n;
    return free;
}

sFreeNumbers gShown; // the list the strip's labels read

void NumberLabel(int32_t item, char (&text)[32])
{
    std::snprintf(text, sizeof text, "%02d", item < gShown.mCount ? gShown.mNumbers[size_t(item)] : 0);
}

class cSelectNumberScreen : public BaseScreen
{
public:
    cSelectNumberScreen() : BaseScreen(kNumberLayer, 0) {}

    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override
    {
        return CopyDataAs<sSelectNumberData>(given);
    }
    void Enter(sScreenData& data) override
    {
        sSelectNumberData& d = static_cast<sSelectNumberData&>(data);
        gShown = FreeNumbers();
        d.mStart = *d.mNumber;
        const auto end = gShown.mNumbers.begin() + gShown.mCount;
        const auto at = std::find(gShown.mNumbers.begin(), end, *d.mNumber);
        d.mSelection = at == end ? 0 : int32_t(at - gShown.mNumbers.begin());
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override
    {
        sSelectNumberData& d = static_cast<sSelectNumberData&>(data);
        if (gShown.mCount == 0)
            return (buttons & (MenuButton::kBack | MenuButton::kAccept)) ? ScreenResult::kBack : ScreenResult::kNothing;
        d.mSelection = StepWrapped(d.mSelection, gShown.mCount, buttons, MenuButton::kLeft, MenuButton::kRight);
        // The rider wears the number under the cursor at once.
        *d.mNumber = gShown.mNumbers[size_t(d.mSelection)];
        return ChildResult(buttons, 0);
    }
    void Draw(sScreenData& data, float position, bool) override
    {
        const sSelectNumberData& d = static_cast<const sSelectNumberData&>(data);
        const float alpha = ChildAlpha(position);
        const float top = DrawChildPanel(MenuText(TextId::kCustomNumber), alpha);
        DrawChildStrip(top + 0.03f, gShown.mCount, d.mSelection, &NumberLabel, alpha);
    }
};

tRegisteredScreen<cSelectNumberScreen> gSelectNumber{ScreenContext::kFrontEnd};

void NumberChosen(sScreenData& data, int32_t result)
{
    sSelectNumberData& d = static_cast<sSelectNumberData&>(data);
    CloseScreen(gSelectNumber.Get());
    if (result < 0)
        *d.mNumber = d.mStart;
}
} // namespace

void ShowNumberList(int32_t& number)
{
    sSelectNumberData d;
    d.mNumber = &number;
    ShowScreen(gSelectNumber.Get(), &NumberChosen, d, -1, ScreenLayer::kOwn, true, false);
}
