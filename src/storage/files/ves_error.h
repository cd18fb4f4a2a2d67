#pragma once
// Error codes of the file library and the global ways they are reported.

#include <cstdint>

enum class VesError : uint8_t
{
    OK = 0,
    UNKNOWN_ERROR = 1,
    END_OF_FILE = 2,
    PATH_NOT_FOUND = 3,
    FILE_NOT_FOUND = 4,
    TOO_MANY_OPEN_FILES = 5,
    ACCESS_DENIED = 6,
    OUT_OF_MEMORY = 7,
    INVALID_DRIVE = 8,
    NO_MORE_FILES = 9,
    WRITE_PROTECTED = 10,
    DEVICE_FULL = 11,
    FILE_EXISTS = 12,
    SHARING_VIOLATION = 13,
    INVALID_ARGUMENT = 14,
    NOT_OPEN = 15,
    BAD_CHECKSUM = 16,
    UNKNOWN_FILESYSTEM = 17,
};

/// "OK" ... "UNKNOWN_FILESYSTEM"; "Eeek! Bogus error code!" for any other value.
const char* VesErrorName(int code);
inline const char* VesErrorName(VesError code)
{
    return VesErrorName(static_cast<int>(code));
}

/// Called for every reported failure with the code, what was being done ("open", "load", ...) and
/// the path as the caller wrote it, so that the game's read-error exit can name the file.
using VesErrorCallback = void (*)(VesError code, const char* action, const char* path);

/// Installs the callback (null for none); returns the previous one.
VesErrorCallback VesSetErrorCallback(VesErrorCallback callback);
VesErrorCallback VesGetErrorCallback();

/// The report switch, on by default. It belongs to the calling thread, so that a quiet probe on one
/// thread cannot silence a real failure on another.
bool VesErrorReportingEnabled();
/// Sets the switch of the calling thread; returns its previous state.
bool VesSetErrorReporting(bool enabled);

/// Switches reporting off on this thread for the life of the object.
class cVesQuietScope
{
public:
    cVesQuietScope() : mPrevious(VesSetErrorReporting(false)) {}
    ~cVesQuietScope() { VesSetErrorReporting(mPrevious); }
    cVesQuietScope(const cVesQuietScope&) = delete;
    cVesQuietScope& operator=(const cVesQuietScope&) = delete;

private:
    bool mPrevious;
};

/// The fill hook (the loading screen's frame). Buffered loaders call it before every refill. The
/// hook draws a whole frame, so it runs only on the thread that installed it and never inside itself.
using VesFillHook = void (*)();
VesFillHook VesSetFillHook(VesFillHook hook);
VesFillHook VesGetFillHook();
void VesCallFillHook();
