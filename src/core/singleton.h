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
    static T* Get() { return gInstance; }
    static bool Exists() { return gInstance != nullptr; }

    cSingleton(const cSingleton&) = delete;
    cSingleton& operator=(const cSingleton&) = delete;

protected:
    cSingleton()
    {
        if (gInstance)
            DebugPrintf("A second single instance was created; the first one stays current\n");
        else
            gInstance = static_cast<T*>(this);
    }
    ~cSingleton()
    {
        if (gInstance == static_cast<T*>(this))
            gInstance = nullptr;
    }

private:
    static inline T* gInstance = nullptr;
};
} // namespace Core
