#include "data/game_tables.h"
#include "frontend/loading/country_flags.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "gen/text_ids.h"
#include "screens/custom/child_panel.h"
#include "screens/custom/child_screens.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include "render/legacy/legacy_texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

namespace
{
constexpr int32_t kNationalityLayer = 4;

struct sSelectNationalityData : tScreenData<sSelectNationalityData>
{
    int32_t* mCountry = nullptr;
    int32_t mSelection = 0;
};

static_assert(TextId::kCountryNameLast - TextId::kCountryNameFirst + 1 == kCountryCount,
              "one full name for each country of the table, in its order");

void CountryLabel(int32_t item, char (&text)[32])
{
    const char* code = CountryCode(item);
    std::snprintf(text, sizeof text, "%s", code ? code : "");
}

/// The flags, read while the list is on the screen; a missing one leaves its country's code in its box.
std::array<std::unique_ptr<Texture>, size_t(kCountryCount)> gFlags;
bool gFlagsRead = false;

const Texture* CountryFlag(int32_t item)
{
    return item >= 0 && item < kCountryCount ? gFlags[size_t(item)].get() : nullptr;
}

/// The countries in the table's order, each by its flag with the selected one's full name under the row;
/// the rider's country changes only when one is accepted.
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
        d.mSelection = StepWrapped(d.mSelection, kCountryCount, buttons, MenuButton::kLeft, MenuButton::kRight);
        return ChildResult(buttons, d.mSelection);
    }
    void Hidden(sScreenData&) override
    {
        for (auto& flag : gFlags)
            flag.reset();
        gFlagsRead = false;
    }
    void Draw(sScreenData& data, float position, bool) override
    {
        const sSelectNationalityData& d = static_cast<const sSelectNationalityData&>(data);
        if (!gFlagsRead)
        {
            for (int32_t country = 0; country < kCountryCount; ++country)
                gFlags[size_t(country)] = LoadCountryFlag(country);
            gFlagsRead = true;
        }
        const float alpha = ChildAlpha(position);
        const float top = DrawChildPanel(MenuText(TextId::kNationalityItem), alpha);
        const float strip = top + 0.03f;
        DrawChildPictureStrip(strip, kCountryCount, d.mSelection, &CountryFlag, &CountryLabel, alpha);
        DrawChildCentredLine(strip + ChildStripHeight() + 0.02f, MenuText(TextId::kCountryNameFirst + d.mSelection),
                             alpha);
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
