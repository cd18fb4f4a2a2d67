#include "frontend/draw/shapes.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "screens/custom/child_panel.h"
#include "screens/custom/child_screens.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t kColourLayer = 5;

struct sSelectColorData : tScreenData<sSelectColorData>
{
    sColourTarget mTarget;
    int32_t mTitleId = 0;
    int32_t mRow = 0, mColumn = 0;
    Colour mStart; ///< The cell the cursor started on, which backing out restores
    ScreenCallback mDone = nullptr;
};

void Write(const sColourTarget& target, Colour c)
{
    if (target.mColour)
        *target.mColour = {c.r, c.g, c.b, c.a};
    if (target.mRgb)
        target.mRgb[0] = c.r, target.mRgb[1] = c.g, target.mRgb[2] = c.b;
}

class cSelectColorScreen : public BaseScreen
{
public:
    cSelectColorScreen() : BaseScreen(kColourLayer, 0) {}

    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override
    {
        return CopyDataAs<sSelectColorData>(given);
    }
    void Enter(sScreenData& data) override
    {
        sSelectColorData& d = static_cast<sSelectColorData&>(data);
        d.mStart = PaletteColour(d.mRow, d.mColumn);
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override
    {
        sSelectColorData& d = static_cast<sSelectColorData&>(data);
        const int32_t row = d.mRow, column = d.mColumn;
        if (buttons & MenuButton::kLeft)
            d.mColumn = std::max(0, d.mColumn - 1);
        if (buttons & MenuButton::kRight)
            d.mColumn = std::min(kPaletteColumns - 1, d.mColumn + 1);
        if (buttons & MenuButton::kUp)
            d.mRow = std::max(0, d.mRow - 1);
        if (buttons & MenuButton::kDown)
            d.mRow = std::min(kPaletteRows - 1, d.mRow + 1);
        // The edited colour snaps to the palette as soon as the picker opens.
        Write(d.mTarget, PaletteColour(d.mRow, d.mColumn));
        if (row != d.mRow || column != d.mColumn)
            PlayMenuSound(eMenuSound::Step);
        return ChildResult(buttons, 0);
    }
    void Draw(sScreenData& data, float position, bool) override
    {
        const sSelectColorData& d = static_cast<const sSelectColorData&>(data);
        const float alpha = ChildAlpha(position);
        const float top = DrawChildPanel(MenuText(d.mTitleId), alpha);
        DrawPalette({kChildPanelTopLeft.x + 0.02f, top + 0.01f},
                    kChildPanelBottomRight.x - kChildPanelTopLeft.x - 0.04f, d.mRow, d.mColumn);
    }
};

tRegisteredScreen<cSelectColorScreen> gSelectColor{ScreenContext::kFrontEnd};

void ColourResult(sScreenData& data, int32_t result)
{
    sSelectColorData& d = static_cast<sSelectColorData&>(data);
    CloseScreen(gSelectColor.Get());
    Write(d.mTarget, result < 0 ? d.mStart : PaletteColour(d.mRow, d.mColumn));
    PlayMenuSound(result < 0 ? eMenuSound::Back : eMenuSound::Accept);
    if (d.mDone)
        d.mDone(data, result);
}
} // namespace

void ShowColourPicker(const sColourTarget& target, int32_t titleId, ScreenCallback done)
{
    sSelectColorData d;
    d.mTarget = target;
    d.mTitleId = titleId;
    d.mDone = done;
    Colour now;
    if (target.mColour)
        now = Colour(target.mColour->r, target.mColour->g, target.mColour->b, 255);
    else if (target.mRgb)
        now = Colour(target.mRgb[0], target.mRgb[1], target.mRgb[2], 255);
    PaletteNearest(now, d.mRow, d.mColumn);
    ShowScreen(gSelectColor.Get(), &ColourResult, d, -1, ScreenLayer::kOwn, true, false);
}
