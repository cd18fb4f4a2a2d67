#pragma once
// A block of bytes that reads as zero until it is written. A large block is mapped from the system on its
// own, so the pages that are never written (a streaming ring nobody draws through, a frame texture no
// film plays into, the part of a batch buffer a small crowd leaves empty) cost no memory, and the pages go
// back to the system when the block does. The heap's own zeroed blocks do not keep that promise: once it
// serves large blocks from memory freed by others (as it does after loading), it clears every byte.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Gfx
{

class cZeroedBytes
{
public:
    /// From this size on a block is mapped on its own.
    static constexpr size_t kMappedBytes = 64 * 1024;

    cZeroedBytes() = default;
    /// Empty when the system has no room for them.
    explicit cZeroedBytes(size_t bytes);

    uint8_t* data() { return mBytes.get(); }
    const uint8_t* data() const { return mBytes.get(); }
    size_t size() const { return mSize; }

private:
    struct sFree
    {
        size_t mMapped; ///< Bytes mapped for the block; 0 (as value-initialised) for a block from the heap
        void operator()(uint8_t* bytes) const;
    };
    std::unique_ptr<uint8_t, sFree> mBytes;
    size_t mSize = 0;
};

} // namespace Gfx
