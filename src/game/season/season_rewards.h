#pragma once
// What a season pays: session money and the street prize (career only), the experience credits with
// their four counters, the rating a race moves, and the level a finished season opens.
#include "game/season/season.h"

#include "data/player_profile.h"

/// Money of a race finished in place (0-based) by the player of a career season; street seasons only.
int RaceMoney(eSeasonKind kind, int level, int place);
/// Money of a qualifying the player rode, by his place; street seasons only.
int QualifyingMoney(eSeasonKind kind, int level, int place);
/// The street season's prize for a final place (0-based) at a level; 0 outside the paid places.
int StreetPrize(int level, int place);
/// The prize of a finished street season into the pending money, once per season; returns the amount.
int PayStreetPrizeOnce(ChampionshipState& state, int finalPlace, int32_t& pending);

/// The credits total: the base plus the four counters.
int CreditsTotal(const sCareerCredits& credits);
/// Credits earned since the credits screen last acknowledged them.
int CreditsUnacknowledged(const sCareerCredits& credits);
/// The credits screen's commit: the counters as they are become the acknowledged ones.
void AcknowledgeCredits(sCareerCredits& credits);
/// The credit source that grew first since the last acknowledgement, checked in the order rating,
/// medals, grades, conditions (0..3); -1 when none grew.
int GrownCreditSource(const sCareerCredits& credits);
/// The highest value one experience value may reach with a credits total.
int ExperienceCeiling(int total);

/// The credits screen's working copy of the rider's four experience values (cornering, braking, top
/// speed, acceleration) and of the credits not yet spent on them.
struct sCreditDistribution
{
    int mValues[4] = {};
    int mEntryValues[4] = {};
    int mLeft = 0;
    int mLeftAtEntry = 0;
};

/// Takes the rider's values; the credits left are the total less their sum, never below 0.
sCreditDistribution BeginCreditDistribution(const sCareerCredits& credits, const sSavedRiderData& rider);
/// One point more (step +1) or less (-1) on an experience value, within 0..ceiling and the credits left.
/// Returns whether the value moved.
bool StepExperience(sCreditDistribution& dist, int item, int step, int ceiling);
/// The credits acknowledged and the working values written to the rider.
void CommitCreditDistribution(const sCreditDistribution& dist, sCareerCredits& credits, sSavedRiderData& rider);
/// The rider's values as they were at entry.
void CancelCreditDistribution(sCreditDistribution& dist, sSavedRiderData& rider);

/// The grade credits of a race ridden and finished in place (0-based).
int GradeCredits(int place);
/// A race ridden to its end: its grade and, in the rain, the conditions credits.
void AddRaceCredits(sCareerCredits& credits, int place, bool rainy);
/// The medal counter from the best medals over all challenges: steps counted 0 none .. 3 gold.
void SetMedalCredits(sCareerCredits& credits, int medalSteps);
/// The rating counter from the best rating reached (it never falls).
void SetRatingCredits(sCareerCredits& credits, float bestRating);
/// The rating change's inputs for a round's race, in finishing order: who took part and his rating (the
/// player's own, the field's season strengths). Returns the player's place; -1 when he was not classified.
int RatingInputs(const ChampionshipState& state, int round, int playerSlot, float rating,
                 std::span<bool, kStandingsEntries> takesPart, std::span<float, kStandingsEntries> ratings);

/// The level a season finished in finalPlace (0-based) opens; -1 for none.
int LevelOpenedBySeason(const ChampionshipState& state, int finalPlace);
/// The player's final place in the standings of the last round closed; -1 when not ranked.
int FinalPlace(const ChampionshipState& state, int playerSlot);
