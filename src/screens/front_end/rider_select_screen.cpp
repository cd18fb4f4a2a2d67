#include "screens/front_end/rider_select_screen.h"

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
#include "frontend/menu/rider_stats_panel.h"
#include "frontend/text/text_layout.h"
#include "frontend/text/text_style.h"
#include "overlays/overlay.h"
#include "race/custom_livery/custom_participant.h"
#include "race/custom_livery/livery_manager.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/race_options_screen.h"
#include "screens/front_end/rider_biography.h"
#include "tweak/tweak.h"

#include "core/debug_output.h"
#include "gen/text_ids.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

struct sRiderSelectLayout
{
    FloatTweakVariable mListWidth{0.36f, "newfrontend/rider_select/list/01: Width", 0.0f, 1.0f};
    FloatTweakVariable mTop{0.1641f, "newfrontend/rider_select/list/02: Top", 0.0f, 0.75f};
    FloatTweakVariable mBottom{0.62f, "newfrontend/rider_select/list/03: Bottom", 0.0f, 0.75f};
    FloatTweakVariable mCardGap{0.03f, "newfrontend/rider_select/list/04: Card Gap", 0.0f, 0.5f};
    FloatTweakVariable mCardWidth{0.42f, "newfrontend/rider_select/list/05: Card Width", 0.0f, 1.0f};
    FloatTweakVariable mLargeSize{21.0f, "newfrontend/rider_select/11: Font Size Large", 5.0f, 60.0f};
    FloatTweakVariable mListFont{15.6821f, "newfrontend/rider_select/list/06: Font Size", 5.0f, 60.0f};
    FloatTweakVariable mStatsHeight{0.2f, "newfrontend/rider_select/list/07: Statistics Height", 0.0f, 0.5f};
    FloatTweakVariable mPortraitSize{0.16f, "newfrontend/rider_select/bio/portrait/01: Size", 0.0f, 0.5f};
};
sRiderSelectLayout gLayout;

constexpr int32_t kHalfWindow = 4;
constexpr uint32_t kScrollingListFlags = 0x2022;

/// The profile's own rider on its custom bike put on a livery (-1: the bike's own), in its own leathers
/// and paint.
sCarouselItem CustomRiderItem(const PlayerProfile& profile, GameType type, int32_t livery)
{
    const bool street = type == GameType::Extreme;
    const BuiltInRiderData* base = CustomRiderBase(profile, type, livery);
    const BikeCustomisation bike = CustomBikeOnLivery(profile, type, livery);
    const int number = profile.mRiderSave.mNumber;
    sCarouselItem item;
    item.mBike = BikeLookFor(base ? base->mBikeMesh.Text() : "", "");
    if (const BikeLiveryData* livery = CustomBikeLiveryOf(bike))
        if (const BikeModelData* model = GetBikeModelData(livery->mModel.mIndex))
            if (item.mBike.mModel == model->mKey.Text())
                item.mBike.mLivery = livery->mKey.Text();
    auto paint = std::make_shared<sLiveryImage>();
    if (ComposeCustomBikePaint(bike, number, &profile.mRider.mPersonalLogo, *paint))
        item.mBike.mCustomPaint = std::move(paint);
    WearNumber(item.mBike, number);
    const RiderAppearance& look = street ? profile.mRider.mStreetLook : profile.mRider.mChampionshipLook;
    auto leathers = std::make_shared<sLiveryImage>();
    ComposeCustomLeathers(look, number, &profile.mRider.mPersonalLogo, *leathers);
    item.mRider = MenuCustomRiderLook(look, std::move(leathers));
    return item;
}

struct sRiderPickerData : tScreenData<sRiderPickerData>
{
    int32_t mSelection = 0;
    float mScroll = 0.0f;
};

/// The championship riders' portraits, by racing number, loaded with the picker's first showing.
struct sPortraits
{
    sPortraits()
    {
        for (const auto& rider : GameTables().mRiders)
        {
            const sRiderBiography* bio = rider->mType == GameType::Kv ? RiderBiographyOf(*rider) : nullptr;
            if (!bio || !rider->mSave || mCount >= mNumbers.size())
                continue;
            char path[64];
            std::snprintf(path, sizeof path, "root_archive|frontend/Rider_%d.tex", rider->mSave->mNumber);
            mNumbers[mCount] = rider->mSave->mNumber;
            mList.Add(path, &mTextures[mCount++]);
        }
        mList.Process();
    }
    ~sPortraits() { mList.Release(); }
    const Texture* Of(int32_t number) const
    {
        for (size_t i = 0; i < mCount; ++i)
            if (mNumbers[i] == number)
                return mTextures[i];
        return nullptr;
    }

