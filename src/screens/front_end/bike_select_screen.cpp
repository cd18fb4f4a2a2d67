#include "screens/front_end/bike_select_screen.h"

#include "data/game_tables.h"
#include "data/player_profile.h"
#include "data/profile_slots.h"
#include "data/unlock_goals.h"
#include "data/unlocks.h"
#include "frontend/carousel/picker_carousel.h"
#include "frontend/draw/menu_space.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/menu/menu_background.h"
#include "frontend/menu/menu_selection.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "frontend/text/text_layout.h"
#include "frontend/text/text_style.h"
#include "game/season/season_garage.h"
#include "race/bike_draw/drawn_bike.h"
#include "race/custom_livery/parts_catalogue.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/race_options_screen.h"
#include "screens/front_end/rider_select_screen.h"
#include "tweak/tweak.h"

#include "core/debug_output.h"
#include "core/format.h"
#include "gen/text_ids.h"

#include <algorithm>
#include <cmath>

namespace
{

struct sBikeSelectLayout
{
    FloatTweakVariable mInfoX{0.0133f, "frontend/bike_screen/info/info_box_x", 0.0f, 1.0f};
    FloatTweakVariable mInfoY{0.2352f, "frontend/bike_screen/info/info_box_y", 0.0f, 1.0f};
    FloatTweakVariable mInfoWidth{0.385f, "frontend/bike_screen/info/info_box_width", 0.0f, 1.0f};
    FloatTweakVariable mInfoHeight{0.1374f, "frontend/bike_screen/info/info_box_height", 0.0f, 1.0f};
};
sBikeSelectLayout gLayout;

/// The front of the card, above the information box, and the size of the empty list's text.
constexpr float kCardTop = 0.1641f;
constexpr float kEmptyTextSize = 36.0f;

int32_t SeasonOf(GameType type)
{
    return type == GameType::Extreme ? 1 : 0;
}

/// The model the livery is painted for, null without one.
const BikeModelData* ModelOf(int32_t livery)
{
    const BikeLiveryData* data = GetBikeLiveryData(livery);
    return data ? GetBikeModelData(data->mModel.mIndex) : nullptr;
}

/// A choice's bike, wearing the race number (0: the one its livery carries).
sBikeLook LookOf(const sBikeChoice& choice, int number)
{
    const BikeLiveryData* livery = GetBikeLiveryData(choice.mLivery);
    const BikeModelData* model = ModelOf(choice.mLivery);
    sBikeLook look = BikeLookFor(model ? model->mKey.Text() : "", "");
    if (livery)
        look.mLivery = livery->mKey.Text();
    WearNumber(look, number);
    return look;
}

class BikeSelectScreen : public BaseScreen
{
public:
    BikeSelectScreen() : BaseScreen(ScreenLayer::kMenu, 0x3) {}

    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override
    {
        return CopyDataAs<sBikePickerData>(given);
    }
    void Enter(sScreenData& data) override { Fill(static_cast<sBikePickerData&>(data), -1); }
    /// Lists the bikes and puts them on the ring, on the given place when it is one of them, else on the
    /// list's own.
    void Fill(sBikePickerData& d, int32_t selection);
    void Update(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;

private:
    void Follow(sBikePickerData& d) const;
    bool MayTake(const sBikePickerData& d) const;
    bool MayAct(const sBikePickerData& d) const;
    void DrawCard(const sBikePickerData& d, float alpha) const;

    sBikeChoices mList;
    std::vector<MenuItem> mItems;
};

tRegisteredScreen<BikeSelectScreen> gBikeSelect{ScreenContext::kFrontEnd};

bool Shows(const sBikeChoices& list, int32_t index)
{
    return index >= 0 && index < int32_t(list.mChoices.size());
}

void BikeSelectScreen::Fill(sBikePickerData& d, int32_t selection)
{
    const int32_t port = std::clamp(d.mProfileSlot, 0, kMaxLocalPlayers - 1);
    const ProfileSlot& slot = GetProfileSlot(port);
    mList = ListBikeChoices(slot.mProfile, d.mClass, d.mFlags);
    // The profile's own rider rides these bikes under his number.
    const int number = HasCustomRider(port) ? slot.mProfile.mRiderSave.mNumber : 0;
    mItems.clear();
    std::vector<sBikeLook> looks;
    for (const sBikeChoice& choice : mList.mChoices)
    {
        const BikeModelData* model = ModelOf(choice.mLivery);
        MenuItem item = MenuItem::FromText(model ? model->mShortName.Text() : "",
                                           choice.mLocked ? MenuItemFlags::kLocked | MenuItemFlags::kIconAtEnd : 0u);
        item.mIcon = choice.mLocked ? LockedTrackIconTexture() : nullptr;
        mItems.push_back(item);
        looks.push_back(LookOf(choice, number));
    }
    d.mSelection = Shows(mList, selection) ? selection : Shows(mList, mList.mSelection) ? mList.mSelection : 0;
    d.mScroll = float(d.mSelection);
    Follow(d);
    DebugPrintf("Bike picker: %d bikes of class %d\n", int32_t(mList.mChoices.size()), int32_t(d.mClass));
    if (!looks.empty())
        ShowPickerCarousel(std::move(looks), d.mSelection);
}

void BikeSelectScreen::Follow(sBikePickerData& d) const
{
    if (!Shows(mList, d.mSelection))
        return;
    const sBikeChoice& choice = mList.mChoices[size_t(d.mSelection)];
    d.mChosenLivery = choice.mLivery;
    d.mChosenClass = int32_t(choice.mClass);
    d.mChosenSlot = choice.mGarageSlot;
}

bool BikeSelectScreen::MayTake(const sBikePickerData& d) const
{
    return Shows(mList, d.mSelection) && MayTakeBikeChoice(mList.mChoices[size_t(d.mSelection)], d.mClass, d.mFlags);
}

bool BikeSelectScreen::MayAct(const sBikePickerData& d) const
{
    return MayOfferBikeAction(mList, d.mSelection, d.mClass, d.mFlags);
}

void BikeSelectScreen::Update(sScreenData& data)
{
    auto& d = static_cast<sBikePickerData&>(data);
    if (mItems.empty())
        return;
    UpdateMenuScroll(MenuItems(mItems), d.mSelection, d.mScroll);
    UpdatePickerCarousel(d.mSelection);
}

int32_t BikeSelectScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    auto& d = static_cast<sBikePickerData&>(data);
    if (mItems.empty())
    {
        if (buttons & MenuButton::kBack)
            return ScreenResult::kBack;
        return ScreenResult::kNothing;
    }
    if (PickerCarouselInput(buttons) || PickerCarouselShowsCloseView())
        return ScreenResult::kNothing;
    const int32_t before = d.mSelection;
    const float scroll = d.mScroll;
    if (mItems.size() > 1)
        MoveMenuSelection(MenuItems(mItems), d.mSelection, d.mScroll, buttons, true);
    // The ring turns only onto a bike it has loaded.
    if (!PickerCarouselAllowsMove(d.mSelection))
    {
        d.mSelection = before;
        d.mScroll = scroll;
    }
    else if (d.mSelection != before)
    {
        Follow(d);
        DebugPrintf("Bike picker: on bike %d of %d\n", d.mSelection + 1, int32_t(mItems.size()));
    }
    const bool accept = (buttons & (MenuButton::kAccept | MenuButton::kStart)) != 0;
    if (accept && Shows(mList, d.mSelection) && mList.mChoices[size_t(d.mSelection)].mLocked)
        DebugPrintf("Bike picker: livery %d is locked\n", d.mChosenLivery);
    if (accept && MayTake(d))
    {
        PlayMenuSound(eMenuSound::Accept);
        DebugPrintf("Bike chosen: livery %d\n", d.mChosenLivery);
        HidePickerCarousel();
        return d.mSelection;
    }
    if ((buttons & MenuButton::kExtra) && MayAct(d))
        return kBikeActionResult;
    if (buttons & MenuButton::kBack)
    {
        HidePickerCarousel();
        return ScreenResult::kBack;
    }
    return ScreenResult::kNothing;
}

void BikeSelectScreen::DrawCard(const sBikePickerData& d, float alpha) const
{
    const sBikeChoice& choice = mList.mChoices[size_t(d.mSelection)];
    const BikeLiveryData* livery = GetBikeLiveryData(choice.mLivery);
    const BikeModelData* model = ModelOf(choice.mLivery);
    const float left = SafeAreaLeft(true) + gLayout.mInfoX.Value() + 0.05f;
    const float right = left + gLayout.mInfoWidth.Value();
    const float top = gLayout.mInfoY.Value();
    const uint8_t a = uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    const TextStyle large = TextStyle::Init(21.0f, Colour{20, 20, 20, a});
    const TextStyle small = TextStyle::Init(SmallFontSize(), Colour{40, 40, 40, a});
    DrawWhitePanel({left, kCardTop}, {right, top - 0.01f}, alpha);
    char line[160] = {};
    if (model)
        BikeDisplayName(choice.mLivery, line, sizeof line);
    const float nameRight = choice.mLocked ? right - 0.06f : right - 0.02f;
    DrawTextInBox({left + 0.02f, kCardTop}, {nameRight, top - 0.01f}, large, line, TextFlags::kMiddleLeft);
    if (choice.mLocked)
    {
        // The lock at the end of the name, as on a locked track or rider, and the goal that opens the livery
        // in place of its price.
        const float middle = (kCardTop + top - 0.01f) * 0.5f;
        DrawSprite({right - 0.05f, middle - 0.018f}, {right - 0.02f, middle + 0.018f}, LockedTrackIconTexture(),
                   Colour{255, 255, 255, a});
        char goal[kGoalTextSize] = {};
        FindUnlockableText(eGoalKind::CustomLivery, kCustomLiveryBit + CustomLiveryNumber(choice.mLivery), goal);
        DrawLockedPanel({left, top}, right, goal, alpha);
        return;
    }

    const bool street = d.mClass == GameType::Extreme;
    const int32_t rows = street ? 3 : 1;
    const float bottom = std::max(top + gLayout.mInfoHeight.Value(), top + (rows + 0.6f) * small.LineHeight() * 1.3f);
    DrawWhitePanel({left, top}, {right, bottom}, alpha);
    if ((d.mFlags & BikePickerFlags::kYAction) && choice.mGarageBike)
        StrFormat(line, "%(%d)s", FittedPartCount(*choice.mGarageBike), MenuText(TextId::kPartsFittedInfo));
    else
        StrFormat(line, "%(%d)s", livery ? livery->mBuyingCost : 0, MenuText(TextId::kBikePriceInfo));
    float y = top + 0.015f;
    DrawTextInBox({left + 0.02f, y}, {right - 0.02f, y + small.LineHeight()}, small, line, TextFlags::kMiddleLeft);
    if (rows == 1 || !livery)
        return;
    // The street class shows what the bike does.
    const int32_t stats[2][2][2] = {
        {{TextId::kExpCornering, livery->mCornering}, {TextId::kExpBraking, livery->mBraking}},
        {{TextId::kExpTopSpeed, livery->mTopSpeed}, {TextId::kExpAcceleration, livery->mAcceleration}}};
    for (const auto& row : stats)
    {
        y += small.LineHeight() * 1.3f;
        StrFormat(line, "%s %d  %s %d", MenuText(row[0][0]), row[0][1], MenuText(row[1][0]), row[1][1]);
        DrawTextInBox({left + 0.02f, y}, {right - 0.02f, y + small.LineHeight()}, small, line, TextFlags::kMiddleLeft);
    }
}

void BikeSelectScreen::Draw(sScreenData& data, float position, bool focused)
{
    auto& d = static_cast<sBikePickerData&>(data);
    DrawScreenTitle(this, MenuText(d.mTitle > 0 ? d.mTitle : TextId::kChooseBikeTitle), position);
    const float alpha = 1.0f - std::min(1.0f, std::fabs(position));
    if (mItems.empty())
    {
        if (d.mFlags & BikePickerFlags::kAcceptAny)
        {
            const TextStyle style = TextStyle::Init(kEmptyTextSize, Colour{255, 255, 255, uint8_t(alpha * 255.0f)});
            DrawTextInBox({SafeAreaLeft(true), SafeAreaTop()}, {SafeAreaRight(true), SafeAreaBottom()}, style,
                          MenuText(TextId::kNoBikesToChoose), TextFlags::kMiddleCentre);
        }
        if (focused)
        {
            ButtonBar::Begin(0.0f);
            ButtonBar::Add(MenuText(TextId::kBack), 'B', 1.0f);
            ButtonBar::Draw();
        }
        return;
    }
    if (focused)
    {
        const bool close = PickerCarouselShowsCloseView();
        ButtonBar::Begin(0.0f);
        ButtonBar::Add(MenuText(TextId::kBack), 'B', 1.0f);
        ButtonBar::Add(MenuText(close ? TextId::kRotateLegend : TextId::kChooseBikeLegend), 'u', 1.0f);
        if (!close && MayTake(d))
            ButtonBar::Add(
                MenuText((d.mFlags & BikePickerFlags::kAcceptAny) ? TextId::kBikeSelectLegend : TextId::kChangeLegend),
                'A', 1.0f);
        if (!close && MayAct(d))
            ButtonBar::Add(MenuText(TextId::kSellLegend), 'Y', 1.0f);
        if (!close)
            ButtonBar::Add(MenuText(TextId::kCloseUpLegend), 'X', 1.0f);
        ButtonBar::Draw();
    }
    if (!Shows(mList, d.mSelection))
        return;
    DrawCard(d, alpha);
    const float left = SafeAreaLeft(true) + gLayout.mInfoX.Value() + 0.05f + gLayout.mInfoWidth.Value() + 0.03f;
    DrawPickerCarousel({left, kCardTop}, {SafeAreaRight(true), 0.68f}, alpha);
}

} // namespace

