#include "screens/front_end/track_select_screen.h"

#include "data/game_tables.h"
#include "data/unlocks.h"
#include "frontend/draw/menu_space.h"
#include "frontend/menu/menu_background.h"
#include "frontend/menu/menu_selection.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "frontend/text/text_layout.h"
#include "frontend/text/text_style.h"
#include "frontend/track_map/track_renderer.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "tweak/tweak.h"

#include "core/debug_output.h"
#include "core/format.h"
#include "gen/text_ids.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

struct sTrackSelectLayout
{
    FloatTweakVariable mWidth{0.38f, "newfrontend/trackselect/01: Menu Background Width", 0.0f, 1.0f};
    FloatTweakVariable mTop{0.1641f, "newfrontend/trackselect/02: Menu Background TL Y", 0.0f, 0.75f};
    FloatTweakVariable mBottom{0.5813f, "newfrontend/trackselect/03: Menu Background BR Y", 0.0f, 0.75f};
    FloatTweakVariable mItemsX{0.035f, "newfrontend/trackselect/04: Menu Items X", 0.0f, 1.0f};
    FloatTweakVariable mItemsY{0.03f, "newfrontend/trackselect/05: Menu Items Y", 0.0f, 0.75f};
    FloatTweakVariable mSplitSize{0.0791f, "newfrontend/trackselect/07: Bottom Split Size", 0.0f, 0.75f};
    FloatTweakVariable mSplitSpacing{0.01f, "newfrontend/trackselect/08: Bottom Split Spacing", 0.0f, 0.75f};
    FloatTweakVariable mSelectionWidth{0.3f, "newfrontend/trackselect/09: Selection Width", 0.0f, 1.0f};
    FloatTweakVariable mFontSize{15.6821f, "frontend/track_select/menu_font", 5.0f, 60.0f};
};
sTrackSelectLayout gLayout;

constexpr int32_t kReversedBit = 2;
/// Rows shown around the selection when the list scrolls.
constexpr int32_t kHalfWindow = 4;
constexpr uint32_t kScrollingListFlags = 0x2022;
/// The film panel's share of the right side's height, and where its lines stand under the track's name.
constexpr float kFilmShare = 0.5f;
constexpr float kLabelX = 0.0172f;
constexpr float kLabelTop = 0.07f;
constexpr float kLabelStep = 0.035f;

struct sTrackList
{
    std::vector<MenuItem> mItems;
    std::vector<int32_t> mIds;
};

bool VariantAvailable(int32_t trackId, int32_t flips)
{
    return IsTrackAvailable(trackId, flips);
}