    std::array<int32_t, kBiographyRiders> mNumbers{};
    std::array<const Texture*, kBiographyRiders> mTextures{};
    size_t mCount = 0;
    cTextureRequestList mList;
};

class RiderSelectScreen : public BaseScreen
{
public:
    RiderSelectScreen() : BaseScreen(ScreenLayer::kMenu, 0x3) {}

    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override
    {
        return CopyDataAs<sRiderPickerData>(given);
    }
    void Enter(sScreenData& data) override;
    void Update(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;

    sModeRaceSettings* mRecord = nullptr;
    int32_t mCustomPort = -1;
    bool mLiveries = false;

private:
    void DrawCard(int32_t choice, MenuPoint topLeft, MenuPoint bottomRight, float alpha) const;
    void DrawStats(int32_t choice, MenuPoint topLeft, float right, float alpha) const;
    void DrawBiography(int32_t choice, MenuPoint topLeft, MenuPoint bottomRight, float alpha) const;
    /// The biography of a choice, offered in the championship class for a built-in rider that has one.
    const sRiderBiography* BiographyOf(int32_t choice) const;
    bool Valid(int32_t choice) const { return choice >= 0 && size_t(choice) < mChoices.size(); }
    /// Whether a choice is the profile's own rider, whose entries head the list.
    bool IsCustom(int32_t choice) const { return Valid(choice) && !mChoices[size_t(choice)].mRider; }
    /// Whether a choice is a rider or livery the acting player has not unlocked: listed, never taken.
    bool IsLocked(int32_t choice) const { return Valid(choice) && mChoices[size_t(choice)].mLocked; }
    void DrawLocked(int32_t choice, MenuPoint topLeft, float right, float alpha) const;
    /// What the log calls a choice: the rider's name, for the own rider with the livery's key.
    std::string ChoiceName(int32_t choice) const;

    std::vector<sRiderChoice> mChoices;
    /// The list's texts, which the items point into.
    std::vector<std::string> mNames;
    std::vector<MenuItem> mItems;
    /// The biography shows over the ring while open, fading in and out by a tenth a tick.
    bool mBiography = false;
    float mBiographyFade = 0.0f;
    std::unique_ptr<sPortraits> mPortraits;
};

tRegisteredScreen<RiderSelectScreen> gRiderSelect{ScreenContext::kFrontEnd};

// Deleting the own rider: the port whose rider the question is about, and whether the picker must list its
// riders again, which it does at its next update.
int32_t gDeleteRiderPort = -1;
bool gRelistRiders = false;

void DeleteRiderAnswered(sScreenData&, int32_t result)
{
    if (result != 0 || gDeleteRiderPort < 0 || gDeleteRiderPort >= kMaxLocalPlayers)
        return;
    ProfileSlot& slot = GetProfileSlot(gDeleteRiderPort);
    if (slot.mState == eSlotState::Empty)
        return;
    slot.mProfile.mRider.Init(nullptr);
    SaveProfile(gDeleteRiderPort);
    DebugPrintf("Rider picker: the profile's own rider was reset\n");
    gRelistRiders = true;
}

void RiderSelectScreen::Enter(sScreenData& data)
{
    sRiderPickerData& picker = static_cast<sRiderPickerData&>(data);
    const GameType type = mRecord ? mRecord->Type() : GameType::Kv;
    mChoices = mRecord ? ListRiderChoices(type, mCustomPort, mLiveries) : std::vector<sRiderChoice>{};
    const PlayerProfile* profile = HasCustomRider(mCustomPort) ? &GetPlayerProfile(mCustomPort) : nullptr;
    std::vector<sCarouselItem> looks;
    std::vector<const BuiltInRiderData*> riders;
    mNames.clear();
    for (const sRiderChoice& choice : mChoices)
    {
        if (choice.mRider)
        {
            riders.push_back(choice.mRider);
            mNames.emplace_back(choice.mRider->mName.Text());
            continue;
        }
        // The own rider's entries come first.
        looks.push_back(CustomRiderItem(*profile, type, choice.mLivery));
        mNames.push_back(RiderChoiceName(choice, *profile));
    }
    for (sCarouselItem& look : CarouselItemsOfRiders(riders))
        looks.push_back(std::move(look));
    mItems.clear();
    for (size_t i = 0; i < mChoices.size(); ++i)
    {
        // A locked choice is marked with the lock, as a locked track is.
        const bool locked = mChoices[i].mLocked;
        MenuItem item =
            MenuItem::FromText(mNames[i].c_str(), locked ? MenuItemFlags::kLocked | MenuItemFlags::kIconAtEnd : 0u);
        item.mIcon = locked ? LockedTrackIconTexture() : nullptr;
        mItems.push_back(item);
    }
    picker.mSelection = 0;
    if (profile && RidesCustomRider(*mRecord, mCustomPort))
    {
        // The entry of the livery the record rides; the own bike's entry stands for the record's livery.
        const int32_t ridden = ChosenCustomLivery(*mRecord, *profile);
        const int32_t own = CustomBikeRecordOf(*profile, type == GameType::Extreme).mLivery;
        for (size_t i = 0; i < mChoices.size() && !mChoices[i].mRider; ++i)
            if ((mChoices[i].mLivery >= 0 ? mChoices[i].mLivery : own) == ridden)
            {
                picker.mSelection = int32_t(i);
                break;
            }
    }
    else if (const BuiltInRiderData* current = mRecord ? PlayerRider(*mRecord) : nullptr)
    {
        const auto found = std::find_if(mChoices.begin(), mChoices.end(),
                                        [current](const sRiderChoice& c) { return c.mRider == current; });
        picker.mSelection = found == mChoices.end() ? 0 : int32_t(found - mChoices.begin());
    }
    picker.mScroll = float(picker.mSelection);
    mBiography = false;
    mBiographyFade = 0.0f;
    if (!mPortraits)
        mPortraits = std::make_unique<sPortraits>();
    ShowPickerCarousel(std::move(looks), picker.mSelection);
}

std::string RiderSelectScreen::ChoiceName(int32_t choice) const
{
    if (!Valid(choice))
        return {};
    const sRiderChoice& c = mChoices[size_t(choice)];
    if (c.mRider)
        return c.mRider->mName.Text();
    const BikeLiveryData* livery = GetBikeLiveryData(c.mLivery);
    return std::string(CustomRiderName(GetPlayerProfile(mCustomPort))) + " on " +
           (livery ? livery->mKey.Text() : "his own bike");
}

const sRiderBiography* RiderSelectScreen::BiographyOf(int32_t choice) const
{
    if (!mRecord || mRecord->Type() != GameType::Kv || !Valid(choice) || IsCustom(choice))
        return nullptr;
    return RiderBiographyOf(*mChoices[size_t(choice)].mRider);
}

void RiderSelectScreen::Update(sScreenData& data)
{
    sRiderPickerData& picker = static_cast<sRiderPickerData&>(data);
    if (gRelistRiders)
    {
        gRelistRiders = false;
        Enter(data);
    }
    UpdateMenuScroll(MenuItems(mItems), picker.mSelection, picker.mScroll);
    UpdatePickerCarousel(picker.mSelection);
    mBiographyFade = std::clamp(mBiographyFade + (mBiography ? 0.1f : -0.1f), 0.0f, 1.0f);
}

int32_t RiderSelectScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    sRiderPickerData& picker = static_cast<sRiderPickerData&>(data);
    if (PickerCarouselInput(buttons))
    {
        DebugPrintf("Rider picker: %s\n", PickerCarouselShowsCloseView() ? "close view" : "choosing");
        return ScreenResult::kNothing;
    }
    // The close view looks at one rider's bike: only back, which the carousel took, leaves it.
    if (PickerCarouselShowsCloseView())
        return ScreenResult::kNothing;
    // The biography stays on its rider until back closes it.
    if (mBiography)
    {
        if (buttons & MenuButton::kBack)
        {
            mBiography = false;
            DebugPrintf("Rider picker: choosing\n");
        }
        return ScreenResult::kNothing;
    }
    if ((buttons & MenuButton::kDelete) && IsCustom(picker.mSelection))
    {
        PlayMenuSound(eMenuSound::Accept);
        gDeleteRiderPort = mCustomPort;
        AlertAnswers answers;
        answers.mFlags = AlertFlags::kAcceptWithoutAnswers | AlertFlags::kBackCancels;
        ShowAlert(AlertText(TextId::kDeleteRiderQuestion), answers, &DeleteRiderAnswered, -1);
        return ScreenResult::kNothing;
    }
    if ((buttons & MenuButton::kExtra) && BiographyOf(picker.mSelection))
    {
        mBiography = true;
        DebugPrintf("Rider picker: the biography of %s\n", ChoiceName(picker.mSelection).c_str());
        return ScreenResult::kNothing;
    }
    // The ring turns only onto a bike it has loaded.
    const int32_t before = picker.mSelection;
    const float scroll = picker.mScroll;
    MoveMenuSelection(MenuItems(mItems), picker.mSelection, picker.mScroll, buttons, true);
    if (!PickerCarouselAllowsMove(picker.mSelection))
    {
        picker.mSelection = before;
        picker.mScroll = scroll;
    }
    else if (picker.mSelection != before)
        DebugPrintf("Rider picker: on choice %d of %d%s (%s)\n", picker.mSelection + 1, int32_t(mChoices.size()),
                    IsLocked(picker.mSelection) ? ", locked" : "", ChoiceName(picker.mSelection).c_str());
    const bool valid = Valid(picker.mSelection);
    if ((buttons & (MenuButton::kAccept | MenuButton::kStart)) && valid && IsLocked(picker.mSelection))
        DebugPrintf("Rider picker: %s is locked\n", ChoiceName(picker.mSelection).c_str());
    else if ((buttons & (MenuButton::kAccept | MenuButton::kStart)) && valid && mRecord)
    {
        const sRiderChoice& choice = mChoices[size_t(picker.mSelection)];
        if (!choice.mRider)
        {
            mRecord->Rider() = kCustomRiderChoice;
            mRecord->Livery() = choice.mLivery;
            const BikeLiveryData* livery = GetBikeLiveryData(choice.mLivery);
            DebugPrintf("Rider chosen: the profile's own rider %s on %s\n",
                        CustomRiderName(GetPlayerProfile(mCustomPort)), livery ? livery->mKey.Text() : "his own bike");
        }
        else
        {
            mRecord->Rider() = choice.mRider->mKey.Text();
            DebugPrintf("Rider chosen: %s\n", choice.mRider->mName.Text());
        }
        PlayMenuSound(eMenuSound::Accept);
        HidePickerCarousel();
        GoBackScreen(ScreenLayer::kMenu);
        return ScreenResult::kNothing;
    }
    if (buttons & MenuButton::kBack)
    {
        HidePickerCarousel();
        GoBackScreen(ScreenLayer::kMenu);
        return ScreenResult::kNothing;
    }
    return ScreenResult::kNothing;
}

