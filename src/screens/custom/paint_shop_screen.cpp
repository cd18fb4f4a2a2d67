#include "data/game_tables.h"
#include "data/profile_slots.h"
#include "frontend/carousel/picker_carousel.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "gen/text_ids.h"
#include "race/custom_livery/custom_participant.h"
#include "race/custom_livery/livery_manager.h"
#include "screens/custom/child_screens.h"
#include "screens/custom/custom_screens.h"
#include "screens/custom/flat_livery_view.h"
#include "screens/custom/live_menu_screen.h"
#include "screens/custom/preview_bike.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include "core/debug_output.h"
#include "core/format.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
enum class eShopItem : int32_t
{
    Style,
    Colour,
    Logos,
    Count
};

struct sPaintShopData : tCustomMenuData<sPaintShopData>
{
};

constexpr float kDegrees = 3.14159265f / 180.0f;
/// While a logo is edited the camera comes close to the fairing's side, where the logos sit: focus in metres
/// from the stand's foot (x toward the nose), pitch and yaw in degrees and the distance, as the rider editor's
/// views.
constexpr Vector3 kFairingFocus{-0.45f, 0.8f, 0.0f};
constexpr float kFairingPitch = 8.0f, kFairingYaw = -20.0f, kFairingRadius = 1.6f;
/// Otherwise the whole bike and the whole stand, its near rim too, fill the preview's box.
constexpr Vector3 kBikeFocus{0.0f, 0.45f, 0.0f};
constexpr float kBikePitch = 8.0f, kBikeYaw = -20.0f, kBikeRadius = 3.3f;
constexpr float kViewSpeed = 0.08f; ///< Of the way to the new view, a tick
/// The flat sheet's place meanwhile: under the menu, on the left, so the bike keeps its own place.
constexpr MenuPoint kSheetTopLeft{0.13f, 0.385f};
constexpr float kSheetSide = 0.28f;

