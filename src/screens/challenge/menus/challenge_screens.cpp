#include "screens/challenge/menus/challenge_screens.h"

#include "screens/challenge/medal_pictures.h"
#include "screens/challenge/menus/challenge_lists.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include "data/game_tables.h"
#include "data/player_profile.h"
#include "data/profile_slots.h"
#include "data/unlocks.h"
#include "frontend/carousel/picker_carousel.h"
#include "frontend/draw/menu_space.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/menu/menu_background.h"
#include "frontend/text/text_layout.h"
#include "frontend/track_map/track_outlines.h"
#include "frontend/track_map/track_renderer.h"
#include "game/challenge/challenge_files.h"
#include "game/challenge/challenge_manager.h"
#include "game/challenge/challenge_requirements.h"
#include "game/challenge/challenge_table.h"
#include "game/challenge/challenge_tuning.h"
#include "gen/text_ids.h"
#include "overlays/overlay.h"
#include "scripting/records/records.h"
#include "tweak/settings_file.h"
#include "tweak/tweak.h"

#include "core/debug_output.h"
#include "core/format.h"
#include "core/language_table.h"
#include "core/utf8.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

namespace
{

const char* Text(int32_t id)
{
    return LanguageTable::GetString(id);
}

const PlayerProfile* ProfileOf(int32_t slot)
{
    if (slot < 0 || slot >= kMaxLocalPlayers || GetProfileSlot(slot).mState == eSlotState::Empty)
        return nullptr;
    return &GetProfileSlot(slot).mProfile;
}

const sChallengeResult* ResultOf(const PlayerProfile* profile, int row, int number)
{
    if (!profile || row < 0 || row >= kChallengeRows || number < 0 || number >= kChallengesPerRow)
        return nullptr;
    return &profile->mChallenges[row][number];
}

struct sDescriptionLayout
{
    FloatTweakVariable mTargetX{0.02f, "newfrontend/ChallengeDesc/Target/01: Offset X", -1.0f, 1.0f};
    FloatTweakVariable mTargetY{0.03f, "newfrontend/ChallengeDesc/Target/02: Offset Y", -1.0f, 1.0f};
    FloatTweakVariable mTargetStep{0.07f, "newfrontend/ChallengeDesc/Target/03: Spacing", 0.0f, 0.3f};
    FloatTweakVariable mImageSize{0.06f, "newfrontend/ChallengeDesc/Target/04: Image Size", 0.0f, 0.3f};
    FloatTweakVariable mImageX{0.01f, "newfrontend/ChallengeDesc/Target/05: Image Offset X", -1.0f, 1.0f};
    FloatTweakVariable mImageY{0.0f, "newfrontend/ChallengeDesc/Target/06: Image Offset Y", -1.0f, 1.0f};
    FloatTweakVariable mRightWidth{0.3f, "newfrontend/ChallengeDesc/Menus/01: Right Side Width", 0.05f, 1.0f};
    FloatTweakVariable mTop{0.2f, "newfrontend/ChallengeDesc/Menus/02: Top", 0.0f, 1.0f};
    FloatTweakVariable mBottom{0.62f, "newfrontend/ChallengeDesc/Menus/03: Bottom", 0.0f, 1.0f};
    FloatTweakVariable mSpacing{0.02f, "newfrontend/ChallengeDesc/Menus/04: Spacing", 0.0f, 0.2f};
    FloatTweakVariable mTaskBand{0.09f, "newfrontend/ChallengeDesc/Menus/05: Task Height", 0.0f, 0.3f};
};
sDescriptionLayout gLayout;

constexpr float kSmallFontFallback = 18.0f;
constexpr Colour kImageTint{128, 128, 128, 255};
/// The lessons that have films, and the share of the description box their film takes.
constexpr int32_t kTrainingFilms = 5;
constexpr float kFilmShare = 0.62f;

float SmallFontSize()
{
    if (const auto* small =
            dynamic_cast<const FloatTweakVariable*>(FindTweakVariable("newfrontend/COMMON/Font/02: Small Font Size")))
        return small->Value();
    return kSmallFontFallback;
}

int32_t gCurrentTrack = 0;

/// The text an item shows: the lesson's name, or the circuit's place and the challenge's name.
void ItemText(int row, const sChallengeEntry& entry, char* out, size_t size)
{
    const TrackData* track = row == kTrainingRow ? nullptr : GetTrackData(entry.mTrackId);
    if (track && track->mLocationName.Text())
        StrFormat(out, size, "%s: %s", track->mLocationName.Text(), Text(entry.mNameText));
    else
        StrFormat(out, size, "%s", Text(entry.mNameText));
}

// ---- One track's challenges ----

/// The two lists: menus over a list block, each item marked with the medal held.
class ChallengeListScreen : public MenuScreen
{
public:
    ChallengeListScreen() : MenuScreen(0x3) {}
    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override
    {
        return CopyDataAs<sChallengeListData>(given);
    }

protected:
    cMedalPictures mMedals;
};

class ChallengeSelectionScreen : public ChallengeListScreen
{
public:
    void Enter(sScreenData& data) override;
    void Hidden(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;

private:
    std::array<MenuItem, kChallengeTableColumns> mItems;
    int32_t mCount = 0;
    char mTitle[128] = {};
    int32_t mLastTrack = -1;
    int32_t mLastSelection = 0;
};
tRegisteredScreen<ChallengeSelectionScreen> gSelection{ScreenContext::kFrontEnd};

void ChallengeSelectionScreen::Enter(sScreenData& data)
{
    auto& d = static_cast<sChallengeListData&>(data);
    d.mTrack = std::clamp(d.mTrack, 0, kTrainingRow);
    gCurrentTrack = d.mTrack;
    if (d.mTrack == kTrainingRow)
        StrFormat(mTitle, sizeof mTitle, "%s", Text(TextId::kTrainingTitle));
    else
    {
        char place[96] = {};
        const sChallengeEntry* first = ChallengeEntry(d.mTrack, 0);
        const TrackData* track = first ? GetTrackData(first->mTrackId) : nullptr;
        StrFormat(place, sizeof place, "%s", track && track->mLocationName.Text() ? track->mLocationName.Text() : "");
        Utf8ToUpperInPlace(place);
        StrFormat(mTitle, sizeof mTitle, "%(%s)s", place, Text(TextId::kTrackChallengesTitle));
    }
    const PlayerProfile* profile = ProfileOf(d.mProfileSlot);
    mCount = std::min(ChallengeCount(d.mTrack), kChallengeTableColumns);
    for (int i = 0; i < mCount; ++i)
    {
        const sChallengeEntry* entry = ChallengeEntry(d.mTrack, i);
        mItems[size_t(i)] =
            MenuItem::FromTextId(entry->mNameText, MenuItemFlags::kTextId | MenuItemFlags::kIconAtEnd, i);
        const sChallengeResult* result = ResultOf(profile, d.mTrack, i);
        mItems[size_t(i)].mIcon = mMedals.Held(d.mTrack == kTrainingRow, result ? result->mMedal : 0);
    }
    d.mItems = MenuItems(mItems.data(), size_t(mCount));
    d.mTitle = mTitle;
    d.mFlags |= MenuFlags::kStandardLegends;
    d.mExtraLegend = d.mOptions ? Text(TextId::kRaceOptionsLegend) : nullptr;
    if (d.mTrack == mLastTrack)
        d.mSelection = mLastSelection;
    else
        d.mSelection = profile ? FirstChallengeWithoutMedal(*profile, d.mTrack) : 0;
    d.mSelection = std::clamp(d.mSelection, 0, std::max(mCount - 1, 0));
    d.mScroll = float(d.mSelection);
    MenuScreen::Enter(data);
}

void ChallengeSelectionScreen::Hidden(sScreenData& data)
{
    auto& d = static_cast<sChallengeListData&>(data);
    mLastTrack = d.mTrack;
    mLastSelection = d.mSelection;
    MenuScreen::Hidden(data);
}

int32_t ChallengeSelectionScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    auto& d = static_cast<sChallengeListData&>(data);
    const int32_t result = MenuScreen::HandleInput(data, buttons);
    if (result == ScreenResult::kExtra)
        return d.mOptions ? ChallengeListResult::kOptions : ScreenResult::kNothing;
    if (result >= mCount)
        return ScreenResult::kNothing;
    return result;
}

void ChallengeSelectionScreen::Draw(sScreenData& data, float position, bool focused)
{
    MenuScreen::Draw(data, position, focused);
    auto& d = static_cast<sChallengeListData&>(data);
    const sChallengeEntry* entry = ChallengeEntry(d.mTrack, d.mSelection);
    if (!entry)
        return;
    // The highlighted challenge's task beside the list.
    const bool wide = IsWideAspect();
    const float right = SafeAreaRight(wide);
    const float left = right - gLayout.mRightWidth.Value() - 0.05f;
    const float top = gLayout.mTop.Value();
    const float bottom = top + 0.2f;
    const float alpha = 1.0f - std::min(std::fabs(position), 1.0f);
    DrawWhitePanel({left, top}, {right, bottom}, alpha);
    const TextStyle style = TextStyle::Init(SmallFontSize(), Colour{0, 0, 0, uint8_t(255.0f * alpha)});
    DrawTextInBox({left + 0.02f, top + 0.02f}, {right - 0.02f, bottom - 0.02f}, style, Text(entry->mDescriptionText),
                  TextFlags::kWrap);
}

// ---- Every challenge of the tracks the profile has ----

int32_t gProgressSelection = 0;
/// Rows the progress list shows around its selection.
constexpr int32_t kProgressRows = 10;

class ChallengeProgressScreen : public ChallengeListScreen
{
public:
    void Enter(sScreenData& data) override;
    void Hidden(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;

private:
    static constexpr int kMaxItems = kTrainingRow * kChallengeTableColumns;
    std::array<MenuItem, kMaxItems> mItems;
    std::array<std::array<char, 96>, kMaxItems> mTexts{};
    int32_t mCount = 0;
    char mTitle[64] = {};
};
tRegisteredScreen<ChallengeProgressScreen> gProgress{ScreenContext::kFrontEnd};

void ChallengeProgressScreen::Enter(sScreenData& data)
{
    auto& d = static_cast<sChallengeListData&>(data);
    gCurrentTrack = 0;
    mCount = 0;
    if (const PlayerProfile* profile = ProfileOf(d.mProfileSlot))
        for (int row = 0; row < kTrainingRow; ++row)
        {
            if (!ChallengeRowListed(*profile, row))
                continue;
            for (int i = 0; i < ChallengeCount(row) && mCount < kMaxItems; ++i)
            {
                const sChallengeEntry* entry = ChallengeEntry(row, i);
                char* text = mTexts[size_t(mCount)].data();
                ItemText(row, *entry, text, mTexts[size_t(mCount)].size());
                MenuItem& item = mItems[size_t(mCount)];
                item = MenuItem::FromText(text, MenuItemFlags::kText | MenuItemFlags::kIconAtEnd, mCount);
                const sChallengeResult* result = ResultOf(profile, row, i);
                item.mIcon = mMedals.Held(row == kTrainingRow, result ? result->mMedal : 0);
                ++mCount;
            }
        }
    d.mItems = MenuItems(mItems.data(), size_t(mCount));
    StrFormat(mTitle, sizeof mTitle, "%s", Text(TextId::kScheduleChallenges));
    Utf8ToUpperInPlace(mTitle);
    d.mTitle = mTitle;
    d.mFlags |= MenuFlags::kStandardLegends;
    d.mExtraLegend = nullptr;
    d.mScrollingRows = kProgressRows;
    d.mSelection = std::clamp(gProgressSelection, 0, std::max(mCount - 1, 0));
    d.mScroll = float(d.mSelection);
    MenuScreen::Enter(data);
}

void ChallengeProgressScreen::Hidden(sScreenData& data)
{
    gProgressSelection = MenuScreen::Description(data).mSelection;
    MenuScreen::Hidden(data);
}

int32_t ChallengeProgressScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    auto& d = static_cast<sChallengeListData&>(data);
    const int32_t result = MenuScreen::HandleInput(data, buttons);
    if (result == ScreenResult::kBack)
        return ChallengeListResult::kProgressBack;
    const PlayerProfile* profile = ProfileOf(d.mProfileSlot);
    int row = 0, number = 0;
    if (result < 0 || result >= mCount || !profile || !FindListedChallenge(*profile, 0, result, row, number))
        return ScreenResult::kNothing;
    gCurrentTrack = row;
    return number;
}

void ChallengeProgressScreen::Draw(sScreenData& data, float position, bool focused)
{
    MenuScreen::Draw(data, position, focused);
    auto& d = static_cast<sChallengeListData&>(data);
    const PlayerProfile* profile = ProfileOf(d.mProfileSlot);
    if (!profile)
        return;
    const sMedalCounts counts = CountMedalsByKind(*profile);
    const bool wide = IsWideAspect();
    const float right = SafeAreaRight(wide);
    const float left = right - gLayout.mRightWidth.Value();
    const float top = gLayout.mTop.Value();
    const float line = gLayout.mTargetStep.Value() * 0.6f;
    const float alpha = 1.0f - std::min(std::fabs(position), 1.0f);
    const Colour black{0, 0, 0, uint8_t(255.0f * alpha)};
    DrawWhitePanel({left, top}, {right, top + line * 1.6f}, alpha);
    const TextStyle heading = TextStyle::Init(SmallFontSize() * 1.2f, black);
    DrawTextInBox({left + 0.02f, top}, {right - 0.02f, top + line * 1.6f}, heading, Text(TextId::kMedalsWonHeading),
                  TextFlags::kMiddleLeft);
    const float panelTop = top + line * 1.6f + gLayout.mSpacing.Value();
    DrawWhitePanel({left, panelTop}, {right, panelTop + line * 3.0f + 0.04f}, alpha);
    const TextStyle style = TextStyle::Init(SmallFontSize(), black);
    const std::pair<int32_t, int> lines[3] = {{TextId::kMedalGold, counts.mGold},
                                              {TextId::kMedalSilver, counts.mSilver},
                                              {TextId::kMedalBronze, counts.mBronze}};
    for (int i = 0; i < 3; ++i)
    {
        char text[96];
        StrFormat(text, sizeof text, "%s: %d", Text(lines[i].first), lines[i].second);
        const float y = panelTop + 0.02f + line * float(i);
        DrawTextInBox({left + 0.02f, y}, {right - 0.02f, y + line}, style, text, TextFlags::kMiddleLeft);
    }
}

// ---- One challenge before it starts ----

class ChallengeDescriptionScreen : public BaseScreen
{
public:
    ChallengeDescriptionScreen() : BaseScreen(ScreenLayer::kMenu, 0x3) {}
    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override
    {
        return CopyDataAs<sChallengeDescriptionData>(given);
    }
    void Enter(sScreenData& data) override;
    void Hidden(sScreenData& data) override;
    void Update(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;

private:
    void ReadRoute(const std::string& folder);
    /// The targets' panel from its top-left corner to the right edge; returns its bottom.
    float DrawTargets(const sChallengeDescriptionData& d, MenuPoint topLeft, float right, float alpha);

    cMedalPictures mMedals;
    eChallengeTargetKind mKind = eChallengeTargetKind::None;
    int32_t mTrackId = -1;
    bool mImperial = true;
    bool mCarousel = false;
    bool mFilm = false; ///< A lesson's film plays in the panel
    bool mRouteShown = false;
    bool mHasRoute = false;
    MenuPoint mRoute[2] = {};
    char mTitle[128] = {};
};
tRegisteredScreen<ChallengeDescriptionScreen> gDescription{ScreenContext::kFrontEnd};

void ChallengeDescriptionScreen::ReadRoute(const std::string& folder)
{
    mHasRoute = false;
    const std::string path = folder + "boxes.clg";
    std::string text;
    if (!TweakVar::ReadWholeFile(path.c_str(), 0, text))
        return;
    std::vector<sBoxRecord> boxes;
    std::string reason;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    if (!ParseBoxFile(std::span<const uint8_t>(bytes, text.size()), boxes, reason))
    {
        DebugPrintf("%s: %s\n", path.c_str(), reason.c_str());
        return;
    }
    if (boxes.empty())
        return;
    // The map's outline is centred on the middle of the track's plan; the boxes stand in the world.
    const TrackOutline* outline = GetTrackOutline(mTrackId);
    const float cx = outline ? outline->centreX : 0.0f;
    const float cz = outline ? outline->centreZ : 0.0f;
    // The course runs from its first box to its last.
    const sBoxRecord& last = boxes.back();
    mRoute[0] = {boxes[0].mCentre.x - cx, boxes[0].mCentre.z - cz};
    mRoute[1] = {last.mCentre.x - cx, last.mCentre.z - cz};
    mHasRoute = true;
}

void ChallengeDescriptionScreen::Enter(sScreenData& data)
{
    BaseScreen::Enter(data);
    auto& d = static_cast<sChallengeDescriptionData&>(data);
    ResetChallengeSettings();
    LoadChallengeSettings(d.mTrack, d.mNumber);
    const PlayerProfile* profile = ProfileOf(d.mProfileSlot);
    mImperial = !profile || profile->mMetricSpeed == 0;
    const sChallengeEntry* entry = ChallengeEntry(d.mTrack, d.mNumber);
    mTrackId = entry ? entry->mTrackId : -1;
    StrFormat(mTitle, sizeof mTitle, "%s", entry ? Text(entry->mNameText) : "");
    Utf8ToUpperInPlace(mTitle);
    mRouteShown = false;
    mHasRoute = false;
    mCarousel = false;
    mFilm = d.mTrack == kTrainingRow && d.mNumber >= 0 && d.mNumber < kTrainingFilms;
    if (mFilm)
        UITrackRenderer().StartVideo(cUITrackRenderer::kFirstTrainingFilm + d.mNumber);
    if (d.mTrack == kTrainingRow || !entry)
    {
        mKind = eChallengeTargetKind::None;
        return;
    }
    mKind = ChallengeTargetKind();
    ReadRoute("challenges|" + entry->mFolder + "/");
    if (mKind != eChallengeTargetKind::Follow)
        return;
    const int index = FollowedRiderIndex(gChallengeTuning.mFollowName.Text());
    const BuiltInRiderData* rider = index < kBuiltInRiderCount ? GetBuiltInRiderData(index) : nullptr;
    if (!rider)
    {
        DebugPrintf("The challenge's rider \"%s\" is not a built-in rider\n", gChallengeTuning.mFollowName.Text());
        return;
    }
    ShowPickerCarousel(CarouselItemsOfRiders({rider}), 0);
    mCarousel = true;
}

void ChallengeDescriptionScreen::Hidden(sScreenData& data)
{
    if (mCarousel)
        HidePickerCarousel();
    mCarousel = false;
    if (mFilm)
        UITrackRenderer().StopVideo();
    mFilm = false;
    BaseScreen::Hidden(data);
}

void ChallengeDescriptionScreen::Update(sScreenData& data)
{
    if (mCarousel)
        UpdatePickerCarousel(0);
    BaseScreen::Update(data);
}

int32_t ChallengeDescriptionScreen::HandleInput(sScreenData&, uint32_t buttons)
{
    if (buttons & MenuButton::kAccept)
        return 1;
    if (buttons & MenuButton::kBack)
        return ScreenResult::kBack;
    return ScreenResult::kNothing;
}

float ChallengeDescriptionScreen::DrawTargets(const sChallengeDescriptionData& d, MenuPoint tl, float right,
                                              float alpha)
{
    // Three targets (none for a lesson), the medal held and the best.
    const int rows = mKind == eChallengeTargetKind::None ? 1 : 5;
    const MenuPoint br{right, tl.y + gLayout.mTargetY.Value() * 2.0f + gLayout.mTargetStep.Value() * float(rows)};
    DrawWhitePanel(tl, br, alpha);
    const TextStyle style = TextStyle::Init(SmallFontSize(), Colour{0, 0, 0, uint8_t(255.0f * alpha)});
    const float size = gLayout.mImageSize.Value();
    const float step = gLayout.mTargetStep.Value();
    const float x = tl.x + gLayout.mTargetX.Value();
    float y = tl.y + gLayout.mTargetY.Value();
    const sChallengeTuning& c = gChallengeTuning;
    const Colour tint{kImageTint.r, kImageTint.g, kImageTint.b, uint8_t(255.0f * alpha)};
    auto row = [&](const Texture* image, const char* text) {
        const MenuPoint at{x + gLayout.mImageX.Value(), y + gLayout.mImageY.Value()};
        DrawSprite(at, {at.x + size, at.y + size}, image, tint);
        DrawTextInBox({at.x + size + 0.015f, y}, {br.x - 0.01f, y + size}, style, text,
                      TextFlags::kMiddleLeft | TextFlags::kShrinkToFit);
        y += step;
    };
    const cMedalPictures::eImage medals[3] = {cMedalPictures::Gold, cMedalPictures::Silver, cMedalPictures::Bronze};
    const char* seconds = Text(TextId::kUnitSeconds);
    char text[96];
    switch (mKind)
    {
    case eChallengeTargetKind::Speed: {
        const float targets[3] = {c.mSpeed.mGold.Value(), c.mSpeed.mSilver.Value(), c.mSpeed.mBronze.Value()};
        for (int i = 0; i < 3; ++i)
        {
            FormatChallengeSpeed(text, sizeof text, targets[i], mImperial);
            row(mMedals.Image(medals[i]), text);
        }
        break;
    }
    case eChallengeTargetKind::Timed: {
        const float targets[3] = {c.mTime.mGold.Value(), c.mTime.mSilver.Value(), c.mTime.mBronze.Value()};
        for (int i = 0; i < 3; ++i)
        {
            StrFormat(text, sizeof text, "%.0f %s", targets[i], seconds);
            row(mMedals.Image(medals[i]), text);
        }
        break;
    }
    case eChallengeTargetKind::Follow: {
        row(mMedals.Image(cMedalPictures::Gold), Text(TextId::kBeatTheRider));
        const float targets[2] = {c.mFollow.mSilver.Value(), c.mFollow.mBronze.Value()};
        for (int i = 0; i < 2; ++i)
        {
            StrFormat(text, sizeof text, "%.0f %s", targets[i], seconds);
            row(mMedals.Image(medals[i + 1]), text);
        }
        break;
    }
    case eChallengeTargetKind::None: break;
    }
    // What the profile holds of this challenge.
    const PlayerProfile* profile = ProfileOf(d.mProfileSlot);
    const sChallengeResult* held = ResultOf(profile, d.mTrack, d.mNumber);
    const int medal = held ? held->mMedal : 0;
    constexpr int32_t kMedalNames[4] = {TextId::kMedalNone, TextId::kMedalBronze, TextId::kMedalSilver,
                                        TextId::kMedalGold};
    const int32_t name =
        d.mTrack == kTrainingRow && medal > 0 ? TextId::kTrainingPassed : kMedalNames[std::clamp(medal, 0, 3)];
    StrFormat(text, sizeof text, "%s%s %s", Text(TextId::kYourMedal), Text(TextId::kLabelSeparator), Text(name));
    row(mMedals.Held(d.mTrack == kTrainingRow, medal), text);
    if (mKind == eChallengeTargetKind::None)
        return br.y;
    const float best = held ? held->mBest : 0.0f;
    char value[48];
    if (best <= 0.0f)
        StrFormat(value, sizeof value, "%s", Text(TextId::kMedalNone));
    else if (mKind == eChallengeTargetKind::Speed)
        FormatChallengeSpeed(value, sizeof value, best, mImperial);
    else
        StrFormat(value, sizeof value, "%.2f %s", best, seconds);
    StrFormat(text, sizeof text, "%s %s", Text(TextId::kBestCaptionTelemetry), value);
    DrawTextInBox({x, y}, {br.x - 0.01f, y + size}, style, text, TextFlags::kMiddleLeft | TextFlags::kShrinkToFit);
    return br.y;
}

void ChallengeDescriptionScreen::Draw(sScreenData& data, float position, bool)
{
    auto& d = static_cast<sChallengeDescriptionData&>(data);
    const float alpha = 1.0f - std::min(std::fabs(position), 1.0f);
    DrawScreenTitle(this, mTitle, position);
    const bool wide = IsWideAspect();
    const float left = SafeAreaLeft(wide);
    const float right = SafeAreaRight(wide);
    const float top = gLayout.mTop.Value();
    // Clear of the legend along the bottom.
    const float bottom = std::min(gLayout.mBottom.Value(), SafeAreaBottom() - 0.08f);
    const float split = right - gLayout.mRightWidth.Value();
    const sChallengeEntry* entry = ChallengeEntry(d.mTrack, d.mNumber);
    // A lesson's task fills the box; a challenge's sits in a band under its map.
    const float band = mKind == eChallengeTargetKind::None ? 0.0f : gLayout.mTaskBand.Value();
    const MenuPoint mainTl{left, top}, mainBr{split - gLayout.mSpacing.Value(), bottom - band};
    if (mKind == eChallengeTargetKind::None)
    {
        // A lesson's film over its task.
        MenuPoint textTl = mainTl;
        if (mFilm)
        {
            const float filmBottom = mainTl.y + (mainBr.y - mainTl.y) * kFilmShare;
            UITrackRenderer().DrawVideoPanel(mainTl, {mainBr.x, filmBottom});
            textTl.y = filmBottom + gLayout.mSpacing.Value();
        }
        DrawWhitePanel(textTl, mainBr, alpha);
        if (entry)
        {
            const TextStyle style = TextStyle::Init(SmallFontSize(), Colour{0, 0, 0, uint8_t(255.0f * alpha)});
            DrawTextInBox({textTl.x + 0.03f, textTl.y + 0.03f}, {mainBr.x - 0.03f, mainBr.y - 0.03f}, style,
                          Text(entry->mDescriptionText), TextFlags::kWrap);
        }
    }
    else
    {
        MenuPoint mapTl = mainTl, mapBr = mainBr;
        if (mKind == eChallengeTargetKind::Follow)
        {
            // The followed rider's bike fills the box; the map sits in its lower corner.
            if (mCarousel)
                DrawPickerCarousel(mainTl, mainBr, alpha);
            mapTl = {mainTl.x + (mainBr.x - mainTl.x) * 0.6f, mainTl.y + (mainBr.y - mainTl.y) * 0.6f};
        }
        DrawTrackMapInBox(mTrackId, false, mapTl, mapBr);
        // The map has its track from the first drawing on: the route's stretch and its ends go on it then.
        if (!mRouteShown)
        {
            cUITrackRenderer& map = UITrackRenderer();
            if (mKind == eChallengeTargetKind::Follow)
                map.AddFlag(0.01f);
            else if (mHasRoute)
            {
                map.SetHighlightRangeByPoints(mRoute[0], mRoute[1]);
                map.AddFlag(map.Ribbon().NearestFraction(mRoute[0].x, mRoute[0].y));
                map.AddFlag(map.Ribbon().NearestFraction(mRoute[1].x, mRoute[1].y));
            }
            mRouteShown = true;
        }
    }
    DrawTargets(d, {split, top}, right, alpha);
    if (entry && mKind != eChallengeTargetKind::None)
    {
        // The task under the map, beside the targets.
        const MenuPoint tl{mainTl.x, mainBr.y + gLayout.mSpacing.Value()};
        const MenuPoint br{mainBr.x, bottom};
        DrawWhitePanel(tl, br, alpha);
        const TextStyle style = TextStyle::Init(SmallFontSize(), Colour{0, 0, 0, uint8_t(255.0f * alpha)});
        DrawTextInBox({tl.x + 0.02f, tl.y}, {br.x - 0.02f, br.y}, style, Text(entry->mDescriptionText),
                      TextFlags::kWrap | TextFlags::kMiddleLeft | TextFlags::kShrinkToFit);
    }
    ButtonBar::Begin(0.0f);
    ButtonBar::Add(Text(TextId::kBack), ButtonGlyph::kBack, 1.0f);
    ButtonBar::Add(Text(TextId::kSelectLegend), ButtonGlyph::kAccept, 1.0f);
    ButtonBar::Draw();
}

} // namespace

void ShowChallengeSelection(ScreenCallback callback, int32_t slot, int32_t track, bool options)
{
    sChallengeListData data;
    data.mProfileSlot = slot;
    data.mTrack = track;
    data.mOptions = options;
    ShowScreen(gSelection.Get(), callback, data, -1, ScreenLayer::kOwn, true, false);
}

void ShowChallengeProgress(ScreenCallback callback, int32_t slot)
{
    sChallengeListData data;
    data.mProfileSlot = slot;
    ShowScreen(gProgress.Get(), callback, data, -1, ScreenLayer::kOwn, true, false);
}

void ShowChallengeDescription(ScreenCallback callback, int32_t slot, int32_t track, int32_t number, bool mayGoOn)
{
    sChallengeDescriptionData data;
    data.mProfileSlot = slot;
    data.mTrack = track;
    data.mNumber = number;
    data.mMayGoOn = mayGoOn;
    ShowScreen(gDescription.Get(), callback, data, -1, ScreenLayer::kOwn, true, false);
}

int32_t CurrentChallengeTrack()
{
    return gCurrentTrack;
}

const Screen* ChallengeProgressScreenObject()
{
    return gProgress.Get();
}
