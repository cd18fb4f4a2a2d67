#include "core/signals.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/connection_pool.h"

namespace
{
struct sListener : Signals::cReceiver<Signals::cNoLock>
{
    explicit sListener(std::string* log, char name) : mLog(log), mName(name) {}
    void OnTick() { *mLog += mName; }
    void OnHit(int a, float b, const std::string& c) { *mLog += mName + std::to_string(a + static_cast<int>(b)) + c; }
    void OnFour(int, int, int, int d) { *mLog += std::to_string(d); }

    std::string* mLog;
    char mName;
};

// Disconnects itself, and deletes another listener, from inside a slot.
struct sUnruly : Signals::cReceiver<>
{
    Signals::cSignal0<>* mSignal = nullptr;
    std::unique_ptr<sListener> mVictim;
    void OnTick()
    {
        mSignal->Disconnect(this);
        mVictim.reset();
    }
};
} // namespace

TEST(Signals, EmitCallsSlotsInConnectionOrder)
{
    std::string log;
    sListener a(&log, 'a'), b(&log, 'b');
    Signals::cSignal0<Signals::cNoLock> tick;
    EXPECT_TRUE(tick.Connect(&b, &sListener::OnTick));
    EXPECT_TRUE(tick.Connect(&a, &sListener::OnTick));
    tick.Emit();
    EXPECT_EQ(log, "ba");
    Signals::cSignal3<int, float, const std::string&> hit;
    hit.Connect(&a, &sListener::OnHit);
    hit.Emit(2, 1.5f, "!");
    EXPECT_EQ(log, "baa3!");
    Signals::cSignal4<int, int, int, int> four;
    four.Connect(&b, &sListener::OnFour);
    four.Emit(1, 2, 3, 4);
    EXPECT_EQ(log, "baa3!4");
    EXPECT_EQ(a.ConnectionCount(), 2);
}

TEST(Signals, EitherSideDyingEndsTheConnection)
{
    std::string log;
    const int32_t inUse = ConnectionPool::Get().InUse();
    Signals::cSignal0<> tick;
    {
        sListener a(&log, 'a');
        tick.Connect(&a, &sListener::OnTick);
        EXPECT_EQ(tick.ConnectionCount(), 1);
    }
    EXPECT_EQ(tick.ConnectionCount(), 0);
    tick.Emit();
    EXPECT_EQ(log, "");
    sListener b(&log, 'b');
    {
        Signals::cSignal0<> shortLived;
        shortLived.Connect(&b, &sListener::OnTick);
        EXPECT_EQ(b.ConnectionCount(), 1);
    }
    EXPECT_EQ(b.ConnectionCount(), 0);
    EXPECT_EQ(ConnectionPool::Get().InUse(), inUse);
}

TEST(Signals, SlotsMayDisconnectAndDestroyReceiversDuringAnEmit)
{
    std::string log;
    Signals::cSignal0<> tick;
    sUnruly unruly;
    unruly.mSignal = &tick;
    unruly.mVictim = std::make_unique<sListener>(&log, 'v');
    sListener last(&log, 'z');
    tick.Connect(&unruly, &sUnruly::OnTick);
    tick.Connect(unruly.mVictim.get(), &sListener::OnTick);
    tick.Connect(&last, &sListener::OnTick);
    tick.Emit();
    EXPECT_EQ(log, "z");
    EXPECT_EQ(tick.ConnectionCount(), 1);
    tick.Emit();
    EXPECT_EQ(log, "zz");
}

TEST(Signals, ALimitedSignalRefusesFurtherConnections)
{
    std::string log;
    sListener a(&log, 'a'), b(&log, 'b');
    Signals::cSignal0<> tick(1);
    EXPECT_TRUE(tick.Connect(&a, &sListener::OnTick));
    EXPECT_FALSE(tick.Connect(&b, &sListener::OnTick));
    tick.Emit();
    EXPECT_EQ(log, "a");
    EXPECT_EQ(b.ConnectionCount(), 0);
}

TEST(ConnectionPool, ReserveAndReuse)
{
    ConnectionPool& pool = ConnectionPool::Get();
    pool.Reserve(128);
    EXPECT_GE(pool.FreeCount(), 128);
    EXPECT_EQ(pool.Allocate(ConnectionPool::kBlockSize + 1), nullptr);
    void* block = pool.Allocate(16);
    pool.Free(block);
    EXPECT_EQ(pool.Allocate(16), block);
    pool.Free(block);
}
