#include "game/challenge/challenge_boxes.h"

#include "game/challenge/challenge_requirements.h"
#include "game/challenge/challenge_tuning.h"

#include "core/language_table.h"
#include "gen/text_ids.h"

#include <cstdlib>

namespace
{

const char* Reason(int32_t text)
{
    return LanguageTable::GetString(text);
}

class cEnterBox : public cChallengeBox
{
public:
    using cChallengeBox::cChallengeBox;
    void Test(const sChallengeBike& bike, cBoxRequirement& course) override
    {
        if (Contains(bike.mPosition))
            course.BoxPassed(*this);
    }
};

/// Counts only when ridden the box's way; the other way it neither passes nor fails.
class cDirectionBox : public cChallengeBox
{
public:
    using cChallengeBox::cChallengeBox;
    void Test(const sChallengeBike& bike, cBoxRequirement& course) override
    {
        if (Contains(bike.mPosition) && Vector3Dot(bike.mForward, mDirection) > 0.0f)
            course.BoxPassed(*this);
    }
};

class cRumbleStripBox : public cChallengeBox
{
public:
    using cChallengeBox::cChallengeBox;
    void Reset() override { mEntered = false; }
    void Test(const sChallengeBike& bike, cBoxRequirement& course) override
    {
        constexpr int32_t kKerb = 7;
        if (Contains(bike.mPosition))
        {
            mEntered = true;
            if (bike.mSurface[0] == kKerb || bike.mSurface[1] == kKerb)
                course.BoxPassed(*this);
        }
        else if (mEntered)
            course.FailBox(Reason(TextId::kReasonMissedKerb));
    }

private:
    bool mEntered = false;
};

/// The slide has to come before the box: the count runs outside it.
class cPowerslideBox : public cChallengeBox
{
public:
    using cChallengeBox::cChallengeBox;
    void Reset() override
    {
        mSlideSteps = 0;
        mSlid = false;
    }
    void Test(const sChallengeBike& bike, cBoxRequirement& course) override
    {
        if (Contains(bike.mPosition))
        {
            if (mSlid)
                course.BoxPassed(*this);
            else
                course.FailBox(Reason(TextId::kReasonNoSlide));
            return;
        }
        if (mSlid)
            return;
        if (!bike.mSliding)
        {
            mSlideSteps = 0;
            return;
        }
        ++mSlideSteps;
        // The setting is named in seconds but compared with the count of steps as it is.
        if (float(mSlideSteps) > gChallengeTuning.mPowerslideTrigger.Value())
            mSlid = true;
    }

private:
    int32_t mSlideSteps = 0;
    bool mSlid = false;
};

class cStartTimerBox : public cChallengeBox
{
public:
    explicit cStartTimerBox(const sBoxRecord& record)
        : cChallengeBox(record), mWhenEntering(record.Property("when") == "entering")
    {
    }
    void Test(const sChallengeBike& bike, cBoxRequirement& course) override
    {
        if (Contains(bike.mPosition) != mWhenEntering)
            return;
        if (cChallengeTimer* timer = course.Manager().Timer())
            timer->StartClock();
        course.BoxPassed(*this);
    }

private:
    bool mWhenEntering;
};

class cWheelieBox : public cChallengeBox
{
public:
    using cChallengeBox::cChallengeBox;
    void Reset() override { mEntered = mLeft = false; }
    void Test(const sChallengeBike& bike, cBoxRequirement& course) override
    {
        if (Contains(bike.mPosition))
        {
            mEntered = true;
            if (!bike.mWheelie && bike.BothWheelsDown())
                course.FailBox(Reason(TextId::kReasonFrontWheelDown));
            return;
        }
        if (mEntered)
            mLeft = true;
        if (mLeft && bike.BothWheelsDown())
            course.BoxPassed(*this);
    }

private:
    bool mEntered = false;
    bool mLeft = false;
};

class cSpeedBox : public cChallengeBox
{
public:
    explicit cSpeedBox(const sBoxRecord& record)
        : cChallengeBox(record), mMinimumMph(float(std::atof(record.Property("speed").c_str())))
    {
    }
    void Test(const sChallengeBike& bike, cBoxRequirement& course) override
    {
        if (!Contains(bike.mPosition))
            return;
        if (bike.mSpeedMph < mMinimumMph)
            course.FailBox(Reason(TextId::kReasonTooSlow));
        else
            course.BoxPassed(*this);
    }

private:
    float mMinimumMph;
};

/// The rider being chased starts the countdown when it reaches the box; the player must reach it before
/// the countdown ends.
class cTimeAfterLeaderBox : public cChallengeBox
{
public:
    explicit cTimeAfterLeaderBox(const sBoxRecord& record)
        : cChallengeBox(record), mMinDistance(std::atoll(record.Property("min_distance").c_str()))
    {
        // The file's delay is read and then replaced by the challenge's bronze gap.
        (void)std::atof(record.Property("delay").c_str());
    }
    void Reset() override
    {
        mStarted = false;
        gChallengeTuning.mTimed.Set(false);
        mFirstTest = true;
    }
    void Test(const sChallengeBike& bike, cBoxRequirement& course) override
    {
        if (mFirstTest)
        {
            mReference = bike.mProgress;
            mFirstTest = false;
        }
        const sChallengeStep* step = course.Step();
        if (!mStarted && step)
            for (const sChallengeBike& other : step->mBikes)
                if (Contains(other.mPosition) && other.mProgress - mReference > mMinDistance)
                {
                    StartCountdown(course);
                    break;
                }
        if (Contains(bike.mPosition) && bike.mProgress - mReference > mMinDistance)
            course.BoxPassed(*this);
    }

private:
    void StartCountdown(cBoxRequirement& course)
    {
        if (cChallengeTimer* timer = course.Manager().Timer())
        {
            timer->SetLimit(gChallengeTuning.mFollow.mBronze.Value());
            timer->SetFailReason(Reason(TextId::kReasonRiderGotAway));
            timer->Reset();
            timer->StartClock();
        }
        gChallengeTuning.mTimed.Set(true);
        mStarted = true;
    }

