#pragma once

// Signals and slots, single-threaded. A receiver (derived from cReceiver) connects its member functions to
// signals; emitting calls every connected slot in connection order. A connection ends when either side is
// destroyed, and slots may disconnect (themselves or others) while a signal is being emitted.

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace Signals
{
/// The lock policy of single-threaded signals.
class cNoLock
{
public:
    void Lock() {}
    void Unlock() {}
};

class cSignalBase;

/// One connection, in a block of the connection pool.
struct sConnection
{
    sConnection* mNext = nullptr;
    class cReceiverBase* mReceiver = nullptr; ///< Null once disconnected while an emit was running
    void* mObject = nullptr;                  ///< The receiver as the class of the slot
    void (*mCall)() = nullptr;                ///< Typed caller, cast back by the signal that made it
    alignas(void*) unsigned char mMethod[16] = {};
};

class cReceiverBase
{
public:
    /// capacity: connections to record without reallocating.
    explicit cReceiverBase(int32_t capacity);
    virtual ~cReceiverBase();
    cReceiverBase(const cReceiverBase&) = delete;
    cReceiverBase& operator=(const cReceiverBase&) = delete;

    /// Asks every connected signal to drop this receiver.
    void DisconnectAll();
    int32_t ConnectionCount() const { return static_cast<int32_t>(mSignals.size()); }

private:
    friend class cSignalBase;
    void AddSignal(cSignalBase* signal) { mSignals.push_back(signal); }
    void RemoveSignal(cSignalBase* signal);

    std::vector<cSignalBase*> mSignals; ///< One entry per connection
};

template <typename Lock = cNoLock>
class cReceiver : public cReceiverBase, public Lock
{
public:
    explicit cReceiver(int32_t capacity = 0) : cReceiverBase(capacity) {}
};

class cSignalBase
{
public:
    /// maxConnections: 0 for no limit; a connect beyond the limit is refused.
    explicit cSignalBase(int32_t maxConnections);
    ~cSignalBase();
    cSignalBase(const cSignalBase&) = delete;
    cSignalBase& operator=(const cSignalBase&) = delete;

    void DisconnectAll();
    /// Ends every connection to receiver.
    void Disconnect(cReceiverBase* receiver);
    int32_t ConnectionCount() const { return mCount; }

protected:
    /// A new connection at the end of the list, recorded in the receiver; null when refused.
    sConnection* Connect(cReceiverBase* receiver, void* object);

    template <typename F>
    void ForEach(F call)
    {
        // Slots connected during the emit wait for the next one.
        sConnection* const last = mTail;
        ++mEmitting;
        for (sConnection* c = mHead; c; c = c->mNext)
        {
            if (c->mReceiver)
                call(*c);
            if (c == last)
                break;
        }
        if (--mEmitting == 0 && mHasDead)
            Purge();
    }

private:
    friend class cReceiverBase;
    /// Ends the connections to receiver without touching the receiver's own record.
    void DropReceiver(cReceiverBase* receiver);
    void Purge();

    sConnection* mHead = nullptr;
    sConnection* mTail = nullptr;
    int32_t mCount = 0;
    int32_t mMaxConnections = 0;
    int32_t mEmitting = 0;
    bool mHasDead = false;
};

template <typename... A>
class cSignalN : public cSignalBase
{
public:
    explicit cSignalN(int32_t maxConnections) : cSignalBase(maxConnections) {}

    /// Connects object's method; false when the signal or the pool refuses.
    template <typename T, typename C>
    bool Connect(T* object, void (C::*method)(A...))
    {
        static_assert(std::is_base_of_v<cReceiverBase, T>, "slots belong to receivers");
        static_assert(std::is_base_of_v<C, T>);
        static_assert(sizeof(method) <= sizeof(sConnection::mMethod));
        sConnection* connection = cSignalBase::Connect(object, static_cast<C*>(object));
        if (!connection)
            return false;
        connection->mCall = reinterpret_cast<void (*)()>(&Call<C>);
        std::memcpy(connection->mMethod, &method, sizeof(method));
        return true;
    }

    void Emit(A... args)
    {
        ForEach([&](sConnection& c) { reinterpret_cast<void (*)(sConnection&, A...)>(c.mCall)(c, args...); });
    }
    void operator()(A... args) { Emit(args...); }

private:
    template <typename C>
    static void Call(sConnection& connection, A... args)
    {
        void (C::*method)(A...);
        std::memcpy(&method, connection.mMethod, sizeof(method));
        (static_cast<C*>(connection.mObject)->*method)(args...);
    }
};

template <typename Lock = cNoLock>
class cSignal0 : public cSignalN<>
{
public:
    explicit cSignal0(int32_t maxConnections = 0) : cSignalN<>(maxConnections) {}
};

template <typename A1, typename A2, typename A3, typename Lock = cNoLock>
class cSignal3 : public cSignalN<A1, A2, A3>
{
public:
    explicit cSignal3(int32_t maxConnections = 0) : cSignalN<A1, A2, A3>(maxConnections) {}
};

template <typename A1, typename A2, typename A3, typename A4, typename Lock = cNoLock>
class cSignal4 : public cSignalN<A1, A2, A3, A4>
{
public:
    explicit cSignal4(int32_t maxConnections = 0) : cSignalN<A1, A2, A3, A4>(maxConnections) {}
};
} // namespace Signals
