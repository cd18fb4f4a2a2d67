#pragma once

// A vector whose capacity is set by its user first: it never grows by itself. Resizing beyond the capacity
// stops at the capacity and reports it.

#include <cstdint>
#include <memory>

#include "core/debug_output.h"

namespace Core
{
template <typename T>
class cVector
{
public:
    /// Bit 0 of the flags of SetCapacity: replace existing storage even when it is there.
    static constexpr uint32_t kForce = 1u << 0;

    cVector() = default;
    cVector(const cVector& other) { *this = other; }
    cVector& operator=(const cVector& other)
    {
        if (this != &other)
        {
            SetCapacity(other.mCapacity, kForce);
            for (uint32_t i = 0; i < other.mCount; ++i)
                mStorage[i] = other.mStorage[i];
            mCount = other.mCount;
        }
        return *this;
    }
    cVector(cVector&&) noexcept = default;
    cVector& operator=(cVector&&) noexcept = default;

    /// Nothing when n equals the capacity, nor when force is clear, n is not 0 and storage exists. Otherwise
    /// the elements go and storage for n elements replaces the old one.
    void SetCapacity(uint32_t n, uint32_t flags)
    {
        if (n == mCapacity)
            return;
        if (!(flags & kForce) && n != 0 && mStorage)
            return;
        mCount = 0;
        mStorage.reset(n ? new T[n] : nullptr);
        mCapacity = n;
    }

    void Resize(uint32_t n, const T& fill)
    {
        if (n > mCapacity)
        {
            DebugPrintf("Vector of capacity %u cannot hold %u elements\n", mCapacity, n);
            n = mCapacity;
        }
        while (mCount < n)
            mStorage[mCount++] = fill;
        mCount = n;
    }
    void Resize(uint32_t n) { Resize(n, T()); }

    uint32_t Count() const { return mCount; }
    uint32_t Capacity() const { return mCapacity; }
    T* Data() { return mStorage.get(); }
    const T* Data() const { return mStorage.get(); }
    T& operator[](uint32_t i) { return mStorage[i]; }
    const T& operator[](uint32_t i) const { return mStorage[i]; }
    T* begin() { return Data(); }
    T* end() { return Data() + mCount; }
    const T* begin() const { return Data(); }
    const T* end() const { return Data() + mCount; }

private:
    uint32_t mCapacity = 0;
    uint32_t mCount = 0;
    std::unique_ptr<T[]> mStorage;
};
} // namespace Core
