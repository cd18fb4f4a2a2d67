#pragma once
// Error codes of the Store file-system layer and their texts.

#include <cstdint>

namespace Store
{

enum : int32_t
{
    kNoError = 0,
    kNoSuchFile = 2,
    kIoError = 5,
    kNoSuchDevice = 19,
    kInvalidArgument = 22,
    kBrokenPipe = 32,
    kReadOnlyFileSystem = 30,
    kUnknownError = -1000000,
    kIncompleteRead = -999999,
    kIncompleteWrite = -999998,
    kTooManyAsyncOps = -999997,
    kIoctlNotSupported = -999996,
};

/// The fixed text of a code; "Unknown error %d" for a code without one (in a buffer of this thread
/// that the next such call overwrites).
const char* ErrorText(int32_t code);

} // namespace Store
