// Unpacking speed of both compression formats and the cost of finding an archive entry by name as
// the archive grows.

#include "storage/files/archive/ark_directory.h"
#include "storage/files/archive/ark_writer.h"
#include "storage/files/compress/compressor.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace
{

/// Data shaped like the game's files: runs of records with small numeric differences, names that
/// repeat, and some noise.
std::vector<uint8_t> GameLikeData(size_t size)
{
    std::mt19937 random(7);
    std::vector<uint8_t> data;
    data.reserve(size);
    const char* words[] = {"vertex", "normal", "texcoord", "bone", "weight", "material", "track_", "lod"};
    while (data.size() < size)
    {
        switch (random() % 4)
        {
        case 0:
            for (const char* w = words[random() % 8]; *w; ++w)
                data.push_back(static_cast<uint8_t>(*w));
            break;
        case 1:
            for (int i = 0; i < 12; ++i) // A float-ish record close to an earlier one
                data.push_back(data.size() > 64 ? static_cast<uint8_t>(data[data.size() - 48] + (random() % 3)) : 0);
            break;
        case 2: data.push_back(static_cast<uint8_t>(random())); break;
        default:
            for (int i = 0; i < 8; ++i)
                data.push_back(0);
            break;
        }
    }
    data.resize(size);
    return data;
}

void Unpack(benchmark::State& state, eVesCompression type)
{
    const std::vector<uint8_t> data = GameLikeData(4u << 20);
    const std::vector<uint8_t> stream = VesCompress(type, data.data(), data.size());
    std::vector<uint8_t> out(data.size());
    for (auto _ : state)
    {
        auto source = std::make_unique<VesMemoryLoader>(stream.data(), static_cast<uint32_t>(stream.size()));
        source->Open("");
        std::unique_ptr<VesLoader> loader = VesWrapUnpacker(std::move(source), static_cast<uint32_t>(type));
        benchmark::DoNotOptimize(loader->Read(out.data(), static_cast<uint32_t>(out.size())));
    }
    if (out != data)
        state.SkipWithError("unpacked bytes differ");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
    state.counters["ratio"] = static_cast<double>(stream.size()) / static_cast<double>(data.size());
}

void BM_LzssUnpack(benchmark::State& state)
{
    Unpack(state, eVesCompression::Lzss);
}
void BM_LzahUnpack(benchmark::State& state)
{
    Unpack(state, eVesCompression::Lzah);
}
BENCHMARK(BM_LzssUnpack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzahUnpack)->Unit(benchmark::kMillisecond);

void BM_ArchiveLookUp(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    cArkWriter writer;
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
    {
        names.push_back("entry_" + std::to_string(i * 7919) + ".model");
        writer.Add(names.back(), {1, 2, 3}, eVesCompression::Stored);
    }
    const std::vector<uint8_t> file = writer.Build(eVesCompression::Stored);
    cArkDirectory directory;
    const uint32_t size = file[4] | file[5] << 8 | file[6] << 16 | static_cast<uint32_t>(file[7]) << 24;
    if (!directory.Parse(file.data() + 8, size, file.size()))
        state.SkipWithError("directory refused");
    // A fixed round of names to look for, spread over the whole table; the directory is what grows.
    std::mt19937 random(3);
    std::vector<std::string> wanted;
    for (int i = 0; i < 256; ++i)
        wanted.push_back(names[random() % names.size()]);
    size_t found = 0;
    size_t at = 0;
    for (auto _ : state)
        found += directory.Find(wanted[at++ & 255]) != nullptr;
    if (found != static_cast<size_t>(state.iterations()))
        state.SkipWithError("an entry was not found");
}
BENCHMARK(BM_ArchiveLookUp)->Arg(100)->Arg(1000)->Arg(10000);

} // namespace
