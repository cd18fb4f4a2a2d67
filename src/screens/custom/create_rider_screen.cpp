#include "data/game_tables.h"
#include "data/profile_slots.h"
#include "data/rider_looks.h"
#include "frontend/carousel/picker_carousel.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "gen/text_ids.h"
#include "race/custom_livery/bike_livery.h"
#include "race/custom_livery/custom_participant.h"
#include "race/custom_livery/livery_manager.h"
#include "screens/custom/child_screens.h"
#include "screens/custom/custom_screens.h"
#include "screens/custom/flat_livery_view.h"
#include "screens/custom/live_menu_screen.h"
#include "screens/custom/preview_bike.h"
#include "screens/framework/name_entry_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include "core/debug_output.h"
#include "core/format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>

namespace
{
enum class eRiderItem : int32_t
{
    Done,
    Helmet,
    Leathers,
    PersonalLogo,
    Name,
    Number,
    Nationality,
    Bike,
    Count
};

constexpr int32_t kMaxNameChars = 16;

/// Where the editor's camera looks at the seated rider: the body while its menu is used, the helmet while a
/// helmet is chosen, the chest or the back while the leathers' front or rear logo is edited.
enum class eRiderView : int32_t
{
    Body,
    Helmet,
    FrontLogo,
    BackLogo,
    Count
};
/// Focus in metres from the stand's foot (x to the picture's right, toward the bike's nose), pitch and yaw in
/// degrees and the distance, as the garage's cameras. The body view frames the rider, the bike and the whole
/// stand in the editor's short preview box.
struct sRiderView
{
    Vector3 mFocus;
    float mPitch, mYaw, mRadius;
    const char* mName; ///< For the log
};
constexpr sRiderView kRiderViews[] = {
    {{-0.05f, 0.52f, 0.0f}, 5.0f, -20.0f, 3.7f, "body"},
    {{-0.15f, 1.3f, 0.0f}, 8.0f, -20.0f, 1.3f, "helmet"},
    {{-0.1f, 1.22f, 0.0f}, 15.0f, 60.0f, 1.1f, "front logo"},
    {{-0.2f, 1.1f, 0.0f}, 35.0f, -80.0f, 1.4f, "back logo"},
};
static_assert(std::size(kRiderViews) == size_t(eRiderView::Count));
constexpr float kViewSpeed = 0.08f; ///< Of the way to a new view, a tick
constexpr float kDegrees = 3.14159265f / 180.0f;
constexpr int32_t kHighestNumber = 99;

struct sCreateRiderData : tCustomMenuData<sCreateRiderData>
{
    bool mNewRider = false; ///< A rider made for a new career: Done keeps it, backing out drops it
};

/// What a new rider's editor found at its opening, put back when the player backs out of it.
struct sRiderAtEntry
{
    int32_t mPort = 0;
    sSavedRiderData mSave;
    CustomRiderBlock mRider;
    BikeCustomisation mBike;
};
sRiderAtEntry gAtEntry;

/// A number a custom rider may race with: 1 to 99 and no built-in rider's.
bool NumberFree(int32_t number)
{
    if (number < 1 || number > kHighestNumber)
        return false;
    for (const auto& rider : GameTables().mRiders)
        if (rider && rider->mSave && rider->mSave->mNumber == number)
            return false;
    return true;
}

/// The next free number from a number in a direction, or the number itself when none is.
int32_t StepNumber(int32_t number, int32_t direction)
{
    int32_t n = std::clamp(number, 1, kHighestNumber);
    for (int32_t i = 0; i < kHighestNumber; ++i)
    {
        n = (n - 1 + direction + kHighestNumber) % kHighestNumber + 1;
        if (NumberFree(n))
            return n;
    }
    return number;
}

int32_t gNamePort = 0;

void PaintShopLeft(sScreenData&, int32_t result)
{
    if (result == ScreenResult::kBack)
        GoBackScreen(ScreenLayer::kMenu);
}

void NameEntered(sScreenData& data, int32_t result)
{
    CloseScreen(SharedNameEntryScreen());
    if (result >= 0)
        CopySavedText(GetPlayerProfile(gNamePort).mRider.mEditName, static_cast<sNameEntryData&>(data).mText.c_str());
}

/// The rider laid flat: the leathers' front and back side by side, each with its logo, and the helmet.
class cRiderSheet
{
public:
    void Compose(const RiderAppearance& look, const LiveryDecals& personal)
    {
        mFront.Set(look.mFront, &personal);
        mRear.Set(look.mRear, &personal);
        const bool logos = mFront.Compose(LiveryDecalArt()) | mRear.Compose(LiveryDecalArt());
        const sHelmetPaints paints = HelmetPaintsOf(look);
        if (!logos && std::memcmp(&mBase, &look.mBaseColour, 4) == 0 &&
            std::memcmp(&mHelmet, &paints, sizeof paints) == 0)
            return;
        mBase = look.mBaseColour;
        mHelmet = paints;
        mImage = sLiveryImage(256, 160);
        mImage.Fill(mBase.r, mBase.g, mBase.b, 255);
        const float helmet[3] = {paints.mShell[0] * 255.0f, paints.mShell[1] * 255.0f, paints.mShell[2] * 255.0f};
        const float stripe[3] = {paints.mStripe[0] * 255.0f, paints.mStripe[1] * 255.0f, paints.mStripe[2] * 255.0f};
        for (int side = 0; side < 2; ++side)
        {
            // The helmet above each half, the chest or back below it.
            const int cx = 64 + side * 128;
            for (int y = 0; y < 40; ++y)
                for (int x = -20; x <= 20; ++x)
                    if (x * x + (y - 22) * (y - 22) <= 400)
                        mImage.Blend(cx + x, y, std::abs(x) < 4 ? stripe : helmet, 1.0f);
            const sLiveryImage& sheet = side == 0 ? mFront.Image() : mRear.Image();
            for (int y = 0; y < 112; ++y)
                for (int x = 0; x < 112; ++x)
                {
                    const uint8_t* p = sheet.At(x * sheet.mWidth / 112, y * sheet.mHeight / 112);
                    const float rgb[3] = {float(p[0]), float(p[1]), float(p[2])};
                    mImage.Blend(cx - 56 + x, 44 + y, rgb, float(p[3]) / 255.0f);
                }
        }
        ++mVersion;
    }
    const sLiveryImage& Image() const { return mImage; }
    uint32_t Version() const { return mVersion; }

private:
    cCustomLiveryLogo mFront, mRear;
    sColour4 mBase{1, 2, 3, 4};
    sHelmetPaints mHelmet{{-1.0f}, {-1.0f}};
    sLiveryImage mImage;
    uint32_t mVersion = 0;
};

/// The rider in 3D, seated on the class's custom bike: the leathers composed from the look, the number and
/// the personal logo, the bike in the record's paint. Each is composed again only when its bytes change, and
/// the carousel's rider and bike then wear the new picture in place.
class cRiderPreview
{
public:
    void Show(const PlayerProfile& profile, bool street)
    {
        mStreet = street;
        mLeathersKey = {};
        mLeathersKey.mNumber = -1;
        Compose(profile);
        const BikeCustomisation& bike = CustomBikeRecordOf(profile, street);
        std::vector<sBikeLook> looks = CustomBikeLooks(bike, street, mPaintImage, profile.mRiderSave.mNumber);
        sCarouselItem item;
        const size_t shown = CustomBikeLookShown(bike, looks.size());
        mCustomPaint = shown == 0;
        item.mBike = looks[shown];
        item.mRider =
            MenuCustomRiderLook(mStreet ? profile.mRider.mStreetLook : profile.mRider.mChampionshipLook, mLeathers);
        mSeated = false;
        std::vector<sCarouselItem> items;
        items.push_back(std::move(item));
        ShowPickerCarousel(std::move(items), 0, true);
    }
    void Update(const PlayerProfile& profile)
    {
        const uint32_t paint = mPaint.Version();
        const auto* leathers = mLeathers.get();
        Compose(profile);
        if (mCustomPaint && mPaint.Version() != paint && RepaintPickerCarousel(0, mPaintImage))
            DebugPrintf("Rider editor: the bike is repainted\n");
        if (mLeathers.get() != leathers && RepaintPickerCarouselRider(0, mLeathers))
            DebugPrintf("Rider editor: the rider wears new leathers\n");
        UpdatePickerCarousel(0);
        if (!mSeated && PickerCarouselBuilt(0))
        {
            mSeated = true;
            DebugPrintf("Rider editor: the rider is on the bike\n");
        }
    }
    void Draw(float alpha) const
    {
        DrawPickerCarousel(kPreviewTopLeft, {kChildPanelBottomRight.x, kPreviewBottom}, alpha);
    }
    void Hide() { HidePickerCarousel(); }

private:
    /// What the leathers are composed from.
    struct sLeathersKey
    {
        RiderAppearance mLook;
        LiveryDecals mPersonal;
        int32_t mNumber = -1;
        bool operator==(const sLeathersKey& other) const
        {
            return mNumber == other.mNumber && std::memcmp(&mLook, &other.mLook, sizeof mLook) == 0 &&
                   std::memcmp(&mPersonal, &other.mPersonal, sizeof mPersonal) == 0;
        }
    };

