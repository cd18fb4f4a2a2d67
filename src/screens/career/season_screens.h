#pragma once
// The screens of a season between its sessions: the status hub, the round's schedule, the results of
// every round, the completion popup and the credits film. The season's flow shows them and acts on what
// they report; these screens only draw the record and offer its choices.
#include "screens/framework/menu_screen.h"

#include "game/season/season.h"

#include <cstdint>

struct sSeasonScreenData : tScreenData<sSeasonScreenData, sMenuDescription>
{
    eSeasonKind mKind = eSeasonKind::Championship;
    int32_t mProfileSlot = 0;
    int32_t mTable = 0; ///< Results screen: 0 qualifying, 1 race, 2 standings
};

/// What the status screen's items report.
namespace StatusResult
{
constexpr int32_t kSchedule = 0;
constexpr int32_t kWorkshop = 1;
constexpr int32_t kCredits = 2;
constexpr int32_t kRiderLook = 3;
constexpr int32_t kResults = 4;
constexpr int32_t kRestart = 5;
} // namespace StatusResult

/// The schedule's items, by index.
namespace ScheduleItem
{
constexpr int32_t kChallenges = 0;
constexpr int32_t kPractice = 1;
constexpr int32_t kQualifying = 2;
constexpr int32_t kRace = 3;
constexpr int32_t kSkip = 4;
constexpr int32_t kSetup = 5;
constexpr int32_t kResults = 6;
constexpr int32_t kCount = 7;
} // namespace ScheduleItem
/// The schedule's extra action (the race options).
inline constexpr int32_t kScheduleOptions = 100;

/// The record a season screen shows; null when its profile slot is empty.
ChampionshipState* SeasonScreenRecord(const sSeasonScreenData& data);

/// Which schedule items may be chosen at the record's stage (see the schedule's action list).
struct sScheduleChoices
{
    bool mSelectable[ScheduleItem::kCount] = {};
    bool mChallengesShown = false; ///< False: item 0 is an empty, greyed line
    bool mReplay = false;          ///< Completed rounds differ from the current round: only item 0 and results
};
sScheduleChoices ScheduleChoices(const ChampionshipState& state, eSeasonKind kind);

/// The table a round of the results screen shows (0 qualifying, 1 race, 2 standings), or null for none.
const StandingsEntry (*ResultsTableOf(const ChampionshipState& state, int round, int table))[kStandingsEntries];

/// The status screen object, for finding it in a layer's history.
const Screen* SeasonStatusScreenObject();
const Screen* SeasonScheduleScreenObject();
void ShowSeasonStatus(ScreenCallback callback, const sSeasonScreenData& data);
void ShowSeasonSchedule(ScreenCallback callback, const sSeasonScreenData& data);
/// Rebuilds the shown schedule's list after the record changed.
void RefreshSeasonSchedule();
/// Results: 0 when backed out of, 1 when accepted on a finished season.
void ShowSeasonResults(ScreenCallback callback, const sSeasonScreenData& data);
void ShowSeasonCompleted(ScreenCallback callback, const sSeasonScreenData& data);
/// The credits film after a podium finish, else nothing; reports 0 when it ends or is skipped.
void ShowSeasonCreditsFilm(ScreenCallback callback, int finalPlace);

/// The small font size of the menus.
float SeasonSmallFont();
/// A box of lines on the popup panel in one or two columns, its top at y; returns the y below it.
float DrawSeasonInfoBox(float left, float right, float y, const char* const* lines, int count, float line, int columns);
