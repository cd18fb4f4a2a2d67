#include "game/season/season.h"

#include "game/season/season_rules.h"
#include "game/settings/career_settings.h"

#include "core/maths/random.h"
#include "data/game_tables.h"
#include "data/split_times.h"
#include "data/unlocks.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{

constexpr int kStepsPerSecond = 60; // Race steps

// Separate streams of draws, so that adding one kind of draw never moves another.
enum class eDraw : uint32_t
{
    Form = 1,
    Weather = 2,
    Qualifying = 3,
    Race = 4,
};

cRandom SeasonRandom(const ChampionshipState& state, eDraw stream, int round)
{
    uint32_t h = state.mFields.mSeed * 2654435761u;
    h ^= (uint32_t(stream) + 0x9E37u) * 40503u;
    h = (h ^ (h >> 15)) * 2246822519u;
    h ^= uint32_t(round + 1) * 3266489917u;
    h ^= h >> 13;
    return cRandom(h & 0x3FFFFFFFu, cRandom::kDefaultMultiplier);
}

float RiderRating(const BuiltInRiderData& rider, int level)
{
    const RiderSaveData& s = rider.mSaveData;
    switch (level)
    {
    case 0: return s.mEloRookie;
    case 1: return s.mEloPro;
    case 2: return s.mEloChampion;
    default: return s.mEloLegend;
    }
}

int FieldSize(eSeasonKind kind)
{
    const sSeasonRules& rules = SeasonRules();
    switch (kind)
    {
    case eSeasonKind::CareerKv: return rules.mFieldCareerKv;
    case eSeasonKind::CareerEx: return rules.mFieldCareerEx;
    default: return rules.mFieldChampionship;
    }
}

GameType StateGameType(const ChampionshipState& state)
{
    return state.mGameType == 1 ? GameType::Extreme : GameType::Kv;
}

int RoundCountOf(const ChampionshipState& state)
{
    return SeasonRoundCount(StateGameType(state));
}

// The round whose tables the next session writes.
int CurrentRound(const ChampionshipState& state)
{
    return std::clamp(int(state.mCurrentRound), 0, kChampionshipRounds - 1);
}

void SetEntry(StandingsEntry& entry, const sSessionResult& result, float value)
{
    entry = StandingsEntry{};
    entry.Set(result.mKind, result.mCompetitor, value);
    entry.mLapped = int16_t(result.mLapped);
}

bool IsPlayer(const sSessionResult& r, int playerSlot)
{
    return r.mKind == eStandingsKind::Profile && r.mCompetitor == playerSlot;
}

void AdvanceRound(ChampionshipState& state, bool challenges)
{
    const int round = CurrentRound(state);
    state.mRaceDoneBits |= 1u << round;
    state.mCompletedRounds = std::min(state.mCompletedRounds + 1, RoundCountOf(state));
    state.mCurrentRound = std::min(state.mCompletedRounds, RoundCountOf(state) - 1);
    state.mFinished = state.mCompletedRounds >= RoundCountOf(state) ? 1 : 0;
    state.mStage = int32_t(OpeningStage(state, challenges));
}

// The standings after the current round: after the last one plus this race's points, for the player
// and every field rider, raced or not.
void AwardRacePoints(ChampionshipState& state, int playerSlot)
{
    const int round = CurrentRound(state);
    const StandingsEntry(&race)[kStandingsEntries] = state.mRounds[round].mRace;
    // The player first, then the field by strength: equal points keep this order.
    std::array<sSessionResult, kStandingsEntries> rows{};
    int count = 0;
    rows[count++] = {eStandingsKind::Profile, playerSlot, 0, 0};
    std::array<int, kSeasonFieldRiders> order{};
    const int fieldCount = StrengthOrder(state, order);
    for (int rank = 0; rank < fieldCount && count < kStandingsEntries; ++rank)
        rows[count++] = {eStandingsKind::BuiltIn, state.mFields.mField[order[rank]].mRider, 0, 0};
    for (int i = 0; i < count; ++i)
    {
        const int place = PlaceInTable(race, rows[i].mKind, rows[i].mCompetitor);
        const int gained = place >= 0 ? PointsForPosition(place, state.mGameType) : 0;
        rows[i].mTime = StandingsPoints(state, round - 1, rows[i].mKind, rows[i].mCompetitor) + gained;
    }
    std::stable_sort(rows.begin(), rows.begin() + count,
                     [](const sSessionResult& a, const sSessionResult& b) { return a.mTime > b.mTime; });
    StandingsEntry(&table)[kStandingsEntries] = state.mRounds[round].mStandings;
    ClearRiderResultEntries(table);
    ClearRiderResultEntries(state.mStandings);
    for (int i = 0; i < count; ++i)
    {
        SetEntry(table[i], rows[i], float(rows[i].mTime));
        table[i].mLapped = 0;
        state.mStandings[i] = table[i];
    }
    state.mFields.mPointsAwardedBits |= 1u << round;
}

} // namespace

