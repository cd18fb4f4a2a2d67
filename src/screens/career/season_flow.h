#pragma once
// The steps the career and the championship mode share between the menus and the sessions: their
// questions, the screens' data, the season's seed, the schedule's choices, the results and options menus,
// the launch of a session and the session just ridden taken into the record.
#include "screens/career/season_screens.h"
#include "screens/career/season_sessions.h"
#include "screens/framework/alert_screen.h"
#include "screens/front_end/front_end_menus.h"

#include "game/season/running_season.h"

#include <cstdint>

struct PlayerProfile;

/// The acting player's profile slot, whose profile the season's menus serve, and that profile.
int32_t SeasonSlot();
PlayerProfile& SeasonProfile();
/// Yes and No, "No" the default and Back answering it.
AlertAnswers SeasonYesNo();
sSeasonScreenData SeasonScreenData(eSeasonKind kind, int32_t slot, int32_t selection, int32_t table = 0);
/// The draws of a season follow from the profile's name, the kind and the season number, so a season
/// ridden again by the same profile meets the same field.
uint32_t SeasonSeed(const PlayerProfile& profile, eSeasonKind kind, int season);
/// The track of the record's current round (the last round once the season is through).
int32_t SeasonRoundTrack(eSeasonKind kind, const ChampionshipState& state);

/// The session just ridden into the record: practice ridden, a qualifying that left no table simulated,
/// a race whose points went in closing its round, a race quit marked. Returns whether the race was quit.
/// `flow` names the season in the debug line.
bool TakeSeasonSession(ChampionshipState& state, eSeasonKind kind, eSeasonSession session, int32_t slot,
                       const char* flow);
/// A round skipped: a simulated race without the player. Returns whether the season is finished.
bool SkipSeasonRound(ChampionshipState& state, eSeasonKind kind, int32_t slot, int lapsChoice);
/// With "debug/career/enable_round_skip" on, a season just begun simulates its rounds up to
/// "debug/career/round_to_skip_to"; with "debug/career/Fake Results" on the player is placed in them at
/// "debug/career/Player Position", else he is not classified.
void SkipRoundsForDebug(ChampionshipState& state, eSeasonKind kind, int32_t slot, int lapsChoice);

/// A session of the current round on the profile slot's own port.
sSeasonSessionStart SeasonSessionStart(eSeasonKind kind, eSeasonSession session, int32_t slot, int lapsChoice,
                                       int qualifyingMinutes);
/// Sets up the session and leaves the menus for it; the pending word names it until the menus take it
/// back. False, nothing changed, when the session cannot be set up.
bool LaunchSeasonSessionFrom(const sSeasonSessionStart& start, int32_t& pendingSession, eMenuState state);

/// What a flow does for the schedule's choices.
struct sSeasonFlowActions
{
    void (*mShowStatus)() = nullptr;
    void (*mShowOptions)() = nullptr;
    void (*mStartSession)(eSeasonSession) = nullptr;
    ScreenCallback mSkipAnswered = nullptr;
    ScreenCallback mResultsShown = nullptr;
    void (*mShowChallenges)() = nullptr; ///< None: the round has no challenges
};
/// The round's schedule, its choices acted on by the flow's actions: back to the status, the options, a
/// session, the skip question or the results menu.
void ShowSeasonScheduleFor(const sSeasonFlowActions& actions, eSeasonKind kind, int32_t slot, int32_t selection);

/// The results menu: qualifying, race and standings of every round; `shown` hears the results screen.
void ShowSeasonResultsMenu(eSeasonKind kind, int32_t slot, ScreenCallback shown);
/// Asks for a restart of the season, or for the next season once the last round is reached.
void AskSeasonRestart(const ChampionshipState& state, eSeasonKind kind, ScreenCallback answered);

/// The season's options menu: the laps of a race and the player options, with the credits item first
/// when `distributeCredits` is given.
void ShowSeasonOptionsMenu(int32_t titleId, int32_t& laps, void (*distributeCredits)());
