#include "game/race/camera_zone_fader.h"

#include <gtest/gtest.h>

namespace
{

// A 40 m tunnel along z round the origin, and a box without the bloom flag beside it.
std::vector<Audio::sTunnelBox> Boxes()
{
    Audio::sTunnelBox tunnel;
    tunnel.mHalfSize = Vector3(5, 5, 20);
    tunnel.mBloom = true;
    Audio::sTunnelBox stand = tunnel;
    stand.mCentre = Vector3(100, 0, 0);
    stand.mBloom = false;
    return {tunnel, stand};
}

TEST(CameraZoneFader, DeeperInATunnelTheLookBlendsInAndOutsideItRampsBack)
{
    cCameraZoneFader fader;
    fader.Reset(Boxes());
    fader.Update(0.1f, true, Vector3(0, 0, -30));
    EXPECT_FLOAT_EQ(fader.Level(), 0.0f);
    fader.Update(0.1f, true, Vector3(0, 0, -19)); // in at 19 m from the centre
    EXPECT_FLOAT_EQ(fader.Level(), 0.0f);
    // 18 m from the centre: 361 - 324 = 37 square metres in, a target of 1 (6 x 37 / 64, at most 1).
    fader.Update(0.1f, true, Vector3(0, 0, -18));
    EXPECT_FLOAT_EQ(fader.Level(), 0.2f); // a tenth of a second of the half-second ramp
    for (int i = 0; i < 10; ++i)
        fader.Update(0.1f, true, Vector3(0, 0, -17));
    EXPECT_FLOAT_EQ(fader.Level(), 1.0f);
    fader.Update(0.25f, true, Vector3(0, 0, 30)); // out again
    EXPECT_FLOAT_EQ(fader.Level(), 0.5f);
    // A box without the bloom flag is no zone, and two views never blend.
    fader.Update(1.0f, true, Vector3(100, 0, 0));
    EXPECT_FLOAT_EQ(fader.Level(), 0.0f);
    for (int i = 0; i < 10; ++i)
        fader.Update(0.1f, true, Vector3(0, 0, -19 + float(i)));
    EXPECT_GT(fader.Level(), 0.0f);
    fader.Update(0.1f, false, Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(fader.Level(), 0.0f);
}

} // namespace
