// Event objects over the silent back end, which keeps time so that one-shots end as they would when heard.

#include "audio/objects/audio_object_event.h"
#include "audio_test_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

using namespace Audio;

namespace
{

class AudioEvents : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(setup.mLoaded); }
    void Tick(float seconds) { setup.mSystem->Update(seconds); }

    AudioTest::sAudioSetup setup{false};
};

} // namespace

TEST_F(AudioEvents, ObjectGoesFromIdleThroughStartingToSoundingAndBack)
{
    const EventName tone = setup.Name("test/tone");
    auto* object = new cAudioObjectEvent(&tone);
    setup.mSystem->AddChild(object);
    ASSERT_NE(object->CurrentInstance(), nullptr);
    EXPECT_EQ(object->State(), eObjectState::Idle);
    EXPECT_TRUE(object->Start());
    EXPECT_EQ(object->State(), eObjectState::StartRequested);
    EXPECT_TRUE(object->IsPaused());
    Tick(0.02f);
    // The event reports sounding straight after its start, so the object stays in play.
    EXPECT_EQ(object->State(), eObjectState::Playing);
    EXPECT_FALSE(object->IsPaused());
    EXPECT_TRUE(object->CurrentInstance()->Event().IsSounding());
    Tick(2.0f);
    EXPECT_EQ(object->State(), eObjectState::Playing) << "a loop plays on";
    EXPECT_TRUE(object->Stop());
    EXPECT_EQ(object->State(), eObjectState::Idle);
    EXPECT_FALSE(object->CurrentInstance()->Event().IsSounding());
    setup.mSystem->RemoveChild(object);
    delete object;
}

TEST_F(AudioEvents, OneShotEventEndsAndItsObjectDropsToIdle)
{
    const EventName beep = setup.Name("test/beep");
    cAudioObjectEvent object(&beep);
    object.Start();
    object.Update(0.01f, nullptr);
    EXPECT_EQ(object.State(), eObjectState::Playing);
    setup.mSystem->EventSystem().Update(0.3f); // the 0.25 s beep plays out
    object.Update(0.01f, nullptr);
    EXPECT_EQ(object.State(), eObjectState::Idle);
}

TEST_F(AudioEvents, SwitchingEventsOnAPlayingObjectStartsTheNewOneAtOnce)
{
    const EventName tone = setup.Name("test/tone");
    const EventName moving = setup.Name("TEST/Moving");
    cAudioObjectEvent object(&tone);
    object.Start();
    object.Update(0.01f, nullptr);
    cAudioEventInstance* first = object.CurrentInstance();
    object.SetEvent(&moving);
    ASSERT_NE(object.CurrentInstance(), nullptr);
    EXPECT_NE(object.CurrentInstance(), first);
    EXPECT_FALSE(first->Event().IsSounding());
    EXPECT_TRUE(object.CurrentInstance()->Event().IsSounding());
    EXPECT_EQ(tone.mPool->FreeCount(), tone.mPool->InstanceCount());
    object.SetEvent(&moving); // the same event: nothing changes
    EXPECT_TRUE(object.CurrentInstance()->Event().IsSounding());
}

TEST_F(AudioEvents, PoolsAreSharedByNameAndRefuseWhenEmpty)
{
    const EventName lower = setup.Name("test/beep");
    const EventName upper = setup.Name("Test/BEEP");
    EXPECT_EQ(lower.mPool, upper.mPool);
    ASSERT_EQ(lower.mPool->InstanceCount(), 3);

    cAudioObjectEvent object;
    object.Start();
    object.Update(0.01f, nullptr);
    for (int i = 0; i < 4; ++i)
        object.PlayOneShot(lower, 1.0f, 0.0f);
    EXPECT_EQ(object.OneShotCount(), 3) << "the fourth found no free instance";
    EXPECT_EQ(lower.mPool->FreeCount(), 0);

    setup.mSystem->EventSystem().Update(0.3f);
    object.Update(0.01f, nullptr);
    EXPECT_EQ(object.OneShotCount(), 0);
    EXPECT_EQ(lower.mPool->FreeCount(), 3);
    object.PlayOneShot(upper, 1.0f, 0.0f);
    EXPECT_EQ(object.OneShotCount(), 1);

    // Every object of a tone borrows one of its two instances; a third stays silent.
    const EventName tone = setup.Name("test/tone");
    {
        cAudioObjectEvent a(&tone), b(&tone), c(&tone);
        EXPECT_NE(a.CurrentInstance(), nullptr);
        EXPECT_NE(b.CurrentInstance(), nullptr);
        EXPECT_EQ(c.CurrentInstance(), nullptr);
        c.Start();
        c.Update(0.01f, nullptr);
        c.Update(0.01f, nullptr); // started, then found silent
        EXPECT_EQ(c.State(), eObjectState::Idle);
    }
    EXPECT_EQ(tone.mPool->FreeCount(), 2) << "destroyed objects give their instances back";
}

