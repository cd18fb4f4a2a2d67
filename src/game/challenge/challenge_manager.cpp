#include "game/challenge/challenge_manager.h"

#include "game/challenge/challenge_requirements.h"
#include "game/challenge/challenge_tuning.h"

#include "physics/surface.h"

eChallengeTargetKind ChallengeTargetKind()
{
    const sChallengeTuning& t = gChallengeTuning;
    if (t.mSpeed.mGold.Value() != 0.0f)
        return eChallengeTargetKind::Speed;
    if (t.mFollow.mBronze.Value() != 0.0f || t.mFollow.mSilver.Value() != 0.0f || t.mFollow.mGold.Value() != 0.0f)
        return eChallengeTargetKind::Follow;
    if (t.mTime.mGold.Value() != 0.0f)
        return eChallengeTargetKind::Timed;
    return eChallengeTargetKind::None;
}

bool sChallengeBike::OnTrack() const
{
    const auto road = [](int32_t surface) {
        switch (eSurface(surface))
        {
        case eSurface::None:
        case eSurface::Track:
        case eSurface::DarkTrack:
        case eSurface::Pitlane:
        case eSurface::Kerb: return true;
        default: return false;
        }
    };
    return road(mSurface[0]) && road(mSurface[1]);
}

bool cChallengeManager::sCallbackList::Add(Callback callback, void* argument)
{
    if (!callback || mCount >= kMaxCallbacks)
        return false;
    mEntries[mCount++] = {callback, argument};
    return true;
}

void cChallengeManager::sCallbackList::Run() const
{
    for (int i = 0; i < mCount; ++i)
        mEntries[i].mFunction(mEntries[i].mArgument);
}

cChallengeManager::cChallengeManager() = default;
cChallengeManager::~cChallengeManager() = default;

bool cChallengeManager::AddFailCallback(Callback callback, void* argument)
{
    return mFail.Add(callback, argument);
}

bool cChallengeManager::AddPassCallback(Callback callback, void* argument)
{
    return mPass.Add(callback, argument);
}

bool cChallengeManager::AddEndCallback(Callback callback, void* argument)
{
    return mEnd.Add(callback, argument);
}

bool cChallengeManager::AddRequirement(std::unique_ptr<cChallengeRequirement> requirement)
{
    if (!requirement || mRequirementCount >= kMaxRequirements)
        return false;
    mRequirements[mRequirementCount++] = std::move(requirement);
    return true;
}

void cChallengeManager::Reset()
{
    mFailReason = nullptr;
    mStatus = eChallengeStatus::Running;
    mMedal = 0;
    mResult = 0.0f;
    for (int i = 0; i < mRequirementCount; ++i)
        mRequirements[i]->Reset();
}

void cChallengeManager::Update(const sChallengeStep& step)
{
    if (Over() || step.mBikes.empty())
        return;
    mStep = &step;
    mLastPlayerKmh = step.mBikes[0].mSpeedMph * kKmhPerMph;
    for (int i = 0; i < mRequirementCount && !Over(); ++i)
        mRequirements[i]->Update(step);
    mStep = nullptr;
}

const sChallengeBike* cChallengeManager::Player() const
{
    return mStep && !mStep->mBikes.empty() ? &mStep->mBikes[0] : nullptr;
}

void cChallengeManager::Fail(cChallengeRequirement& from, const char* reason)
{
    if (Over())
        return;
    for (int i = 0; i < mRequirementCount; ++i)
        if (mRequirements[i].get() != &from && !mRequirements[i]->AllowsFail())
            return;
    mFailReason = reason;
    mStatus = eChallengeStatus::Failed;
    mMedal = 0;
    mFail.Run();
    mEnd.Run();
}

void cChallengeManager::Pass(cChallengeRequirement& from)
{
    if (Over())
        return;
    for (int i = 0; i < mRequirementCount; ++i)
    {
        if (mRequirements[i].get() == &from)
            continue;
        const int grade = mRequirements[i]->Grade();
        // A requirement may have failed the challenge while it answered.
        if (grade == 0 || Over())
            return;
    }
    mMedal = GradeOf(ChallengeTargetKind());
    mResult = ResultValue();
    mStatus = eChallengeStatus::Passed;
    mPass.Run();
    mEnd.Run();
}

int cChallengeManager::GradeOf(eChallengeTargetKind kind) const
{
    const sChallengeTuning& t = gChallengeTuning;
    switch (kind)
    {
    case eChallengeTargetKind::Timed: {
        const float elapsed = mTimer ? mTimer->Elapsed() : 0.0f;
        return elapsed < t.mTime.mGold.Value()     ? 3
               : elapsed < t.mTime.mSilver.Value() ? 2
               : elapsed < t.mTime.mBronze.Value() ? 1
                                                   : 0;
    }
    case eChallengeTargetKind::Speed: {
        const float speed = mTargetSpeed ? float(mTargetSpeed->LastSpeed()) : 0.0f;
        return speed >= t.mSpeed.mGold.Value()     ? 3
               : speed >= t.mSpeed.mSilver.Value() ? 2
               : speed >= t.mSpeed.mBronze.Value() ? 1
                                                   : 0;
    }
    case eChallengeTargetKind::Follow: {
        // The gap behind the rider ahead is the time since it reached the follow box, which restarted the
        // clock: whole race steps, then seconds.
        const int32_t frames = mTimer ? int32_t(mTimer->Elapsed() * 60.0f) : 0;
        if (frames <= 0)
            return 3;
        const float seconds = float(frames) / 60.0f;
        return seconds <= t.mFollow.mSilver.Value() ? 2 : seconds <= t.mFollow.mBronze.Value() ? 1 : 0;
    }
    case eChallengeTargetKind::None: return 3;
    }
    return 0;
}

float cChallengeManager::ResultValue() const
{
    const sChallengeTuning& t = gChallengeTuning;
    if (t.mFollowName.Text()[0] != '\0' || t.mTime.mBronze.Value() != 0.0f || t.mSpeed.mBronze.Value() == 0.0f)
        return mTimer ? mTimer->Elapsed() : 0.0f;
    const sChallengeBike* player = Player();
    return player ? float(int32_t(player->mSpeedMph * kKmhPerMph)) : 0.0f;
}

int cChallengeManager::CurrentGrade() const
{
    const eChallengeTargetKind kind = ChallengeTargetKind();
    if (kind == eChallengeTargetKind::Speed)
    {
        // Between steps the speed is the last one the HUD saw.
        const sChallengeTuning& t = gChallengeTuning;
        const float speed = mLastPlayerKmh;
        return speed >= t.mSpeed.mGold.Value()     ? 3
               : speed >= t.mSpeed.mSilver.Value() ? 2
               : speed >= t.mSpeed.mBronze.Value() ? 1
                                                   : 0;
    }
    return GradeOf(kind);
}
