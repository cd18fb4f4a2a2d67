// The course and the manager on a straight road along +z, stepped with bike states set by hand: the
// order of the boxes, each kind's task, the clock and its penalties, the medal and the first verdict.
#include "game/challenge/challenge_boxes.h"
#include "game/challenge/challenge_requirements.h"
#include "game/challenge/challenge_tuning.h"

#include "core/language_table.h"
#include "gen/text_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

constexpr float kBoxPitch = 20.0f; ///< Box i is centred at z = 10 + 20 i, 8 m long, 10 m wide

sBoxRecord BoxRecord(eBoxKind kind, int index, std::vector<std::pair<std::string, std::string>> properties = {})
{
    sBoxRecord box;
    box.mKind = kind;
    box.mProperties = std::move(properties);
    box.mCentre = Vector3(0.0f, 0.0f, 10.0f + kBoxPitch * float(index));
    box.mHalfSize = Vector3(5.0f, 3.0f, 4.0f);
    box.mDirection = Vector3(0.0f, 0.0f, 1.0f);
    return box;
}

float InBox(int index)
{
    return 10.0f + kBoxPitch * float(index);
}

float Between(int index)
{
    return InBox(index) + kBoxPitch * 0.5f;
}

class ChallengeCourseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetChallengeSettings();
        // Without timed targets a course needs a limit, or its clock fails it as soon as it starts.
        gChallengeTuning.mTimeLimit.SetClamped(60.0f);
    }
    void TearDown() override { ResetChallengeSettings(); }

    /// The manager with the requirements the game gives every challenge, and a course of these boxes.
    void Build(const std::vector<sBoxRecord>& boxes)
    {
        mManager = std::make_unique<cChallengeManager>();
        auto timer = std::make_unique<cChallengeTimer>(*mManager);
        mTimer = timer.get();
        mManager->AddRequirement(std::move(timer));
        mManager->SetTimer(mTimer);
        auto course = std::make_unique<cBoxRequirement>(*mManager, std::vector<sChallengeArrow>{}, boxes);
        mCourse = course.get();
        mManager->AddRequirement(std::move(course));
        auto penalty = std::make_unique<cInstancePenalty>(*mManager);
        mPenalty = penalty.get();
        mManager->AddRequirement(std::move(penalty));
        auto speed = std::make_unique<cTargetSpeedRequirement>(*mManager);
        mSpeed = speed.get();
        mManager->SetTargetSpeed(speed.get());
        mManager->AddRequirement(std::move(speed));
        mManager->AddRequirement(std::make_unique<cOnTrackDoubleTimeRequirement>(*mManager));
        mManager->AddPassCallback([](void* count) { ++*static_cast<int*>(count); }, &mPassed);
        mManager->AddFailCallback([](void* count) { ++*static_cast<int*>(count); }, &mFailed);
        mManager->Reset();
    }

    void Step(sChallengeBike bike, int times = 1)
    {
        for (int i = 0; i < times; ++i)
        {
            sChallengeStep step;
            step.mBikes = std::span<const sChallengeBike>(&bike, 1);
            mManager->Update(step);
        }
    }

    static sChallengeBike At(float z, float mph = 60.0f)
    {
        sChallengeBike b;
        b.mPosition = Vector3(0.0f, 0.0f, z);
        b.mSpeedMph = mph;
        b.mSpeedSquared = mph * mph;
        return b;
    }

    std::unique_ptr<cChallengeManager> mManager;
    cChallengeTimer* mTimer = nullptr;
    cBoxRequirement* mCourse = nullptr;
    cInstancePenalty* mPenalty = nullptr;
    cTargetSpeedRequirement* mSpeed = nullptr;
    int mPassed = 0;
    int mFailed = 0;
};

TEST_F(ChallengeCourseTest, BoxesCountOnlyInOrderAndTheLastOnePasses)
{
    Build({BoxRecord(eBoxKind::Enter, 0), BoxRecord(eBoxKind::Enter, 1), BoxRecord(eBoxKind::Enter, 2)});
    Step(At(InBox(1))); // a later box first does nothing
    EXPECT_EQ(mCourse->NextBox(), 0);
    Step(At(InBox(0)));
    Step(At(InBox(1)));
    EXPECT_EQ(mCourse->NextBox(), 2);
    Step(At(InBox(2)));
    EXPECT_EQ(mManager->Status(), eChallengeStatus::Passed);
    EXPECT_EQ(mPassed, 1);
    // With all targets 0 the medal is gold.
    EXPECT_EQ(mManager->Medal(), 3);
    mManager->Reset();
    EXPECT_EQ(mManager->Status(), eChallengeStatus::Running);
    EXPECT_EQ(mCourse->NextBox(), 0);
}

