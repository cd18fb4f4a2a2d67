// The result screen's pictures: the tick belongs to a lesson passed only, and a challenge shows the medal it
// won beside its result and the three medals beside its targets.
#include "screens/challenge/challenge_result_screen.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using eImage = cMedalPictures::eImage;

struct sPicturesCase
{
    const char* mName;
    eChallengeTargetKind mKind;
    int32_t mMedal;
    eImage mAttempt;
    int32_t mTargetRows;
    eImage mFirstTarget;
};

TEST(ChallengeResultPictures, ATickShowsOnlyForALessonPassed)
{
    const sPicturesCase cases[] = {
        {"lesson passed", eChallengeTargetKind::None, 3, cMedalPictures::Tick, 1, cMedalPictures::Tick},
        {"lesson failed", eChallengeTargetKind::None, 0, cMedalPictures::NoMedal, 1, cMedalPictures::NoMedal},
        {"sprint gold", eChallengeTargetKind::Timed, 3, cMedalPictures::Gold, 3, cMedalPictures::Gold},
        {"sprint failed", eChallengeTargetKind::Timed, 0, cMedalPictures::NoMedal, 3, cMedalPictures::Gold},
        {"speed trap bronze", eChallengeTargetKind::Speed, 1, cMedalPictures::Bronze, 3, cMedalPictures::Gold},
        {"chase silver", eChallengeTargetKind::Follow, 2, cMedalPictures::Silver, 3, cMedalPictures::Gold},
    };
    for (const sPicturesCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const sResultPictures pictures = ResultPictures(c.mKind, c.mMedal);
        EXPECT_EQ(pictures.mAttempt, c.mAttempt);
        ASSERT_EQ(pictures.mTargetRows, c.mTargetRows);
        EXPECT_EQ(pictures.mTargets[0], c.mFirstTarget);
        if (c.mTargetRows == 3)
        {
            EXPECT_EQ(pictures.mTargets[1], cMedalPictures::Silver);
            EXPECT_EQ(pictures.mTargets[2], cMedalPictures::Bronze);
        }
        const bool tick = pictures.mAttempt == cMedalPictures::Tick ||
                          std::count(pictures.mTargets, pictures.mTargets + pictures.mTargetRows, cMedalPictures::Tick);
        EXPECT_EQ(tick, c.mKind == eChallengeTargetKind::None && c.mMedal > 0);
    }
}

} // namespace