class TrackSelectScreen : public BaseScreen
{
public:
    TrackSelectScreen() : BaseScreen(ScreenLayer::kMenu, 0x3) {}

    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override
    {
        return CopyDataAs<sTrackPickerData>(given);
    }
    void Enter(sScreenData& data) override;
    void Update(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;
    void Leave(sScreenData& data) override;

private:
    void BuildList(eTrackList kind);
    /// Starts the film of the track now shown, with its length and turns typing in.
    void StartFilm(int32_t track);
    const TrackData* Track(const sTrackPickerData& data) const
    {
        return data.mTrack >= 0 && data.mTrack < kNoTrack ? GetTrackData(data.mTrack) : nullptr;
    }
    bool RainPossible(const sTrackPickerData& data) const
    {
        const TrackData* track = Track(data);
        return data.mList == eTrackList::Championship && track && track->mRealWeather == Weather::Rainy;
    }

    sTrackList mList;
    int32_t mFilmTrack = kNoTrack; ///< The track whose film the panel plays
};

tRegisteredScreen<TrackSelectScreen> gTrackSelect{ScreenContext::kFrontEnd};

void TrackSelectScreen::BuildList(eTrackList kind)
{
    mList = {};
    for (int32_t id = 0; id < kNoTrack; ++id)
    {
        const TrackData* track = GetTrackData(id);
        if (!track || track->mTrackId != id)
            continue;
        const bool street = track->mTrackType != GameType::Kv;
        if ((kind == eTrackList::Championship && street) || (kind == eTrackList::Street && !street))
            continue;
        // A locked track stays in the list, dimmed and marked with the lock; it cannot be chosen.
        const bool open = IsTrackAvailable(id, 0);
        MenuItem item = MenuItem::FromText(track->mLocationName.Text(),
                                           open ? 0u : MenuItemFlags::kLocked | MenuItemFlags::kIconAtEnd, id);
        item.mIcon = open ? nullptr : LockedTrackIconTexture();
        mList.mItems.push_back(item);
        mList.mIds.push_back(id);
    }
}

void TrackSelectScreen::Enter(sScreenData& data)
{
    sTrackPickerData& picker = static_cast<sTrackPickerData&>(data);
    BuildList(picker.mList);
    const auto found = std::find(mList.mIds.begin(), mList.mIds.end(), picker.mSelection);
    const int32_t row = found == mList.mIds.end() ? 0 : int32_t(found - mList.mIds.begin());
    picker.mSelection = mList.mIds.empty() ? 0 : row;
    picker.mScroll = float(picker.mSelection);
    picker.mTrack = mList.mIds.empty() ? kNoTrack : mList.mIds[size_t(row)];
    if (!RainPossible(picker))
        picker.mWeather = 0;
}

void TrackSelectScreen::Update(sScreenData& data)
{
    sTrackPickerData& picker = static_cast<sTrackPickerData&>(data);
    UpdateMenuScroll(MenuItems(mList.mItems), picker.mSelection, picker.mScroll);
    if (picker.mSelection >= 0 && picker.mSelection < int32_t(mList.mIds.size()))
        picker.mTrack = mList.mIds[size_t(picker.mSelection)];
}

int32_t TrackSelectScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    sTrackPickerData& picker = static_cast<sTrackPickerData&>(data);
    const MenuItems items(mList.mItems);
    MoveMenuSelection(items, picker.mSelection, picker.mScroll, buttons, true);
    if (picker.mSelection >= 0 && picker.mSelection < int32_t(mList.mIds.size()))
        picker.mTrack = mList.mIds[size_t(picker.mSelection)];
    while (picker.mFlips != 0 && !VariantAvailable(picker.mTrack, picker.mFlips))
        picker.mFlips = (picker.mFlips + 1) % 4;
    if (!RainPossible(picker))
        picker.mWeather = 0;
    else if (buttons & (MenuButton::kLeft | MenuButton::kRight))
    {
        picker.mWeather = picker.mWeather ? 0 : 1;
        PlayMenuSound(eMenuSound::Next);
    }
    const bool unlocked = picker.mTrack != kNoTrack && (IsTrackAvailable(picker.mTrack, 0) ||
                                                        (picker.mFlags & TrackPickerFlags::kLockedMayBeChosen));
    if ((buttons & (MenuButton::kAccept | MenuButton::kStart)) && unlocked)
    {
        DebugPrintf("Track chosen: %d, weather %d, variant %d\n", picker.mTrack, picker.mWeather, picker.mFlips);
        return picker.mTrack;
    }
    if (buttons & MenuButton::kBack)
        return ScreenResult::kBack;
    if (buttons & MenuButton::kExtra)
    {
        const int32_t before = picker.mFlips;
        do
            picker.mFlips = (picker.mFlips + 1) % 4;
        while (picker.mFlips != 0 && !VariantAvailable(picker.mTrack, picker.mFlips));
        if (picker.mFlips != before)
            PlayMenuSound(eMenuSound::Next);
    }
    return ScreenResult::kNothing;
}

