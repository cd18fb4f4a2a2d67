#include "game/race/race_scoring.h"
#include "gen/text_ids.h"

#include "game/flow/cheats.h"
#include "game/flow/game_flags.h"
#include "game/race/race_state.h"
#include "game/settings/player_blocks.h"
#include "overlays/arcade_points.h"
#include "physics/bike/kv_bike.h"
#include "physics/surface.h"
#include "physics/wheel.h"

#include <algorithm>
#include <memory>

namespace
{

constexpr int32_t kTagSecondSteps = 60;
constexpr float kHitReach = 3.0f; ///< Metres: the bike met in a bike-to-bike impact is the nearest within this

bool IsHuman(const cRaceBike& bike)
{
    return bike.Type() == eBikeType::Human || bike.Type() == eBikeType::HumanNet;
}

bool ScoringSurface(const cWheel& wheel)
{
    if (wheel.mOnGround == 0)
        return true;
    switch (eSurface(wheel.mSurface))
    {
    case eSurface::None:
    case eSurface::Jump:
    case eSurface::Track:
    case eSurface::DarkTrack:
    case eSurface::Pitlane:
    case eSurface::Kerb: return true;
    default: return false;
    }
}

// The bike this one ran into this step: the nearest other bike, when the strongest impact was with a bike.
int32_t BikeHit(const cRace& race, const cRaceBike& bike, const KvBike& body)
{
    const int32_t partner = body.mStrongestImpact.mPartnerKind;
    if (!bike.mDamage.mCollided || (partner != 2 && partner != 3))
        return kArcadeNoBike;
    int32_t nearest = kArcadeNoBike;
    float best = kHitReach * kHitReach;
    for (int i = 0; i < race.mBikes.Count(); ++i)
    {
        if (i == bike.Index())
            continue;
        const Vector3 d = race.mBikes.Bike(i).mPose.mPosition - bike.mPose.mPosition;
        const float distance = Vector3Dot(d, d);
        if (distance < best)
            best = distance, nearest = i;
    }
    return nearest;
}

sArcadeBikeState ArcadeStateOf(const cRace& race, const cRaceBike& bike)
{
    sArcadeBikeState s;
    s.mCrashed = bike.mCrash.mCrashed;
    s.mCollided = bike.mDamage.mCollided;
    s.mHidden = bike.mView.mHidden;
    s.mFinished = bike.HasFinishedRace();
    s.mHuman = IsHuman(bike);
    s.mWheelie = bike.mWheels.mWheelie;
    s.mEndo = bike.mWheels.mStoppie;
    // A split point or the line starts a new section of the lap.
    s.mSection = bike.mProgress.mLap * (race.mRules.mSplitCount + 1) + bike.mProgress.mSplits.mNext;
    s.mPosition = bike.mProgress.mPosition;
    s.mLap = bike.mProgress.mLap;
    s.mFinishPosition = bike.mProgress.mClassification;
    if (const KvBike* body = bike.mPhysicalBike.Body())
    {
        const KvBikeWheel& front = body->Wheel(0);
        const KvBikeWheel& rear = body->Wheel(1);
        s.mScoringSurface = ScoringSurface(front) && ScoringSurface(rear);
        s.mPowerslide = body->mPowerslideActive != 0 && body->mPowerslideMagnitude != 0.0f;
        s.mBurnout = rear.mSpinAmount > 0.0f && rear.mOnGround != 0;
        s.mAirborne = front.mOnGround == 0 && rear.mOnGround == 0;
        s.mBikeHit = BikeHit(race, bike, *body);
    }
    return s;
}

bool AnyHuman(const cRace& race)
{
    for (int i = 0; i < race.mBikes.Count(); ++i)
        if (IsHuman(race.mBikes.Bike(i)))
            return true;
    return false;
}

int TagParticipants(const cRace& race)
{
    int n = 0;
    for (int i = 0; i < race.mBikes.Count(); ++i)
        n += race.mBikes.Bike(i).mScores.mTagParticipant ? 1 : 0;
    return n;
}

// The view whose points display shows a player's bike: the view of the player's port.
IArcadePoints* OverlayOf(const cRaceBike& bike)
{
    const int port = bike.GameData().PlayerPort();
    return bike.Type() == eBikeType::Human && port >= 0 ? HudArcadePoints(port) : nullptr;
}

void StepStunts(cRace& race)
{
    sRaceScoring& scoring = race.mScoring;
    auto crashed = std::make_unique<bool[]>(size_t(race.mBikes.Count()));
    for (int i = 0; i < race.mBikes.Count(); ++i)
        crashed[size_t(i)] = race.mBikes.Bike(i).mCrash.mCrashed;
    sArcadeRaceState state;
    state.mFrame = gRaceState.mFrame;
    state.mLapTarget = race.mRules.mLapTarget;
    state.mAnyFinished = (GameFlags & kGameFlagSessionOver) != 0;
    state.mTurbo = RaceCheats().On(eCheat::Turbo);
    state.mLapTime = ArcadeLapTime(race.mTrackId);
    state.mCrashed = std::span<const bool>(crashed.get(), size_t(race.mBikes.Count()));
    state.mHumanLap = &scoring.mHumanLap;
    for (int i = 0; i < race.mBikes.Count() && size_t(i) < scoring.mArcade.size(); ++i)
    {
        cRaceBike& bike = race.mBikes.Bike(i);
        cArcadeScore& score = scoring.mArcade[size_t(i)];
        score.mOverlay = OverlayOf(bike);
        UpdateArcadeScore(score, ArcadeStateOf(race, bike), state);
        bike.mScores.mStuntScore = score.mTotal;
    }
}

void StepTags(cRace& race)
{
    if (gRaceState.mFrame <= 0 || gRaceState.mFrame % kTagSecondSteps != 0)
        return;
    const cTrackSections& sections = race.mTrack.Sections();
    const size_t n = size_t(race.mBikes.Count());
    std::vector<bool> participant(n), finished(n);
    std::vector<int32_t> sectionOf(n), scores(n);
    for (size_t i = 0; i < n; ++i)
    {
        const cRaceBike& bike = race.mBikes.Bike(int(i));
        participant[i] = bike.mScores.mTagParticipant;
        finished[i] = bike.HasFinishedRace();
        sectionOf[i] = bike.mSections.mCurrent;
        scores[i] = bike.mScores.mTagScore;
    }
    // Sections name their owner by grid index.
    std::vector<int32_t> owners;
    for (int s = 0; s < sections.Count(); ++s)
    {
        int32_t owner = -1;
        for (size_t i = 0; i < n; ++i)
            if (race.mBikes.Bike(int(i)).mProgress.mGridIndex == sections.Section(s).mOwner)
                owner = int32_t(i);
        owners.push_back(owner);
    }
    AddTagSecond(owners, gGameSettings.mTagMode.Get(), participant, sectionOf, finished, scores);
    for (size_t i = 0; i < n; ++i)
        race.mBikes.Bike(int(i)).mScores.mTagScore = scores[i];
}

} // namespace