GameType SeasonGameType(eSeasonKind kind)
{
    return kind == eSeasonKind::CareerEx ? GameType::Extreme : GameType::Kv;
}

int SeasonRoundCount(GameType type)
{
    return type == GameType::Extreme ? kExRounds : kKvRounds;
}

int RoundTrackId(GameType type, int round)
{
    if (round < 0 || round >= SeasonRoundCount(type))
        return kNoTrack;
    return FindTrackByIndex(round, type);
}

void ResetSeason(ChampionshipState& state, const sSeasonStart& start)
{
    const GameType type = SeasonGameType(start.mKind);
    state.Reset(int(type));
    state.mDifficulty = std::clamp(start.mLevel, 0, kSeasonLevels - 1);
    state.mSeason = start.mSeasonNumber;
    state.mFields.mSeed = start.mSeed;
    // The first enabled riders of the class, in the built-in table's order (the AI list's order too).
    const int wanted = std::min(FieldSize(start.mKind), kSeasonFieldRiders);
    for (int r = 0; r < kBuiltInRiderCount && state.mFields.mFieldCount < wanted; ++r)
    {
        const BuiltInRiderData* rider = GetBuiltInRiderData(r);
        if (!rider || rider->mType != type || !rider->mEnabled || r == start.mReplacedRider)
            continue;
        state.mFields.mField[state.mFields.mFieldCount++].mRider = int8_t(r);
    }
    cRandom forms = SeasonRandom(state, eDraw::Form, 0);
    const int spread = SeasonRules().mFormSpread;
    for (int i = 0; i < state.mFields.mFieldCount; ++i)
        state.mFields.mField[i].mForm =
            int8_t(std::clamp(int(forms.NextInt() % uint32_t(2 * spread + 1)) - spread, -127, 127));
    state.mStage = int32_t(OpeningStage(state, start.mChallenges));
    RollRoundWeather(state);
}

void RollRoundWeather(ChampionshipState& state)
{
    const GameType type = StateGameType(state);
    cRandom draw = SeasonRandom(state, eDraw::Weather, 0);
    for (int round = 0; round < kChampionshipRounds; ++round)
    {
        eRoundWeather weather = eRoundWeather::Sunny;
        const TrackData* track = round < SeasonRoundCount(type) ? GetTrackData(RoundTrackId(type, round)) : nullptr;
        const int roll = int(draw.NextInt() % 100u);
        if (track)
        {
            if (roll >= track->mSunnyProbability + track->mCloudyProbability)
                weather = eRoundWeather::Rainy;
            else if (roll >= track->mSunnyProbability)
                weather = eRoundWeather::Cloudy;
            // Street courses race dry.
            if (weather == eRoundWeather::Rainy && track->mTrackType != GameType::Kv)
                weather = eRoundWeather::Cloudy;
        }
        state.mWeather[round] = uint8_t(weather);
    }
}

bool RoundIsRainy(const ChampionshipState& state, int round)
{
    return round >= 0 && round < kChampionshipRounds && state.mWeather[round] == uint8_t(eRoundWeather::Rainy);
}

float FieldStrength(const ChampionshipState& state, int fieldIndex)
{
    if (fieldIndex < 0 || fieldIndex >= state.mFields.mFieldCount)
        return 0.0f;
    const sSeasonFieldEntry& entry = state.mFields.mField[fieldIndex];
    const BuiltInRiderData* rider = GetBuiltInRiderData(entry.mRider);
    return (rider ? RiderRating(*rider, state.mDifficulty) : 0.0f) + float(entry.mForm);
}

int StrengthOrder(const ChampionshipState& state, std::span<int, kSeasonFieldRiders> order)
{
    const int count = std::min<int>(state.mFields.mFieldCount, kSeasonFieldRiders);
    for (int i = 0; i < count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.begin() + count,
                     [&](int a, int b) { return FieldStrength(state, a) > FieldStrength(state, b); });
    return count;
}

int FieldRank(const ChampionshipState& state, int rider)
{
    std::array<int, kSeasonFieldRiders> order{};
    const int count = StrengthOrder(state, order);
    for (int rank = 0; rank < count; ++rank)
        if (state.mFields.mField[order[rank]].mRider == rider)
            return rank;
    return -1;
}

eSeasonStage OpeningStage(const ChampionshipState&, bool challenges)
{
    return challenges ? eSeasonStage::Challenges : eSeasonStage::Practice;
}

