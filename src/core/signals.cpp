#include "core/signals.h"

#include <algorithm>
#include <new>

#include "core/connection_pool.h"
#include "core/debug_output.h"

namespace Signals
{
static_assert(sizeof(sConnection) <= ConnectionPool::kBlockSize);

cReceiverBase::cReceiverBase(int32_t capacity)
{
    if (capacity > 0)
        mSignals.reserve(static_cast<size_t>(capacity));
}

cReceiverBase::~cReceiverBase()
{
    DisconnectAll();
}

void cReceiverBase::DisconnectAll()
{
    std::vector<cSignalBase*> signals;
    signals.swap(mSignals);
    for (cSignalBase* signal : signals)
        signal->DropReceiver(this);
}

void cReceiverBase::RemoveSignal(cSignalBase* signal)
{
    const auto it = std::find(mSignals.begin(), mSignals.end(), signal);
    if (it != mSignals.end())
        mSignals.erase(it);
}

cSignalBase::cSignalBase(int32_t maxConnections) : mMaxConnections(maxConnections > 0 ? maxConnections : 0) {}

cSignalBase::~cSignalBase()
{
    DisconnectAll();
    Purge();
}

sConnection* cSignalBase::Connect(cReceiverBase* receiver, void* object)
{
    if (!receiver)
        return nullptr;
    if (mMaxConnections && mCount >= mMaxConnections)
    {
        DebugPrintf("Signal takes at most %d connections; connection refused\n", mMaxConnections);
        return nullptr;
    }
    void* block = ConnectionPool::Get().Allocate(sizeof(sConnection));
    if (!block)
        return nullptr;
    auto* connection = new (block) sConnection;
    connection->mReceiver = receiver;
    connection->mObject = object;
    if (mTail)
        mTail->mNext = connection;
    else
        mHead = connection;
    mTail = connection;
    ++mCount;
    receiver->AddSignal(this);
    return connection;
}

void cSignalBase::DisconnectAll()
{
    for (sConnection* c = mHead; c; c = c->mNext)
        if (c->mReceiver)
        {
            c->mReceiver->RemoveSignal(this);
            c->mReceiver = nullptr;
            --mCount;
            mHasDead = true;
        }
    if (mEmitting == 0)
        Purge();
}

void cSignalBase::Disconnect(cReceiverBase* receiver)
{
    for (sConnection* c = mHead; c; c = c->mNext)
        if (receiver && c->mReceiver == receiver)
            receiver->RemoveSignal(this);
    DropReceiver(receiver);
}

void cSignalBase::DropReceiver(cReceiverBase* receiver)
{
    if (!receiver)
        return;
    bool dropped = false;
    for (sConnection* c = mHead; c; c = c->mNext)
        if (c->mReceiver == receiver)
        {
            c->mReceiver = nullptr;
            --mCount;
            dropped = true;
        }
    if (dropped)
    {
        mHasDead = true;
        if (mEmitting == 0)
            Purge();
    }
}

void cSignalBase::Purge()
{
    sConnection* previous = nullptr;
    for (sConnection* c = mHead; c;)
    {
        sConnection* next = c->mNext;
        if (c->mReceiver)
            previous = c;
        else
        {
            if (previous)
                previous->mNext = next;
            else
                mHead = next;
            if (mTail == c)
                mTail = previous;
            c->~sConnection();
            ConnectionPool::Get().Free(c);
        }
        c = next;
    }
    mHasDead = false;
}
} // namespace Signals
