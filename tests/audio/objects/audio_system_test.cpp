// Listeners, the audio zoomer and the master fade of the audio system, over the silent back end.

#include "audio/objects/audio_system.h"

#include <gtest/gtest.h>

#include <cfloat>

using namespace Audio;

namespace
{
cAudioSystemConfig Silent()
{
    cAudioSystemConfig config;
    config.mOutput.mTryDevice = false;
    return config;
}
} // namespace

TEST(AudioZoomer, ZoomedCameraBringsSourcesAheadCloser)
{
    cAudioSystem system(Silent());
    const Vector3 eye{1.0f, 2.0f, 3.0f};
    system.SetZoomer(1.15f, 0.575f, false, eye, {0, 0, 1}, {0, 1, 0});
    const Vector3 ahead = system.ZoomPosition(eye + Vector3{0, 0, 40});
    EXPECT_NEAR(ahead.z - eye.z, 26.66f, 0.01f); // inner scale 1.5005
    EXPECT_NEAR(ahead.x, eye.x, 1e-4f);
    // Behind the camera: beyond the outer cone, pushed away by 1 / 0.8.
    const Vector3 behind = system.ZoomPosition(eye + Vector3{0, 0, -40});
    EXPECT_NEAR(behind.z - eye.z, -50.0f, 0.01f);
    EXPECT_EQ(system.ZoomPosition(eye), eye);

    system.SetZoomer(1.15f, 0.575f, true, eye, {0, 0, 1}, {0, 1, 0});
    const Vector3 far = eye + Vector3(0, 0, 40);
    EXPECT_EQ(system.ZoomPosition(far), far);
}

TEST(AudioListeners, SetIsBoundedAndMeasuresTheNearest)
{
    cAudioListenerSet empty;
    EXPECT_EQ(empty.NearestDistanceSq({1, 2, 3}), FLT_MAX);

    cAudioSystem system(Silent());
    EXPECT_EQ(system.ListenerCount(), 1);
    EXPECT_FALSE(system.SetListenerCount(5));
    EXPECT_FALSE(system.SetListenerCount(0));
    EXPECT_EQ(system.ListenerCount(), 1);
    EXPECT_FALSE(system.SetListener(1, {}, {}, {0, 0, 1}, {0, 1, 0}));
    ASSERT_TRUE(system.SetListenerCount(2));
    EXPECT_EQ(system.EventSystem().ListenerCount(), 2);
    EXPECT_TRUE(system.SetListener(1, {10, 0, 0}, {250, 0, 0}, {0, 0, 1}, {0, 1, 0}));
    EXPECT_FLOAT_EQ(system.Listeners().NearestDistanceSq({7, 0, 0}), 9.0f);
}

TEST(AudioMasterFade, FadesTheRootVolumeAtItsRate)
{
    cAudioSystem system(Silent());
    system.SetMasterFadeOut(0.5f);
    system.Update(0.25f);
    EXPECT_FLOAT_EQ(system.Root().Local().mVolumeTarget, 0.5f);
    system.Update(0.5f);
    EXPECT_FLOAT_EQ(system.Root().Local().mVolumeTarget, 0.0f);
    system.SetMasterFadeIn(0.0f); // at once, without dividing by zero
    system.Update(0.01f);
    EXPECT_FLOAT_EQ(system.Root().Local().mVolumeTarget, 1.0f);
    EXPECT_EQ(cAudioSystem::Get(), &system);
}
