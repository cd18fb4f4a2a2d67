#include "data/profile_slots.h"
#include "frontend/carousel/picker_carousel.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "gen/text_ids.h"
#include "race/custom_livery/custom_participant.h"
#include "screens/custom/child_screens.h"
#include "screens/custom/custom_screens.h"
#include "screens/custom/live_menu_screen.h"
#include "screens/custom/preview_bike.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include "core/debug_output.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
struct sCustomiseBikeData : tCustomMenuData<sCustomiseBikeData>
{
};

void PaintShopLeft(sScreenData&, int32_t result)
{
    if (result == ScreenResult::kBack)
        GoBackScreen(ScreenLayer::kMenu);
}

/// The garage's menu over the bike on its stand: the parts (street class only), the set-up and the paint.
/// The view button moves the camera between the near and the far view of the bike.
class cCustomiseBikeScreen : public tLiveMenuScreen<sCustomiseBikeData>
{
public:
    void Enter(sScreenData& data) override
    {
        tLiveMenuScreen::Enter(data);
        const sCustomiseBikeData& d = static_cast<const sCustomiseBikeData&>(data);
        const BikeCustomisation& bike = Record(d);
        std::vector<sBikeLook> looks = ComposeCustomBikeLooks(Profile(d), bike, d.mGameType == 1, mPaint);
        mShown = int32_t(CustomBikeLookShown(bike, looks.size()));
        ShowGarageCarousel(std::move(looks), mShown);
    }
    void Leave(sScreenData& data) override
    {
        HidePickerCarousel();
        tLiveMenuScreen::Leave(data);
    }
    void Update(sScreenData& data) override
    {
        tLiveMenuScreen::Update(data);
        UpdatePickerCarousel(mShown);
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override
    {
        MenuScreen::Draw(data, position, focused);
        DrawPickerCarousel(kPreviewTopLeft, {kChildPanelBottomRight.x, kPreviewBottom},
                           1.0f - std::min(1.0f, std::fabs(position)));
    }
    void DrawLegend(sMenuDescription&) override
    {
        ButtonBar::Begin(0.0f);
        ButtonBar::Add(MenuText(TextId::kBack), 'B', 1.0f);
        ButtonBar::Add(MenuText(TextId::kSelectLegend), 'A', 1.0f);
        ButtonBar::Add(MenuText(TextId::kMoveLegend), 'u', 1.0f);
        ButtonBar::Add(MenuText(GarageCarouselShowsFarView() ? TextId::kNearViewLegend : TextId::kFarViewLegend),
                       ButtonGlyph::kView, 1.0f);
        ButtonBar::Draw();
    }

private:
    static PlayerProfile& Profile(const sCustomiseBikeData& d) { return GetProfileSlot(d.mPort).mProfile; }
    static BikeCustomisation& Record(const sCustomiseBikeData& d)
    {
        return CustomBikeRecordOf(Profile(d), d.mGameType == 1);
    }
    void Build(sCustomiseBikeData& d) override
    {
        size_t count = 0;
        if (d.mGameType == 1 && SwapPartsOffered(d.mGameType))
            mItems[count++] =
                MenuItem::FromTextId(TextId::kSwapParts, MenuItemFlags::kTextId, CustomiseBikeResult::kSwapParts);
        mItems[count++] =
            MenuItem::FromTextId(TextId::kBikeSetup, MenuItemFlags::kTextId, CustomiseBikeResult::kBikeSetup);
        mItems[count++] = MenuItem::FromTextId(TextId::kPaintShop, MenuItemFlags::kTextId, kPaint);
        d.mItems = MenuItems(mItems.data(), count);
    }

    static constexpr int32_t kPaint = 2;
    std::array<MenuItem, 3> mItems;
    cCustomBikePaint mPaint;
    int32_t mShown = 0;
};

tRegisteredScreen<cCustomiseBikeScreen> gCustomiseBike{ScreenContext::kFrontEnd};

int32_t cCustomiseBikeScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    sCustomiseBikeData& d = static_cast<sCustomiseBikeData&>(data);
    Build(d);
    if (PickerCarouselInput(buttons))
    {
        DebugPrintf("Customise bike: the %s view\n", GarageCarouselShowsFarView() ? "far" : "near");
        PlayMenuSound(eMenuSound::Step);
        return ScreenResult::kNothing;
    }
    const int32_t result = MenuInput(d, buttons);
    if (result < 0 || size_t(result) >= d.mItems.size())
        return result;
    const int32_t chosen = d.mItems[size_t(result)].mId;
    if (chosen != kPaint)
        return chosen;
    ShowPaintShop(d.mPort, d.mGameType, &PaintShopLeft);
    return ScreenResult::kNothing;
}
} // namespace

void ShowCustomiseBike(int32_t port, int32_t gameType, ScreenCallback callback)
{
    ShowScreen(gCustomiseBike.Get(), callback, sCustomiseBikeData::Make(TextId::kCustomiseBikeTitle, port, gameType),
               -1, ScreenLayer::kOwn, true, false);
}