    void Compose(const PlayerProfile& profile)
    {
        const BikeCustomisation& bike = CustomBikeRecordOf(profile, mStreet);
        CustomLiveryEntry shown = bike.mPaint;
        shown.mStyle = 0;
        const uint32_t version = mPaint.Version();
        mPaint.Set(shown, profile.mRiderSave.mNumber, &profile.mRider.mPersonalLogo, LogoPlacementsOf(bike));
        mPaint.Compose(LiveryDecalArt());
        if (!mPaintImage || mPaint.Version() != version)
            mPaintImage = std::make_shared<const sLiveryImage>(mPaint.Image());
        sLeathersKey key;
        key.mLook = mStreet ? profile.mRider.mStreetLook : profile.mRider.mChampionshipLook;
        key.mPersonal = profile.mRider.mPersonalLogo;
        key.mNumber = profile.mRiderSave.mNumber;
        if (mLeathers && key == mLeathersKey)
            return;
        mLeathersKey = key;
        auto leathers = std::make_shared<sLiveryImage>();
        ComposeCustomLeathers(key.mLook, key.mNumber, &key.mPersonal, *leathers);
        mLeathers = std::move(leathers);
    }

    bool mStreet = false;
    bool mSeated = false;
    bool mCustomPaint = true; ///< The bike wears the custom paint, not the shipped livery
    cCustomBikePaint mPaint;
    std::shared_ptr<const sLiveryImage> mPaintImage;
    sLeathersKey mLeathersKey;
    std::shared_ptr<const sLiveryImage> mLeathers;
};

class cCreateRiderScreen : public tLiveMenuScreen<sCreateRiderData>
{
public:
    void Prepare(sCreateRiderData& d) override
    {
        PlayerProfile& profile = GetPlayerProfile(d.mPort);
        if (!NumberFree(profile.mRiderSave.mNumber))
            profile.mRiderSave.mNumber = StepNumber(profile.mRiderSave.mNumber, 1);
        if (!IsTerminated(profile.mRider.mEditName) || profile.mRider.mEditName[0] == '\0')
            CopySavedText(profile.mRider.mEditName, profile.mName);
        // A look the tables lack (a damaged or older profile) is edited as the table's first.
        RiderAppearance& look = CustomLookOf(profile, d.mGameType == 1);
        if (CountLooks(d.mGameType) > 0 && !LookEntry(look.mLook, d.mGameType))
            look.SetLook(look.mLook, d.mGameType);
    }
    void Enter(sScreenData& data) override
    {
        tLiveMenuScreen::Enter(data);
        const sCreateRiderData& d = static_cast<const sCreateRiderData&>(data);
        mPreview.Show(GetPlayerProfile(d.mPort), d.mGameType == 1);
        mCameraView = eRiderView::Count;
    }
    void Leave(sScreenData& data) override
    {
        mPreview.Hide();
        tLiveMenuScreen::Leave(data);
    }
    void Update(sScreenData& data) override
    {
        tLiveMenuScreen::Update(data);
        mPreview.Update(GetPlayerProfile(static_cast<const sCreateRiderData&>(data).mPort));
        FollowView();
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;

private:
    /// The items in the menu: Done comes first, and only for a new rider.
    static std::span<const MenuItem> Shown(const sCreateRiderData& d,
                                           const std::array<MenuItem, size_t(eRiderItem::Count)>& items)
    {
        return std::span(items).subspan(d.mNewRider ? 0 : 1);
    }
    static RiderAppearance& Look(const sCreateRiderData& d)
    {
        return CustomLookOf(GetPlayerProfile(d.mPort), d.mGameType == 1);
    }
    void Build(sCreateRiderData& d) override;

    std::array<MenuItem, size_t(eRiderItem::Count)> mItems;
    char mNameText[160] = {};
    char mNumberText[64] = {};
    char mCountryText[64] = {};
    cRiderSheet mSheet;
    cFlatLiveryView mView;
    cRiderPreview mPreview;
    /// Which view the open child wants: the helmet while the helmet list is open, a logo while the logo
    /// editor edits it, else the body.
    static eRiderView WantedView();
    void FollowView();

    eRiderView mCameraView = eRiderView::Count; ///< The view the camera went to last; none at entry
};

eRiderView cCreateRiderScreen::WantedView()
{
    if (LogoEditorShownOn(eLogoTarget::RiderFront))
        return eRiderView::FrontLogo;
    if (LogoEditorShownOn(eLogoTarget::RiderRear))
        return eRiderView::BackLogo;
    return HelmetListShown() ? eRiderView::Helmet : eRiderView::Body;
}

void cCreateRiderScreen::FollowView()
{
    const eRiderView wanted = WantedView();
    if (wanted == mCameraView)
        return;
    mCameraView = wanted;
    // Leaning over the tank the rider hides his chest: while its logo is edited he sits up.
    SetPickerCarouselRiderIdles(wanted != eRiderView::FrontLogo);
    const sRiderView& v = kRiderViews[size_t(wanted)];
    LookAtCarouselBike(v.mFocus, v.mPitch * kDegrees, v.mYaw * kDegrees, v.mRadius, kViewSpeed);
    DebugPrintf("Rider editor: the camera looks at the %s\n", v.mName);
}

tRegisteredScreen<cCreateRiderScreen> gCreateRider{ScreenContext::kFrontEnd};

void cCreateRiderScreen::Build(sCreateRiderData& d)
{
    const PlayerProfile& profile = GetPlayerProfile(d.mPort);
    StrFormat(mNameText, "%s: %s", MenuText(TextId::kRiderNameLabel),
              IsTerminated(profile.mRider.mEditName) ? profile.mRider.mEditName : "");
    StrFormat(mNumberText, "%s: %02d", MenuText(TextId::kCustomNumber), profile.mRiderSave.mNumber);
    mItems[size_t(eRiderItem::Done)] = MenuItem::FromTextId(TextId::kCustomDone, MenuItemFlags::kTextId);
    mItems[size_t(eRiderItem::Helmet)] = MenuItem::FromTextId(TextId::kHelmetItem, MenuItemFlags::kTextId);
    mItems[size_t(eRiderItem::Leathers)] = MenuItem::FromTextId(TextId::kLeathersItem, MenuItemFlags::kTextId);
    mItems[size_t(eRiderItem::PersonalLogo)] = MenuItem::FromTextId(TextId::kPersonalLogoItem, MenuItemFlags::kTextId);
    mItems[size_t(eRiderItem::Name)] = MenuItem::FromText(mNameText);
    mItems[size_t(eRiderItem::Number)] = MenuItem::FromText(mNumberText);
    const char* country = CountryCode(profile.mRiderSave.mCountry);
    StrFormat(mCountryText, "%s: %s", MenuText(TextId::kNationalityItem), country ? country : "-");
    mItems[size_t(eRiderItem::Nationality)] = MenuItem::FromText(mCountryText);
    mItems[size_t(eRiderItem::Bike)] = MenuItem::FromTextId(TextId::kCustomBikeItem, MenuItemFlags::kTextId);
    d.mItems = MenuItems(Shown(d, mItems));
}

int32_t cCreateRiderScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    sCreateRiderData& d = static_cast<sCreateRiderData&>(data);
    Build(d);
    PlayerProfile& profile = GetPlayerProfile(d.mPort);
    // The view button circles the camera round the rider and back.
    if (buttons & MenuButton::kView)
    {
        ToggleCarouselOrbit();
        return ScreenResult::kNothing;
    }
    if (buttons != 0 && CarouselOrbits())
        ToggleCarouselOrbit();
    const int32_t result = MenuInput(d, buttons);
    if (result == ScreenResult::kBack && d.mNewRider && gAtEntry.mPort == d.mPort)
    {
        // A new rider left unfinished is not kept.
        profile.mRiderSave = gAtEntry.mSave;
        profile.mRider = gAtEntry.mRider;
        CustomBikeRecordOf(profile, d.mGameType == 1) = gAtEntry.mBike;
        SaveProfile(d.mPort);
    }
    if (result < 0)
        return result;
    RiderAppearance& look = Look(d);
    switch (eRiderItem(result + (d.mNewRider ? 0 : 1)))
    {
    case eRiderItem::Done:
        SaveProfile(d.mPort);
        PlayMenuSound(eMenuSound::Accept);
        return 0;
    case eRiderItem::Name: {
        sNameEntryData entry;
        entry.mTitle = MenuText(TextId::kRiderNameLabel);
        entry.mText = IsTerminated(profile.mRider.mEditName) ? profile.mRider.mEditName : "";
        entry.mMaxChars = kMaxNameChars;
        gNamePort = d.mPort;
        ShowNameEntry(entry, &NameEntered);
        break;
    }
    case eRiderItem::Helmet: ShowHelmetList(look, nullptr); break;
    case eRiderItem::Leathers: ShowLeathersEditor(look, &profile.mRider.mPersonalLogo, d.mGameType, nullptr); break;
    case eRiderItem::PersonalLogo:
        ShowLogoEditor(profile.mRider.mPersonalLogo, nullptr, eLogoTarget::PersonalLogo);
        break;
    case eRiderItem::Number: ShowNumberList(profile.mRiderSave.mNumber); break;
    case eRiderItem::Nationality: ShowNationalityList(profile.mRiderSave.mCountry); break;
    case eRiderItem::Bike: ShowPaintShop(d.mPort, d.mGameType, &PaintShopLeft); break;
    default: break;
    }
    return ScreenResult::kNothing;
}

void cCreateRiderScreen::Draw(sScreenData& data, float position, bool focused)
{
    sCreateRiderData& d = static_cast<sCreateRiderData&>(data);
    MenuScreen::Draw(data, position, focused);
    // With several players at the menus the title says whose rider this is.
    if (LocalPlayerOrder().mCount > 1)
    {
        const PlayerProfile& owner = GetPlayerProfile(d.mPort);
        if (IsTerminated(owner.mName))
            DrawScreenTitleNote(owner.mName, position);
    }
    const float alpha = 1.0f - std::min(1.0f, std::fabs(position));
    // The personal logo is shown flat, the leathers front and back with it side by side, where every texel
    // of it can be seen; otherwise the rider sits on the bike in 3D, the camera close on a logo edited.
    if (!LogoEditorShownOn(eLogoTarget::PersonalLogo))
    {
        mPreview.Draw(alpha);
        return;
    }
    const PlayerProfile& profile = GetPlayerProfile(d.mPort);
    mSheet.Compose(Look(d), profile.mRider.mPersonalLogo);
    mView.Show(mSheet.Image(), mSheet.Version());
    mView.DrawAsPreview(float(mSheet.Image().mWidth) / float(std::max(1, mSheet.Image().mHeight)), alpha);
}
} // namespace

void ShowCreateRider(int32_t port, int32_t gameType, ScreenCallback callback, bool newRider)
{
    sCreateRiderData d =
        sCreateRiderData::Make(newRider ? TextId::kCreateRiderTitle : TextId::kEditRiderTitle, port, gameType);
    d.mNewRider = newRider;
    if (newRider)
    {
        const PlayerProfile& profile = GetPlayerProfile(d.mPort);
        gAtEntry = {d.mPort, profile.mRiderSave, profile.mRider, CustomBikeRecordOf(profile, d.mGameType == 1)};
    }
    ShowScreen(gCreateRider.Get(), callback, d, -1, ScreenLayer::kOwn, true, false);
}
