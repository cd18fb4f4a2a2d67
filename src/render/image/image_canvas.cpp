#include "render/image/image_canvas.h"

#include <new>

bool cImageCanvas::Set(uint8_t* buffer, int32_t size)
{
    Clear();
    if (buffer == nullptr)
    {
        // Images are short-lived load-time objects: they use the system heap, and a refusal leaves them empty.
        mOwned.reset(new (std::nothrow) uint8_t[size > 0 ? size : 1]);
        if (mOwned == nullptr)
            return false;
        buffer = mOwned.get();
    }
    mCanvas = buffer;
    mSize = size;
    return true;
}

void cImageCanvas::Clear()
{
    mOwned.reset();
    mCanvas = nullptr;
    mSize = 0;
}
