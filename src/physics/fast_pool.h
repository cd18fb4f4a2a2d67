#pragma once
// A fixed pool of records handed out in order and given back all at once. Contacts of one physics
// sub-step come from such pools, so a race step allocates nothing.
#include <cstdint>

template <class T>
class cFastPool
{
public:
    cFastPool() = default;
    ~cFastPool() { delete[] mElements; }
    cFastPool(const cFastPool&) = delete;
    cFastPool& operator=(const cFastPool&) = delete;

    /// Resizes to n records and empties the pool; false, with no records, when the allocation fails.
    bool SetSize(int32_t n)
    {
        if (n != mCapacity)
        {
            delete[] mElements;
            mElements = nullptr;
            mCapacity = 0;
            if (n > 0)
            {
                // The records opt in to the game heap, whose new gives null when it refuses.
                mElements = new T[static_cast<size_t>(n)];
                if (mElements == nullptr)
                {
                    Reset();
                    return false;
                }
                mCapacity = n;
            }
        }
        Reset();
        return true;
    }

    /// The next free record, or null when none is left.
    T* Alloc()
    {
        if (mFree <= 0)
            return nullptr;
        --mFree;
        return &mElements[mNext++];
    }
    /// Records come back only through Reset.
    void Free(T*) {}
    void Reset()
    {
        mNext = 0;
        mFree = mCapacity;
    }

    int32_t Capacity() const { return mCapacity; }
    int32_t FreeCount() const { return mFree; }

private:
    T* mElements = nullptr;
    int32_t mCapacity = 0;
    int32_t mFree = 0;
    int32_t mNext = 0;
};
