#pragma once
// The unlockable goals: what a profile must do to open a track variant, a rider, a custom livery, the
// street class or the hardest difficulty, their texts, and the check after each race that unlocks them.
#include "game/settings/game_settings.h"

#include <cstdint>

struct PlayerProfile;

enum class eGoalKind : int32_t
{
    TrackVariant = 5,
    Rider = 6,
    Video = 7,
    Difficulty = 8,
    CustomLivery = 10,
    Class = 11,
};

/// What a goal asks for.
enum class eGoalCondition : int32_t
{
    Podium,       ///< A podium place in a race at the goal's track
    TimeTrialLap, ///< A time-trial lap at the goal's track within 3 % of its reference lap
    RaceWins,     ///< The profile's race wins
    MedalPoints,  ///< Challenge medal points
    StreetWins,   ///< Wins on three different street courses
    Rating,       ///< The rating curve of the best rating
};

inline constexpr int kMaxUnlockableGoals = 200;
inline constexpr int kGoalCount = 83;
inline constexpr int kRatingGoal = 78;
inline constexpr int kGoalTextSize = 80;
inline constexpr int kGoalFilmCount = 4; ///< The films "video/extras_%d.vid" that goals open

struct UnlockableGoal
{
    int32_t mIndex = 0;
    eGoalKind mKind = eGoalKind::TrackVariant;
    eGoalCondition mCondition = eGoalCondition::Podium;
    int32_t mAmount = 0; ///< Wins, medal points or rating the condition needs
    int32_t mUnlock = 0; ///< The unlock bit it sets (the difficulty goal sets a flag bit instead)
    int32_t mTrack = -1; ///< The goal's track, -1 for none
    int32_t mVideo = -1; ///< The film it enables, -1 for none

    /// The description, cut to 80 bytes at a character boundary.
    void Text(char (&out)[kGoalTextSize]) const;
    /// The announcement shown when it unlocks; false for goals without one.
    bool Announcement(char (&out)[kGoalTextSize]) const;
    bool Reached(const PlayerProfile& profile) const;
    /// True when the condition holds for the profile now.
    bool ConditionHolds(const PlayerProfile& profile) const;
    /// Marks the goal reached and sets what it unlocks.
    void Unlock(PlayerProfile& profile) const;
};

/// The registered goals, in goal order; count receives how many there are.
const UnlockableGoal* UnlockableGoals(int& count);

/// 1 to 100: the rating shown in the lobby for a rating.
int RatingCurve(float rating);
/// Challenge medal points over the first 18 rows (gold 3, silver 2, bronze 1).
int CountChallengeMedals(const PlayerProfile& profile);
/// The lap a time-trial lap must beat at a track for its lap goal, race steps; 0 when unknown.
int32_t GoalLapTime(int trackId);

/// For each playing player, unlocks every goal whose condition now holds and logs it. With announce
/// set, the first unlocked goal's announcement goes to out; the result says whether there was one.
bool CheckUnlockGoals(bool announce, char (&out)[kGoalTextSize]);

/// True when a playing player has reached a goal with a film whose announcement is still to be accepted.
bool HasPendingGoalVideo();
/// The announcement of a goal with a film counts the film as shown once it is accepted, not when it is
/// shown: this marks the last one CheckUnlockGoals gave out. False when it gave out none.
bool AcceptGoalVideoAnnouncement();
/// Whether film `video` may be watched: a playing player has reached its goal, or "game/unlock_videos" is on.
bool IsGoalVideoAvailable(int video);
/// The title text of a film, 0 for an index outside 0 to kGoalFilmCount - 1.
int32_t GoalFilmTitle(int video);

/// Fills list with the goals of the track whose condition fits the mode and that are not met, then the
/// rating goal when it is within reach. Returns how many were listed.
int BuildOpenGoalList(const UnlockableGoal** list, int size, const PlayerProfile& profile, int track, eGameMode mode);
/// The description of the goal that unlocks key (a bit of the kind's range, or the flag for a difficulty);
/// false when no goal does.
bool FindUnlockableText(eGoalKind kind, int key, char (&out)[kGoalTextSize]);
