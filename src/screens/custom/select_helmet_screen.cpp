#include "core/utf8.h"
#include "data/rider_looks.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "gen/text_ids.h"
#include "screens/custom/child_panel.h"
#include "screens/custom/child_screens.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr int32_t kHelmetLayer = 4;

struct sSelectHelmetData : tScreenData<sSelectHelmetData>
{
    RiderAppearance* mLook = nullptr;
    int32_t mStart = 0; ///< The helmet worn at entry, which backing out puts back
    ScreenCallback mDone = nullptr;
};

// The look whose table the items name, for the strip's labels.
const RiderAppearance* gShownLook = nullptr;

void HelmetLabel(int32_t item, char (&text)[32])
{
    const HelmetData* entry = gShownLook ? HelmetEntry(item, gShownLook->mLookKind) : nullptr;
    if (entry && Utf8CompareNoCase(entry->mName.Text(), "custom") == 0)
        std::snprintf(text, sizeof text, "%s", MenuText(TextId::kCustomStyle));
    else
        std::snprintf(text, sizeof text, "%d", item);
}

class cSelectHelmetScreen : public BaseScreen
{
public:
    cSelectHelmetScreen() : BaseScreen(kHelmetLayer, 0) {}

    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override
    {
        return CopyDataAs<sSelectHelmetData>(given);
    }
    void Enter(sScreenData& data) override
    {
        sSelectHelmetData& d = static_cast<sSelectHelmetData&>(data);
        d.mStart = d.mLook->Helmet();
        // A saved index past the table shows the painted helmet, as the rider wears it.
        if (d.mStart < 0 || d.mStart >= CountHelmets(d.mLook->mLookKind))
            d.mLook->Helmet() = 0;
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool) override
    {
        sSelectHelmetData& d = static_cast<sSelectHelmetData&>(data);
        const float alpha = ChildAlpha(position);
        const float top = DrawChildPanel(MenuText(TextId::kCustomHelmet), alpha);
        gShownLook = d.mLook;
        DrawChildStrip(top + 0.03f, CountHelmets(d.mLook->mLookKind), d.mLook->Helmet(), &HelmetLabel, alpha);
    }
};

tRegisteredScreen<cSelectHelmetScreen> gSelectHelmet{ScreenContext::kFrontEnd};

void HelmetListResult(sScreenData& data, int32_t result)
{
    sSelectHelmetData& d = static_cast<sSelectHelmetData&>(data);
    CloseScreen(gSelectHelmet.Get());
    if (d.mDone)
        d.mDone(data, result);
}

// The painted helmet's colour was chosen or refused: either way the helmet list is done.
void PaintedColourChosen(sScreenData&, int32_t result)
{
    if (sScreenData* list = FindScreenEntry(gSelectHelmet.Get(), nullptr, false))
        HelmetListResult(*list, result < 0 ? ScreenResult::kNothing : 0);
}

int32_t cSelectHelmetScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    sSelectHelmetData& d = static_cast<sSelectHelmetData&>(data);
    RiderAppearance& look = *d.mLook;
    const int32_t count = std::max(1, CountHelmets(look.mLookKind));
    int32_t& helmet = look.Helmet();
    // The rider wears the helmet under the cursor at once.
    helmet = StepWrapped(helmet, count, buttons, MenuButton::kLeft, MenuButton::kRight);
    if (buttons & (MenuButton::kAccept | MenuButton::kStart))
    {
        if (helmet != 0)
            return 0;
        // The first helmet is painted: the colour picker opens over the list.
        ShowColourPicker({&look.mHelmetColour, nullptr}, TextId::kHelmetColourTitle, &PaintedColourChosen);
        return ScreenResult::kNothing;
    }
    if (buttons & MenuButton::kBack)
    {
        helmet = d.mStart;
        return ScreenResult::kBack;
    }
    return ScreenResult::kNothing;
}
} // namespace

void ShowHelmetList(RiderAppearance& look, ScreenCallback done)
{
    sSelectHelmetData d;
    d.mLook = &look;
    d.mDone = done;
    ShowScreen(gSelectHelmet.Get(), &HelmetListResult, d, -1, ScreenLayer::kOwn, true, false);
}

bool HelmetListShown()
{
    return IsScreenShown(gSelectHelmet.Get());
}