    int64_t mMinDistance;
    int64_t mReference = 0;
    bool mStarted = false;
    bool mFirstTest = true;
};

/// Any bike inside counts, each as one box passed, in grid order.
class cAnyBikeEnterBox : public cChallengeBox
{
public:
    using cChallengeBox::cChallengeBox;
    void Test(const sChallengeBike& bike, cBoxRequirement& course) override
    {
        const sChallengeStep* step = course.Step();
        if (!step)
        {
            if (Contains(bike.mPosition))
                course.BoxPassed(*this);
            return;
        }
        for (const sChallengeBike& other : step->mBikes)
            if (Contains(other.mPosition))
                course.BoxPassed(*this);
    }
};

class cEndoBox : public cChallengeBox
{
public:
    using cChallengeBox::cChallengeBox;
    void Reset() override
    {
        mEntered = mDone = false;
        mEndoSteps = 0.0f;
    }
    void Test(const sChallengeBike& bike, cBoxRequirement& course) override
    {
        if (mDone && bike.BothWheelsDown())
        {
            course.BoxPassed(*this);
            return;
        }
        const bool inside = Contains(bike.mPosition);
        if (inside)
            mEntered = true;
        if (!mEntered || mDone)
            return;
        mEndoSteps = bike.mEndo ? mEndoSteps + 1.0f : 0.0f;
        if (mEndoSteps > 19.8f)
            mDone = true;
        else if (!inside)
            course.FailBox(Reason(TextId::kReasonStoppieShort));
    }

private:
    bool mEntered = false;
    bool mDone = false;
    float mEndoSteps = 0.0f;
};

class cBurnoutBox : public cChallengeBox
{
public:
    using cChallengeBox::cChallengeBox;
    void Reset() override { mEntered = false; }
    void Test(const sChallengeBike& bike, cBoxRequirement& course) override
    {
        if (Contains(bike.mPosition))
        {
            mEntered = true;
            if (!bike.mBurnout)
                course.FailBox(Reason(TextId::kReasonNoBurnout));
        }
        else if (mEntered)
            course.BoxPassed(*this);
    }

private:
    bool mEntered = false;
};

class cBrakingBox : public cChallengeBox
{
public:
    using cChallengeBox::cChallengeBox;
    void Reset() override { mEntered = false; }
    void Test(const sChallengeBike& bike, cBoxRequirement& course) override
    {
        if (Contains(bike.mPosition))
        {
            mEntered = true;
            if (bike.mSpeedSquared < 0.001f)
                course.BoxPassed(*this);
        }
        else if (mEntered)
            course.FailBox(Reason(TextId::kReasonNoStop));
    }

private:
    bool mEntered = false;
};

} // namespace

