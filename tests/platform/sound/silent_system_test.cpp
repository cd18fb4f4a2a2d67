#include "platform/sound/event_system.h"
#include "platform/sound/vorbis_writer.h"
#include "sound_test_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace Sound;

namespace
{

struct sReports
{
    std::vector<std::string> mTexts;
    static void Add(const char* text, void* user) { static_cast<sReports*>(user)->mTexts.push_back(text); }
};

class SilentSystem : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config.mReport = &sReports::Add;
        config.mReportUser = &reports;
        system = cEventSystem::CreateSilent(config);
        std::string error;
        ASSERT_TRUE(
            system->LoadEventFile((SoundTest::WriteTestFiles("korvan_sound_silent") / "test.evt").string(), error))
            << error;
    }
    sReports reports;
    sSystemConfig config;
    std::unique_ptr<cEventSystem> system;
};

TEST_F(SilentSystem, OneShotSoundsAtOnceAndEndsWithItsSample)
{
    const sEventDesc* beep = system->FindEvent("TEST/Beep");
    ASSERT_NE(beep, nullptr);
    auto instance = system->CreateInstance(*beep);
    ASSERT_NE(instance, nullptr);
    EXPECT_FALSE(instance->IsSounding());
    instance->Start();
    EXPECT_TRUE(instance->IsSounding());
    system->Update(0.2f);
    EXPECT_TRUE(instance->IsSounding());
    instance->SetPaused(true);
    system->Update(1.0f);
    EXPECT_TRUE(instance->IsSounding()) << "time stands still while paused";
    instance->SetPaused(false);
    system->Update(0.1f);
    EXPECT_FALSE(instance->IsSounding()) << "the 0.25 s sample has played out";
}

TEST_F(SilentSystem, InstancesAreLimitedAndComeBack)
{
    const sEventDesc* beep = system->FindEvent("test/beep");
    std::vector<std::unique_ptr<cEventInstance>> held;
    for (int i = 0; i < 3; ++i)
        held.push_back(system->CreateInstance(*beep));
    EXPECT_EQ(system->CreateInstance(*beep), nullptr);
    held.pop_back();
    EXPECT_NE(system->CreateInstance(*beep), nullptr);
    EXPECT_EQ(system->FindEvent("test/none"), nullptr);
    EXPECT_FALSE(system->UnloadAll()) << "instances still play from the banks";
    held.clear();
    EXPECT_TRUE(system->UnloadAll());
    EXPECT_EQ(system->FindEvent("test/beep"), nullptr);
}

TEST_F(SilentSystem, ParametersAreClampedAndCategoriesPause)
{
    auto tone = system->CreateInstance(*system->FindEvent("test/tone"));
    EXPECT_EQ(tone->ParameterCount(), 2);
    EXPECT_TRUE(tone->SetParameter(0, 3.0f));
    EXPECT_EQ(tone->GetParameter(0), 1.0f);
    EXPECT_FALSE(tone->SetParameter(2, 0.5f));
    auto beep = system->CreateInstance(*system->FindEvent("test/beep"));
    beep->Start();
    const int master = system->FindCategory("Master");
    ASSERT_GE(master, 0);
    system->SetCategoryPaused(master, true);
    system->Update(5.0f);
    EXPECT_TRUE(beep->IsSounding());
    system->SetCategoryPaused(master, false);
    system->Update(0.3f);
    EXPECT_FALSE(beep->IsSounding());

    sReverbProperties reverb;
    EXPECT_TRUE(system->GetReverbPreset("tunnel", reverb));
    EXPECT_EQ(reverb.mRoom, 0);
    EXPECT_FALSE(system->GetReverbPreset("cave", reverb));
}

TEST_F(SilentSystem, ListenersAreBounded)
{
    system->SetListenerCount(9);
    EXPECT_EQ(system->ListenerCount(), kMaxListeners);
    system->SetListener(7, {}, {}, {0, 0, 1}, {0, 1, 0}); // ignored
    system->SetListenerCount(0);
    EXPECT_EQ(system->ListenerCount(), 1);
}