void RiderSelectScreen::DrawCard(int32_t choice, MenuPoint topLeft, MenuPoint bottomRight, float alpha) const
{
    DrawWhitePanel(topLeft, bottomRight, alpha);
    const uint8_t a = uint8_t(alpha * 255.0f);
    const float left = topLeft.x + 0.025f;
    const float right = bottomRight.x - 0.025f;
    const TextStyle large = TextStyle::Init(gLayout.mLargeSize.Value(), Colour{20, 20, 20, a});
    const TextStyle small = TextStyle::Init(SmallFontSize(), Colour{40, 40, 40, a});
    float y = topLeft.y + 0.02f;
    char line[224];
    // The custom rider races under its own name and number on the bike of the rider whose block it takes,
    // for no team.
    const bool custom = IsCustom(choice);
    const PlayerProfile* profile = custom ? &GetPlayerProfile(mCustomPort) : nullptr;
    const BuiltInRiderData* rider = custom
                                        ? CustomRiderBase(*profile, mRecord->Type(), mChoices[size_t(choice)].mLivery)
                                        : mChoices[size_t(choice)].mRider;
    if (!rider || !rider->mSave)
        return;
    std::snprintf(line, sizeof line, "%d  %s", custom ? profile->mRiderSave.mNumber : rider->mSave->mNumber,
                  custom ? CustomRiderName(*profile) : rider->mName.Text());
    DrawTextInBox({left, y}, {right, y + large.LineHeight()}, large, line, TextFlags::kMiddleLeft);
    y += large.LineHeight() * 1.5f;
    const char* country = CountryCode(custom ? profile->mRiderSave.mCountry : int(rider->mSave->mCountry));
    const TeamData* team = custom ? nullptr : GetTeamData(rider->mTeam.mIndex);
    // The own rider's block is that of a rider on the model of his livery; a custom livery is named too.
    const BikeModelData* bike = GetBikeModelData(rider->mSave->mBikeModel.mIndex);
    const BikeLiveryData* livery = custom ? GetBikeLiveryData(mChoices[size_t(choice)].mLivery) : nullptr;
    char bikeName[160] = {};
    if (bike && livery)
        std::snprintf(bikeName, sizeof bikeName, "%s %s, %s", bike->mManufacturer.Text(), bike->mModel.Text(),
                      livery->mShortDescription.Text());
    else if (bike)
        std::snprintf(bikeName, sizeof bikeName, "%s %s", bike->mManufacturer.Text(), bike->mModel.Text());
    const struct
    {
        int32_t mLabel;
        const char* mValue;
    } rows[] = {{TextId::kNationalityLabel, country ? country : ""},
                {TextId::kTeamLabel, team ? team->mName.Text() : ""},
                {TextId::kBikeLabel, bikeName}};
    for (const auto& row : rows)
    {
        if (custom && row.mLabel == TextId::kTeamLabel)
            continue;
        std::snprintf(line, sizeof line, "%s: %s", MenuText(row.mLabel), row.mValue);
        DrawTextInBox({left, y}, {right, y + small.LineHeight()}, small, line, TextFlags::kMiddleLeft);
        y += small.LineHeight() * 1.3f;
    }
}

