// Registering a game's worth of tweak variables, and looking one up (budgets: 10,000 registrations
// under 20 ms, a look-up under 1 microsecond).
#include "tweak/tweak.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kVariables = 10000;

// Paths laid out as the game's are: families of about twenty variables declared together in one
// directory, a few levels deep.
const std::vector<const char*>& Names()
{
    static const std::vector<const char*> names = [] {
        std::vector<const char*> out;
        for (int i = 0; i < kVariables; ++i)
            out.push_back(TweakVar::KeepName("bench/group" + std::to_string(i % 37) + "/part" + std::to_string(i % 11) +
                                             "/value" + std::to_string(i)));
        return out;
    }();
    return names;
}

void RegisterTenThousand(benchmark::State& state)
{
    const auto& names = Names();
    for (auto _ : state)
    {
        std::vector<std::unique_ptr<FloatTweakVariable>> variables;
        variables.reserve(kVariables);
        for (const char* name : names)
            variables.push_back(std::make_unique<FloatTweakVariable>(1.0f, name, 0.0f, 10.0f));
        // The first look-up sorts the table: part of getting the variables ready.
        benchmark::DoNotOptimize(FindTweakVariable(names[0]));
        state.PauseTiming();
        variables.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(RegisterTenThousand)->Unit(benchmark::kMillisecond);

void LookUp(benchmark::State& state)
{
    const auto& names = Names();
    std::vector<std::unique_ptr<FloatTweakVariable>> variables;
    for (const char* name : names)
        variables.push_back(std::make_unique<FloatTweakVariable>(1.0f, name, 0.0f, 10.0f));
    std::vector<std::string> upper;
    for (int i = 0; i < 64; ++i)
    {
        std::string text = names[(i * 157) % kVariables];
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        upper.push_back(text);
    }
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(FindTweakVariable(upper[i++ & 63]));
}
BENCHMARK(LookUp)->Unit(benchmark::kNanosecond);

} // namespace