TEST_F(AudioEvents, OneShotObjectPlacesCopiesAndGivesThemBack)
{
    const EventName beep = setup.Name("test/beep");
    auto* parent = new cAudioObject;
    auto* shots = new cAudioObjectEventOneShot;
    parent->AddChild(shots);
    setup.mSystem->AddChild(parent);
    parent->Local().SetPosition({5.0f, 0.0f, 0.0f});
    Tick(0.01f);
    const Vector3 offset{0.0f, 1.0f, 0.0f};
    ASSERT_NE(shots->PlayAt(beep, 0.5f, &offset, nullptr), nullptr);
    ASSERT_NE(shots->PlayAt(beep, 0.5f, nullptr, nullptr), nullptr);
    EXPECT_FLOAT_EQ(shots->Local().mVolumeTarget, 0.5f);
    shots->Start();
    Tick(0.01f);
    EXPECT_TRUE(shots->IsPlaying());
    EXPECT_EQ(shots->State(), eObjectState::Playing);
    Tick(0.3f);
    Tick(0.01f);
    EXPECT_EQ(shots->InstanceCount(), 0);
    EXPECT_EQ(shots->State(), eObjectState::Idle);
    EXPECT_EQ(beep.mPool->FreeCount(), 3);
    ASSERT_NE(shots->PlayAt(beep, 1.0f, nullptr, nullptr), nullptr);
    setup.mSystem->RemoveChild(parent);
    delete parent; // deletes the one-shot object, which gives its copy back
    EXPECT_EQ(beep.mPool->FreeCount(), 3);
}

TEST_F(AudioEvents, ParametersGoByIndexAndProcessorsByName)
{
    const EventName tone = setup.Name("test/tone");
    cAudioObjectEvent object(&tone);
    EXPECT_TRUE(object.SetParameter(1, 0.25f));
    EXPECT_FLOAT_EQ(object.GetParameter(1), 0.25f);
    EXPECT_TRUE(object.SetParameter(0, 5.0f));
    EXPECT_FLOAT_EQ(object.GetParameter(0), 1.0f) << "clamped to the parameter's range";
    EXPECT_FALSE(object.SetParameter(2, 1.0f));
    EXPECT_FALSE(object.SetParameter(-1, 1.0f));

    object.AttachProcessor("NoSuchEffect", 0);
    EXPECT_EQ(object.Processor(), nullptr);
    object.AttachProcessor("distortion", 0);
    ASSERT_NE(object.Processor(), nullptr);
    object.SetProcessorParameter(cDistortionInstance::kAmount, 0.5f);
    EXPECT_FLOAT_EQ(object.Processor()->GetParameter(cDistortionInstance::kAmount), 0.5f);
    object.Start();
    object.Update(0.01f, nullptr);
    EXPECT_TRUE(object.IsPlaying());
}

TEST(AudioEventFiles, MissingOrDamagedFilesLeaveObjectsSilent)
{
    AudioTest::sAudioSetup setup(false, "korvan_audio_damaged");
    EXPECT_FALSE(setup.mSystem->LoadEventFile(setup.mFolder.c_str(), "absent.evt"));
    // A cut-off copy of a good file.
    std::vector<char> bytes(std::filesystem::file_size(setup.mFolder / "test.evt"));
    std::ifstream(setup.mFolder / "test.evt", std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
    const auto other = setup.mFolder / "other";
    std::filesystem::create_directories(other);
    std::ofstream(other / "cut.evt", std::ios::binary).write(bytes.data(), std::streamsize(bytes.size() / 2));
    EXPECT_FALSE(setup.mSystem->LoadEventFile(other.c_str(), "cut.evt"));
    EXPECT_GE(setup.mReports, 1);

    const EventName unknown = setup.Name("test/unknown");
    ASSERT_NE(unknown.mPool, nullptr);
    EXPECT_EQ(unknown.mPool->InstanceCount(), 0);
    cAudioObjectEvent object(&unknown);
    EXPECT_FALSE(object.SetParameter(0, 1.0f));
    object.PlayOneShot(unknown, 1.0f, 0.0f);
    object.Start();
    object.Update(0.01f, nullptr);
    object.Update(0.01f, nullptr);
    EXPECT_EQ(object.State(), eObjectState::Idle);
    cAudioObjectEventOneShot shots;
    EXPECT_EQ(shots.PlayAt(unknown, 1.0f, nullptr, nullptr), nullptr);
}

TEST(AudioEventThreads, TreeRunsFromAThreadOfItsOwn)
{
    // Made on this thread, then driven only from another one, as the audio thread will.
    AudioTest::sAudioSetup setup(false, "korvan_audio_thread");
    ASSERT_TRUE(setup.mLoaded);
    const EventName tone = setup.Name("test/tone");
    const EventName beep = setup.Name("test/beep");
    auto* object = new cAudioObjectEvent(&tone);
    object->AttachProcessor("Distortion", 0);
    setup.mSystem->AddChild(object);
    std::thread audio([&] {
        object->Start();
        for (int i = 0; i < 200; ++i)
        {
            object->SetParameter(0, float(i % 10) / 10.0f);
            object->SetProcessorParameter(cDistortionInstance::kAmount, 0.3f);
            if (i % 20 == 0)
                object->PlayOneShot(beep, 0.5f, 1.0f);
            setup.mSystem->Update(0.01f);
        }
        object->Stop();
        setup.mSystem->Update(0.01f);
    });
    audio.join();
    EXPECT_EQ(object->State(), eObjectState::Idle);
    setup.mSystem->RemoveChild(object);
    delete object;
    EXPECT_EQ(tone.mPool->FreeCount(), 2);
    EXPECT_EQ(beep.mPool->FreeCount(), 3);
}