bool TakesPartInTag(const cRaceBike& bike, bool anyHuman)
{
    return !anyHuman || IsHuman(bike);
}

int32_t TagScoreScale(int32_t score, eTagMode mode, int sections, int participants)
{
    switch (mode)
    {
    case eTagMode::Ownership: return score;
    case eTagMode::KingOfTheHill: return sections > 0 ? score / sections : 0;
    case eTagMode::Monopoly: return participants > 1 ? score / (participants - 1) : 0;
    }
    return 0;
}

void AddTagSecond(const std::vector<int32_t>& owners, eTagMode mode, const std::vector<bool>& participant,
                  const std::vector<int32_t>& sectionOf, const std::vector<bool>& finished,
                  std::vector<int32_t>& scores)
{
    const size_t n = scores.size();
    const int sections = int(owners.size());
    std::vector<int32_t> owned(n, 0);
    for (const int32_t owner : owners)
        if (owner >= 0 && size_t(owner) < n && participant[size_t(owner)])
            ++owned[size_t(owner)];
    const auto mayScore = [&](size_t i) { return participant[i] && !finished[i]; };
    switch (mode)
    {
    case eTagMode::Ownership:
        for (size_t i = 0; i < n; ++i)
            if (mayScore(i))
                scores[i] += owned[i];
        break;
    case eTagMode::KingOfTheHill: {
        // Only a sole leader in sections held is king; a tie crowns nobody.
        int32_t most = 0;
        size_t king = n;
        for (size_t i = 0; i < n; ++i)
            if (participant[i] && owned[i] > most)
                most = owned[i], king = i;
            else if (participant[i] && owned[i] == most)
                king = n;
        if (king < n && mayScore(king))
            scores[king] += sections;
        break;
    }
    case eTagMode::Monopoly:
        // Every other participant riding in a section pays its owner a point.
        for (size_t i = 0; i < n; ++i)
        {
            if (!participant[i] || sectionOf[i] < 0 || sectionOf[i] >= sections)
                continue;
            const int32_t owner = owners[size_t(sectionOf[i])];
            if (owner >= 0 && size_t(owner) < n && size_t(owner) != i && mayScore(size_t(owner)))
                ++scores[size_t(owner)];
        }
        break;
    }
}

void ResetRaceScoring(cRace& race)
{
    sRaceScoring& scoring = race.mScoring;
    const eScoringMode mode = gGameSettings.mScoringMode.Get();
    const bool anyHuman = AnyHuman(race);
    scoring.mHumanLap = 1;
    scoring.mArcade.clear();
    scoring.mPitBoxes.assign(size_t(race.mBikes.Count()), sPitBoxWatch{});
    if (mode == eScoringMode::Stunt)
        scoring.mArcade.resize(size_t(race.mBikes.Count()));
    constexpr int32_t kStepsPerSecond = 60;
    const int32_t limit = std::max(0, gGameSettings.mTimeLimit.Value()) * kStepsPerSecond;
    for (int i = 0; i < race.mBikes.Count(); ++i)
    {
        cRaceBike& bike = race.mBikes.Bike(i);
        bike.mScores = sBikeScores{};
        bike.mScores.mTagParticipant = mode == eScoringMode::Tag && TakesPartInTag(bike, anyHuman);
        if (size_t(i) < scoring.mArcade.size())
        {
            const int32_t section = bike.mProgress.mLap * (race.mRules.mSplitCount + 1) + bike.mProgress.mSplits.mNext;
            scoring.mArcade[size_t(i)].Reset(section, limit);
        }
    }
}

void StepRaceScoring(cRace& race)
{
    if (GameFlags & kGameFlagReplay)
        return;
    switch (gGameSettings.mScoringMode.Get())
    {
    case eScoringMode::Stunt: StepStunts(race); break;
    case eScoringMode::Tag: StepTags(race); break;
    default: break;
    }
}

int32_t ShownTagScore(const cRace& race, const cRaceBike& bike)
{
    return TagScoreScale(bike.mScores.mTagScore, gGameSettings.mTagMode.Get(), race.mTrack.Sections().Count(),
                         TagParticipants(race));
}

int32_t TagModeTextId(eTagMode mode)
{
    switch (mode)
    {
    case eTagMode::Ownership: return TextId::kOwnership;
    case eTagMode::KingOfTheHill: return TextId::kKingOfTheHill;
    case eTagMode::Monopoly: return TextId::kMonopoly;
    }
    return -1;
}
