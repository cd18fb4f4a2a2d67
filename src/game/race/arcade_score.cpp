#include "game/race/arcade_score.h"

#include "data/player_profile.h"
#include "game/settings/game_settings.h"
#include "gen/text_ids.h"
#include "overlays/arcade_points.h"
#include "overlays/hud_sounds.h"
#include "tweak/tweak.h"

#include <cmath>

namespace
{

// Nothing in this game changes the multiplier from its reset value; the rules keep it where it applies.
constexpr float kMultiplier = 1.0f;
constexpr int32_t kKillWindowSteps = 120;
constexpr int32_t kJumpSteps = 2; ///< Steps in the air before a jump counts
constexpr int32_t kStepsPerSecond = 60;
constexpr int kPlaces = 9;

struct sArcadeTuning
{
    IntTweakVariable mTimeBetweenBonus{60, "arcade/time_between_bonus"}; ///< Steps a chain stays open
    BoolTweakVariable mForceAlwaysClean{false, "arcade/force_always_clean"};
    FloatTweakVariable mInitialTimeModifier{1.4f, "arcade/initial_time_modifier", -1000000.0f, 1000000.0f};
    IntTweakVariable mPlace[kPlaces] = {
        {50000, "arcade/position/1st", 0, 100000}, {30000, "arcade/position/2nd", 0, 100000},
        {20000, "arcade/position/3rd", 0, 100000}, {10000, "arcade/position/4th", 0, 100000},
        {5000, "arcade/position/5th", 0, 100000},  {4000, "arcade/position/6th", 0, 100000},
        {3000, "arcade/position/7th", 0, 100000},  {2000, "arcade/position/8th", 0, 100000},
        {1000, "arcade/position/9th", 0, 100000},
    };
    // Registered for the tuning files; nothing reads them.
    IntTweakVariable mNewTime{30, "arcade/display/new_time", 0, 300};
    IntTweakVariable mLostTime{30, "arcade/display/lost_time", 0, 300};
    IntTweakVariable mQueueTime{60, "arcade/display/queue_time", 0, 300};
    IntTweakVariable mDifficultyTime[5] = {
        {0, "arcade/difficulty/dummy_time", -100, 100},   {20, "arcade/difficulty/easy_time", -100, 100},
        {15, "arcade/difficulty/medium_time", -100, 100}, {10, "arcade/difficulty/hard_time", -100, 100},
        {5, "arcade/difficulty/legend_time", -100, 100},
    };
    FloatTweakVariable mDifficulty[5] = {
        {0.0f, "arcade/difficulty/dummy", 0.0f, 2.0f},  {0.5f, "arcade/difficulty/easy", 0.0f, 2.0f},
        {1.0f, "arcade/difficulty/medium", 0.0f, 2.0f}, {1.5f, "arcade/difficulty/hard", 0.0f, 2.0f},
        {1.6f, "arcade/difficulty/legend", 0.0f, 2.0f},
    };
};
sArcadeTuning gArcade;

/// Seconds of a stunt race's first time limit per track, in track-id order.
struct sArcadeTrackTimes
{
    IntTweakVariable mInitial[kTrackCount] = {
        {97, "arcade/ashford/initial", 0, 240},    {82, "arcade/brightwater/initial", 0, 240},
        {97, "arcade/cinderhill/initial", 0, 240}, {103, "arcade/dovecote/initial", 0, 240},
        {79, "arcade/eastmoor/initial", 0, 240},   {88, "arcade/foxglove/initial", 0, 240},
        {83, "arcade/greystone/initial", 0, 240},  {77, "arcade/highfield/initial", 0, 240},
        {82, "arcade/ironbridge/initial", 0, 240}, {68, "arcade/juniper/initial", 0, 240},
        {70, "arcade/kestrel/initial", 0, 240},    {97, "arcade/larkspur/initial", 0, 240},
        {82, "arcade/millbrook/initial", 0, 240},  {74, "arcade/northgate/initial", 0, 240},
        {94, "arcade/oakridge/initial", 0, 240},   {76, "arcade/pinecrest/initial", 0, 240},
        {108, "arcade/quarry/initial", 0, 240},    {78, "arcade/redcliff/initial", 0, 240},
        {65, "arcade/amberbay/initial", 0, 240},   {39, "arcade/boulevard/initial", 0, 240},
        {71, "arcade/causeway/initial", 0, 240},   {50, "arcade/dockside/initial", 0, 240},
        {58, "arcade/esplanade/initial", 0, 240},  {41, "arcade/ferryroad/initial", 0, 240},
        {55, "arcade/gasworks/initial", 0, 240},   {70, "arcade/harbour/initial", 0, 240},
        {73, "arcade/islandloop/initial", 0, 240}, {72, "arcade/junction/initial", 0, 240},
        {61, "arcade/kingsway/initial", 0, 240},   {51, "arcade/lakeshore/initial", 0, 240},
        {43, "arcade/marketrow/initial", 0, 240},  {59, "arcade/nightline/initial", 0, 240},
        {54, "arcade/orchard/initial", 0, 240},    {67, "arcade/parkway/initial", 0, 240},
        {53, "arcade/riverside/initial", 0, 240},
    };
};
sArcadeTrackTimes gTrackTimes;

constexpr size_t Slot(eArcadeEvent e)
{
    return size_t(e);
}

// Points an active step of the event adds, before the clean-section, overtake and kill rules.
int32_t EventScore(int event)
{
    const sStuntSettings& s = gGameSettings.mStunts;
    switch (eArcadeEvent(event))
    {
    case eArcadeEvent::CleanSection: return s.mCleanSection.Value();
    case eArcadeEvent::Wheelie: return s.mWheelie.Value();
    case eArcadeEvent::Endo: return s.mEndo.Value();
    case eArcadeEvent::Powerslide: return s.mPowerslide.Value();
    case eArcadeEvent::Burnout: return s.mBurnout.Value();
    case eArcadeEvent::Overtake: return s.mOvertake.Value();
    case eArcadeEvent::Jump: return s.mJump.Value();
    case eArcadeEvent::Kill: return s.mKill.Value();
    default: return 0;
    }
}

// The overlay counts each running chain up by what it is told in addition; these keep what it shows.
void Show(cArcadeScore& s, int event, int32_t points)
{
    int32_t& shown = s.mShown[size_t(event)];
    if (s.mOverlay && points != shown)
        s.mOverlay->AddStuntPoints(event, points - shown);
    shown = points;
}

void End(cArcadeScore& s, int event)
{
    if (s.mOverlay)
        s.mOverlay->BankStunt(event);
    s.mShown[size_t(event)] = 0;
}

void Cancel(cArcadeScore& s, int event)
{
    if (s.mOverlay && s.mShown[size_t(event)] != 0)
        s.mOverlay->CloseStunt(event);
    s.mShown[size_t(event)] = 0;
}

int32_t CleanSectionValue()
{
    return int32_t(float(gGameSettings.mStunts.mCleanSection.Value()) * kMultiplier);
}

int32_t OvertakeValue()
{
    return int32_t(float(gGameSettings.mStunts.mOvertake.Value()) * kMultiplier);
}

// A chain is finished: its points go to the bank unless the time has run out. The time-up mark is ended
// but stays.
void EndChain(cArcadeScore& s, int event)
{
    const auto points = int32_t(std::trunc(s.mChain[size_t(event)]));
    End(s, event);
    if (event == int(eArcadeEvent::TimeUp))
        return;
    if (!s.TimeUp())
    {
        s.mBanked[size_t(event)] += points;
        s.mTotal += points;
        if (event == int(eArcadeEvent::CleanSection))
            s.mCleanValue = int32_t(std::trunc(
                float(s.mCleanValue) + float(gGameSettings.mStunts.mCleanSectionAccumulate.Value()) * kMultiplier));
    }
    s.mChain[size_t(event)] = 0.0f;
}

void LoseChains(cArcadeScore& s)
{
    for (int e = 0; e < kArcadeEvents; ++e)
    {
        if (e == int(eArcadeEvent::TimeUp) || s.mChain[size_t(e)] <= 0.0f)
            continue;
        const auto points = int32_t(std::trunc(s.mChain[size_t(e)]));
        Cancel(s, e);
        s.mLost[size_t(e)] += points;
        s.mChain[size_t(e)] = 0.0f;
        s.mHold[size_t(e)] = 0;
    }
    s.mActive = {};
    s.mOvertakeValue = OvertakeValue();
    s.mClean = gArcade.mForceAlwaysClean.Value();
}

// The flag of a held stunt: a new one in a row of the same kind builds the combo.
void Detect(cArcadeScore& s, eArcadeEvent event, bool now)
{
    bool& active = s.mActive[Slot(event)];
    if (now && !active)
        s.mCombo = s.mLastEndedEvent == int(event) ? s.mCombo + 1 : 0;
    else if (!now && active)
        s.mLastEndedEvent = int(event);
    active = now;
}

void DetectEvents(cArcadeScore& s, const sArcadeBikeState& bike, const sArcadeRaceState& race)
{
    Detect(s, eArcadeEvent::Wheelie, bike.mWheelie);
    Detect(s, eArcadeEvent::Endo, bike.mEndo);
    Detect(s, eArcadeEvent::Burnout, bike.mBurnout && !bike.mPowerslide);
    Detect(s, eArcadeEvent::Powerslide, bike.mPowerslide);
    s.mAirSteps = bike.mAirborne ? s.mAirSteps + 1 : 0;
    Detect(s, eArcadeEvent::Jump, s.mAirSteps > kJumpSteps);

    bool clean = false;
    if (bike.mSection != s.mLastSection)
    {
        clean = s.mClean && !bike.mFinished;
        s.mClean = true;
    }
    s.mActive[Slot(eArcadeEvent::CleanSection)] = clean;
    s.mActive[Slot(eArcadeEvent::Overtake)] = s.mLastPosition != -1 && bike.mPosition < s.mLastPosition;
    bool kill = false;
    if (s.mHitBike != kArcadeNoBike && s.mHitSteps > 0 && size_t(s.mHitBike) < race.mCrashed.size() &&
        race.mCrashed[size_t(s.mHitBike)])
    {
        kill = true;
        s.mHitSteps = 0;
    }
    s.mActive[Slot(eArcadeEvent::Kill)] = kill;
}

void ScoreEvents(cArcadeScore& s, const sArcadeBikeState& bike, const sArcadeRaceState& race)
{
    const bool scores = !race.mAnyFinished && !bike.mFinished;
    for (int e = 0; e < kArcadeEvents; ++e)
    {
        const size_t i = size_t(e);
        float& chain = s.mChain[i];
        if (s.mActive[i])
        {
            s.mHold[i] = gArcade.mTimeBetweenBonus.Value();
            if (!scores)
                continue;
            const auto before = int32_t(std::trunc(chain));
            switch (eArcadeEvent(e))
            {
            case eArcadeEvent::CleanSection: chain += float(s.mCleanValue); break;
            case eArcadeEvent::Overtake:
                chain += float(s.mOvertakeValue);
                s.mOvertakeValue += gGameSettings.mStunts.mOvertake.Value();
                break;
            default: chain += float(EventScore(e)) * kMultiplier; break;
            }
            const auto after = int32_t(std::trunc(chain));
            if (after > 0 && after != before)
                Show(s, e, after);
        }
        else if (s.mHold[i] > 0)
            --s.mHold[i];
        else if (chain > 0.0f)
            EndChain(s, e);
    }
}

void ShowClean(cArcadeScore& s, const sArcadeBikeState& bike, const sArcadeRaceState& race)
{
    const int clean = int(eArcadeEvent::CleanSection);
    if (s.mClean)
    {
        if (s.mHold[size_t(clean)] == 0 && s.mOverlay && !race.mAnyFinished && !bike.mFinished)
            Show(s, clean, s.mCleanValue);
        return;
    }
    Cancel(s, clean);
    s.mCleanValue = CleanSectionValue();
}

// Every lap a human completes gives the bikes' clock more time, or a new clock once it had run out.
void ExtendTime(cArcadeScore& s, const sArcadeBikeState& bike, const sArcadeRaceState& race)
{
    if (!bike.mHuman || bike.mLap == s.mLastLap || bike.mLap <= 1 || !race.mHumanLap ||
        *race.mHumanLap > race.mLapTarget)
        return;
    *race.mHumanLap = bike.mLap;
    if (s.mOverlay && !race.mAnyFinished)
        PlayHudSound(Audio::eFrontEndSound::Countdown);
    if (!race.mStunt || bike.mFinished)
        return;
    int32_t steps = race.mLapTime * kStepsPerSecond;
    if (race.mTurbo)
        steps /= 2;
    if (!s.TimeUp())
        s.mTimeLimit += steps;
    else
        s.mTimeLimit = race.mFrame + steps;
    s.mChain[Slot(eArcadeEvent::TimeUp)] = 0.0f;
}

void BankAtFinish(cArcadeScore& s, const sArcadeBikeState& bike)
{
    if (s.mBanked[Slot(eArcadeEvent::FinishPosition)] == 0)
        AwardArcadeFinishPosition(s, bike.mFinishPosition);
    for (int e = 0; e < kArcadeEvents; ++e)
        if (s.mChain[size_t(e)] > 0.0f)
            EndChain(s, e);
    const size_t clean = Slot(eArcadeEvent::CleanSection);
    if (!s.mFinishBanked && s.mHold[clean] == 0 && !s.TimeUp())
    {
        End(s, int(clean));
        s.mBanked[clean] += s.mCleanValue;
        s.mTotal += s.mCleanValue;
        s.mFinishBanked = true;
    }
}

} // namespace

