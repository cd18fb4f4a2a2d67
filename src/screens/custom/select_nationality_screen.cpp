#include "data/game_tables.h"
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
constexpr int32_t kNationalityLayer = 4;

struct sSelectNationalityData : tScreenData<sSelectNationalityData>
{
    int32_t* mCountry = nullptr;
    int32_t mSelection = 0;
};

void CountryLabel(int32_t item, char (&text)[32])
{
    const char* code = CountryCode(item);
    std::snprintf(text, sizeof text, "%s", code ? code : "");
}

/// The countries in the table's order; the rider's country changes only when one is accepted.
class cSelectNationalityScreen : public BaseScreen
{
public:
    cSelectNationalityScreen() : BaseScreen(kNationalityLayer, 0) {}

    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override
    {
        return CopyDataAs<sSelectNationalityData>(given);
    }
    void Enter(sScreenData& data) override
    {
        sSelectNationalityData& d = static_cast<sSelectNationalityData&>(data);
        d.mSelection = std::clamp(*d.mCountry, 0, kCountryCount - 1);
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override
    {
        sSelectNationalityData& d = static_cast<sSelectNationalityData&>(data);
        if (buttons & (MenuButton::kLeft | MenuButton::kRight))
        {
            d.mSelection = (d.mSelection + ((buttons & MenuButton::kLeft) ? kCountryCount - 1 : 1)) % kCountryCount;
            PlayMenuSound(eMenuSound::Step);
        }
        if (buttons & (MenuButton::kAccept | MenuButton::kStart))
            return d.mSelection;
        if (buttons & MenuButton::kBack)
            return ScreenResult::kBack;
        return ScreenResult::kNothing;
    }
    void Draw(sScreenData& data, float position, bool) override
    {
        const sSelectNationalityData& d = static_cast<const sSelectNationalityData&>(data);
        const float alpha = 1.0f - std::min(1.0f, std::fabs(position));
        const float top = DrawChildPanel(MenuText(TextId::kNationalityItem), alpha);
        DrawChildStrip(top + 0.03f, kCountryCount, d.mSelection, &CountryLabel, alpha);
    }
};

tRegisteredScreen<cSelectNationalityScreen> gSelectNationality{ScreenContext::kFrontEnd};

void NationalityChosen(sScreenData& data, int32_t result)
{
    sSelectNationalityData& d = static_cast<sSelectNationalityData&>(data);
    CloseScreen(gSelectNationality.Get());
    if (result >= 0 && result < kCountryCount)
        *d.mCountry = result;
}
} // namespace

void ShowNationalityList(int32_t& country)
{
    sSelectNationalityData d;
    d.mCountry = &country;
    ShowScreen(gSelectNationality.Get(), &NationalityChosen, d, -1, ScreenLayer::kOwn, true, false);
}
