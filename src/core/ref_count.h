#pragma once

// Base of reference-counted records. The count starts at 0; the records' owners decide when a record goes.

#include <cstdint>

namespace Core
{
class cRefCount
{
public:
    cRefCount() = default;
    cRefCount(const cRefCount&) {}
    cRefCount& operator=(const cRefCount&) { return *this; }
    virtual ~cRefCount() = default;

    int32_t AddRef() { return ++mRefCount; }
    /// Returns the count that remains.
    int32_t DropRef() { return mRefCount > 0 ? --mRefCount : 0; }
    int32_t RefCount() const { return mRefCount; }

private:
    int32_t mRefCount = 0;
};
} // namespace Core
