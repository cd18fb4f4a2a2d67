#pragma once
// The race's scorings beside lap racing: the stunt points of every bike in a stunt race, and the tag
// scores of the bikes that take part in a tag race. docs/race-rules.md states both.
#include "game/race/arcade_score.h"
#include "game/race/pit_box.h"
#include "game/settings/game_settings.h"

#include <cstdint>
#include <vector>

class cRace;
class cRaceBike;

/// The scorings' state of one race.
struct sRaceScoring
{
    std::vector<cArcadeScore> mArcade;   ///< One per bike in a stunt race; empty otherwise
    int32_t mHumanLap = 1;               ///< The lap last counted for any human bike
    std::vector<sPitBoxWatch> mPitBoxes; ///< By bike, in practice and qualifying
};

/// Whether a bike takes part in a tag: every human one, or every bike when no human rides.
bool TakesPartInTag(const cRaceBike& bike, bool anyHuman);
/// A tag score as the tag mode shows it: as it is for ownership, per section for king of the hill, per
/// other participant for monopoly; 0 when there is nothing to divide by.
int32_t TagScoreScale(int32_t score, eTagMode mode, int sections, int participants);
/// The text id naming a tag mode.
int32_t TagModeTextId(eTagMode mode);
/// The tag points of one second: by the mode, from each section's owner (a bike index, -1 for none) and
/// where each participant rides (its section, -1 for none). Adds to scores, by bike index; bikes that do
/// not take part, or have finished, get nothing.
void AddTagSecond(const std::vector<int32_t>& owners, eTagMode mode, const std::vector<bool>& participant,
                  const std::vector<int32_t>& sectionOf, const std::vector<bool>& finished,
                  std::vector<int32_t>& scores);

/// Every reset of the race: the scores start from nothing and the tag's participants are chosen.
void ResetRaceScoring(cRace& race);
/// One race step, after the bikes and the standings; nothing while a replay is watched.
void StepRaceScoring(cRace& race);
/// The tag score of a bike as the HUD and the results show it.
int32_t ShownTagScore(const cRace& race, const cRaceBike& bike);