int32_t ArcadeEventTextId(eArcadeEvent event)
{
    constexpr int32_t kTexts[kArcadeEvents] = {
        TextId::kStuntFinishingPosition, TextId::kStuntCleanSection, TextId::kStuntWheelie,  TextId::kStuntStoppie,
        TextId::kStuntPowerslide,        TextId::kStuntBurnout,      TextId::kStuntOvertake, TextId::kStuntJump,
        TextId::kStuntTakedown,          TextId::kStuntTimeUp,
    };
    return int(event) >= 0 && int(event) < kArcadeEvents ? kTexts[int(event)] : TextId::kStuntFinishingPosition;
}

void cArcadeScore::Reset(int32_t section, int32_t limitFrame)
{
    IArcadePoints* overlay = mOverlay;
    *this = cArcadeScore{};
    mOverlay = overlay;
    mCleanValue = CleanSectionValue();
    mOvertakeValue = OvertakeValue();
    mLastSection = section;
    mTimeLimit = limitFrame;
}

void cArcadeScore::NoteHit(int32_t other, bool otherCrashed)
{
    if (otherCrashed)
        return;
    mHitBike = other;
    mHitSteps = kKillWindowSteps;
}

void UpdateArcadeScore(cArcadeScore& s, const sArcadeBikeState& bike, const sArcadeRaceState& race)
{
    --s.mHitSteps;
    if (bike.mBikeHit != kArcadeNoBike && size_t(bike.mBikeHit) < race.mCrashed.size())
        s.NoteHit(bike.mBikeHit, race.mCrashed[size_t(bike.mBikeHit)]);
    const bool outOfTime = race.mFrame > s.mTimeLimit && !bike.mFinished;
    const bool blocked = !bike.mScoringSurface || bike.mCrashed || outOfTime || bike.mCollided;
    const size_t timeUp = Slot(eArcadeEvent::TimeUp);
    if (!s.TimeUp() && race.mFrame >= s.mTimeLimit && !bike.mFinished)
    {
        s.mChain[timeUp] = 1.0f;
        s.mBanked = {};
        s.mBanked[timeUp] = 1;
        Show(s, int(timeUp), 1);
        s.mTotal = 0;
    }
    if (blocked || bike.mHidden)
        LoseChains(s);
    else
    {
        DetectEvents(s, bike, race);
        ScoreEvents(s, bike, race);
    }
    ShowClean(s, bike, race);
    ExtendTime(s, bike, race);
    if (bike.mFinished)
        BankAtFinish(s, bike);
    s.mLastSection = bike.mSection;
    s.mLastPosition = bike.mPosition;
    s.mLastLap = bike.mLap;
}

void AwardArcadeFinishPosition(cArcadeScore& s, int32_t place)
{
    const size_t bonus = Slot(eArcadeEvent::FinishPosition);
    if (place < 0 || place >= kPlaces || s.TimeUp())
    {
        s.mBanked[bonus] = 0;
        return;
    }
    const float points = float(gArcade.mPlace[place].Value()) *
                         float(gGameSettings.mStunts.mFinishPositionScore.Value()) * 0.01f * kMultiplier;
    s.mBanked[bonus] = int32_t(std::trunc(points + float(s.mBanked[bonus])));
    s.mTotal = int32_t(std::trunc(points + float(s.mTotal)));
}

int32_t ArcadeInitialTime(int trackId)
{
    if (trackId < 0 || trackId >= kTrackCount)
        return 0;
    return int32_t(std::trunc(float(gTrackTimes.mInitial[trackId].Value()) * gArcade.mInitialTimeModifier.Value()));
}

int32_t ArcadeLapTime(int trackId)
{
    return ArcadeInitialTime(trackId) * gGameSettings.mStunts.mTimeLimitScale.Value() / 100;
}
