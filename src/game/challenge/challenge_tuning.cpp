#include "game/challenge/challenge_tuning.h"

#include "game/settings/game_settings.h"

namespace
{
const char* const kBikeNames[] = {"ch_kv", "ch_x600", "ch_x1000", "ch_x1200", nullptr};
constexpr float kTargetLimit = 1000000.0f;
} // namespace

sChallengeTuning::sChallengeTuning()
    : mBike(eChallengeBike::Kv, "game/bike", kBikeNames),
      mSpeed{{0.0f, "challenge/target_speed/gold", -kTargetLimit, kTargetLimit},
             {0.0f, "challenge/target_speed/silver", -kTargetLimit, kTargetLimit},
             {0.0f, "challenge/target_speed/bronze", -kTargetLimit, kTargetLimit}},
      mFollow{{0.0f, "challenge/target_follow/gold", -kTargetLimit, kTargetLimit},
              {0.0f, "challenge/target_follow/silver", -kTargetLimit, kTargetLimit},
              {0.0f, "challenge/target_follow/bronze", -kTargetLimit, kTargetLimit}},
      mTime{{0.0f, "challenge/target_timed/gold", -kTargetLimit, kTargetLimit},
            {0.0f, "challenge/target_timed/silver", -kTargetLimit, kTargetLimit},
            {0.0f, "challenge/target_timed/bronze", -kTargetLimit, kTargetLimit}}
{
}

sChallengeTuning gChallengeTuning;

void ResetChallengeSettings()
{
    sChallengeTuning& t = gChallengeTuning;
    t.mBoxes.ApplyAllowed(true);
    t.mInstancePenalty.SetClamped(1.0f);
    t.mMinimumSpeedActive.ApplyAllowed(false);
    t.mStayOnTrack.ApplyAllowed(false);
    t.mFollowName.SetText("");
    t.mTimed.ApplyAllowed(true);
    gGameSettings.mPhases.mStartingLights.ApplyAllowed(false);
    t.mAutoForward.ApplyAllowed(true);
    t.mMustNotCrash.ApplyAllowed(false);
    t.mBike.Set(t.mBike.NextAllowed(int(eChallengeBike::Kv)));
    t.mIgnoreSpline.ApplyAllowed(false);
    for (sChallengeTargets* targets : {&t.mSpeed, &t.mFollow, &t.mTime})
    {
        targets->mGold.SetClamped(0.0f);
        targets->mSilver.SetClamped(0.0f);
        targets->mBronze.SetClamped(0.0f);
    }
    t.mTimeLimit.SetClamped(-1.0f);
}
