#include "storage/files/compress/unpack_loader.h"

#include <algorithm>
#include <cstring>

namespace
{
// Big enough that an LZSS fill reads most of its matches from its own output rather than from the ring.
constexpr uint32_t kOutputBuffer = 32768;
/// Zero bits a stream may take past its coded bytes. A stream of our compressor needs at most seven
/// (the padding of its last byte); beyond this the data is cut short and decoding stops.
constexpr uint32_t kMaxBitsPastEnd = 64;
} // namespace

cUnpackLoader::cUnpackLoader() : SingleBufferedLoader(kOutputBuffer) {}

bool cUnpackLoader::OpenOver(std::unique_ptr<VesLoader> source)
{
    if (IsOpen())
        Close();
    SetInner(std::move(source));
    return Open("");
}

void cUnpackLoader::OpenImpl(const char* translated)
{
    VesLoader::OpenImpl(translated);
    if (Error() != VesError::OK)
        return;
    VesLoader* source = InnerLoader();
    if (!source)
    {
        SetError(VesError::NOT_OPEN, "open");
        return;
    }
    const uint32_t size = source->ReadU32();
    if (SourceFailed())
        return;
    mRemaining = size;
    StartDecoding();
}

bool cUnpackLoader::SourceFailed()
{
    VesLoader* source = InnerLoader();
    if (!source || source->Error() == VesError::OK)
        return false;
    TakeOverError(*source);
    return true;
}

void lzssLoader::StartDecoding()
{
    mDecoder.Reset();
    mStagingNext = mStagingEnd = 0;
}

bool lzssLoader::ReadRaw(uint8_t* destination, uint32_t count)
{
    VesLoader* source = InnerLoader();
    uint32_t produced = 0;
    while (produced < count)
    {
        size_t used = 0;
        size_t made = 0;
        if (mStagingNext < mStagingEnd)
        {
            made = mDecoder.Decode(mStaging + mStagingNext, mStagingEnd - mStagingNext, used, destination + produced,
                                   count - produced);
            mStagingNext += static_cast<uint32_t>(used);
        }
        else if (const int32_t available = source->BufferAvailable(); available > 0 && source->BufferPointer())
        {
            made = mDecoder.Decode(source->BufferPointer(), static_cast<size_t>(available), used,
                                   destination + produced, count - produced);
            source->Skip(static_cast<int64_t>(used), true);
        }
        else if ((made = mDecoder.Decode(nullptr, 0, used, destination + produced, count - produced)) == 0)
        {
            // Nothing in memory and no match left over: bring source bytes into the staging area.
            const uint32_t wanted = std::min<uint32_t>(sizeof(mStaging), source->Remaining());
            if (wanted == 0)
            {
                SetError(VesError::END_OF_FILE, "read"); // The code ends before the stated size
                return false;
            }
            mStagingNext = 0;
            mStagingEnd = source->Read(mStaging, wanted);
            used = mStagingEnd;
        }
        if (SourceFailed())
            return false;
        produced += static_cast<uint32_t>(made);
        if (made == 0 && used == 0)
        {
            SetError(VesError::UNKNOWN_ERROR, "read");
            return false;
        }
    }
    return true;
}

void lzahLoader::StartDecoding()
{
    mTree.Start();
    std::memset(mRing, 0, sizeof(mRing));
    mWrite = Lzah::kStartPosition;
    mMatchLeft = 0;
    mBits = 0;
    mBitCount = 0;
    mPastEnd = 0;
    mCodedLeft = InnerLoader()->Remaining();
}

void lzahLoader::RefillBits()
{
    VesLoader* source = InnerLoader();
    uint32_t group = 0;
    if (mCodedLeft >= 4)
    {
        const uint32_t v = source->ReadU32();
        group = v >> 24 | (v >> 8 & 0xFF00u) | (v << 8 & 0xFF0000u) | v << 24;
        mCodedLeft -= 4;
    }
    else if (mCodedLeft > 0)
    {
        for (uint32_t i = 0; i < mCodedLeft; ++i)
            group |= static_cast<uint32_t>(source->ReadU8()) << (24 - 8 * i);
        mCodedLeft = 0;
    }
    else
    {
        mPastEnd += 32;
    }
    mBits = group;
    mBitCount = 32;
}

inline uint32_t lzahLoader::GetBit()
{
    if (mBitCount == 0)
        RefillBits();
    const uint32_t bit = mBits >> 31;
    mBits <<= 1;
    --mBitCount;
    return bit;
}

uint32_t lzahLoader::GetBits(uint32_t count)
{
    uint32_t value = 0;
    while (count--)
        value = value << 1 | GetBit();
    return value;
}

int lzahLoader::DecodeSymbol()
{
    int c = mTree.mSon[Lzah::kRoot];
    while (c < Lzah::kNodes)
        c = mTree.mSon[c + static_cast<int>(GetBit())];
    c -= Lzah::kNodes;
    mTree.Update(c);
    return c;
}

uint32_t lzahLoader::DecodePosition()
{
    const Lzah::sPositionCodes& codes = Lzah::PositionCodes();
    uint32_t i = GetBits(8);
    const uint32_t upper = static_cast<uint32_t>(codes.mDecodeValue[i]) << 6;
    for (uint32_t j = codes.mDecodeLength[i] - 2u; j > 0; --j)
        i = i << 1 | GetBit();
    return upper | (i & 0x3F);
}

bool lzahLoader::ReadRaw(uint8_t* destination, uint32_t count)
{
    constexpr uint32_t kMask = Lzah::kRingSize - 1;
    uint32_t produced = 0;
    while (produced < count)
    {
        if (mMatchLeft)
        {
            const uint32_t n = std::min(mMatchLeft, count - produced);
            for (uint32_t i = 0; i < n; ++i)
            {
                const uint8_t b = mRing[mMatchPosition];
                mMatchPosition = (mMatchPosition + 1) & kMask;
                mRing[mWrite] = b;
                mWrite = (mWrite + 1) & kMask;
                destination[produced++] = b;
            }
            mMatchLeft -= n;
            continue;
        }
        if (mPastEnd > kMaxBitsPastEnd)
        {
            SetError(VesError::END_OF_FILE, "read");
            return false;
        }
        const int symbol = DecodeSymbol();
        if (symbol < 256)
        {
            mRing[mWrite] = static_cast<uint8_t>(symbol);
            mWrite = (mWrite + 1) & kMask;
            destination[produced++] = static_cast<uint8_t>(symbol);
            continue;
        }
        mMatchLeft = static_cast<uint32_t>(symbol) - (256 - Lzah::kMinMatch);
        mMatchPosition = (mWrite - DecodePosition() - 1) & kMask;
    }
    return !SourceFailed();
}

std::unique_ptr<VesLoader> lzssUnpackFactory::CreateLoader()
{
    return std::make_unique<lzssLoader>();
}
std::unique_ptr<VesLoader> lzahUnpackFactory::CreateLoader()
{
    return std::make_unique<lzahLoader>();
}

std::unique_ptr<VesLoader> VesWrapUnpacker(std::unique_ptr<VesLoader> loader, uint32_t type)
{
    std::unique_ptr<cUnpackLoader> unpacker;
    if (type == static_cast<uint32_t>(eVesCompression::Lzss))
        unpacker = std::make_unique<lzssLoader>();
    else if (type == static_cast<uint32_t>(eVesCompression::Lzah))
        unpacker = std::make_unique<lzahLoader>();
    else
        return loader;
    unpacker->AdoptIdentity(*loader);
    unpacker->OpenOver(std::move(loader));
    return unpacker;
}
