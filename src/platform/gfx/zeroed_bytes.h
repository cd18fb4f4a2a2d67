#pragma once
// A block of bytes that reads as zero until it is written. It is taken from the system already zeroed,
// so the pages of a large block that is never written (a streaming ring nobody draws through, a frame
// texture no film plays into) cost no memory.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace Gfx
{

class cZeroedBytes
{
public:
    cZeroedBytes() = default;
    /// Empty when the system has no room for them.
    explicit cZeroedBytes(size_t bytes)
        : mBytes(static_cast<uint8_t*>(std::calloc(bytes > 0 ? bytes : 1, 1))), mSize(mBytes ? bytes : 0)
    {
    }

    uint8_t* data() { return mBytes.get(); }
    const uint8_t* data() const { return mBytes.get(); }
    size_t size() const { return mSize; }

private:
    struct sFree
    {
        void operator()(uint8_t* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<uint8_t, sFree> mBytes;
    size_t mSize = 0;
};

} // namespace Gfx