eSeasonStage CurrentStage(const ChampionshipState& state)
{
    return eSeasonStage(std::clamp(int(state.mStage), 0, 4));
}

void MarkChallengesOpened(ChampionshipState& state)
{
    if (CurrentStage(state) == eSeasonStage::Challenges)
        state.mStage = int32_t(eSeasonStage::Practice);
}

void MarkPracticeRidden(ChampionshipState& state)
{
    if (CurrentStage(state) <= eSeasonStage::Practice)
        state.mStage = int32_t(eSeasonStage::Qualifying);
}

int32_t SimulatedQualifyingTime(const ChampionshipState& state, int rank, int32_t referenceLap, int32_t previous)
{
    const float base = float(referenceLap) * (1.0f + SeasonRules().mQualifyingStep * float(rank));
    cRandom draw = SeasonRandom(state, eDraw::Qualifying, CurrentRound(state) * 32 + rank);
    const int32_t time =
        AiQualifyingTime(eQualifyingLevel(std::clamp(int(state.mDifficulty), 0, 3)), rank, base, draw.NextInt());
    return std::max(time, previous + 1);
}

void ApplyQualifying(ChampionshipState& state, std::span<const sSessionResult> results, int playerSlot,
                     int32_t referenceLap)
{
    const int round = CurrentRound(state);
    std::array<sSessionResult, kStandingsEntries> rows{};
    int count = 0;
    // The player's own lap, when he set one.
    for (const sSessionResult& r : results)
        if (IsPlayer(r, playerSlot) && count < kStandingsEntries)
            rows[count++] = r;
    if (count == 0)
        rows[count++] = {eStandingsKind::Profile, playerSlot, -1, 0};
    // Every field rider: his own best lap, else a simulated one by his strength.
    std::array<int, kSeasonFieldRiders> order{};
    const int fieldCount = StrengthOrder(state, order);
    int32_t previous = 0;
    for (int rank = 0; rank < fieldCount && count < kStandingsEntries; ++rank)
    {
        const int rider = state.mFields.mField[order[rank]].mRider;
        int32_t time = -1;
        for (const sSessionResult& r : results)
            if (r.mKind == eStandingsKind::BuiltIn && r.mCompetitor == rider && r.mTime > 0)
                time = r.mTime;
        const int32_t simulated = SimulatedQualifyingTime(state, rank, referenceLap, previous);
        previous = simulated;
        rows[count++] = {eStandingsKind::BuiltIn, rider, time > 0 ? time : simulated, 0};
    }
    // By time; riders without one behind, in the order above.
    std::stable_sort(rows.begin(), rows.begin() + count, [](const sSessionResult& a, const sSessionResult& b) {
        const bool aTime = a.mTime > 0, bTime = b.mTime > 0;
        if (aTime != bTime)
            return aTime;
        return aTime && a.mTime < b.mTime;
    });
    StandingsEntry(&table)[kStandingsEntries] = state.mRounds[round].mQualifying;
    ClearRiderResultEntries(table);
    for (int i = 0; i < count; ++i)
        SetEntry(table[i], rows[i], float(rows[i].mTime));
    if (CurrentStage(state) < eSeasonStage::Race)
        state.mStage = int32_t(eSeasonStage::Race);
}

void EnsureQualifying(ChampionshipState& state, int playerSlot, int32_t referenceLap)
{
    if (CurrentStage(state) < eSeasonStage::Race)
        ApplyQualifying(state, {}, playerSlot, referenceLap);
}

void MarkRaceAbandoned(ChampionshipState& state)
{
    state.mStage = int32_t(eSeasonStage::RaceAbandoned);
}

void RecordRaceAndAward(ChampionshipState& state, std::span<const sSessionResult> results, int playerSlot)
{
    const int round = CurrentRound(state);
    if (state.mFinished || (state.mFields.mPointsAwardedBits & (1u << round)))
        return;
    StandingsEntry(&table)[kStandingsEntries] = state.mRounds[round].mRace;
    ClearRiderResultEntries(table);
    int count = 0;
    for (const sSessionResult& r : results)
        if (count < kStandingsEntries && r.mTime >= 0)
            SetEntry(table[count++], r, float(r.mTime));
    AwardRacePoints(state, playerSlot);
}

void CloseRoundWithRace(ChampionshipState& state, std::span<const sSessionResult> results, int playerSlot,
                        bool challenges)
{
    if (state.mFinished)
        return;
    RecordRaceAndAward(state, results, playerSlot);
    AdvanceRound(state, challenges);
}