cChallengeBox::cChallengeBox(const sBoxRecord& record)
    : mKind(record.mKind), mCentre(record.mCentre), mDirection(record.mDirection), mHalfSize(record.mHalfSize)
{
}

bool cChallengeBox::Contains(const Vector3& p) const
{
    const Vector3& d = mDirection;
    const Vector3 n(d.z, 0.0f, -d.x);
    const float h = mHalfSize.z;
    const float w = mHalfSize.x;
    const Vector3 back = mCentre - d * h;
    const Vector3 front = mCentre + d * h;
    const Vector3 left = mCentre - n * w;
    const Vector3 right = mCentre + n * w;
    return Vector3Dot(d, p - back) > 0.0f && Vector3Dot(d, p - front) < 0.0f && Vector3Dot(n, p - left) > 0.0f &&
           Vector3Dot(n, p - right) < 0.0f;
}

std::unique_ptr<cChallengeBox> MakeChallengeBox(const sBoxRecord& record)
{
    switch (record.mKind)
    {
    case eBoxKind::Enter: return std::make_unique<cEnterBox>(record);
    case eBoxKind::Direction: return std::make_unique<cDirectionBox>(record);
    case eBoxKind::RumbleStrip: return std::make_unique<cRumbleStripBox>(record);
    case eBoxKind::Powerslide: return std::make_unique<cPowerslideBox>(record);
    case eBoxKind::StartTimer: return std::make_unique<cStartTimerBox>(record);
    case eBoxKind::Wheelie: return std::make_unique<cWheelieBox>(record);
    case eBoxKind::Speed: return std::make_unique<cSpeedBox>(record);
    case eBoxKind::Follow: return std::make_unique<cTimeAfterLeaderBox>(record);
    case eBoxKind::AnyBikeEnter: return std::make_unique<cAnyBikeEnterBox>(record);
    case eBoxKind::Endo: return std::make_unique<cEndoBox>(record);
    case eBoxKind::Burnout: return std::make_unique<cBurnoutBox>(record);
    case eBoxKind::Brake: return std::make_unique<cBrakingBox>(record);
    }
    return nullptr;
}

cBoxRequirement::cBoxRequirement(cChallengeManager& manager, std::vector<sChallengeArrow> arrows,
                                 const std::vector<sBoxRecord>& boxes)
    : cChallengeRequirement(manager), mArrows(std::move(arrows))
{
    for (const sBoxRecord& record : boxes)
    {
        std::unique_ptr<cChallengeBox> box = MakeChallengeBox(record);
        if (!box)
            continue;
        const sChallengeArrow* arrow = nullptr;
        for (const char* key : {"arrow", "arrownum"})
        {
            const std::string& id = record.Property(key);
            if (!arrow && !id.empty())
                arrow = FindArrow(uint32_t(std::strtoul(id.c_str(), nullptr, 10)));
        }
        box->SetArrow(arrow);
        mBoxes.push_back(std::move(box));
    }
}

void cBoxRequirement::Reset()
{
    for (auto& box : mBoxes)
        box->Reset();
    mNext = 0;
}

void cBoxRequirement::Update(const sChallengeStep& step)
{
    if (mNext < BoxCount())
        mBoxes[size_t(mNext)]->Test(step.mBikes[0], *this);
    else
        mManager.Pass(*this);
}

int cBoxRequirement::Grade()
{
    return mNext >= 1 && mNext <= 3 ? mNext : 0;
}

void cBoxRequirement::BoxPassed(cChallengeBox&)
{
    ++mNext;
    if (mNext >= BoxCount())
        mManager.Pass(*this);
}

const sChallengeArrow* cBoxRequirement::FindArrow(uint32_t id) const
{
    for (const sChallengeArrow& arrow : mArrows)
        if (arrow.mId == id)
            return &arrow;
    return nullptr;
}

const sChallengeArrow* cBoxRequirement::CurrentArrow() const
{
    return mNext < BoxCount() ? mBoxes[size_t(mNext)]->Arrow() : nullptr;
}