TEST_F(ChallengeCourseTest, DirectionBoxIgnoresTheWrongWayAndStartTimerFiresByItsRule)
{
    Build({BoxRecord(eBoxKind::Direction, 0), BoxRecord(eBoxKind::StartTimer, 1, {{"when", "leaving"}}),
           BoxRecord(eBoxKind::StartTimer, 3, {{"when", "entering"}}), BoxRecord(eBoxKind::Enter, 4)});
    sChallengeBike backwards = At(InBox(0));
    backwards.mForward = Vector3(0.0f, 0.0f, -1.0f);
    Step(backwards);
    EXPECT_EQ(mCourse->NextBox(), 0);
    EXPECT_EQ(mManager->Status(), eChallengeStatus::Running);
    Step(At(InBox(0)));
    EXPECT_EQ(mCourse->NextBox(), 1);
    // Still in the first box, outside the second: a start timer that is not "entering" fires here.
    Step(At(InBox(0)));
    EXPECT_EQ(mCourse->NextBox(), 2);
    EXPECT_TRUE(mTimer->Running());
    Step(At(Between(2)));
    EXPECT_EQ(mCourse->NextBox(), 2); // "entering" waits for the box
    Step(At(InBox(3)));
    EXPECT_EQ(mCourse->NextBox(), 3);
}

TEST_F(ChallengeCourseTest, EachTaskBoxPassesOrFailsByItsTask)
{
    const auto plain = [](float z) { return ChallengeCourseTest::At(z); };
    struct sCase
    {
        const char* mName;
        sBoxRecord mBox;
        std::vector<sChallengeBike> mSteps;
        eChallengeStatus mExpected;
        int32_t mReason; ///< Text id of the failure, or 0
    };
    sChallengeBike exact = At(InBox(0), 90.0f);
    sChallengeBike slow = At(InBox(0), 89.9f);
    sChallengeBike kerb = At(InBox(0));
    kerb.mSurface[1] = 7;
    sChallengeBike stopped = At(InBox(0), 0.0f);
    sChallengeBike burnout = At(InBox(0), 0.0f);
    burnout.mBurnout = true;
    sChallengeBike wheelie = At(InBox(0));
    wheelie.mWheelie = true;
    wheelie.mOnGround[0] = false;
    sChallengeBike wheelieOut = At(Between(0));
    wheelieOut.mWheelie = true;
    wheelieOut.mOnGround[0] = false;
    const std::vector<sCase> cases = {
        {"speed box at exactly its speed",
         BoxRecord(eBoxKind::Speed, 0, {{"speed", "90"}}),
         {exact},
         eChallengeStatus::Passed,
         0},
        {"speed box below its speed",
         BoxRecord(eBoxKind::Speed, 0, {{"speed", "90"}}),
         {slow},
         eChallengeStatus::Failed,
         TextId::kReasonTooSlow},
        {"rumble strip touched",
         BoxRecord(eBoxKind::RumbleStrip, 0),
         {plain(InBox(0)), kerb},
         eChallengeStatus::Passed,
         0},
        {"rumble strip missed",
         BoxRecord(eBoxKind::RumbleStrip, 0),
         {plain(InBox(0)), plain(Between(0))},
         eChallengeStatus::Failed,
         TextId::kReasonMissedKerb},
        {"stopped in the brake box",
         BoxRecord(eBoxKind::Brake, 0),
         {plain(InBox(0)), stopped},
         eChallengeStatus::Passed,
         0},
        {"rode through the brake box",
         BoxRecord(eBoxKind::Brake, 0),
         {plain(InBox(0)), plain(Between(0))},
         eChallengeStatus::Failed,
         TextId::kReasonNoStop},
        {"burnout, then out",
         BoxRecord(eBoxKind::Burnout, 0),
         {burnout, plain(Between(0))},
         eChallengeStatus::Passed,
         0},
        {"no burnout", BoxRecord(eBoxKind::Burnout, 0), {stopped}, eChallengeStatus::Failed, TextId::kReasonNoBurnout},
        {"wheelie through, down after",
         BoxRecord(eBoxKind::Wheelie, 0),
         {wheelie, wheelieOut, plain(Between(0))},
         eChallengeStatus::Passed,
         0},
        {"front wheel down in the box",
         BoxRecord(eBoxKind::Wheelie, 0),
         {wheelie, plain(InBox(0))},
         eChallengeStatus::Failed,
         TextId::kReasonFrontWheelDown},
    };
    for (const sCase& c : cases)
    {
        mPassed = mFailed = 0;
        Build({c.mBox});
        for (const sChallengeBike& bike : c.mSteps)
            Step(bike);
        EXPECT_EQ(mManager->Status(), c.mExpected) << c.mName;
        if (c.mReason)
        {
            EXPECT_EQ(mManager->FailReason(), LanguageTable::GetString(c.mReason)) << c.mName;
        }
        EXPECT_EQ(mPassed + mFailed, 1) << c.mName;
    }
}

