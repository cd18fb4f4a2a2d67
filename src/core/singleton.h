#pragma once

// The single-instance base: the derived constructor records the one instance and its destructor clears the
// record. A second instance while the first lives is not recorded (and is reported).

#include "core/debug_output.h"

namespace Core
{
template <typename T>
class cSingleton
{
public:
    static T* Get() { return gRecord ? static_cast<T*>(gRecord) : nullptr; }
    static bool Exists() { return gRecord != nullptr; }

    cSingleton(const cSingleton&) = delete;
    cSingleton& operator=(const cSingleton&) = delete;

protected:
    // The record holds the base part: the full object is cast to only once it is built.
    cSingleton()
    {
        if (gRecord)
            DebugPrintf("A second single instance was created; the first one stays current\n");
        else
            gRecord = this;
    }
    ~cSingleton()
    {
        if (gRecord == this)
            gRecord = nullptr;
    }

private:
    static inline cSingleton* gRecord = nullptr;
};
} // namespace Core
