// The GPU timing recorder: frame timers on both back ends, numbered timers, the four frames in flight and
// the switch in front of it.

#include "../render_test_support.h"
#include "../video_environment.h"

#include "render/timing/gpu_timer.h"

#include "platform/gfx/device.h"

#include <gtest/gtest.h>

namespace
{
using Gfx::eQueryType;

TEST(GpuTiming, FramesAreReadBackOnceTheirResultsAreThere)
{
    for (bool gl : {false, true})
    {
        std::unique_ptr<Gfx::IDevice> device = RenderTest::MakeDevice(gl, 32, 32);
        if (!device)
            continue;
        cGpuTimingRecorder recorder(*device);
        ASSERT_TRUE(recorder.Enabled()) << (gl ? "gl" : "null");
        EXPECT_TRUE(recorder.HasOcclusion());
        const int32_t draw = recorder.CreateTimer(eQueryType::Timestamp);
        EXPECT_EQ(draw, 4) << "after the four frame timers";
        for (int frame = 0; frame < 40; ++frame)
        {
            recorder.BeginFrame();
            recorder.Begin(uint32_t(draw));
            device->Clear(Gfx::kClearColour, 0xFF202020u, 1.0f, 0);
            recorder.End(uint32_t(draw));
            recorder.EndFrame();
            device->Present();
        }
        const sGpuFrameTimes& last = recorder.LastFrame();
        EXPECT_GE(last.mFrames, 30u) << (gl ? "gl" : "null") << ": the frames in flight catch up";
        EXPECT_EQ(last.mFrequency, 1000000000u);
        EXPECT_GE(last.mEnd, last.mStart);
        EXPECT_EQ(last.mTimerResults, 2u) << "the draw timer's start and end";
        EXPECT_LT(recorder.FrameEntries(recorder.ReadFrame()), 8u) << "read lists are emptied";
    }
}

TEST(GpuTiming, TimersAreNumberedAndRefusedWhereTheyCannotBe)
{
    std::unique_ptr<Gfx::IDevice> device = RenderTest::MakeDevice(false, 32, 32);
    cGpuTimingRecorder recorder(*device);
    EXPECT_EQ(cGpuTimingRecorder::Get(), &recorder);
    EXPECT_EQ(recorder.CreateTimer(eQueryType::PipelineTimings), cGpuTimingRecorder::kNoTimer) << "unsupported";
    EXPECT_EQ(recorder.CreateTimer(eQueryType::Occlusion, 10), 10) << "at the wanted number";
    EXPECT_EQ(recorder.CreateTimer(eQueryType::Occlusion, 10), cGpuTimingRecorder::kNoTimer) << "taken";
    EXPECT_EQ(recorder.CreateTimer(eQueryType::Occlusion), 11) << "at the end";
    EXPECT_EQ(recorder.CreateTimer(eQueryType::Occlusion, 0x8000), cGpuTimingRecorder::kNoTimer)
        << "the end mark is no number";
    // Numbers that name no timer, between and beyond them, are ignored.
    recorder.Begin(7);
    recorder.End(500);
    EXPECT_EQ(recorder.FrameEntries(recorder.WriteFrame()), 0u);
}

TEST(GpuTiming, AFrameTakesNoMoreMarksThanItsListHolds)
{
    std::unique_ptr<Gfx::IDevice> device = RenderTest::MakeDevice(false, 32, 32);
    cGpuTimingRecorder recorder(*device);
    const int32_t timer = recorder.CreateTimer(eQueryType::Timestamp);
    // Twenty queries a timer: beyond them a begin finds its slot still out and issues nothing.
    for (uint32_t i = 0; i < cGpuTimingRecorder::kFrameEntries + 100; ++i)
        recorder.Begin(uint32_t(timer));
    EXPECT_EQ(recorder.FrameEntries(recorder.WriteFrame()), cGpuTimingRecorder::kFrameEntries);
    recorder.EndFrame();
    EXPECT_EQ(recorder.LastFrame().mTimerResults, cGpuTimer::kRing) << "the ring's queries, each read once";
}

TEST(GpuTiming, TheFrontPassesMarksOnlyWhileSwitchedOn)
{
    std::unique_ptr<Gfx::IDevice> device = RenderTest::MakeDevice(false, 32, 32);
    GpuTiming::Begin(0); // No recorder: nothing happens
    cGpuTimingRecorder recorder(*device);
    const int32_t timer = recorder.CreateTimer(eQueryType::Timestamp);
    GpuTiming::SetOn(false);
    GpuTiming::Begin(uint32_t(timer));
    EXPECT_EQ(recorder.FrameEntries(recorder.WriteFrame()), 0u);
    GpuTiming::SetOn(true);
    EXPECT_TRUE(GpuTiming::On());
    GpuTiming::Begin(uint32_t(timer));
    GpuTiming::End(uint32_t(timer));
    EXPECT_EQ(recorder.FrameEntries(recorder.WriteFrame()), 2u);
}

} // namespace