/// What the rider brings to the bike: a built-in rider's values at full rating, the own rider's bought
/// experience, as the race applies them.
std::array<sRiderStat, 4> RiderStats(const BuiltInRiderData* rider, const PlayerProfile* own)
{
    int32_t values[4] = {};
    if (own)
    {
        const sSavedRiderData& exp = own->mRiderSave;
        values[0] = exp.mCornering, values[1] = exp.mBraking, values[2] = exp.mTopSpeed, values[3] = exp.mAcceleration;
    }
    else if (rider && rider->mSave)
    {
        const auto& exp = rider->mSave->mExperience;
        values[0] = exp.mCornering, values[1] = exp.mBraking, values[2] = exp.mTopSpeed, values[3] = exp.mAcceleration;
    }
    const int32_t names[4] = {TextId::kExpCornering, TextId::kExpBraking, TextId::kExpTopSpeed,
                              TextId::kExpAcceleration};
    std::array<sRiderStat, 4> stats;
    for (size_t i = 0; i < stats.size(); ++i)
        stats[i] = {names[i], float(std::clamp(values[i], 0, 100)) / 100.0f, 0.0f};
    return stats;
}

void RiderSelectScreen::DrawStats(int32_t choice, MenuPoint topLeft, float right, float alpha) const
{
    const bool custom = IsCustom(choice);
    const PlayerProfile* profile = custom ? &GetPlayerProfile(mCustomPort) : nullptr;
    const std::array<sRiderStat, 4> stats = RiderStats(mChoices[size_t(choice)].mRider, profile);
    DrawWhitePanel(topLeft, {right, topLeft.y + gLayout.mStatsHeight.Value()}, alpha);
    DrawRiderStatsPanel(stats, {topLeft.x + 0.02f, topLeft.y + 0.01f}, alpha);
}

