#include "game/challenge/challenge_requirements.h"

#include "game/challenge/challenge_tuning.h"
#include "game/settings/game_settings.h"

#include "core/format.h"
#include "core/language_table.h"
#include "data/player_profile.h"
#include "gen/text_ids.h"

#include <cmath>

namespace
{
constexpr float kStep = 1.0f / 60.0f; ///< Seconds of one race step
constexpr int32_t kStepsPerSecond = 60;
} // namespace

bool ChallengeImperialUnits()
{
    return GetPlayerProfile(0).mMetricSpeed == 0;
}

void FormatChallengeSpeed(char* out, size_t size, float kmh, bool imperial)
{
    if (imperial)
        StrFormat(out, size, "%.1f %s", kmh * kMphPerKmh, LanguageTable::GetString(TextId::kUnitMph));
    else
        StrFormat(out, size, "%.1f %s", kmh, LanguageTable::GetString(TextId::kUnitKmh));
}

cChallengeTimer::cChallengeTimer(cChallengeManager& manager)
    : cChallengeRequirement(manager), mFailReason(LanguageTable::GetString(TextId::kReasonTimeUp))
{
    const float bronze = gChallengeTuning.mTime.mBronze.Value();
    mLimit = bronze != 0.0f ? bronze : gChallengeTuning.mTimeLimit.Value();
    mTimeLeft = mLimit;
}

void cChallengeTimer::Reset()
{
    mTimeLeft = mLimit;
    mElapsed = 0.0f;
    mRunning = false;
    mRate = 1.0f;
}

void cChallengeTimer::Update(const sChallengeStep&)
{
    if (!mRunning)
        return;
    mTimeLeft -= mRate * kStep;
    mElapsed += mRate * kStep;
    // The HUD's time left; the float is kept far from int's limits first.
    const float shown = std::fmin(std::fmax(mTimeLeft, -1.0e6f), 1.0e6f);
    gGameSettings.mTimeLimit.SetClamped(int32_t(shown) + 1);
    if (mTimeLeft < 0.0f && gChallengeTuning.mTimed.Value())
        mManager.Fail(*this, mFailReason);
}

int cChallengeTimer::Grade()
{
    return (!gChallengeTuning.mTimed.Value() || mTimeLeft > 0.0f) ? 3 : 0;
}

void cChallengeTimer::AddPenalty(float seconds)
{
    if (!(seconds > 0.0f) || !mRunning)
        return;
    mTimeLeft -= seconds;
    for (int i = 0; i < mListenerCount; ++i)
        mListeners[i](seconds);
}

bool cChallengeTimer::AddPenaltyListener(PenaltyListener listener)
{
    if (mListenerCount >= kMaxPenaltyListeners)
        return false;
    mListeners[mListenerCount++] = listener;
    return true;
}

int32_t cInstancePenalty::GraceSteps() const
{
    return int32_t(gChallengeTuning.mInstanceGrace.Value() * float(kStepsPerSecond));
}

void cInstancePenalty::Reset()
{
    // Counted as if the grace had run out, so that the first hit costs at once.
    mGraceCounter = GraceSteps();
    mPending = 0;
}

void cInstancePenalty::OnPlayerContact()
{
    if (mGraceCounter >= GraceSteps())
        mPending = int32_t(float(mPending) + gChallengeTuning.mInstancePenalty.Value());
    mGraceCounter = 0;
}

void cInstancePenalty::Update(const sChallengeStep&)
{
    if (cChallengeTimer* timer = mManager.Timer())
        timer->AddPenalty(float(mPending));
    mPending = 0;
    ++mGraceCounter;
}

bool cInstancePenalty::GraceActive() const
{
    return GraceSteps() > mGraceCounter;
}

int cTargetSpeedRequirement::Grade()
{
    const sChallengeBike* player = mManager.Player();
    mLastSpeed = player ? int32_t(player->mSpeedMph * kKmhPerMph) : 0;
    const sChallengeTargets& speed = gChallengeTuning.mSpeed;
    if (mLastSpeed < int32_t(speed.mBronze.Value()))
    {
        char value[64];
        FormatChallengeSpeed(value, sizeof value, float(mLastSpeed), ChallengeImperialUnits());
        StrFormat(mReason, sizeof mReason, "%(%s)s", value, LanguageTable::GetString(TextId::kReasonTooSlowAt));
        mManager.Fail(*this, mReason);
    }
    if (mLastSpeed >= int32_t(speed.mGold.Value()))
        return 3;
    if (mLastSpeed >= int32_t(speed.mSilver.Value()))
        return 2;
    if (mLastSpeed >= int32_t(speed.mBronze.Value()))
        return 1;
    return 0;
}

void cCrashRequirement::Update(const sChallengeStep&)
{
    const sChallengeBike* player = mManager.Player();
    if (player && player->mCrashed)
        mManager.Fail(*this, LanguageTable::GetString(TextId::kReasonCrashed));
}

void cMinimumSpeedRequirement::Update(const sChallengeStep&)
{
    const cChallengeTimer* timer = mManager.Timer();
    const sChallengeBike* player = mManager.Player();
    if (!player || !timer || timer->Elapsed() < gChallengeTuning.mMinSpeedWarmUp.Value())
        return;
    if (player->mSpeedMph >= gChallengeTuning.mMinSpeedMph.Value())
    {
        mTimeBelow = 0.0f;
        return;
    }
    mTimeBelow += kStep;
    if (mTimeBelow > gChallengeTuning.mMinSpeedGrace.Value())
        mManager.Fail(*this, LanguageTable::GetString(TextId::kReasonTooSlow));
}

void cOnTrackRequirement::Update(const sChallengeStep&)
{
    const sChallengeBike* player = mManager.Player();
    if (!player)
        return;
    if (player->OnTrack())
    {
        mTimeOff = 0.0f;
        return;
    }
    mTimeOff += kStep;
    if (mTimeOff > gChallengeTuning.mOnTrackGrace.Value())
        mManager.Fail(*this, LanguageTable::GetString(TextId::kReasonOffTrack));
}

void cOnTrackDoubleTimeRequirement::Update(const sChallengeStep&)
{
    const sChallengeBike* player = mManager.Player();
    if (cChallengeTimer* timer = mManager.Timer(); timer && player)
        timer->SetRate(player->OnTrack() ? 1.0f : 2.0f);
}
