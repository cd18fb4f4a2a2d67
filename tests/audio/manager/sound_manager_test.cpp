// The sound manager's life: silent with one report when its files are missing, a pause that returns only
// once the audio thread is idle, and races loaded and unloaded while the thread runs.

#include "audio/manager/front_end_sounds.h"
#include "audio/manager/sound_database.h"
#include "audio/manager/sound_manager.h"
#include "tweak/tweak_variable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace Audio;

namespace
{

struct sReports
{
    std::vector<std::string> mTexts;
    static void Add(const char* text, void* user) { static_cast<sReports*>(user)->mTexts.emplace_back(text); }
};

sSoundManagerConfig SilentConfig(sReports& reports, const char* folder = "/nonexistent/korvan_sounds")
{
    sSoundManagerConfig config;
    config.mTryDevice = false;
    config.mFolder = folder;
    config.mReport = &sReports::Add;
    config.mReportUser = &reports;
    return config;
}

/// A grid of bikes around the listener, moving, some off the road, one crashed.
sAudioSnapshot Grid(int step)
{
    sAudioSnapshot snapshot;
    snapshot.mBikeCount = kMaxAudioBikes;
    for (int b = 0; b < kMaxAudioBikes; ++b)
    {
        sAudioBike& bike = snapshot.mBikes[size_t(b)];
        bike.mPosition = Vector3(float(b % 4) * 3.0f, 0.0f, float(b) * 5.0f - float(step) * 0.5f);
        bike.mVelocity = Vector3(0.0f, 0.0f, 30.0f);
        bike.mSpeed = 30.0f;
        bike.mRevs = 4000.0f + float((step * 97 + b * 500) % 9000);
        bike.mLoad = float(b % 2);
        bike.mSurface = eSurface(b % 9);
        for (sAudioWheel& wheel : bike.mWheels)
            wheel = {bike.mSurface, bike.mSurface != eSurface::None};
        bike.mWheelspin = b == 3 ? 1.0f : 0.0f;
        bike.mImpact = (step + b) % 30 == 0 ? 0.8f : 0.0f;
        bike.mImpactVelocity = Vector3(0.0f, -2.0f, 0.0f);
        bike.mScraping = b == 7;
        bike.mClass = eEngineClass(b % 2);
    }
    snapshot.mViewCount = 2;
    snapshot.mViews[0].mSubject = 0;
    snapshot.mViews[1].mPosition = Vector3(0.0f, 5.0f, 50.0f);
    snapshot.mPaused = step % 50 > 45;
    return snapshot;
}

} // namespace