void RiderSelectScreen::DrawBiography(int32_t choice, MenuPoint topLeft, MenuPoint bottomRight, float alpha) const
{
    const sRiderBiography* bio = BiographyOf(choice);
    if (!bio)
        return;
    const BuiltInRiderData& rider = *mChoices[size_t(choice)].mRider;
    DrawWhitePanel(topLeft, bottomRight, alpha);
    const uint8_t a = uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    const float size = gLayout.mPortraitSize.Value();
    const float left = topLeft.x + 0.02f;
    const float top = topLeft.y + 0.02f;
    if (const Texture* portrait = mPortraits ? mPortraits->Of(rider.mSave->mNumber) : nullptr)
        DrawSprite({left, top}, {left + size, top + size}, portrait, Colour{255, 255, 255, a});
    // A text the file names wins over the riders' table.
    const auto text = [](int32_t id, const char* fallback) { return id >= 0 ? MenuText(id) : fallback; };
    const TeamData* team = GetTeamData(rider.mTeam.mIndex);
    const char* country = CountryCode(int(rider.mSave->mCountry));
    char lines[8][160] = {};
    std::snprintf(lines[0], sizeof lines[0], "%s", text(bio->mName, rider.mName.Text()));
    std::snprintf(lines[1], sizeof lines[1], "%s", text(bio->mTeam, team ? team->mName.Text() : ""));
    const struct
    {
        int32_t mLabel;
        int32_t mValue;
        const char* mText;
    } rows[] = {{TextId::kNationalityLabel, -1, text(bio->mNationality, country ? country : "")},
                {TextId::kBornInLabel, -1, text(bio->mPlaceOfBirth, "")},
                {TextId::kAgeLabel, RiderAge(*bio), nullptr},
                {TextId::kRaceWinsLabel, bio->mWins, nullptr},
                {TextId::kPodiumsLabel, bio->mPodiums, nullptr},
                {TextId::kPolePositionsLabel, bio->mPoles, nullptr}};
    size_t n = 2;
    for (const auto& row : rows)
    {
        if (row.mText)
            std::snprintf(lines[n++], sizeof lines[0], "%s: %s", MenuText(row.mLabel), row.mText);
        else if (row.mValue >= 0)
            std::snprintf(lines[n++], sizeof lines[0], "%s: %d", MenuText(row.mLabel), row.mValue);
    }
    const TextStyle large = TextStyle::Init(gLayout.mLargeSize.Value(), Colour{20, 20, 20, a});
    const TextStyle small = TextStyle::Init(SmallFontSize(), Colour{40, 40, 40, a});
    const float textLeft = left + size + 0.02f;
    float y = top;
    for (size_t i = 0; i < n; ++i)
    {
        const TextStyle& style = i == 0 ? large : small;
        DrawTextInBox({textLeft, y}, {bottomRight.x - 0.02f, y + style.LineHeight()}, style, lines[i],
                      TextFlags::kMiddleLeft);
        y += style.LineHeight() * (i == 1 ? 1.6f : 1.3f);
    }
}