TEST_F(ChallengeCourseTest, EndoNeedsTwentyStepsThenBothWheelsDown)
{
    Build({BoxRecord(eBoxKind::Endo, 0)});
    sChallengeBike endo = At(InBox(0));
    endo.mEndo = true;
    endo.mOnGround[1] = false;
    Step(endo, 19);
    sChallengeBike rolling = At(InBox(0));
    Step(rolling); // 19 steps were not enough: the count starts again
    Step(endo, 19);
    EXPECT_EQ(mManager->Status(), eChallengeStatus::Running);
    Step(endo); // the 20th
    EXPECT_EQ(mManager->Status(), eChallengeStatus::Running);
    Step(rolling);
    EXPECT_EQ(mManager->Status(), eChallengeStatus::Passed);

    Build({BoxRecord(eBoxKind::Endo, 0)});
    Step(endo, 10);
    Step(At(Between(0)));
    EXPECT_EQ(mManager->FailReason(), LanguageTable::GetString(TextId::kReasonStoppieShort));
}

TEST_F(ChallengeCourseTest, PowerslideCountsOnlyBeforeTheBox)
{
    Build({BoxRecord(eBoxKind::Powerslide, 1)});
    sChallengeBike sliding = At(InBox(0));
    sliding.mSliding = true;
    Step(sliding, 2); // with the trigger at 1.0, two steps of sliding are enough
    Step(At(InBox(1)));
    EXPECT_EQ(mManager->Status(), eChallengeStatus::Passed);

    Build({BoxRecord(eBoxKind::Powerslide, 1)});
    Step(sliding);
    Step(At(InBox(0))); // one step, then none: the count is lost
    Step(sliding);
    Step(At(InBox(1)));
    EXPECT_EQ(mManager->FailReason(), LanguageTable::GetString(TextId::kReasonNoSlide));
}

TEST_F(ChallengeCourseTest, TheFirstVerdictStandsAndItsCallbacksRunOnce)
{
    // The speed box fails the challenge in the same step in which the box after it would pass it.
    Build({BoxRecord(eBoxKind::Speed, 0, {{"speed", "90"}})});
    Step(At(InBox(0), 10.0f));
    ASSERT_EQ(mManager->Status(), eChallengeStatus::Failed);
    mManager->Pass(*mCourse);
    mManager->Fail(*mCourse, "later");
    EXPECT_EQ(mManager->Status(), eChallengeStatus::Failed);
    EXPECT_EQ(mFailed, 1);
    EXPECT_EQ(mPassed, 0);
    EXPECT_EQ(mManager->FailReason(), LanguageTable::GetString(TextId::kReasonTooSlow));
}