void TrackSelectScreen::Draw(sScreenData& data, float position, bool focused)
{
    sTrackPickerData& picker = static_cast<sTrackPickerData&>(data);
    DrawScreenTitle(this, MenuText(TextId::kSelectTrackTitle), position);
    if (focused)
    {
        ButtonBar::Begin(0.0f);
        ButtonBar::Add(MenuText(TextId::kChooseTrackLegend), 'u', 1.0f);
        if (RainPossible(picker))
            ButtonBar::Add(MenuText(TextId::kWeatherLegend), 'l', 1.0f);
        ButtonBar::Add(MenuText(TextId::kBack), 'B', 1.0f);
        if (picker.mTrack != kNoTrack &&
            (IsTrackAvailable(picker.mTrack, 0) || (picker.mFlags & TrackPickerFlags::kLockedMayBeChosen)))
            ButtonBar::Add(MenuText(TextId::kSelectLegend), 'A', 1.0f);
        if (VariantAvailable(picker.mTrack, 1) || VariantAvailable(picker.mTrack, kReversedBit))
            ButtonBar::Add(MenuText(TextId::kVariantLegend), 'Y', 1.0f);
        ButtonBar::Draw();
    }
    const float alpha = 1.0f - std::min(1.0f, std::fabs(position));
    const float left = SafeAreaLeft(true) + 0.05f;
    const float right = left + gLayout.mWidth.Value();
    const float top = gLayout.mTop.Value();
    const float bottom = gLayout.mBottom.Value();
    DrawWhitePanel({left, top}, {right, bottom}, alpha);

    const float size = gLayout.mFontSize.Value();
    const MenuItems items(mList.mItems);
    const bool scrolling = int32_t(items.size()) > 2 * kHalfWindow + 1;
    const sMenuCounts counts{-1, scrolling ? kHalfWindow : 0, -1, -1, true, true};
    const sMenuWidths widths{0.0f, gLayout.mSelectionWidth.Value(), right - left - 0.04f, true};
    MenuStyleMainMenu style(items, picker.mSelection, scrolling ? float(picker.mSelection) : picker.mScroll,
                            {left + gLayout.mItemsX.Value(), top + gLayout.mItemsY.Value()}, counts, sMenuHeights{},
                            widths, sMenuSpacing{}, sMenuSizes{size, size * 0.3f}, scrolling ? kScrollingListFlags : 0u,
                            position, nullptr);
    style.mParams.SetPreset(0);
    style.Refresh();
    DrawMenuStyle(style);

    // The weather and the variant under the list.
    const float infoTop = bottom + gLayout.mSplitSpacing.Value();
    const float infoBottom = infoTop + gLayout.mSplitSize.Value();
    DrawWhitePanel({left, infoTop}, {right, infoBottom}, alpha);
    const uint8_t a = uint8_t(alpha * 255.0f);
    const TextStyle text = TextStyle::Init(SmallFontSize(), Colour{30, 30, 30, a});
    const int32_t weather = picker.mWeather && RainPossible(picker) ? TextId::kWeatherRainy : TextId::kWeatherSunny;
    if (picker.mList == eTrackList::Championship)
        DrawTextInBox({left + 0.02f, infoTop}, {(left + right) * 0.5f, infoBottom}, text, MenuText(weather),
                      TextFlags::kMiddleLeft);
    const int32_t variant = (picker.mFlips & kReversedBit) ? TextId::kReversed : TextId::kNormalVariant;
    DrawTextInBox({(left + right) * 0.5f, infoTop}, {right - 0.02f, infoBottom}, text, MenuText(variant),
                  TextFlags::kMiddleRight);

    // The film panel over the upper part of the right side, the map below it.
    const float mapLeft = right + 0.06f;
    const float mapRight = SafeAreaRight(true) - 0.02f;
    const float filmBottom = top + (infoBottom - top) * kFilmShare;
    DrawTrackMapInBox(picker.mTrack, (picker.mFlips & kReversedBit) != 0, {mapLeft, filmBottom + 0.02f},
                      {mapRight, infoBottom});
    if (picker.mTrack != mFilmTrack)
        StartFilm(picker.mTrack);
    UITrackRenderer().DrawVideoPanel({mapLeft, top}, {mapRight, filmBottom});
}

void TrackSelectScreen::StartFilm(int32_t track)
{
    mFilmTrack = track;
    cUITrackRenderer& renderer = UITrackRenderer();
    renderer.StartVideo(track);
    const TrackData* data = track >= 0 && track < kNoTrack ? GetTrackData(track) : nullptr;
    if (!data)
        return;
    char line[cUITrackRenderer::kLabelBytes];
    const float size = SmallFontSize();
    StrFormat(line, "%s: %d.%02d km", MenuText(TextId::kTrackFilmLength), data->mLength / 1000,
              (data->mLength % 1000) / 10);
    renderer.AddLabel(line, {kLabelX, kLabelTop}, size);
    StrFormat(line, "%s: %d", MenuText(TextId::kTrackFilmTurns), data->mNumTurns);
    renderer.AddLabel(line, {kLabelX, kLabelTop + kLabelStep}, size);
}

void TrackSelectScreen::Leave(sScreenData& data)
{
    UITrackRenderer().StopVideo();
    mFilmTrack = kNoTrack;
    BaseScreen::Leave(data);
}

} // namespace

void ShowTrackPicker(const sTrackPickerData& data, ScreenCallback callback)
{
    ShowScreen(gTrackSelect.Get(), callback, data, -1, ScreenLayer::kOwn, true, false);
}