void RiderSelectScreen::DrawLocked(int32_t choice, MenuPoint topLeft, float right, float alpha) const
{
    char goal[kGoalTextSize] = {};
    const sRiderChoice& c = mChoices[size_t(choice)];
    // The own rider's locked liveries are opened by their custom-livery goals.
    if (c.mRider)
        FindUnlockableText(eGoalKind::Rider, kRiderBit + BuiltInRiderIndex(c.mRider), goal);
    else
        FindUnlockableText(eGoalKind::CustomLivery, kCustomLiveryBit + CustomLiveryNumber(c.mLivery), goal);
    DrawLockedPanel(topLeft, right, goal, alpha);
}

void RiderSelectScreen::Draw(sScreenData& data, float position, bool focused)
{
    sRiderPickerData& picker = static_cast<sRiderPickerData&>(data);
    DrawScreenTitle(this, MenuText(TextId::kSelectRiderTitle), position);
    if (focused)
    {
        ButtonBar::Begin(0.0f);
        if (PickerCarouselShowsCloseView() || mBiography)
            ButtonBar::Add(MenuText(TextId::kBack), 'B', 1.0f);
        else
        {
            ButtonBar::Add(MenuText(TextId::kChooseRiderLegend), 'u', 1.0f);
            ButtonBar::Add(MenuText(TextId::kCloseUpLegend), 'X', 1.0f);
            if (BiographyOf(picker.mSelection))
                ButtonBar::Add(MenuText(TextId::kBiographyLegend), 'Y', 1.0f);
            ButtonBar::Add(MenuText(TextId::kBack), 'B', 1.0f);
            if (!IsLocked(picker.mSelection))
                ButtonBar::Add(MenuText(TextId::kSelectLegend), 'A', 1.0f);
        }
        ButtonBar::Draw();
    }
    const float alpha = 1.0f - std::min(1.0f, std::fabs(position));
    const float left = SafeAreaLeft(true) + 0.05f;
    const float right = left + gLayout.mListWidth.Value();
    const float top = gLayout.mTop.Value();
    const float bottom = gLayout.mBottom.Value();
    // The street class shows what each rider brings under a shorter list; in the championship every bike is
    // alike.
    const bool stats = mRecord && mRecord->Type() != GameType::Kv;
    const float listBottom = stats ? bottom - gLayout.mStatsHeight.Value() - 0.02f : bottom;
    const int32_t halfWindow = stats ? kHalfWindow / 2 : kHalfWindow;
    DrawWhitePanel({left, top}, {right, listBottom}, alpha);
    const float size = gLayout.mListFont.Value();
    const MenuItems items(mItems);
    const bool scrolling = int32_t(items.size()) > 2 * halfWindow + 1;
    const sMenuCounts counts{-1, scrolling ? halfWindow : 0, -1, -1, true, true};
    const sMenuWidths widths{0.0f, 0.28f, right - left - 0.04f, true};
    MenuStyleMainMenu style(items, picker.mSelection, scrolling ? float(picker.mSelection) : picker.mScroll,
                            {left + 0.035f, top + 0.03f}, counts, sMenuHeights{}, widths, sMenuSpacing{},
                            sMenuSizes{size, size * 0.3f}, scrolling ? kScrollingListFlags : 0u, position, nullptr);
    style.mParams.SetPreset(0);
    // A long livery name keeps the highlighted bar inside the list's panel, clear of the card beside it.
    style.mBarsRight = right - 0.01f;
    style.Refresh();
    DrawMenuStyle(style);
    if (Valid(picker.mSelection))
    {
        const float cardLeft = right + gLayout.mCardGap.Value();
        const float cardRight = std::min(cardLeft + gLayout.mCardWidth.Value(), SafeAreaRight(true));
        DrawCard(picker.mSelection, {cardLeft, top}, {cardRight, top + 0.2f}, alpha);
        if (stats && !IsLocked(picker.mSelection))
            DrawStats(picker.mSelection, {left, listBottom + 0.02f}, right, alpha);
        DrawPickerCarousel({cardLeft, top + 0.22f}, {SafeAreaRight(true), bottom + 0.06f}, alpha);
        if (IsLocked(picker.mSelection))
            DrawLocked(picker.mSelection, {cardLeft, top + 0.22f}, cardRight, alpha);
        if (mBiographyFade > 0.0f)
            DrawBiography(picker.mSelection, {cardLeft, top + 0.22f}, {SafeAreaRight(true), bottom + 0.04f},
                          alpha * mBiographyFade);
    }
}

} // namespace

