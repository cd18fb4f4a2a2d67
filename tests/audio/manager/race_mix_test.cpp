// The real mix of a race's sounds, made from the game's own sound files and written to a file by the audio
// library's disk driver: the engine's pitch follows the revs, rising through a gear and falling at the
// up-shift; a passing bike crosses from one channel to the other; a paused race falls silent.

#include "audio/manager/sound_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Audio;

namespace
{

constexpr int kCaptureRate = 48000;

/// The engine's main frequency in the left channel over [from, to) seconds: the lowest peak of the spectrum
/// between 60 and 1200 hertz that reaches 40 % of the highest, so that neither a strong overtone nor the
/// small unevenness of the firing is taken for it.
double MainHertz(const std::vector<float>& stereo, double from, double to)
{
    const size_t begin = size_t(from * kCaptureRate);
    const size_t end = std::min(stereo.size() / 2, size_t(to * kCaptureRate));
    if (end <= begin)
        return 0.0;
    std::vector<double> magnitude;
    for (int hz = 60; hz <= 1200; ++hz)
    {
        // Goertzel's single-frequency transform.
        const double k = 2.0 * std::cos(2.0 * M_PI * hz / kCaptureRate);
        double s1 = 0.0, s2 = 0.0;
        for (size_t i = begin; i < end; ++i)
        {
            const double s0 = stereo[2 * i] + k * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        magnitude.push_back(s1 * s1 + s2 * s2 - k * s1 * s2);
    }
    const double top = *std::max_element(magnitude.begin(), magnitude.end());
    for (size_t i = 1; i + 1 < magnitude.size(); ++i)
        if (magnitude[i] >= 0.4 * top && magnitude[i] >= magnitude[i - 1] && magnitude[i] >= magnitude[i + 1])
            return 60.0 + double(i);
    return 0.0;
}

/// Energy of one channel over [from, to) seconds.
double ChannelEnergy(const std::vector<float>& stereo, int channel, double from, double to)
{
    const size_t begin = size_t(from * kCaptureRate);
    const size_t end = std::min(stereo.size() / 2, size_t(to * kCaptureRate));
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i)
        sum += double(stereo[2 * i + size_t(channel)]) * stereo[2 * i + size_t(channel)];
    return end > begin ? sum / double(end - begin) : 0.0;
}

} // namespace

TEST(RaceMix, EnginePitchFollowsTheRevsAndDropsAtTheUpShift)
{
    const std::filesystem::path data = std::filesystem::path(KORVAN_BINARY_DIR) / "bin" / "pcdata" / "sounds";
    if (!std::filesystem::exists(data / "race.evt"))
        GTEST_SKIP() << "no game data built in " << data;
    const auto capture =
        std::filesystem::temp_directory_path() / ("korvan_race_mix_" + std::to_string(getpid()) + ".raw");
    std::filesystem::remove(capture);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);

    sSoundManagerConfig config;
    config.mFolder = data.string();
    int reports = 0;
    config.mReport = [](const char*, void* user) { ++*static_cast<int*>(user); };
    config.mReportUser = &reports;
    auto manager = std::make_unique<cSoundManager>(config);
    ASSERT_FALSE(manager->IsSilent()) << "the disk driver should open";
    ASSERT_TRUE(manager->LoadSoundBanks());
    manager->LoadTrack(1);

    sAudioSnapshot snapshot;
    snapshot.mBikeCount = 1;
    snapshot.mBikes[0].mPosition = Vector3(0.0f, 0.0f, 3.0f);
    snapshot.mBikes[0].mLoad = 1.0f;
    snapshot.mBikes[0].mSurface = eTyreSurface::None;
    const auto start = std::chrono::steady_clock::now();
    const auto now = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    // Each revs is held for a while; the measured window skips the start of each hold.
    struct sHold
    {
        float mRevs;
        int mGear;
        double mFrom = 0.0, mTo = 0.0;
    };
    std::vector<sHold> holds = {{3500.0f, 1}, {7000.0f, 1}, {10500.0f, 1}, {7350.0f, 2}};
    for (sHold& hold : holds)
    {
        snapshot.mBikes[0].mRevs = hold.mRevs;
        snapshot.mBikes[0].mGear = hold.mGear;
        hold.mFrom = now() + 0.2;
        const double end = now() + 0.6;
        while (now() < end)
        {
            manager->SyncGameState(snapshot);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        hold.mTo = now() - 0.05;
    }
    manager->UnloadRace();
    manager.reset(); // closes the device, which flushes the file
    EXPECT_EQ(reports, 0);

    std::vector<float> samples(std::filesystem::file_size(capture) / sizeof(float));
    std::ifstream(capture, std::ios::binary)
        .read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * sizeof(float)));
    std::filesystem::remove(capture);
    std::vector<double> hertz;
    for (const sHold& hold : holds)
        hertz.push_back(MainHertz(samples, hold.mFrom, hold.mTo));
    ASSERT_GT(hertz[0], 0.0) << "the engine should be heard";
    // The kv engine fires four times in two revolutions: its main frequency is revs / 30 hertz.
    for (size_t i = 0; i < holds.size(); ++i)
        EXPECT_NEAR(hertz[i], holds[i].mRevs / 30.0, 3.0) << "at " << holds[i].mRevs << " revs";
    EXPECT_LT(hertz[3], 0.8 * hertz[2]) << "the up-shift should drop the pitch";
    float loudest = 0.0f;
    for (float s : samples)
        loudest = std::max(loudest, std::abs(s));
    EXPECT_LE(loudest, 1.0f) << "clipped";
}

