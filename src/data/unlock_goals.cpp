#include "data/unlock_goals.h"

#include "data/game_tables.h"
#include "data/player_profile.h"
#include "data/profile_slots.h"
#include "data/split_times.h"
#include "data/unlocks.h"

#include "core/debug_output.h"
#include "core/format.h"
#include "core/language_table.h"
#include "game/settings/career_settings.h"
#include "gen/text_ids.h"

#include <algorithm>
#include <array>
#include <string>

namespace
{

constexpr int kGoalRiders[] = {3, 6, 10, 13, 17, 20, 24, 27, 31, 34, 38};
constexpr int kGoalRiderWins[] = {1, 2, 3, 4, 6, 8, 10, 12, 15, 18, 21};
constexpr int kStreetClassBit = kClassBit + 1;
constexpr int kRatingGoalLevel = 80;
// How far from the rating goal the list starts showing it.
constexpr int kRatingReach = 10;

std::array<UnlockableGoal, kGoalCount> BuildGoals()
{
    std::array<UnlockableGoal, kGoalCount> goals{};
    int at = 0;
    auto add = [&](eGoalKind kind, eGoalCondition condition, int amount, int unlock, int track) {
        UnlockableGoal& goal = goals[size_t(at)];
        goal.mIndex = at++;
        goal.mKind = kind;
        goal.mCondition = condition;
        goal.mAmount = amount;
        goal.mUnlock = unlock;
        goal.mTrack = track;
    };
    for (int n = 0; n < 12; ++n)
        add(eGoalKind::TrackVariant, eGoalCondition::Podium, 0, TrackVariantBit(6 + n, 0), 5 + n);
    for (int n = 0; n < 13; ++n)
        add(eGoalKind::TrackVariant, eGoalCondition::Podium, 0, TrackVariantBit(22 + n, 0), 21 + n);
    for (int n = 0; n < 17; ++n)
        add(eGoalKind::TrackVariant, eGoalCondition::TimeTrialLap, 0, TrackVariantBit(18 + n, kFlipReversed), 18 + n);
    for (int n = 0; n < 11; ++n)
        add(eGoalKind::Rider, eGoalCondition::RaceWins, kGoalRiderWins[n], kRiderBit + kGoalRiders[n], -1);
    for (int n = 0; n < 24; ++n)
        add(eGoalKind::CustomLivery, eGoalCondition::MedalPoints, 2 * (n + 1), kCustomLiveryBit + 3 + n, -1);
    add(eGoalKind::Class, eGoalCondition::StreetWins, 3, kStreetClassBit, -1);
    add(eGoalKind::Difficulty, eGoalCondition::Rating, kRatingGoalLevel, 0, -1);
    // The films: circuits, street courses, bikes, riders. They set no unlock bit.
    add(eGoalKind::Video, eGoalCondition::RaceWins, 5, 0, -1);
    add(eGoalKind::Video, eGoalCondition::MedalPoints, 12, 0, -1);
    add(eGoalKind::Video, eGoalCondition::MedalPoints, 30, 0, -1);
    add(eGoalKind::Video, eGoalCondition::RaceWins, 25, 0, -1);
    for (int film = 0; film < kGoalFilmCount; ++film)
        goals[size_t(kRatingGoal + 1 + film)].mVideo = film;
    return goals;
}

const std::array<UnlockableGoal, kGoalCount> kGoals = BuildGoals();

// The film goal whose announcement is up, until it is accepted.
struct sAnnouncedVideo
{
    int mSlot = -1;
    int mGoal = -1;
};
sAnnouncedVideo gAnnouncedVideo;

bool TestBit(const uint32_t* bits, int n)
{
    return (bits[n / 32] >> (n % 32) & 1u) != 0;
}
void SetBit(uint32_t* bits, int n)
{
    bits[n / 32] |= 1u << (n % 32);
}

const char* TrackName(int trackId)
{
    const TrackData* track = GetTrackData(trackId);
    return track && track->mName.Text() ? track->mName.Text() : "";
}

const char* RiderName(int rider)
{
    const BuiltInRiderData* data = GetBuiltInRiderData(rider);
    return data && data->mName.Text() ? data->mName.Text() : "";
}

/// The bike and paint of the livery with that custom livery number, as the rider picker names a livery;
/// the number counted from 1 when no loaded livery has it.
std::string LiveryName(int number)
{
    for (const auto& livery : GameTables().mBikeLiveries)
    {
        if (!livery || livery->mCustomLivery != number)
            continue;
        const BikeModelData* model = GetBikeModelData(livery->mModel.mIndex);
        if (!model)
            break;
        return std::string(model->mManufacturer.Text()) + " " + model->mModel.Text() + ", " +
               livery->mShortDescription.Text();
    }
    return std::to_string(number + 1);
}

void FormatText(char (&out)[kGoalTextSize], int32_t textId)
{
    CopySavedText(out, LanguageTable::GetString(textId));
}

// A goal's texts go through the formatter, which cuts at a character boundary.
template <typename... A>
void FormatText(char (&out)[kGoalTextSize], int32_t textId, const char* format, const A&... args)
{
    const char* sentence = LanguageTable::GetString(textId);
    StrFormat(out, format, args..., sentence ? sentence : "");
}

int StreetWinTracks(const PlayerProfile& profile)
{
    int tracks = 0;
    for (int track = kChampionshipCircuits; track < kTrackCount; ++track)
        tracks += profile.mTrackWins[track] > 0 ? 1 : 0;
    return tracks;
}

} // namespace

