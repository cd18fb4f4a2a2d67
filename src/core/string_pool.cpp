#include "core/string_pool.h"

#include <cstring>

#include "core/debug_output.h"
#include "core/str.h"

const char* AddToStringPool(char* start, char*& end, size_t capacity, const char* text)
{
    text = text ? text : "";
    const size_t length = std::strlen(text);
    // The scan does not stop at string boundaries, so the tail of a longer stored text is found too.
    for (char* p = start; p + length < end; ++p)
        if (StrCompare(p, text) == 0)
            return p;
    if (static_cast<size_t>(end - start) + length + 1 > capacity)
    {
        DebugPrintf("String pool of %u bytes is full: '%s' not added\n", capacity, text);
        return nullptr;
    }
    char* copy = end;
    std::memcpy(copy, text, length + 1);
    end += length + 1;
    return copy;
}
