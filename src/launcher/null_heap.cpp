#include "launcher/null_heap.h"

#include <new>

void* cNullHeapInterface::Alloc(size_t size)
{
    return new (std::nothrow) unsigned char[size];
}

void cNullHeapInterface::Free(void* block)
{
    delete[] static_cast<unsigned char*>(block);
}

void InstallNullHeapInterface()
{
    static cNullHeapInterface heap;
}
