#include "storage/files/ves_error.h"

#include <atomic>
#include <thread>

namespace
{

const char* const kErrorNames[] = {
    "OK",
    "UNKNOWN_ERROR",
    "END_OF_FILE",
    "PATH_NOT_FOUND",
    "FILE_NOT_FOUND",
    "TOO_MANY_OPEN_FILES",
    "ACCESS_DENIED",
    "OUT_OF_MEMORY",
    "INVALID_DRIVE",
    "NO_MORE_FILES",
    "WRITE_PROTECTED",
    "DEVICE_FULL",
    "FILE_EXISTS",
    "SHARING_VIOLATION",
    "INVALID_ARGUMENT",
    "NOT_OPEN",
    "BAD_CHECKSUM",
    "UNKNOWN_FILESYSTEM",
};

std::atomic<VesErrorCallback> gErrorCallback{nullptr};
thread_local bool tReporting = true;

std::atomic<VesFillHook> gFillHook{nullptr};
std::atomic<std::thread::id> gFillHookThread{};
thread_local bool tInFillHook = false;

} // namespace

const char* VesErrorName(int code)
{
    if (code < 0 || code >= static_cast<int>(sizeof(kErrorNames) / sizeof(kErrorNames[0])))
        return "Eeek! Bogus error code!";
    return kErrorNames[code];
}

VesErrorCallback VesSetErrorCallback(VesErrorCallback callback)
{
    return gErrorCallback.exchange(callback);
}
VesErrorCallback VesGetErrorCallback()
{
    return gErrorCallback.load();
}

bool VesErrorReportingEnabled()
{
    return tReporting;
}

bool VesSetErrorReporting(bool enabled)
{
    const bool previous = tReporting;
    tReporting = enabled;
    return previous;
}

VesFillHook VesSetFillHook(VesFillHook hook)
{
    gFillHookThread.store(std::this_thread::get_id());
    return gFillHook.exchange(hook);
}

VesFillHook VesGetFillHook()
{
    return gFillHook.load();
}

void VesCallFillHook()
{
    const VesFillHook hook = gFillHook.load();
    if (!hook || tInFillHook || gFillHookThread.load() != std::this_thread::get_id())
        return;
    tInFillHook = true;
    hook();
    tInFillHook = false;
}