TEST(SoundManager, MissingFilesLeaveTheRaceSilentAndAreReportedOnce)
{
    sReports reports;
    cSoundManager manager(SilentConfig(reports));
    EXPECT_TRUE(manager.IsSilent());
    EXPECT_FALSE(manager.LoadSoundBanks());
    EXPECT_FALSE(manager.LoadSoundBanks());
    ASSERT_EQ(reports.mTexts.size(), 1u);
    EXPECT_NE(reports.mTexts[0].find(".evt"), std::string::npos) << reports.mTexts[0];
    EXPECT_EQ(manager.State(), eManagerState::BanksLoaded);

    manager.LoadTrack(2);
    for (int step = 0; step < 30; ++step)
    {
        manager.SyncGameState(Grid(step));
        manager.PlaySound(int(eFrontEndSound::StartBeep), 1.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    manager.PauseThread();
    EXPECT_GT(manager.UpdateCount(), 0u) << "the thread should have run without its files";
    manager.EndRace();
    EXPECT_EQ(manager.State(), eManagerState::Idle);
    EXPECT_EQ(reports.mTexts.size(), 1u);
}

TEST(SoundManager, PauseReturnsOnceTheThreadIsIdle)
{
    sReports reports;
    cSoundManager manager(SilentConfig(reports));
    manager.LoadSoundBanks();
    // Pausing before the thread exists returns at once.
    manager.PauseThread();
    manager.SyncGameState(sAudioSnapshot{});
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    for (int round = 0; round < 20; ++round)
    {
        manager.SyncGameState(sAudioSnapshot{});
        manager.PauseThread();
        const uint64_t paused = manager.UpdateCount();
        std::this_thread::sleep_for(std::chrono::milliseconds(round == 0 ? 50 : 1));
        ASSERT_EQ(manager.UpdateCount(), paused) << "the thread updated after the pause returned";
    }
    manager.SyncGameState(sAudioSnapshot{});
    const uint64_t before = manager.UpdateCount();
    // However busy the machine, the thread runs again soon after the hand-over.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (manager.UpdateCount() == before && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(manager.UpdateCount(), before) << "the next hand-over should let it run again";

    // Pausing twice changes nothing the second time; ending a race that is not loaded does nothing.
    manager.PauseAll();
    EXPECT_EQ(manager.State(), eManagerState::Idle);
    manager.PauseAll();
    manager.EndRace();
    EXPECT_EQ(manager.State(), eManagerState::Idle);
}

TEST(SoundManager, RacesLoadAndUnloadWhileTheThreadRuns)
{
    sReports reports;
    const std::string folder = std::string(KORVAN_BINARY_DIR) + "/bin/pcdata/sounds";
    cSoundManager manager(SilentConfig(reports, folder.c_str()));
    manager.LoadSoundBanks();
    for (int race = 0; race < 6; ++race)
    {
        manager.LoadTrack(1 + race % 4);
        EXPECT_EQ(manager.State(), eManagerState::RaceLoaded);
        for (int step = 0; step < 40; ++step)
        {
            manager.SyncGameState(Grid(step));
            if (step % 10 == 0)
                manager.QueueSound(step % 7 - 1, 0.5f); // -1 and 6 lie outside the table
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (race % 2)
            manager.UnloadRace();
        else
            manager.EndRace();
        EXPECT_EQ(manager.State(), eManagerState::Idle);
    }
}

TEST(SoundManager, DisabledSoundDoesNothing)
{
    sReports reports;
    sSoundManagerConfig config = SilentConfig(reports);
    config.mEnableSound = false;
    auto manager = std::make_unique<cSoundManager>(config);
    EXPECT_FALSE(manager->LoadSoundBanks());
    manager->LoadTrack(1);
    manager->SyncGameState(Grid(0));
    manager->QueueSound(0, 1.0f);
    EXPECT_EQ(manager->State(), eManagerState::Created);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(manager->UpdateCount(), 0u);
    manager.reset();
    EXPECT_TRUE(reports.mTexts.empty());
    EXPECT_EQ(cSoundManager::Get(), nullptr);
}

TEST(SoundManager, AMissingSoundDatabaseIsOneReportLineAndTheRaceStillRuns)
{
    const std::filesystem::path built = std::filesystem::path(KORVAN_BINARY_DIR) / "bin" / "pcdata" / "sounds";
    if (!std::filesystem::exists(built / "race.evt"))
        GTEST_SKIP() << "no game data built in " << built;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("korvan_sounds_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    for (const char* file : {"frontend.evt", "frontend.bnk", "race.evt", "race.bnk"})
        std::filesystem::copy_file(built / file, folder / file, std::filesystem::copy_options::overwrite_existing);
    {
        sReports reports;
        cSoundManager manager(SilentConfig(reports, folder.c_str()));
        EXPECT_FALSE(manager.LoadSoundBanks());
        EXPECT_FALSE(manager.LoadSoundBanks());
        ASSERT_EQ(reports.mTexts.size(), 1u);
        EXPECT_NE(reports.mTexts[0].find("SoundDatabase.xml"), std::string::npos) << reports.mTexts[0];
        // The track's grandstand names a static sound that the missing database cannot give: none plays.
        manager.LoadTrack(1, "<Root FileVersion=\"1.0\"><SOUND_BOX StringID=\"Grandstand\" /></Root>");
        // Until the thread has run some updates; a stalled thread fails the check below.
        for (int step = 0; step < 5000 && manager.UpdateCount() < 10; ++step)
        {
            manager.SyncGameState(Grid(step));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        manager.PauseThread();
        EXPECT_GT(manager.UpdateCount(), 0u);
        manager.EndRace();
        EXPECT_EQ(reports.mTexts.size(), 1u);
    }
    std::filesystem::remove_all(folder);
}

TEST(SoundManager, TheDatabasesSaveButtonWritesItOnceOnTheAudioThreadIntoTheHomeFolder)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("korvan_sound_save_" + std::to_string(getpid()));
    const std::filesystem::path home = folder / "home";
    std::filesystem::create_directories(home);
    const std::filesystem::path data = folder / cSoundDatabase::kFileName;
    const std::string original =
        "<Root FileVersion=\"1.0\"><MasterSettings><Default CrowdVolume=\"0.3\" /></MasterSettings></Root>";
    {
        std::ofstream out(data);
        out << original;
    }
    const std::filesystem::path file = home / cSoundDatabase::kFileName;
    std::ofstream(file).close();
    {
        sReports reports;
        sSoundManagerConfig config = SilentConfig(reports, folder.c_str());
        config.mSaveFolder = home.string();
        cSoundManager manager(config);
        manager.LoadSoundBanks();
        manager.LoadTrack(1);
        FindTweakVariable("Sound/MasterSettings/Default/CrowdVolume")->SetFromText("1.25");
        FindTweakVariable("Sound/Update")->SetFromText("1");
        FindTweakVariable("Sound/Save")->SetFromText("1");
        const auto written = std::filesystem::last_write_time(file);
        for (int step = 0; step < 5000 && manager.UpdateCount() < 5; ++step)
        {
            manager.SyncGameState(Grid(step));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        manager.PauseThread();
        EXPECT_FALSE(manager.Database()->Debug().mSave) << "the button is cleared";
        EXPECT_FALSE(manager.Database()->Debug().mUpdate);
        EXPECT_GE(std::filesystem::last_write_time(file), written);
        manager.EndRace();
    }
    cSoundDatabase saved;
    std::string error;
    ASSERT_TRUE(saved.LoadFile(file.string(), error)) << error;
    EXPECT_FLOAT_EQ(saved.Master(eMasterVolume::Crowd), 1.25f);
    std::ifstream kept(data);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), original) << "the data folder's file is untouched";
    std::filesystem::remove_all(folder);
}
