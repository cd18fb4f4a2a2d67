#pragma once
// The compressors of both formats, for the data builder: input arrives in pieces, and the finished
// stream (u32 uncompressed size, then the code) goes to a saver or into memory.

#include "storage/files/compress/unpack_loader.h"

#include <cstdint>
#include <vector>

class VesSaver;

/// A whole compressed stream of the data, size word included.
std::vector<uint8_t> VesCompress(eVesCompression type, const uint8_t* data, size_t size);

class cVesCompressor
{
public:
    /// Stored streams are not compressed streams: type must be Lzss or Lzah.
    cVesCompressor(eVesCompression type, VesSaver& target);

    /// Takes the next piece; final ends the stream and writes it. False when the write failed.
    bool Encode(const void* data, size_t count, bool final);

private:
    eVesCompression mType;
    VesSaver& mTarget;
    std::vector<uint8_t> mInput; ///< Matches reach back over earlier pieces, so they are kept
    bool mFinished = false;
};