TEST_F(ChallengeCourseTest, TheClockTakesPenaltiesRunsDoubleOffTheTrackAndEndsTheChallenge)
{
    gChallengeTuning.mTime.mGold.SetClamped(8.0f);
    gChallengeTuning.mTime.mSilver.SetClamped(9.0f);
    gChallengeTuning.mTime.mBronze.SetClamped(10.0f);
    gChallengeTuning.mInstancePenalty.SetClamped(1.0f);
    Build({BoxRecord(eBoxKind::StartTimer, 0, {{"when", "entering"}}), BoxRecord(eBoxKind::Enter, 5)});
    Step(At(InBox(0))); // the clock starts after its own step
    EXPECT_FLOAT_EQ(mTimer->TimeLeft(), 10.0f);
    mPenalty->OnPlayerContact(); // the first hit costs at once
    Step(At(Between(0)));
    EXPECT_NEAR(mTimer->TimeLeft(), 9.0f - 1.0f / 60.0f, 1e-4f);
    mPenalty->OnPlayerContact(); // within the grace time: nothing, and the grace starts again
    Step(At(Between(0)));
    EXPECT_NEAR(mTimer->TimeLeft(), 9.0f - 2.0f / 60.0f, 1e-4f);
    EXPECT_TRUE(mPenalty->GraceActive());
    // Off the track the clock runs twice as fast from the next step.
    sChallengeBike grass = At(Between(0));
    grass.mSurface[0] = 5;
    Step(grass, 2);
    EXPECT_NEAR(mTimer->TimeLeft(), 9.0f - 5.0f / 60.0f, 1e-4f);
    Step(At(Between(0)), 60 * 9);
    EXPECT_EQ(mManager->Status(), eChallengeStatus::Failed);
    EXPECT_EQ(mManager->FailReason(), LanguageTable::GetString(TextId::kReasonTimeUp));
}

TEST_F(ChallengeCourseTest, TimedMedalFollowsTheElapsedTimeAndAnUntimedClockGoesNegative)
{
    gChallengeTuning.mTime.mGold.SetClamped(1.0f);
    gChallengeTuning.mTime.mSilver.SetClamped(2.0f);
    gChallengeTuning.mTime.mBronze.SetClamped(3.0f);
    Build({BoxRecord(eBoxKind::StartTimer, 0, {{"when", "entering"}}), BoxRecord(eBoxKind::Enter, 5)});
    Step(At(InBox(0)));
    Step(At(Between(0)), 90); // 1.5 s
    Step(At(InBox(5)));
    EXPECT_EQ(mManager->Medal(), 2);
    EXPECT_NEAR(mManager->Result(), 91.0f / 60.0f, 1e-3f);

    gChallengeTuning.mTime.mBronze.SetClamped(0.0f);
    gChallengeTuning.mTimeLimit.SetClamped(1.0f);
    Build({BoxRecord(eBoxKind::StartTimer, 0, {{"when", "entering"}}), BoxRecord(eBoxKind::Enter, 5)});
    gChallengeTuning.mTimed.Set(false);
    Step(At(InBox(0)));
    Step(At(Between(0)), 120);
    EXPECT_EQ(mManager->Status(), eChallengeStatus::Running);
    EXPECT_LT(mTimer->TimeLeft(), 0.0f);
}

TEST_F(ChallengeCourseTest, ASpeedChallengeBelowBronzeFailsWithItsSpeed)
{
    gChallengeTuning.mSpeed.mGold.SetClamped(200.0f);
    gChallengeTuning.mSpeed.mSilver.SetClamped(180.0f);
    gChallengeTuning.mSpeed.mBronze.SetClamped(160.0f);
    Build({BoxRecord(eBoxKind::Enter, 0)});
    Step(At(InBox(0), 100.0f)); // 160.9 km/h, truncated to 160
    EXPECT_EQ(mManager->Status(), eChallengeStatus::Passed);
    EXPECT_EQ(mManager->Medal(), 1);
    EXPECT_FLOAT_EQ(mManager->Result(), 160.0f);

    Build({BoxRecord(eBoxKind::Enter, 0)});
    Step(At(InBox(0), 90.0f));
    ASSERT_EQ(mManager->Status(), eChallengeStatus::Failed);
    EXPECT_EQ(mSpeed->LastSpeed(), 144);
    ASSERT_NE(mManager->FailReason(), nullptr);
    // In imperial units a speed of 100 km/h reads 62.2 mph.
    char text[64];
    FormatChallengeSpeed(text, sizeof text, 100.0f, true);
    EXPECT_EQ(std::string(text).substr(0, 5), "62.2 ");
}

TEST_F(ChallengeCourseTest, FixedListsRefuseWhatDoesNotFit)
{
    cChallengeManager manager;
    int accepted = 0;
    for (int i = 0; i < 12; ++i)
        accepted += manager.AddRequirement(std::make_unique<cCrashRequirement>(manager)) ? 1 : 0;
    EXPECT_EQ(accepted, cChallengeManager::kMaxRequirements);
    accepted = 0;
    for (int i = 0; i < 31; ++i)
        accepted += manager.AddEndCallback([](void*) {}, nullptr) ? 1 : 0;
    EXPECT_EQ(accepted, cChallengeManager::kMaxCallbacks);
}

} // namespace