void UnlockableGoal::Text(char (&out)[kGoalTextSize]) const
{
    switch (mCondition)
    {
    case eGoalCondition::Podium: FormatText(out, TextId::kGoalPodium, "%(%s)s", TrackName(mTrack)); break;
    case eGoalCondition::TimeTrialLap: {
        // Race steps of 1/60 s as m:ss.hh.
        const int32_t steps = GoalLapTime(mTrack);
        char time[32];
        StrFormat(time, "%d:%02d.%02d", steps / 3600, steps / 60 % 60, steps % 60 * 100 / 60);
        FormatText(out, TextId::kGoalLapWithin, "%(%s%s)s", TrackName(mTrack), time);
        break;
    }
    case eGoalCondition::RaceWins: FormatText(out, TextId::kGoalWinRaces, "%(%d)s", mAmount); break;
    case eGoalCondition::MedalPoints: FormatText(out, TextId::kGoalMedalPoints, "%(%d)s", mAmount); break;
    case eGoalCondition::StreetWins: FormatText(out, TextId::kGoalStreetWins); break;
    case eGoalCondition::Rating: FormatText(out, TextId::kGoalRating, "%(%d)s", mAmount); break;
    }
}

bool UnlockableGoal::Announcement(char (&out)[kGoalTextSize]) const
{
    switch (mKind)
    {
    case eGoalKind::TrackVariant:
        FormatText(out, TextId::kAnnounceTrack, "%(%s)s", TrackName(mUnlock % 35));
        return true;
    case eGoalKind::Rider:
        FormatText(out, TextId::kAnnounceRider, "%(%s)s", RiderName(mUnlock - kRiderBit));
        return true;
    case eGoalKind::CustomLivery:
        FormatText(out, TextId::kAnnounceLivery, "%(%s)s", LiveryName(mUnlock - kCustomLiveryBit).c_str());
        return true;
    case eGoalKind::Class: FormatText(out, TextId::kAnnounceStreetSeason); return true;
    case eGoalKind::Difficulty: FormatText(out, TextId::kAnnounceHardest); return true;
    case eGoalKind::Video:
        FormatText(out, TextId::kAnnounceFilm, "%(%s)s", LanguageTable::GetString(GoalFilmTitle(mVideo)));
        return true;
    }
    out[0] = '\0';
    return false;
}

bool UnlockableGoal::Reached(const PlayerProfile& profile) const
{
    return TestBit(profile.mGoalsReached, mIndex);
}

bool UnlockableGoal::ConditionHolds(const PlayerProfile& profile) const
{
    switch (mCondition)
    {
    case eGoalCondition::Podium: return profile.mBestPlace[mTrack] >= 1 && profile.mBestPlace[mTrack] <= 3;
    case eGoalCondition::TimeTrialLap: {
        const int32_t limit = GoalLapTime(mTrack);
        const int32_t best = profile.mTimeTrialBest[mTrack];
        return limit > 0 && best >= 1 && best <= limit;
    }
    case eGoalCondition::RaceWins: return profile.mRacesWon >= mAmount;
    case eGoalCondition::MedalPoints: return CountChallengeMedals(profile) >= mAmount;
    case eGoalCondition::StreetWins: return StreetWinTracks(profile) >= mAmount;
    case eGoalCondition::Rating: return RatingCurve(profile.mBestRating) >= mAmount;
    }
    return false;
}

void UnlockableGoal::Unlock(PlayerProfile& profile) const
{
    SetBit(profile.mGoalsReached, mIndex);
    if (mKind == eGoalKind::Difficulty)
        profile.mFlags |= PlayerProfile::kHardestDifficultyBit;
    else if (mKind != eGoalKind::Video)
        SetUnlockBit(profile.mUnlockBits, mUnlock);
    if (mKind == eGoalKind::TrackVariant && mUnlock < kTrackCount)
        profile.mTrackUnlocked[mUnlock] = 1;
}

const UnlockableGoal* UnlockableGoals(int& count)
{
    count = kGoalCount;
    return kGoals.data();
}

int RatingCurve(float rating)
{
    return std::clamp(int(101.0f - SeedFromRating(rating) + 0.5f), 1, 100);
}

int CountChallengeMedals(const PlayerProfile& profile)
{
    int points = 0;
    // The last row is the training row, which earns no medal points.
    for (int row = 0; row < kChallengeRows - 1; ++row)
        for (const sChallengeResult& result : profile.mChallenges[row])
            points += std::clamp(result.mMedal, 0, 3);
    return points;
}

