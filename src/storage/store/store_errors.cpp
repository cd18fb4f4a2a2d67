#include "storage/store/store_errors.h"

#include "core/format.h"

namespace Store
{
namespace
{

struct sErrorText
{
    int32_t mCode;
    const char* mText;
};

const sErrorText kTexts[] = {
    {0, "No error"},
    {1, "Operation not permitted"},
    {2, "No such file or directory"},
    {5, "I/O Error"},
    {6, "No such device or address"},
    {8, "Exec format error"},
    {9, "Bad file number"},
    {12, "Out of memory"},
    {13, "Permission denied"},
    {16, "Device or resource busy"},
    {17, "File exists"},
    {19, "No such device"},
    {20, "Not a directory"},
    {21, "Is a directory"},
    {22, "Invalid argument"},
    {24, "Too many open files"},
    {27, "File too large"},
    {28, "No space left on device"},
    {30, "Read-only file system"},
    {32, "Broken pipe"},
    {38, "File path name is too long"},
    {39, "Directory not empty"},
    {40, "Too many symbolic links encountered"},
    {-1000000, "Unknown error"},
    {-999999, "Incomplete read"},
    {-999998, "Incomplete write"},
    {-999997, "Too many outstanding async ops"},
    {-999996, "Specified Ioctl operation not supported by this filesystem"},
    {-999994, "A different formatted memory card has been inserted"},
    {-999993, "An unformatted memory card is inserted"},
    {-999992, "The memory card is full"},
    {-999991, "The specified file does not exist on the memory card"},
    {-999990, "The memory card operation is not permitted"},
    {-999989, "The memory card directory is not empty"},
    {-999988, "Too many file sopen on memory card "},
    {-999987, "Could not write to memory card subrogation area"},
    {-999986, "Initialisation of memory card library failed"},
    {-999985, "Old version of the card server"},
    {-999984, "Old version of the card manager"},
    {-999983, "memory card system not initialised"},
    {-999982, "Asynchronous memory card operation already outstanding"},
    {-999981, "NULL or empty pathname passed to memory card system"},
    {-999980, "The memory card does not contain our title data"},
    {-999979, "No memory card in port"},
    {-999978, "An older memory card is inserted"},
    {-999977, "A handheld memory card is inserted"},
    {-999975, "Platform limit on num dirs (256) in a directory reached"},
    {-999974, "Platform limit on num files (1022) in a directory reached"},
    {-999973, "Platform limit on file name (33 inc. null) reached"},
    {-999972, "Platform limit on file size reached"},
    {-999971, "No storage stick\xC2\x99"},
    {-999970, "The storage stick\xC2\x99 was ejected during the operation"},
    {-999969, "An error occured accessing the storage stick\xC2\x99"},
    {-999968, "The storage stick\xC2\x99 is corrupt"},
    {-999964, "An internal error occurred whilst accessing storage stick\xC2\x99"},
};

} // namespace

const char* ErrorText(int32_t code)
{
    for (const sErrorText& entry : kTexts)
        if (entry.mCode == code)
            return entry.mText;
    thread_local char unknown[32];
    StrFormat(unknown, "Unknown error %d", code);
    return unknown;
}

} // namespace Store