TEST(RaceMix, APassingBikeCrossesTheChannelsAndPausingSilencesIt)
{
    const std::filesystem::path data = std::filesystem::path(KORVAN_BINARY_DIR) / "bin" / "pcdata" / "sounds";
    if (!std::filesystem::exists(data / "race.evt"))
        GTEST_SKIP() << "no game data built in " << data;
    const auto capture =
        std::filesystem::temp_directory_path() / ("korvan_race_pass_" + std::to_string(getpid()) + ".raw");
    std::filesystem::remove(capture);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);

    sSoundManagerConfig config;
    config.mFolder = data.string();
    auto manager = std::make_unique<cSoundManager>(config);
    ASSERT_FALSE(manager->IsSilent()) << "the disk driver should open";
    ASSERT_TRUE(manager->LoadSoundBanks());
    manager->LoadTrack(1);

    sAudioSnapshot snapshot;
    snapshot.mBikeCount = 1;
    sAudioBike& bike = snapshot.mBikes[0];
    bike.mRevs = 9000.0f;
    bike.mLoad = 1.0f;
    bike.mSurface = eTyreSurface::None;
    bike.mVelocity = Vector3(20.0f, 0.0f, 0.0f);
    const auto start = std::chrono::steady_clock::now();
    const auto now = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    // Across the front of the listener, from one side to the other, then held there with the race paused.
    const double passSeconds = 1.6;
    while (now() < passSeconds)
    {
        bike.mPosition = Vector3(float(-16.0 + 32.0 * now() / passSeconds), 0.0f, 4.0f);
        manager->SyncGameState(snapshot);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    const double paused = now();
    snapshot.mPaused = true;
    while (now() < paused + 0.6)
    {
        manager->SyncGameState(snapshot);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    manager->UnloadRace();
    manager.reset();

    std::vector<float> samples(std::filesystem::file_size(capture) / sizeof(float));
    std::ifstream(capture, std::ios::binary)
        .read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * sizeof(float)));
    std::filesystem::remove(capture);
    const double firstLeft = ChannelEnergy(samples, 0, 0.1, 0.45);
    const double firstRight = ChannelEnergy(samples, 1, 0.1, 0.45);
    const double lastLeft = ChannelEnergy(samples, 0, passSeconds - 0.4, passSeconds - 0.05);
    const double lastRight = ChannelEnergy(samples, 1, passSeconds - 0.4, passSeconds - 0.05);
    ASSERT_GT(firstLeft + firstRight, 1e-5) << "the bike should be heard";
    // Whichever side it starts on, it ends on the other.
    EXPECT_LT((firstLeft / firstRight - 1.0) * (lastLeft / lastRight - 1.0), 0.0)
        << "balance " << firstLeft / firstRight << " then " << lastLeft / lastRight;
    const double held = ChannelEnergy(samples, 0, paused + 0.25, paused + 0.55) +
                        ChannelEnergy(samples, 1, paused + 0.25, paused + 0.55);
    EXPECT_LT(held, 1e-3 * (lastLeft + lastRight)) << "pausing should silence the race";
}
