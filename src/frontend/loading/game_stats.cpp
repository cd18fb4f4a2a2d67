#include "frontend/loading/game_stats.h"

#include "core/format.h"
#include "core/language_table.h"
#include "core/str.h"
#include "data/game_tables.h"
#include "data/player_profile.h"
#include "data/unlock_goals.h"
#include "frontend/format/time_format.h"
#include "game/race/race_load.h"
#include "game/season/running_season.h"
#include "game/settings/game_settings.h"
#include "gen/text_ids.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>

namespace Pigmo2
{
namespace
{

BoolTweakVariable gStatsEnabled{true, "gamestats/enable"};

cGameStatsManager gGameStats;

constexpr int32_t kChampionshipCircuits = 18;
constexpr int32_t kTrackBits = 8;
constexpr int32_t kTrainingLessons = 5;

const char* Text(int32_t id)
{
    const char* s = LanguageTable::GetString(id);
    return s ? s : "";
}

/// The place of a local profile slot in a table of 25, -1 when it is not there.
int32_t PlaceIn(const StandingsEntry (&table)[kStandingsEntries], int32_t slot)
{
    for (int32_t i = 0; i < kStandingsEntries; ++i)
        if (table[i].mKind == eStandingsKind::Profile && table[i].mCompetitor == slot)
            return i;
    return -1;
}

} // namespace

void cGameStat::SetInt(int32_t value)
{
    mKind = eKind::Int;
    mValue = value;
}

void cGameStat::SetIntRef(const int32_t* value)
{
    mKind = eKind::IntRef;
    mValue = value;
}

void cGameStat::SetFloat(float value)
{
    mKind = eKind::Float;
    mValue = value;
}

void cGameStat::SetFloatRef(const float* value)
{
    mKind = eKind::FloatRef;
    mValue = value;
}

void cGameStat::SetText(const char* text)
{
    mKind = eKind::Text;
    StrCopy(mText, text ? text : "");
}

void cGameStat::SetNotAvailable()
{
    mKind = eKind::NotAvailable;
}

const char* cGameStat::Format()
{
    switch (mKind)
    {
    case eKind::Int: StrFormat(mText, sizeof mText, "%d", int(std::get<int32_t>(mValue))); break;
    case eKind::IntRef:
        if (const int32_t* p = std::get<const int32_t*>(mValue))
            StrFormat(mText, sizeof mText, "%d", int(*p));
        else
            StrCopy(mText, "N/A");
        break;
    case eKind::Float: StrFormat(mText, sizeof mText, "%.2f", double(std::get<float>(mValue))); break;
    case eKind::FloatRef:
        if (const float* p = std::get<const float*>(mValue))
            StrFormat(mText, sizeof mText, "%.2f", double(*p));
        else
            StrCopy(mText, "N/A");
        break;
    case eKind::Text: break;
    case eKind::NotAvailable:
    default: StrCopy(mText, "N/A"); break;
    }
    return mText;
}

cGameStatsManager::cGameStatsManager()
{
    InitStats();
    InitGroups();
}

cGameStatsManager& cGameStatsManager::Get()
{
    return gGameStats;
}

void cGameStatsManager::InitStats()
{
    static constexpr int32_t kFirstCaptions[5] = {2634, 2632, 2633, 2635, 2636};
    for (int32_t i = 0; i < kStats; ++i)
        mStats[i].SetCaptionId(0);
    for (int32_t i = 0; i < 5; ++i)
        mStats[i].SetCaptionId(kFirstCaptions[i]);
    for (int32_t i = 5; i <= 12; ++i)
        mStats[i].SetCaptionId(2637 + (i - 5));
    for (int32_t i = 13; i <= 18; ++i)
        mStats[i].SetCaptionId(2647 + (i - 13));
    for (int32_t i = 23; i <= 28; ++i)
        mStats[i].SetCaptionId(2662 + (i - 23));
    for (int32_t i : {0, 1, 2, 3, 4, 23, 24, 25, 26, 27, 28})
        mStats[i].SetInt(0);
}

void cGameStatsManager::InitGroups()
{
    for (auto& group : mGroups)
        std::fill(std::begin(group), std::end(group), -1);
    static constexpr int32_t kTable[kGroups][kGroupSlots] = {
        {0, 2, 1, 3, -1},     {5, 6, 7, 8, 9},      {10, 11, 12, -1, -1}, {18, 17, 13, 15, -1}, {18, 17, 13, 15, -1},
        {13, 15, 16, 18, -1}, {-1, -1, -1, -1, -1}, {23, 24, -1, -1, -1}, {25, 26, 27, -1, -1}, {-1, -1, -1, -1, -1},
    };
    for (int32_t g = 0; g < kGroups; ++g)
        for (int32_t s = 0; s < kGroupSlots; ++s)
            mGroups[g][s] = kTable[g][s];
}

void cGameStatsManager::Refresh()
{
    const int32_t slot = CurrentProfileSlot();
    const PlayerProfile* profile = slot >= 0 ? &GetPlayerProfile(slot) : nullptr;
    const int32_t track = RaceTrackId();
    const bool knownTrack = track >= 0 && track < kTrackCount;

    for (int32_t k = 0; k < kTrackBits; ++k)
    {
        const bool set =
            profile && knownTrack && track < kChampionshipCircuits && (profile->mAchievements[track] & (1u << k)) != 0;
        mStats[5 + k].SetText(Text(set ? TextId::kYes : TextId::kNo));
    }

    // Gold, silver and bronze over the challenge rows, then the training lessons passed.
    int32_t medals[4] = {};
    int32_t lessons = 0;
    if (profile)
    {
        for (int32_t row = 0; row < kChallengeRows - 1; ++row)
            for (const sChallengeResult& result : profile->mChallenges[row])
                if (result.mMedal >= 1 && result.mMedal <= 3)
                    ++medals[result.mMedal];
        for (int32_t i = 0; i < kTrainingLessons; ++i)
            lessons += profile->mChallenges[kChallengeRows - 1][i].mMedal != 0 ? 1 : 0;
    }
    mStats[0].SetInt(medals[3]);
    mStats[2].SetInt(medals[2]);
    mStats[1].SetInt(medals[1]);
    mStats[3].SetInt(lessons);

    char time[cGameStat::kTextSize];
    const int32_t best = profile && knownTrack ? profile->mTrackTimes[track].mTime : 0;
    FormatRaceTime(time, sizeof time, best, 2, best > 0 ? 0 : kNoTime);
    mStats[18].SetText(time);

    if (gStatsEnabled.Value())
    {
        if (!profile)
        {
            mStats[13].SetText("--");
            mStats[14].SetText(Text(TextId::kLevel));
            mStats[15].SetInt(0);
            mStats[16].SetInt(0);
        }
        else
        {
            // The record in play: the running season's (a career class or the championship mode), else the
            // championship mode's.
            const ChampionshipState* running = RunningSeasonProfile() == profile ? RunningSeasonRecord() : nullptr;
            const ChampionshipState& ch = running ? *running : profile->mChampionship;
            const int32_t kind = ch.mGameType == 1 ? 1 : 0;
            const int32_t rounds = kind == 0 ? kKvRounds : kExRounds;
            const int32_t run = std::clamp(ch.mCompletedRounds, 0, rounds);
            const int32_t pos = run > 0 ? PlaceIn(ch.mRounds[run - 1].mRace, slot) : -1;
            int32_t gap = 0;
            int32_t gapText = TextId::kAhead;
            if (pos == 0)
                gap = PointsForPosition(0, kind) - PointsForPosition(1, kind);
            else if (pos > 0)
            {
                gap = PointsForPosition(0, kind) - PointsForPosition(pos, kind);
                gapText = TextId::kBehind;
            }
            if (gap == 0)
                mStats[14].SetText(Text(TextId::kLevel));
            else
            {
                char line[cGameStat::kTextSize];
                StrFormat(line, sizeof line, "%d %s", int(gap), Text(gapText));
                mStats[14].SetText(line);
            }
            if (pos >= 0)
                mStats[13].SetInt(pos + 1);
            else
                mStats[13].SetText("--");
            mStats[15].SetInt(rounds - run);
            const int32_t standing = PlaceIn(ch.mStandings, slot);
            mStats[16].SetInt(standing >= 0 ? standing + 1 : (kind == 0 ? 20 : 16));
        }
        mStats[17].SetText(Text(gGameSettings.IsRainy() ? TextId::kWeatherRainy : TextId::kWeatherSunny));
    }

    mStats[23].SetInt(profile ? profile->mRacesStarted : 0);
    mStats[24].SetInt(profile ? profile->mRacesFinished : 0);
    mStats[25].SetInt(profile ? profile->mRacesWon : 0);
    mStats[26].SetInt(profile ? profile->mPodiums : 0);
    mStats[27].SetInt(profile ? profile->mFastestLaps : 0);
    mStats[28].SetInt(profile ? profile->mRacesLeftEarly : 0);
}

cGameStat& cGameStatsManager::GetStat(int32_t index)
{
    return mStats[std::clamp(index, 0, kStats - 1)];
}

cGameStat* cGameStatsManager::GetGroupStat(int32_t group, int32_t slot)
{
    if (group < 0 || group >= kGroups || slot < 0 || slot >= kGroupSlots)
        return nullptr;
    const int32_t index = mGroups[group][slot];
    return index >= 0 && index < kStats ? &mStats[index] : nullptr;
}

int32_t cGameStatsManager::CountGroupStats(int32_t group) const
{
    if (group < 0 || group >= kGroups)
        return 0;
    int32_t n = 0;
    while (n < kGroupSlots && mGroups[group][n] >= 0)
        ++n;
    return n;
}

} // namespace Pigmo2