TEST_F(SilentSystem, BanksStayBesideTheirEventFile)
{
    Sound::sEventFile file = SoundTest::TestEvents();
    file.mBanks = {"../test.bnk"};
    const auto folder = SoundTest::WriteTestFiles("korvan_sound_escape");
    SoundTest::WriteFile(folder / "escape.evt", WriteEventFile(file));
    std::string error;
    EXPECT_FALSE(system->LoadEventFile((folder / "escape.evt").string(), error));
    EXPECT_NE(error.find("plain file name"), std::string::npos);
}

TEST_F(SilentSystem, MissingFilesAreReportedOnce)
{
    std::string error;
    EXPECT_FALSE(system->LoadEventFile("/nonexistent/Engines.evt", error));
    EXPECT_NE(error.find("Engines.evt"), std::string::npos);
    EXPECT_FALSE(system->LoadEventFile("/nonexistent/Ambient.evt", error));
    EXPECT_EQ(reports.mTexts.size(), 1u);
}

TEST_F(SilentSystem, MissingBankLeavesItsEventsSilentButKnown)
{
    const auto folder = SoundTest::WriteTestFiles("korvan_sound_nobank");
    std::filesystem::remove(folder / "test.bnk");
    auto fresh = cEventSystem::CreateSilent(config);
    std::string error;
    EXPECT_FALSE(fresh->LoadEventFile((folder / "test.evt").string(), error));
    EXPECT_NE(error.find("test.bnk"), std::string::npos);
    ASSERT_NE(fresh->FindEvent("test/beep"), nullptr);
    EXPECT_NE(fresh->CreateInstance(*fresh->FindEvent("test/beep")), nullptr);
}

TEST_F(SilentSystem, StreamsOpenWithoutBlockingEndAfterTheirLengthAndFailWhenMissing)
{
    std::vector<float> music;
    for (int f = 0; f < int(0.6 * SoundTest::kRate); ++f)
        for (int c = 0; c < 2; ++c)
            music.push_back(0.4f * std::sin(2.0f * float(M_PI) * 960.0f * float(f) / float(SoundTest::kRate)));
    std::string error;
    const auto path = SoundTest::WriteTestFiles("korvan_sound_silent") / "music.ogg";
    SoundTest::WriteFile(path, WriteOggVorbis(music, 2, SoundTest::kRate, 0.5f, error));
    ASSERT_TRUE(error.empty()) << error;

    auto once = system->OpenStream(path.string(), false);
    auto looped = system->OpenStream(path.string(), true);
    auto paused = system->OpenStream(path.string(), false);
    auto missing = system->OpenStream("/nonexistent/music.ogg", false);
    for (int i = 0; i < 400 && (once->State() == eStreamState::Opening || looped->State() == eStreamState::Opening ||
                                paused->State() == eStreamState::Opening || missing->State() == eStreamState::Opening);
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(once->State(), eStreamState::Ready);
    EXPECT_EQ(missing->State(), eStreamState::Failed);
    for (cStream* stream : {once.get(), looped.get(), paused.get()})
        stream->Play();
    // Plays 0.56 s of the file's 0.6 s, then runs past its end.
    const auto endsOnTime = [&](cStream& stream) {
        for (int i = 0; i < 14; ++i)
            system->Update(0.04f);
        EXPECT_EQ(stream.State(), eStreamState::Playing);
        for (int i = 0; i < 2; ++i)
            system->Update(0.04f);
        EXPECT_EQ(stream.State(), eStreamState::Ended);
    };
    paused->SetPaused(true);
    endsOnTime(*once);
    EXPECT_EQ(paused->State(), eStreamState::Playing) << "a paused stream keeps its place";
    paused->SetPaused(false);
    endsOnTime(*paused);
    EXPECT_EQ(looped->State(), eStreamState::Playing) << "a looping stream starts again";
}

TEST_F(SilentSystem, WorksFromAnotherThread)
{
    std::thread audio([&] {
        auto tone = system->CreateInstance(*system->FindEvent("test/tone"));
        tone->Start();
        for (int i = 0; i < 100; ++i)
        {
            tone->SetParameter(0, i / 100.0f);
            system->Update(0.01f);
        }
        EXPECT_TRUE(tone->IsSounding());
    });
    audio.join();
}

} // namespace
