#include "screens/front_end/films_screen.h"

#include "audio/manager/sound_manager.h"
#include "audio/manager/stream_player.h"
#include "data/unlock_goals.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "frontend/video/video_playback.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/busy_screens.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/background_screen.h"

#include "core/debug_output.h"
#include "core/language_table.h"
#include "gen/text_ids.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace
{

constexpr int kMenuMusicStream = 1;
constexpr int kFilmStreams[] = {2, 5};

struct sFilmSettings
{
    FloatTweakVariable mMusicFade{0.0f, "frontend/fullscreen_video_screen/background_music_fade", 0.0f, 1.0f};
    FloatTweakVariable mSfxFade{0.0f, "frontend/fullscreen_video_screen/background_sfx_fade", 0.0f, 1.0f};
    FloatTweakVariable mFadeStart{0.5f, "frontend/fullscreen_video_screen/video_fade_start", 0.0f, 10.0f};
    FloatTweakVariable mFadeSpeed{0.05f, "frontend/fullscreen_video_screen/video_fade_speed", 0.0f, 1.0f};
};
sFilmSettings gFilmSettings;

/// A row of the list: the goal it stands for and its text.
struct sFilmRow
{
    int32_t mGoal = -1;
    char mText[kGoalTextSize] = {};
};

/// The list outlives its screen, which the registry builds at each entry.
struct sFilmList
{
    std::array<sFilmRow, kMaxUnlockableGoals> mRows{};
    std::array<MenuItem, kMaxUnlockableGoals + 1> mItems;
    int32_t mCount = 0;
};
sFilmList gList;

struct sFilmData : tScreenData<sFilmData>
{
    int32_t mVideo = -1;
};

void BuildFilmList()
{
    int count = 0;
    const UnlockableGoal* goals = UnlockableGoals(count);
    gList.mCount = 0;
    for (int i = 0; i < count && gList.mCount < kMaxUnlockableGoals; ++i)
    {
        if (goals[i].mVideo < 0)
            continue;
        sFilmRow& row = gList.mRows[size_t(gList.mCount)];
        row.mGoal = i;
        const char* title = LanguageTable::GetString(GoalFilmTitle(goals[i].mVideo));
        std::snprintf(row.mText, sizeof row.mText, "%s", title ? title : "");
        const uint32_t flags = IsGoalVideoAvailable(goals[i].mVideo) ? 0u : MenuItemFlags::kLocked;
        gList.mItems[size_t(gList.mCount)] = MenuItem::FromText(row.mText, flags, gList.mCount);
        ++gList.mCount;
    }
    gList.mItems[size_t(gList.mCount)] = MenuItem{};
}

class FullScreenFilm : public Screen
{
public:
    FullScreenFilm()
        : Screen(ScreenLayer::kMenu, ScreenFlags::kPausesRace | ScreenFlags::kDimsRace | ScreenFlags::kHidesHud,
                 ScreenTransitionFrames(kScreenTransitionBase), 0)
    {
    }
    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override
    {
        return CopyDataAs<sFilmData>(given);
    }
    void Enter(sScreenData& data) override
    {
        Screen::Enter(data);
        CloseScreenLayer(ScreenLayer::kBackground, true);
        if (Audio::cSoundManager* sound = Audio::cSoundManager::Get())
            sound->StopStream(kMenuMusicStream);
        VideoClose();
    }
    void Shown(sScreenData& data) override
    {
        Screen::Shown(data);
        if (Audio::cSoundManager* sound = Audio::cSoundManager::Get())
            sound->SetFrontEndVolume(gFilmSettings.mMusicFade.Value());
        mFade = 0.0f;
        mDone = false;
        mSkipped = false;
        const int32_t video = static_cast<const sFilmData&>(data).mVideo;
        char path[64];
        std::snprintf(path, sizeof path, "video|extras_%d.vid", video);
        VideoOpen(path, VideoFlags::kSingle);
        // A film that cannot be played ends at once.
        mDone = !VideoIsOpen();
        DebugPrintf("Film %d %s\n", video, mDone ? "cannot be played" : "plays");
    }
    void Update(sScreenData&) override { VideoUpdate(); }
    int32_t HandleInput(sScreenData&, uint32_t buttons) override
    {
        const float speed = gFilmSettings.mFadeSpeed.Value();
        if (!mDone)
        {
            if (VideoTimeLeft() < gFilmSettings.mFadeStart.Value())
                mDone = true;
            mFade = speed > 0.0f ? std::min(1.0f, mFade + speed) : 1.0f;
            if (buttons & (MenuButton::kAccept | MenuButton::kStart))
            {
                PlayMenuSound(eMenuSound::Accept);
                mDone = true;
                mSkipped = true;
                DebugPrintf("Film skipped\n");
            }
        }
        if (!mDone)
            return ScreenResult::kNothing;
        const float fall = mSkipped ? 3.0f * speed : speed;
        mFade = fall > 0.0f ? std::max(0.0f, mFade - fall) : 0.0f;
        return mFade <= 0.0f ? 0 : ScreenResult::kNothing;
    }
    void Draw(sScreenData&, float position, bool) override
    {
        const float leaving = position > 0.0f ? 1.0f - position : 1.0f;
        if (VideoIsOpen())
            VideoDrawFullScreenEx(uint8_t(std::clamp(mFade * leaving, 0.0f, 1.0f) * 255.0f), 1.0f, 0);
    }
    void Hidden(sScreenData& data) override
    {
        Screen::Hidden(data);
        Audio::cSoundManager* sound = Audio::cSoundManager::Get();
        if (sound)
            for (int stream : kFilmStreams)
                sound->StopStream(stream);
        VideoClose();
        ShowBackgroundScreen();
        VideoOpen("video|background.vid", VideoFlags::kLoop | VideoFlags::kSingle);
        if (sound)
        {
            sound->SetFrontEndVolume(1.0f);
            sound->PlayStream("frontend", int(Audio::eStreamKind::FrontEndMusic));
        }
        DebugPrintf("Film over\n");
    }

private:
    float mFade = 0.0f;
    bool mDone = false;
    bool mSkipped = false;
};
tRegisteredScreen<FullScreenFilm> gFilm{ScreenContext::kFrontEnd};

void FilmEnded(sScreenData&, int32_t)
{
    PopLayerHistory(ScreenLayer::kMenu);
    GoBackScreen(ScreenLayer::kMenu);
}

int32_t gChosenVideo = -1;

void StartFilm(sScreenData&, int32_t)
{
    sFilmData data;
    data.mVideo = gChosenVideo;
    ShowScreen(gFilm.Get(), &FilmEnded, data, -1, ScreenLayer::kOwn, true, false);
}

class FilmsScreen : public MenuScreen
{
public:
    FilmsScreen() : MenuScreen(0x3) {}

    void Enter(sScreenData& data) override
    {
        BuildFilmList();
        Description(data).mItems = MenuItems(gList.mItems.data(), size_t(gList.mCount));
        MenuScreen::Enter(data);
        DebugPrintf("Films shown with %d items\n", int(gList.mCount));
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override
    {
        const int32_t result = MenuScreen::HandleInput(data, buttons);
        if (result == ScreenResult::kBack)
        {
            GoBackScreen(ScreenLayer::kMenu);
            return ScreenResult::kNothing;
        }
        if (result < 0 || result >= gList.mCount)
            return result;
        int count = 0;
        const UnlockableGoal& goal = UnlockableGoals(count)[gList.mRows[size_t(result)].mGoal];
        if (IsGoalVideoAvailable(goal.mVideo))
        {
            gChosenVideo = goal.mVideo;
            sGoAwayData away;
            away.mKeepBackgroundAway = true;
            away.mFadeOut = true;
            ShowScreen(SharedGoAwayScreen(), &StartFilm, away, -1, ScreenLayer::kOwn, true, false);
        }
        else
        {
            // What the film still asks for.
            char requirement[kGoalTextSize];
            goal.Text(requirement);
            DebugPrintf("Film %d is locked: %s\n", goal.mVideo, requirement);
            AlertText message("%s");
            message.mArguments[0] = sFormatArg(requirement);
            ShowMessageNoCallback(message, -1);
        }
        return ScreenResult::kNothing;
    }
};
tRegisteredScreen<FilmsScreen> gFilms{ScreenContext::kFrontEnd};

} // namespace

void ShowFilmsScreen()
{
    sMenuDescription menu;
    menu.Init(MenuText(TextId::kFilmsTitle), {}, 0, 0x70, nullptr);
    ShowScreen(gFilms.Get(), &NoScreenCallback, menu, -1, ScreenLayer::kOwn, true, false);
}
