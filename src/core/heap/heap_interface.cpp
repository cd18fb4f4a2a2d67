#include "core/heap/heap_interface.h"

#include <atomic>

namespace
{

std::atomic<cHeapInterface*> gCurrentHeap{nullptr};
std::atomic<HeapGetter> gHeapGetter{GetCurrentHeapInterface};

} // namespace

cHeapInterface::cHeapInterface(bool makeCurrent)
{
    if (makeCurrent)
        gCurrentHeap.store(this, std::memory_order_release);
}

cHeapInterface::~cHeapInterface()
{
    cHeapInterface* self = this;
    gCurrentHeap.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

cHeapInterface* GetCurrentHeapInterface()
{
    return gCurrentHeap.load(std::memory_order_acquire);
}

HeapGetter SetHeapGetter(HeapGetter getter)
{
    return gHeapGetter.exchange(getter != nullptr ? getter : GetCurrentHeapInterface, std::memory_order_acq_rel);
}

HeapGetter GetHeapGetter()
{
    return gHeapGetter.load(std::memory_order_acquire);
}
