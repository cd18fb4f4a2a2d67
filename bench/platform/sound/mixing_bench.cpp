// Share of one core that the mixer takes for a full grid: 40 looping engine-like events with two layers each,
// placed in 3D and moving, their revs changing every tick. The mix goes to the disk driver, so the figure
// includes writing it out.

#include "platform/sound/event_system.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace Sound;

namespace
{

double CpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

std::filesystem::path WriteEngine()
{
    sBank bank;
    for (float hz : {60.0f, 120.0f})
    {
        sBankSample sample;
        sample.mName = "engine";
        for (int i = 0; i < 48000; ++i)
            sample.mFrames.push_back(int16_t(8000 * std::sin(2 * M_PI * hz * i / 48000.0) +
                                             4000 * std::sin(2 * M_PI * 3 * hz * i / 48000.0)));
        bank.mSamples.push_back(sample);
    }
    sEventFile file;
    file.mBanks = {"grid.bnk"};
    file.mCategories = {"engines"};
    sEventDesc engine;
    engine.mPath = "bench/engine";
    engine.mInstanceCount = 40;
    engine.mFlags = eEventFlags::Loop | eEventFlags::Positional | eEventFlags::Reverb;
    engine.mParameters = {{"rpm", 0, 1}, {"load", 0, 1}, {"backfire", 0, 1}};
    engine.mLayers = {sEventLayer{0, 0, 1, 1, {{0, eCurveTarget::Pitch, {{0, 1}, {1, 3}}}}},
                      sEventLayer{0, 1, 1, 1, {{1, eCurveTarget::Volume, {{0, 0.2f}, {1, 1}}}}}};
    file.mEvents = {engine};
    const auto folder = std::filesystem::temp_directory_path() / "korvan_sound_bench";
    std::filesystem::create_directories(folder);
    const auto write = [](const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    write(folder / "grid.bnk", WriteBank(bank));
    write(folder / "grid.evt", WriteEventFile(file));
    return folder / "grid.evt";
}

void FullGrid(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    auto system = cEventSystem::Create({});
    std::string error;
    if (system->IsSilent() || !system->LoadEventFile(WriteEngine().string(), error))
    {
        state.SkipWithError("no mixer");
        return;
    }
    std::vector<std::unique_ptr<cEventInstance>> grid;
    for (int i = 0; i < 40; ++i)
    {
        grid.push_back(system->CreateInstance(*system->FindEvent("bench/engine")));
        grid.back()->Start();
    }
    double share = 0.0;
    int tick = 0;
    for (auto _ : state)
    {
        const double cpu = CpuSeconds();
        const auto wall = std::chrono::steady_clock::now();
        for (int frame = 0; frame < 100; ++frame, ++tick) // one second at 100 audio ticks a second
        {
            for (int i = 0; i < 40; ++i)
            {
                const float t = tick * 0.01f + i;
                grid[i]->SetParameter(0, 0.5f + 0.5f * std::sin(t));
                grid[i]->SetParameter(1, 0.5f + 0.5f * std::cos(t));
                grid[i]->Set3D({30 * std::sin(t * 0.3f), 0, 30 * std::cos(t * 0.3f)}, {20, 0, 0});
            }
            system->Update(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        share = (CpuSeconds() - cpu) / std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    }
    state.counters["core_share"] = share;
}
BENCHMARK(FullGrid)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
