#include "storage/files/compress/compressor.h"

#include "storage/files/compress/lzah_codec.h"
#include "storage/files/compress/lzss_codec.h"
#include "storage/files/ves_objects.h"

#include <algorithm>

std::vector<uint8_t> VesCompress(eVesCompression type, const uint8_t* data, size_t size)
{
    std::vector<uint8_t> code = type == eVesCompression::Lzah ? LzahEncode(data, size) : LzssEncode(data, size);
    const uint32_t length = static_cast<uint32_t>(size);
    std::vector<uint8_t> stream(code.size() + 4);
    for (int i = 0; i < 4; ++i)
        stream[i] = static_cast<uint8_t>(length >> (8 * i));
    std::copy(code.begin(), code.end(), stream.begin() + 4);
    return stream;
}

cVesCompressor::cVesCompressor(eVesCompression type, VesSaver& target) : mType(type), mTarget(target) {}

bool cVesCompressor::Encode(const void* data, size_t count, bool final)
{
    if (mFinished)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    mInput.insert(mInput.end(), bytes, bytes + count);
    if (!final)
        return true;
    mFinished = true;
    const std::vector<uint8_t> stream = VesCompress(mType, mInput.data(), mInput.size());
    mInput.clear();
    return mTarget.Write(stream.data(), static_cast<uint32_t>(stream.size()));
}
