#include "game/race/race_standings.h"

#include "core/format.h"
#include "core/language_table.h"
#include "core/str.h"
#include "frontend/format/time_format.h"
#include "gen/text_ids.h"
#include "tweak/tweak.h"

#include <algorithm>

namespace
{

constexpr int kTimeDecimals = 2;
constexpr uint32_t kMaxLapsBehind = 3;
// A clamp of 0 is allowed by the setting; below this the expected result is a step at equal ratings.
constexpr float kSmallestClamp = 1e-6f;

struct sRatingTuning
{
    FloatTweakVariable mRace{25.0f, "game/elo/race", 0.0f, 10000.0f};
    FloatTweakVariable mDiffClamp{200.0f, "game/elo/diff_clamp", 0.0f, 10000.0f};
};
sRatingTuning gRating;

bool IsAi(const cRaceBike& bike)
{
    return bike.Type() == eBikeType::Ai || bike.Type() == eBikeType::AiNet;
}

bool TakesPart(const cRaceBike& bike, eScoringMode scoring)
{
    if (scoring == eScoringMode::Stunt)
        return true;
    if (scoring == eScoringMode::ChampionshipFixedLength)
        return bike.HasFinishedRace();
    // A tag race without human riders is ridden by its computer riders alone.
    if (scoring == eScoringMode::Tag && bike.mScores.mTagParticipant)
        return true;
    return !IsAi(bike);
}

uint32_t LapsBehindOf(uint32_t word)
{
    return (word & kLapsBehindMask) >> kLapsBehindShift;
}

int GridIndex(const sStandingEntry& entry)
{
    return entry.mBike ? entry.mBike->mProgress.mGridIndex : 0;
}

void FillTexts(sRaceStandings& out)
{
    int row = 0;
    uint32_t leaderTime = 0;
    for (int i = 0; i < out.mCount && row < kStandingRows; ++i, ++row)
    {
        const sStandingEntry& entry = out.mEntries[size_t(i)];
        char* name = out.mName[row];
        char* time = out.mTime[row];
        name[0] = time[0] = 0;
        if (!entry.mBike)
            continue;
        // The field keeps its terminator: at most 79 characters of the name.
        StrCopy(name, kStandingText, entry.mBike->GameData().mFullName.Text());
        const uint32_t word = entry.mFinishingWord;
        if (row == 0)
        {
            leaderTime = word & ~kLapsBehindMask;
            FormatRaceTime(time, kStandingText, int32_t(leaderTime), kTimeDecimals, 0);
        }
        else if (const uint32_t laps = LapsBehindOf(word))
            StrFormat(time, kStandingText, "%(%d)s", int32_t(laps), LanguageTable::GetString(TextId::kLapsBehind));
        else
            FormatTimeDifference(time, kStandingText, int32_t((word & ~kLapsBehindMask) - leaderTime), kTimeDecimals,
                                 0);
    }
    for (; row < kStandingRows; ++row)
        out.mName[row][0] = out.mTime[row][0] = 0;
}

} // namespace

sRaceStandings& LastRaceStandings()
{
    static sRaceStandings standings;
    return standings;
}

uint32_t FinishingWord(const cRaceBike& bike, const sRaceProgress& leader)
{
    const int32_t time = bike.mProgress.mRaceTime > 0 ? bike.mProgress.mRaceTime : 0;
    const uint32_t laps = std::min(uint32_t(LapsBehind(leader, bike.mProgress)), kMaxLapsBehind);
    return (uint32_t(time) & ~kLapsBehindMask) | (laps << kLapsBehindShift);
}

int CompareStandings(const sStandingEntry& a, const sStandingEntry& b, eScoringMode scoring)
{
    // No racer has a separate-group setting in this build, so an empty entry goes after every bike.
    if (!a.mBike || !b.mBike)
        return a.mBike ? -1 : (b.mBike ? 1 : 0);
    if (scoring == eScoringMode::ChampionshipFixedLength && a.mFinishingWord != b.mFinishingWord)
        return a.mFinishingWord < b.mFinishingWord ? -1 : 1;
    const sBikeScores& sa = a.mBike->mScores;
    const sBikeScores& sb = b.mBike->mScores;
    if (scoring == eScoringMode::Tag && sa.mTagScore != sb.mTagScore)
        return sa.mTagScore > sb.mTagScore ? -1 : 1;
    if (scoring == eScoringMode::Stunt && sa.mStuntScore != sb.mStuntScore)
        return sa.mStuntScore > sb.mStuntScore ? -1 : 1;
    return GridIndex(a) - GridIndex(b);
}

void BuildRaceStandings(const RaceBikeList& bikes, sRaceStandings& out)
{
    out = {};
    const eScoringMode scoring = gGameSettings.mScoringMode.Get();
    const std::vector<cRaceBike*>& order = bikes.CurrentRaceOrder();
    const sRaceProgress* leader = order.empty() ? nullptr : &order.front()->mProgress;
    for (int i = 0; i < bikes.Count() && out.mCount < kStandingEntries; ++i)
    {
        const cRaceBike& bike = bikes.Bike(i);
        if (!TakesPart(bike, scoring))
            continue;
        out.mEntries[size_t(out.mCount++)] = {&bike, 0, leader ? FinishingWord(bike, *leader) : 0};
    }
    std::stable_sort(
        out.mEntries.begin(), out.mEntries.begin() + out.mCount,
        [scoring](const sStandingEntry& a, const sStandingEntry& b) { return CompareStandings(a, b, scoring) < 0; });
    int position = 0;
    for (int i = 0; i < out.mCount; ++i)
    {
        sStandingEntry& entry = out.mEntries[size_t(i)];
        if (!entry.mBike)
            continue;
        entry.mPosition = position++;
        const uint32_t laps = LapsBehindOf(entry.mFinishingWord);
        if (scoring != eScoringMode::ChampionshipFixedLength || laps == 0 || !leader)
            continue;
        for (int b = 0; b < bikes.Count(); ++b)
        {
            const cRaceBike& other = bikes.Bike(b);
            if (!other.HasFinishedRace() && uint32_t(LapsBehind(*leader, other.mProgress)) < laps)
                ++entry.mPosition;
        }
    }
    FillTexts(out);
}

void ComputeEloChanges(std::span<const bool, kEloEntrants> takesPart, std::span<const float, kEloEntrants> ratings,
                       std::span<float, kEloEntrants> changes)
{
    int n = 0;
    for (bool part : takesPart)
        n += part ? 1 : 0;
    const float sum = float(n * (n + 1) / 2);
    const float clamp = std::max(gRating.mDiffClamp.Value(), kSmallestClamp);
    const float race = gRating.mRace.Value();
    for (int i = 0; i < kEloEntrants; ++i)
    {
        changes[size_t(i)] = 0.0f;
        if (!takesPart[size_t(i)])
            continue;
        float change = 0.0f;
        for (int k = 0; k < kEloEntrants; ++k)
        {
            if (!takesPart[size_t(k)])
                continue;
            const float w = i <= k ? 1.0f : 0.0f;
            const float d = std::clamp(ratings[size_t(i)] - ratings[size_t(k)], -clamp, clamp);
            const float e = k == n - 1 ? 1.0f : (d / clamp + 1.0f) / 2.0f;
            change += (float(k + 1) * race / sum) * (w - e);
        }
        changes[size_t(i)] = change;
    }
}
