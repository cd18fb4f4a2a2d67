// Share of one core that the race's sound takes for a full grid, with the game's own sound files: twenty
// bikes around the listener at full throttle on mixed surfaces, five of them heard with their engines, four
// tyre loops each, impacts and scrapes, plus the wind, the crowd, the loudspeakers and a grandstand. The
// audio thread runs at its own pace; the game thread hands it a snapshot every 1/60 s. The mix goes to the
// disk driver, so the figure includes writing it out. The data comes from the release build's pcdata, or
// from the folder in KORVAN_PCDATA.

#include "audio/manager/sound_manager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

using namespace Audio;

namespace
{

double CpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

std::filesystem::path DataFolder()
{
    if (const char* folder = std::getenv("KORVAN_PCDATA"))
        return folder;
    return std::filesystem::path(KORVAN_SOURCE_DIR) / "build" / "release" / "bin" / "pcdata";
}

sAudioSnapshot Grid(int tick)
{
    constexpr eSurface kSurfaces[] = {eSurface::Track, eSurface::Kerb, eSurface::Grass, eSurface::Gravel};
    sAudioSnapshot snapshot;
    snapshot.mBikeCount = kMaxAudioBikes;
    for (int b = 0; b < kMaxAudioBikes; ++b)
    {
        const float t = float(tick) / 60.0f + float(b);
        sAudioBike& bike = snapshot.mBikes[size_t(b)];
        bike.mPosition = Vector3(20.0f * std::sin(t * 0.3f), 0.0f, 5.0f + 3.0f * float(b));
        bike.mVelocity = Vector3(0.0f, 0.0f, 40.0f);
        bike.mSpeed = bike.mForwardSpeed = 40.0f;
        bike.mRevs = 9000.0f + 4000.0f * std::sin(t);
        bike.mMaxRevs = 14500.0f;
        bike.mLoad = 1.0f;
        bike.mGear = 1 + (tick / 90 + b) % 5;
        bike.mWheelspin = b % 3 == 0 ? 1.0f : 0.0f;
        bike.mSurface = kSurfaces[(tick / 60 + b) % 4];
        bike.mImpact = (tick + b) % 45 == 0 ? 0.7f : 0.0f;
        bike.mClass = eEngineClass(b % 2);
    }
    snapshot.mViews[0].mSubject = 0;
    snapshot.mBikes[0].mView = 0;
    snapshot.mAmbience.mCrowdAmount = 1.0f;
    snapshot.mAmbience.mExcitement = 0.8f;
    snapshot.mAmbience.mTannoyGate = 1.0f;
    return snapshot;
}

void FullRaceGrid(benchmark::State& state)
{
    const std::filesystem::path data = DataFolder();
    if (!std::filesystem::exists(data / "sounds" / "race.evt"))
    {
        state.SkipWithError("no game data: build pcdata or set KORVAN_PCDATA");
        return;
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    sSoundManagerConfig config;
    config.mFolder = (data / "sounds").string();
    config.mMusicFolder = (data / "music").string() + "/";
    cSoundManager manager(config);
    if (manager.IsSilent() || !manager.LoadSoundBanks())
    {
        state.SkipWithError("no mixer or no sound files");
        return;
    }
    manager.LoadTrack(1, R"(<Root FileVersion="1.0">
        <SOUND_BOX StringID="Grandstand"><Position X="0" Y="5" Z="30" /></SOUND_BOX></Root>)");
    int tick = 0;
    double share = 0.0;
    for (auto _ : state)
    {
        const double cpu = CpuSeconds();
        const auto wall = std::chrono::steady_clock::now();
        for (int step = 0; step < 180; ++step, ++tick) // three seconds of race steps
        {
            manager.SyncGameState(Grid(tick));
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
        }
        share = (CpuSeconds() - cpu) / std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    }
    manager.UnloadRace();
    state.counters["core_share"] = share;
}
BENCHMARK(FullRaceGrid)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
