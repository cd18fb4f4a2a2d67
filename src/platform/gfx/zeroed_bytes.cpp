#include "platform/gfx/zeroed_bytes.h"

#include "platform/memory/memory.h"

#include <cstdlib>

namespace Gfx
{

cZeroedBytes::cZeroedBytes(size_t bytes)
{
#if !defined(KORVAN_ASAN)
    // Sanitizer builds keep every block on the heap, where reads and writes past its end are caught.
    if (bytes >= kMappedBytes)
    {
        mBytes = std::unique_ptr<uint8_t, sFree>(static_cast<uint8_t*>(Platform::ReserveMemory(bytes)), sFree{bytes});
        mSize = mBytes ? bytes : 0;
        return;
    }
#endif
    mBytes = std::unique_ptr<uint8_t, sFree>(static_cast<uint8_t*>(std::calloc(bytes > 0 ? bytes : 1, 1)));
    mSize = mBytes ? bytes : 0;
}

void cZeroedBytes::sFree::operator()(uint8_t* bytes) const
{
    if (mMapped > 0)
        Platform::ReleaseMemory(bytes, mMapped);
    else
        std::free(bytes);
}

} // namespace Gfx
