#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "allocation_counter.h"
#include "net/lib/net_core.h"
#include "net/lib/net_system.h"

void* operator new(std::size_t size)
{
    NetBench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    std::abort();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{
using namespace Net;

/// Hands the same datagram to every receive, as many times as asked, without allocating.
class cRepeatingSystem final : public INetSystem
{
public:
    int OpenDatagram(uint32_t, uint16_t, bool) override { return 1; }
    void Close(int) override {}
    bool SendTo(int, const void*, int32_t, const sEndpoint&) override { return true; }
    eReceive ReceiveFrom(int, void* data, int32_t capacity, int32_t& size, sEndpoint& from) override
    {
        if (mLeft == 0)
            return eReceive::Empty;
        --mLeft;
        size = mSize < capacity ? mSize : capacity;
        std::memcpy(data, mBytes, static_cast<size_t>(size));
        from = {MakeIp(10, 0, 0, 3), 41455};
        return eReceive::Got;
    }
    std::vector<sInterface> Interfaces() override { return {}; }
    uint64_t Milliseconds() override { return 0; }

    uint8_t mBytes[kDatagramSize] = {};
    int32_t mSize = 0;
    int32_t mLeft = 0;
};

class cCounter : public Signals::cReceiver<Signals::cNoLock>
{
public:
    void Take(bool* handled, cAddr*, cInputPacket* m)
    {
        mBytes += m->Left();
        *handled = true;
    }
    int64_t mBytes = 0;
};

/// A datagram of nine messages of 40 bytes, as a peer's datagram is batched.
void MakeNineMessages(cRepeatingSystem& system)
{
    class cCapture final : public INetSystem
    {
    public:
        explicit cCapture(cRepeatingSystem& into) : mInto(into) {}
        int OpenDatagram(uint32_t, uint16_t, bool) override { return 1; }
        void Close(int) override {}
        bool SendTo(int, const void* data, int32_t size, const sEndpoint&) override
        {
            std::memcpy(mInto.mBytes, data, static_cast<size_t>(size));
            mInto.mSize = size;
            return true;
        }
        eReceive ReceiveFrom(int, void*, int32_t, int32_t&, sEndpoint&) override { return eReceive::Empty; }
        std::vector<sInterface> Interfaces() override { return {}; }
        uint64_t Milliseconds() override { return 0; }
        cRepeatingSystem& mInto;
    } capture(system);
    SetSystem(&capture);
    {
        cNetCore core("kvn_21", 41455, 0xFFFF);
        cPacketPeer peer;
        peer.Address().Set(MakeIp(10, 0, 0, 3), 41455);
        for (int i = 0; i < 9; ++i)
        {
            cSizedOutputPacket<64> m;
            m.SetMessageId(24);
            for (int b = 0; b < 39; ++b)
                m.WriteByte(static_cast<uint32_t>(b));
            peer.AppendMessage(m);
        }
        peer.FlushDatagram();
    }
    SetSystem(nullptr);
}

/// A core whose socket holds datagrams of nine messages, and a receiver of their id.
struct sReceivingCore
{
    sReceivingCore() { core.RegisterMessageId(24)->Connect(&counter, &cCounter::Take); }
    ~sReceivingCore() { SetSystem(nullptr); }
    static bool Install(cRepeatingSystem& into)
    {
        MakeNineMessages(into);
        SetSystem(&into);
        return true;
    }

    cRepeatingSystem system;
    bool installed = Install(system);
    cNetCore core{"kvn_21", 41455, 0xFFFF};
    cCounter counter;
};

void BM_ParseNineMessageDatagram(benchmark::State& state)
{
    sReceivingCore r;
    std::vector<uint8_t> copy(r.system.mBytes, r.system.mBytes + r.system.mSize);
    cAddr sender;
    sender.Clear();
    for (auto _ : state)
    {
        r.core.ParseDatagram(copy.data(), static_cast<int32_t>(copy.size()), sender);
        benchmark::DoNotOptimize(r.counter.mBytes);
    }
    state.SetItemsProcessed(state.iterations() * 9);
}
BENCHMARK(BM_ParseNineMessageDatagram);

/// A poll of 64 waiting datagrams of nine messages each; "allocations" must stay 0.
void BM_PollAllocatesNothing(benchmark::State& state)
{
    sReceivingCore r;
    r.core.OpenSocket(false);
    int64_t allocations = 0;
    for (auto _ : state)
    {
        r.system.mLeft = 64;
        const int64_t before = NetBench::gAllocations.load();
        r.core.Poll(false);
        allocations += NetBench::gAllocations.load() - before;
    }
    state.counters["allocations"] = static_cast<double>(allocations);
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_PollAllocatesNothing);
} // namespace