void SkipRound(ChampionshipState& state, int playerSlot, int playerPlace, int laps, int32_t referenceLap,
               bool challenges)
{
    std::array<sSessionResult, kStandingsEntries> results{};
    const int count = SimulateRace(state, CurrentRound(state), playerSlot, playerPlace, laps, referenceLap, results);
    CloseRoundWithRace(state, std::span(results.data(), size_t(count)), playerSlot, challenges);
}

int SimulateRace(const ChampionshipState& state, int round, int playerSlot, int playerPlace, int laps,
                 int32_t referenceLap, std::span<sSessionResult, kStandingsEntries> results)
{
    const sSeasonRules& rules = SeasonRules();
    cRandom draw = SeasonRandom(state, eDraw::Race, round);
    std::array<int, kSeasonFieldRiders> order{};
    const int fieldCount = StrengthOrder(state, order);
    std::array<float, kSeasonFieldRiders> key{};
    for (int rank = 0; rank < fieldCount; ++rank)
        key[rank] = float(rank) + draw.NextFloat(rules.mRaceShuffle);
    std::array<int, kSeasonFieldRiders> finish{};
    for (int rank = 0; rank < fieldCount; ++rank)
        finish[rank] = rank;
    std::stable_sort(finish.begin(), finish.begin() + fieldCount, [&](int a, int b) { return key[a] < key[b]; });

    const float scale = gCareerSettings.mQualifying[std::clamp(int(state.mDifficulty), 0, 3)].mScale.Value();
    float time = float(std::max(laps, 1)) * float(referenceLap) * scale;
    int count = 0;
    const int total = fieldCount + (playerPlace >= 0 ? 1 : 0);
    int next = 0;
    for (int place = 0; place < total && count < kStandingsEntries; ++place)
    {
        if (place > 0)
            time += (rules.mGapMin + draw.NextFloat(rules.mGapMax - rules.mGapMin)) * float(kStepsPerSecond);
        if (place == std::min(playerPlace, total - 1))
            results[count++] = {eStandingsKind::Profile, playerSlot, int32_t(time), 0};
        else
            results[count++] = {eStandingsKind::BuiltIn, state.mFields.mField[order[finish[next++]]].mRider,
                                int32_t(time), 0};
    }
    return count;
}

int BuildGrid(const ChampionshipState& state, int round, int playerSlot,
              std::span<sSessionResult, kStandingsEntries> grid)
{
    const int r = std::clamp(round, 0, kChampionshipRounds - 1);
    const StandingsEntry(&table)[kStandingsEntries] = state.mRounds[r].mQualifying;
    int count = 0;
    bool playerPlaced = false;
    for (const StandingsEntry& e : table)
    {
        if (e.mKind == eStandingsKind::Empty || e.mPoints <= 0.0f || count >= kStandingsEntries)
            continue;
        grid[count++] = {e.mKind, e.mCompetitor, int32_t(e.mPoints), 0};
        playerPlaced = playerPlaced || (e.mKind == eStandingsKind::Profile && e.mCompetitor == playerSlot);
    }
    std::array<int, kSeasonFieldRiders> order{};
    const int fieldCount = StrengthOrder(state, order);
    for (int rank = 0; rank < fieldCount && count < kStandingsEntries; ++rank)
    {
        const int rider = state.mFields.mField[order[rank]].mRider;
        if (PlaceInTable(table, eStandingsKind::BuiltIn, rider) < 0 ||
            table[PlaceInTable(table, eStandingsKind::BuiltIn, rider)].mPoints <= 0.0f)
            grid[count++] = {eStandingsKind::BuiltIn, rider, -1, 0};
    }
    if (!playerPlaced && count < kStandingsEntries)
        grid[count++] = {eStandingsKind::Profile, playerSlot, -1, 0};
    return count;
}

int PlaceInTable(const StandingsEntry (&table)[kStandingsEntries], eStandingsKind kind, int competitor)
{
    for (int i = 0; i < kStandingsEntries; ++i)
        if (table[i].mKind == kind && table[i].mCompetitor == competitor)
            return i;
    return -1;
}

int StandingsPoints(const ChampionshipState& state, int round, eStandingsKind kind, int competitor)
{
    if (round < 0 || round >= kChampionshipRounds)
        return 0;
    const int place = PlaceInTable(state.mRounds[round].mStandings, kind, competitor);
    return place >= 0 ? int(state.mRounds[round].mStandings[place].mPoints) : 0;
}

int32_t ReferenceLap(int trackId)
{
    const sSplitTimes& split = SplitTimesOfTrack(trackId);
    if (split.mLap > 0)
        return split.mLap;
    const TrackData* track = GetTrackData(trackId);
    const float metres = track ? float(track->mLength) : 4000.0f;
    const float speed = SeasonRules().mReferenceSpeedKmh / 3.6f;
    return int32_t(std::lround(metres / speed * float(kStepsPerSecond)));
}
