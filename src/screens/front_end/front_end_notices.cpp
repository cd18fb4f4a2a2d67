#include "screens/front_end/front_end_notices.h"

#include "audio/manager/sound_manager.h"
#include "audio/manager/stream_player.h"
#include "data/game_tables.h"
#include "data/player_profile.h"
#include "data/profile_slots.h"
#include "data/unlock_goals.h"
#include "frontend/format/time_format.h"
#include "game/settings/detail_settings.h"
#include "screens/framework/alert_screen.h"
#include "screens/front_end/front_end_menus.h"
#include "screens/front_end/local_players.h"
#include "screens/front_end/save_alerts.h"

#include "core/debug_output.h"
#include "core/language_table.h"
#include "gen/text_ids.h"

#include <string>

namespace
{

void NoticeSeen(sScreenData&, int32_t)
{
    // An accepted film announcement counts the film as shown, and the music it held back starts.
    if (AcceptGoalVideoAnnouncement())
    {
        SaveChangedProfiles(nullptr, nullptr);
        Audio::cSoundManager* sound = Audio::cSoundManager::Get();
        if (sound && gDetailSettings.mVideos.Value())
            sound->PlayStream("frontend", int(Audio::eStreamKind::FrontEndMusic));
    }
    EnterFrontEndMenus(true);
}

// Every text of a notice is a value of the alert: the message is formatted as it is shown.
bool AnnouncePendingTrackTimes()
{
    const bool several = LocalPlayers::OrderCount() > 1;
    for (int32_t i = 0; i < LocalPlayers::OrderCount(); ++i)
    {
        PlayerProfile& profile = GetPlayerProfile(LocalPlayers::OrderPort(i));
        for (int32_t track = 0; track < kTrackCount; ++track)
        {
            TrackTimeEntry& entry = profile.mTrackTimes[track];
            if (!entry.mPending)
                continue;
            entry.mPending = 0;
            const TrackData* data = GetTrackData(track);
            const std::string location = data ? data->mLocationName.Text() : "";
            char time[32];
            FormatRaceTime(time, sizeof time, entry.mTime, 2, 0);
            AlertText message(several ? "%(%s%s%s)s" : "%(%s%s)s");
            int32_t arg = 0;
            if (several)
                message.mArguments[arg++] = sFormatArg(profile.mName);
            message.mArguments[arg++] = sFormatArg(location.c_str());
            message.mArguments[arg++] = sFormatArg(time);
            message.mArguments[arg] =
                sFormatArg(LanguageTable::GetString(several ? TextId::kPlayerNewBestTime : TextId::kNewBestTime));
            DebugPrintf("Notice: %s set a new best time at track %d: %s\n", profile.mName, track, time);
            ShowMessage(message, &NoticeSeen, -1);
            return true;
        }
    }
    return false;
}

bool AnnounceReachedGoal()
{
    char text[kGoalTextSize];
    if (!CheckUnlockGoals(true, text))
        return false;
    AlertText message("%s");
    message.mArguments[0] = sFormatArg(text);
    DebugPrintf("Notice: %s\n", text);
    ShowMessage(message, &NoticeSeen, -1);
    return true;
}

} // namespace

bool ShowPendingNotice()
{
    if (ShowOwedSaveNotice(&NoticeSeen))
        return true;
    if (!AnnouncePendingTrackTimes() && !AnnounceReachedGoal())
        return false;
    // A notice is shown once: what it cleared is kept at once.
    SaveChangedProfiles(nullptr, nullptr);
    return true;
}