void DrawLockedPanel(MenuPoint topLeft, float right, const char* goal, float alpha)
{
    const uint8_t a = uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    const TextStyle large = TextStyle::Init(gLayout.mLargeSize.Value(), Colour{20, 20, 20, a});
    const TextStyle small = TextStyle::Init(SmallFontSize(), Colour{40, 40, 40, a});
    const bool hasGoal = goal && goal[0];
    const float bottom = topLeft.y + 0.03f + large.LineHeight() + (hasGoal ? small.LineHeight() * 2.6f : 0.0f);
    DrawWhitePanel(topLeft, {right, bottom}, alpha);
    const float left = topLeft.x + 0.025f;
    float y = topLeft.y + 0.015f;
    DrawTextInBox({left, y}, {right - 0.025f, y + large.LineHeight()}, large, MenuText(TextId::kBikeLockedInfo),
                  TextFlags::kMiddleLeft);
    y += large.LineHeight() * 1.2f;
    if (hasGoal)
        DrawTextInBox({left, y}, {right - 0.025f, bottom - 0.01f}, small, goal, TextFlags::kWrap);
}

void ShowRiderPicker(sModeRaceSettings& record, int32_t customPort, bool liveries)
{
    if (RiderSelectScreen* screen = gRiderSelect.Get())
    {
        screen->mRecord = &record;
        screen->mCustomPort = customPort;
        screen->mLiveries = liveries;
    }
    ShowScreen(gRiderSelect.Get(), &NoScreenCallback, sRiderPickerData{}, -1, ScreenLayer::kOwn, true, false);
}