int32_t GoalLapTime(int trackId)
{
    const int32_t reference = SplitTimesOfTrack(trackId).mLap;
    return reference > 0 ? reference + reference * 3 / 100 : 0;
}

bool HasPendingGoalVideo()
{
    for (int slot = 0; slot < kMaxLocalPlayers; ++slot)
    {
        const ProfileSlot& player = GetProfileSlot(slot);
        if (player.mState != eSlotState::Playing)
            continue;
        for (const UnlockableGoal& goal : kGoals)
            if (goal.mVideo >= 0 && (goal.Reached(player.mProfile) || goal.ConditionHolds(player.mProfile)) &&
                !TestBit(player.mProfile.mGoalsAnnounced, goal.mIndex))
                return true;
    }
    return false;
}

bool AcceptGoalVideoAnnouncement()
{
    const sAnnouncedVideo announced = gAnnouncedVideo;
    gAnnouncedVideo = {};
    if (announced.mSlot < 0 || announced.mGoal < 0)
        return false;
    ProfileSlot& player = GetProfileSlot(announced.mSlot);
    if (player.mState != eSlotState::Playing)
        return false;
    SetBit(player.mProfile.mGoalsAnnounced, announced.mGoal);
    DebugPrintf("%s has seen the announcement of goal %d's film\n", player.mProfile.mName, announced.mGoal);
    return true;
}

bool IsGoalVideoAvailable(int video)
{
    if (video < 0 || video >= kGoalFilmCount)
        return false;
    if (gCareerSettings.mUnlocks.mVideos.Value())
        return true;
    for (int slot = 0; slot < kMaxLocalPlayers; ++slot)
    {
        const ProfileSlot& player = GetProfileSlot(slot);
        if (player.mState != eSlotState::Playing)
            continue;
        for (const UnlockableGoal& goal : kGoals)
            if (goal.mVideo == video && goal.Reached(player.mProfile))
                return true;
    }
    return false;
}

int32_t GoalFilmTitle(int video)
{
    constexpr int32_t kTitles[kGoalFilmCount] = {TextId::kFilmCircuits, TextId::kFilmStreetCourses, TextId::kFilmBikes,
                                                 TextId::kFilmRiders};
    return video >= 0 && video < kGoalFilmCount ? kTitles[video] : 0;
}

bool CheckUnlockGoals(bool announce, char (&out)[kGoalTextSize])
{
    bool announced = false;
    out[0] = '\0';
    for (int slot = 0; slot < kMaxLocalPlayers; ++slot)
    {
        ProfileSlot& player = GetProfileSlot(slot);
        if (player.mState != eSlotState::Playing)
            continue;
        for (const UnlockableGoal& goal : kGoals)
        {
            if (goal.Reached(player.mProfile) || !goal.ConditionHolds(player.mProfile))
                continue;
            goal.Unlock(player.mProfile);
            char text[kGoalTextSize];
            goal.Announcement(text);
            DebugPrintf("%s unlocked goal %d: %s\n", player.mProfile.mName, goal.mIndex, text);
        }
        // The race unlocks what it reached before the menus follow; the menus announce each goal once, in
        // goal order, whichever of the two unlocked it.
        for (const UnlockableGoal& goal : kGoals)
        {
            if (!announce || announced || !goal.Reached(player.mProfile) ||
                TestBit(player.mProfile.mGoalsAnnounced, goal.mIndex))
                continue;
            char text[kGoalTextSize];
            if (!goal.Announcement(text) || !text[0])
                continue;
            // A film's announcement is marked once it is accepted (AcceptGoalVideoAnnouncement).
            if (goal.mVideo >= 0)
                gAnnouncedVideo = {slot, goal.mIndex};
            else
                SetBit(player.mProfile.mGoalsAnnounced, goal.mIndex);
            CopySavedText(out, text);
            announced = true;
        }
    }
    return announced;
}

int BuildOpenGoalList(const UnlockableGoal** list, int size, const PlayerProfile& profile, int track, eGameMode mode)
{
    int count = 0;
    const bool timeTrial = mode == eGameMode::TimeTrial;
    for (const UnlockableGoal& goal : kGoals)
    {
        if (count >= size)
            return count;
        if (goal.mTrack != track || track < 0 || goal.Reached(profile) || goal.ConditionHolds(profile))
            continue;
        if ((goal.mCondition == eGoalCondition::TimeTrialLap) == timeTrial)
            list[count++] = &goal;
    }
    const UnlockableGoal& rating = kGoals[kRatingGoal];
    if (count < size && !rating.Reached(profile) && RatingCurve(profile.mRating) + kRatingReach >= rating.mAmount)
        list[count++] = &rating;
    return count;
}

bool FindUnlockableText(eGoalKind kind, int key, char (&out)[kGoalTextSize])
{
    for (const UnlockableGoal& goal : kGoals)
        if (goal.mKind == kind && (kind == eGoalKind::Difficulty || goal.mUnlock == key))
        {
            goal.Text(out);
            return true;
        }
    out[0] = '\0';
    return false;
}