sBikeChoices ListBikeChoices(const PlayerProfile& profile, GameType type, uint32_t flags)
{
    sBikeChoices list;
    const auto add = [&list](int32_t livery, const BikeCustomisation* bike, int32_t slot) {
        const BikeModelData* model = ModelOf(livery);
        if (!model || list.mChoices.size() >= kMaxBikeChoices)
            return false;
        sBikeChoice& choice = list.mChoices.emplace_back();
        choice.mLivery = livery;
        choice.mGarageBike = bike;
        choice.mGarageSlot = slot;
        choice.mClass = GetBikeLiveryData(livery)->mType;
        choice.mBikeModel = GetBikeLiveryData(livery)->mModel.mIndex;
        return true;
    };
    if (flags & BikePickerFlags::kGarage)
    {
        // The garage is walked twice: the bikes the profile may ride first, the season's bike among them
        // selected, then those whose livery it has still to unlock.
        const sSeasonRecord& season = profile.mSeasons[SeasonOf(type)];
        for (const bool locked : {false, true})
            for (int32_t slot = 0; slot < kGarageSlots; ++slot)
            {
                const int32_t livery = GarageLivery(season, slot);
                const BikeLiveryData* data = GetBikeLiveryData(livery);
                if (!data || data->mType != type || slot >= kOwnedBikeRecords ||
                    IsLiveryUnlocked(profile, livery) == locked)
                    continue;
                if (!add(livery, &season.mChampionship.mOwnedBikes[slot], slot))
                    continue;
                list.mChoices.back().mLocked = locked;
                if (!locked && slot == season.mBike)
                    list.mSelection = int32_t(list.mChoices.size()) - 1;
            }
    }
    if (flags & BikePickerFlags::kEveryBike)
        for (int32_t i = 0; const BikeLiveryData* livery = GetBikeLiveryData(i); ++i)
            if (livery->mType == type && add(i, nullptr, -1))
                list.mChoices.back().mLocked = !IsLiveryUnlocked(profile, i);
    return list;
}

