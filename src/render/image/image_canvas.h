#pragma once
// Storage of the pixel-row images: either allocated by the image or adopted from the caller (locked texture
// memory, which stays the caller's).

#include <cstdint>
#include <memory>

class cImageCanvas
{
public:
    /// Adopts buffer, or allocates size bytes (not cleared) when it is null. False when the allocation fails.
    bool Set(uint8_t* buffer, int32_t size);
    void Clear();

    uint8_t* Data() const { return mCanvas; }
    int32_t Size() const { return mSize; }
    bool Allocated() const { return mOwned != nullptr; }

private:
    std::unique_ptr<uint8_t[]> mOwned;
    uint8_t* mCanvas = nullptr;
    int32_t mSize = 0;
};