/// The bike in its custom paint, on its stand; while a logo is edited the paint is also shown flat: the whole
/// 256 x 256 sheet, both fairing sides, the top line down the middle.
class cPaintShopScreen : public tLiveMenuScreen<sPaintShopData>
{
public:
    void Prepare(sPaintShopData& d) override
    {
        // The championship class paints its own bikes: no team livery to fall back on.
        if (d.mGameType == 0)
            Record(d).mPaint.mStyle = 0;
    }
    void Enter(sScreenData& data) override;
    void Leave(sScreenData& data) override;
    void Update(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;

private:
    static PlayerProfile& Profile(const sPaintShopData& d) { return GetProfileSlot(d.mPort).mProfile; }
    static BikeCustomisation& Record(const sPaintShopData& d)
    {
        return CustomBikeRecordOf(Profile(d), d.mGameType == 1);
    }
    void Build(sPaintShopData& d) override;
    /// Composes the paint when the record changed, handing a new one to the turning bike.
    void Compose(const sPaintShopData& d);
    /// The camera on the fairing while a logo is edited, on the whole bike otherwise.
    void FollowView();
    /// The turning bike shows the style chosen: the custom paint, or the shipped livery.
    int32_t ShownItem(const sPaintShopData& d) const
    {
        return int32_t(CustomBikeLookShown(Record(d), size_t(mLookCount)));
    }

    std::array<MenuItem, size_t(eShopItem::Count)> mItems;
    char mStyleText[96] = {};
    cCustomBikePaint mPaint;
    cFlatLiveryView mView;
    uint32_t mShownVersion = 0;
    int32_t mLookCount = 1;
    bool mBikeShown = false;
    bool mOnFairing = false; ///< Where the camera went last
    bool mViewTaken = false; ///< Whether it went anywhere since the screen was entered
};

tRegisteredScreen<cPaintShopScreen> gPaintShop{ScreenContext::kFrontEnd};

void cPaintShopScreen::Build(sPaintShopData& d)
{
    const BikeCustomisation& bike = Record(d);
    StrFormat(mStyleText, "%s: %s", MenuText(TextId::kStyleLabel),
              MenuText(bike.mPaint.mStyle == 0 ? TextId::kCustomStyle : TextId::kTeamColoursStyle));
    const uint32_t preset = bike.mPaint.mStyle == 0 ? 0u : MenuItemFlags::kDisabled;
    mItems[0] = MenuItem::FromText(mStyleText, d.mGameType == 0 ? MenuItemFlags::kDisabled : 0u);
    mItems[1] = MenuItem::FromTextId(TextId::kColourItem, MenuItemFlags::kTextId | preset);
    mItems[2] = MenuItem::FromTextId(TextId::kBikeLogosItem, MenuItemFlags::kTextId | preset);
    d.mItems = MenuItems(mItems);
}

void cPaintShopScreen::Compose(const sPaintShopData& d)
{
    PlayerProfile& profile = Profile(d);
    const BikeCustomisation& bike = Record(d);
    // The team colours show the shipped livery on the race bike; the flat view shows the custom paint
    // under them, which the style switches back to.
    CustomLiveryEntry shown = bike.mPaint;
    shown.mStyle = 0;
    mPaint.Set(shown, profile.mRiderSave.mNumber, &profile.mRider.mPersonalLogo, LogoPlacementsOf(bike));
    mPaint.Compose(LiveryDecalArt());
    mView.Show(mPaint.Image(), mPaint.Version());
}

void cPaintShopScreen::Enter(sScreenData& data)
{
    tLiveMenuScreen::Enter(data);
    sPaintShopData& d = static_cast<sPaintShopData&>(data);
    Compose(d);
    mShownVersion = mPaint.Version();
    std::vector<sBikeLook> looks =
        CustomBikeLooks(Record(d), d.mGameType == 1, std::make_shared<const sLiveryImage>(mPaint.Image()),
                        Profile(d).mRiderSave.mNumber);
    mLookCount = int32_t(looks.size());
    mBikeShown = false;
    mOnFairing = false;
    mViewTaken = false;
    ShowPickerCarousel(std::move(looks), ShownItem(d), true);
}

void cPaintShopScreen::FollowView()
{
    const bool wanted = LogoEditorShown();
    if (wanted == mOnFairing && mViewTaken)
        return;
    // The first view is taken at once: the bike shows framed from the start.
    const bool atOnce = !mViewTaken;
    mViewTaken = true;
    mOnFairing = wanted;
    if (wanted)
        LookAtCarouselBike(kFairingFocus, kFairingPitch * kDegrees, kFairingYaw * kDegrees, kFairingRadius, kViewSpeed);
    else
        LookAtCarouselBike(kBikeFocus, kBikePitch * kDegrees, kBikeYaw * kDegrees, kBikeRadius, kViewSpeed, atOnce);
    DebugPrintf("Paint shop: the camera looks at the %s\n", wanted ? "fairing" : "bike");
}

void cPaintShopScreen::Leave(sScreenData& data)
{
    HidePickerCarousel();
    tLiveMenuScreen::Leave(data);
}

void cPaintShopScreen::Update(sScreenData& data)
{
    tLiveMenuScreen::Update(data);
    sPaintShopData& d = static_cast<sPaintShopData&>(data);
    Compose(d);
    if (mPaint.Version() != mShownVersion)
    {
        mShownVersion = mPaint.Version();
        if (RepaintPickerCarousel(0, std::make_shared<const sLiveryImage>(mPaint.Image())))
            DebugPrintf("Paint shop: the bike is repainted\n");
    }
    UpdatePickerCarousel(ShownItem(d));
    FollowView();
    if (!mBikeShown && PickerCarouselBuilt(0))
    {
        mBikeShown = true;
        DebugPrintf("Paint shop: the bike is on its stand\n");
    }
}

int32_t cPaintShopScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    sPaintShopData& d = static_cast<sPaintShopData&>(data);
    Build(d);
    BikeCustomisation& bike = Record(d);
    const int32_t row = std::clamp(d.mSelection, 0, int32_t(eShopItem::Count) - 1);
    if (eShopItem(row) == eShopItem::Style && d.mGameType != 0 &&
        (buttons & (MenuButton::kLeft | MenuButton::kRight | MenuButton::kAccept)))
        return Stepped(
            [](sPaintShopData& s, int32_t) { Record(s).mPaint.mStyle = Record(s).mPaint.mStyle == 0 ? 1 : 0; }, d,
            buttons);
    const int32_t result = MenuInput(d, buttons);
    if (result == ScreenResult::kBack)
        return result;
    if (result == int32_t(eShopItem::Colour))
        ShowColourPicker({&bike.mPaint.mBaseColour, nullptr}, TextId::kBikeColourTitle);
    else if (result == int32_t(eShopItem::Logos))
        ShowLogoEditor(bike.mPaint.mDecals, &Profile(d).mRider.mPersonalLogo, eLogoTarget::BikeLogos);
    return ScreenResult::kNothing;
}

void cPaintShopScreen::Draw(sScreenData& data, float position, bool focused)
{
    MenuScreen::Draw(data, position, focused);
    const float alpha = 1.0f - std::min(1.0f, std::fabs(position));
    // While a logo is edited its sheet is shown flat as well, where every texel of it can be seen, and the
    // camera is close on the fairing that wears it.
    if (LogoEditorShown())
        mView.Draw(kSheetTopLeft, {kSheetTopLeft.x + kSheetSide, kSheetTopLeft.y + kSheetSide}, alpha);
    DrawPickerCarousel(kPreviewTopLeft, {kChildPanelBottomRight.x, kPreviewBottom}, alpha);
}
} // namespace

void ShowPaintShop(int32_t port, int32_t gameType, ScreenCallback callback)
{
    ShowScreen(gPaintShop.Get(), callback, sPaintShopData::Make(TextId::kPaintShopTitle, port, gameType), -1,
               ScreenLayer::kOwn, true, false);
}
