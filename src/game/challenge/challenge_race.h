#pragma once
// The challenge of the race being run: the set-up of a challenge race from the current entry, the
// manager made with the race and dropped with it, its step, reset and the queries of the HUD and the
// result screens. Everything here acts only in training with a current challenge.
#include "game/challenge/challenge_manager.h"

#include <string>

class cRace;
class cBoxRequirement;

/// Puts the current challenge's settings, track, trackside objects, start points and grid in place
/// (its reset values, then its "game.cfg"); false when there is no current challenge.
bool SetUpChallengeRace();
/// True in training with a current challenge.
bool ChallengeRaceActive();

/// Makes the manager and its requirements from the current settings and the challenge's files; false
/// with the file and the reason when a file is damaged. The race load calls it after the bikes exist.
bool CreateChallengeManager(const cRace& race, std::string& error);
/// One race step of the challenge, from the racing phases on.
void UpdateChallenge(const cRace& race);
void ResetChallenge();
/// The race is going: the manager and what listens to it go first.
void ReleaseChallenge();

cChallengeManager* CurrentChallengeManager();
/// The course of the current challenge, or null.
const cBoxRequirement* ChallengeCourse();
eChallengeStatus ChallengeStatus();
/// Null until the challenge fails.
const char* ChallengeFailReason();
/// The clock's seconds left; 0 without a challenge.
float ChallengeTimeLeft();
bool ChallengeInstanceGraceActive();

/// What the result screens do when the challenge passes or fails; the screens install them.
using ChallengeResultAction = void (*)();
void SetChallengeResultActions(ChallengeResultAction passed, ChallengeResultAction failed);
