// Loading a file of many small records with each back end: the binary form finds values by comparing
// words from the cursor and skips nodes by their size, the XML form parses the text first.

#include "storage/serialise/serialise_bin.h"
#include "storage/serialise/serialise_xml.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Pemm;

namespace
{
struct sRecord
{
    int32_t mId = 0;
    float mSpeed = 0.0f;
    float mPosition[3] = {};
};

/// Records in a list node; reversed reads ask for the fields in the opposite order of the writer.
bool WalkRecords(cSerialise& s, std::vector<sRecord>& records, bool reversed)
{
    if (!s.BeginNode("Records"))
        return false;
    bool first = true;
    for (sRecord& record : records)
    {
        if (!(first ? s.BeginNode("Record") : s.NextNode("Record")))
            return false;
        first = false;
        if (reversed)
        {
            s.SerialiseVector3("Pos", record.mPosition, -kFloatMax, kFloatMax);
            s.SerialiseFloat("Speed", record.mSpeed, -kFloatMax, kFloatMax);
            s.SerialiseInt("Id", record.mId, kIntMin, kIntMax);
        }
        else
        {
            s.SerialiseInt("Id", record.mId, kIntMin, kIntMax);
            s.SerialiseFloat("Speed", record.mSpeed, -kFloatMax, kFloatMax);
            s.SerialiseVector3("Pos", record.mPosition, -kFloatMax, kFloatMax);
        }
    }
    if (!first)
        s.EndNode();
    s.EndNode();
    return true;
}

template <class T>
std::vector<uint8_t> MakeFile(int32_t count)
{
    std::vector<sRecord> records(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        records[i] = {i, i * 0.5f, {1.0f * i, 2.0f, 3.0f}};
    cMemoryFile file(eFileMode::Write, "bench");
    T s(&file, 0, 1.0f);
    s.Begin();
    // The saving side of NextNode closes the current node and opens the next one.
    WalkRecords(s, records, false);
    s.End();
    return file.Bytes();
}

template <class T>
void BM_Load(benchmark::State& state, bool reversed)
{
    const int32_t count = static_cast<int32_t>(state.range(0));
    const std::vector<uint8_t> bytes = MakeFile<T>(count);
    std::vector<sRecord> records(static_cast<size_t>(count));
    for (auto _ : state)
    {
        cMemoryFile file(eFileMode::Read, "bench", bytes);
        T s(&file, 0, 1.0f);
        s.Begin();
        benchmark::DoNotOptimize(WalkRecords(s, records, reversed));
        s.End();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void BM_LoadBinaryInOrder(benchmark::State& state)
{
    BM_Load<cSerialiseBIN>(state, false);
}
void BM_LoadBinaryReversed(benchmark::State& state)
{
    BM_Load<cSerialiseBIN>(state, true);
}
void BM_LoadXml(benchmark::State& state)
{
    BM_Load<cSerialiseXML>(state, false);
}
BENCHMARK(BM_LoadBinaryInOrder)->Arg(100)->Arg(10000);
BENCHMARK(BM_LoadBinaryReversed)->Arg(100)->Arg(10000);
BENCHMARK(BM_LoadXml)->Arg(100)->Arg(10000);
} // namespace