bool MayTakeBikeChoice(const sBikeChoice& choice, GameType type, uint32_t flags)
{
    // A locked livery is never taken, not even where any bike is accepted: bought, it would stand in the
    // garage as a bike the season can neither ride nor sell.
    if (choice.mLocked)
        return false;
    if (flags & BikePickerFlags::kAcceptAny)
        return true;
    if (choice.mGarageSlot < 0)
        return true;
    const BikeModelData* model = ModelOf(choice.mLivery);
    return model && model->mType == type;
}

bool MayOfferBikeAction(const sBikeChoices& list, int32_t index, GameType type, uint32_t flags)
{
    if (!(flags & BikePickerFlags::kYAction) || type == GameType::Kv || !Shows(list, index))
        return false;
    const sBikeChoice& choice = list.mChoices[size_t(index)];
    if (choice.mLocked)
        return false;
    const auto garage = std::count_if(list.mChoices.begin(), list.mChoices.end(),
                                      [](const sBikeChoice& c) { return c.mGarageSlot >= 0; });
    return choice.mClass != type || garage > 1;
}

void BikeDisplayName(int32_t livery, char* out, size_t size)
{
    const BikeLiveryData* data = GetBikeLiveryData(livery);
    const BikeModelData* model = data ? GetBikeModelData(data->mModel.mIndex) : nullptr;
    if (!model)
    {
        StrFormat(out, size, "%s", data && data->mKey.Text() ? data->mKey.Text() : "");
        return;
    }
    StrFormat(out, size, "%s %s", model->mManufacturer.Text() ? model->mManufacturer.Text() : "",
              model->mShortName.Text() ? model->mShortName.Text() : "");
}

void ShowBikePicker(const sBikePickerData& data, ScreenCallback callback)
{
    ShowScreen(gBikeSelect.Get(), callback, data, -1, ScreenLayer::kOwn, true, false);
}

bool BikePickerShown()
{
    return IsScreenShown(gBikeSelect.Get());
}

void RefreshBikePicker()
{
    if (sScreenData* data = FindScreenEntry(gBikeSelect.Get(), nullptr, false))
        gBikeSelect.Get()->Enter(*data);
}

void RestoreBikePicker()
{
    if (sScreenData* data = FindScreenEntry(gBikeSelect.Get(), nullptr, false))
    {
        auto& d = static_cast<sBikePickerData&>(*data);
        gBikeSelect.Get()->Fill(d, d.mSelection);
    }
}
