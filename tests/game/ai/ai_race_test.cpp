#include "ai_race_scene.h"

#include "game/ai/ai_line.h"

#include <gtest/gtest.h>

namespace AITest
{

TEST(AIRace, Probe)
{
    std::string error;
    ASSERT_TRUE(LoadHandlingOnce(error)) << error;
    LoadAIParams("no_such_track");
    cAIRaceScene scene(BuildTrack(Oval(300.0f, 50.0f)), 1, 2);
    for (int i = 0; i < 3000 && !scene.AllFinished(); ++i)
    {
        scene.Step();
        if (i % 60 == 0)
        {
            const KvBike& b = scene.Body(0);
            const cRaceBike& r = scene.RaceBike(0);
            printf("f %5d pos %7.1f %7.1f v %5.1f node %4d lat %5.2f steer %4d thr %3d brk %3d lap %d crash %d\n",
                   scene.Frame(), b.mPosition.x, b.mPosition.z, Vector3Length(b.mVelocity), r.mTracker.Node(),
                   r.mTracker.Lateral(), r.mControls.mInput.mSteer, r.mControls.mInput.mAccelerate,
                   r.mControls.mInput.mBrake, r.mProgress.mLap, b.mCrashed);
        }
    }
    printf("%s", scene.Summary().c_str());
}

} // namespace AITest
