#pragma once

// The matchmaking service's datagrams: a 2-byte prefix, a version byte and a kind byte, then
// little-endian fields; texts are counted by one byte. Reporting and negotiation use the game socket,
// whose transport hands datagrams beginning FE FD and FD FC to the kit; availability and listing use a
// socket of the kit's own.

#include <cstdint>
#include <cstring>

namespace Net::Match
{
constexpr uint8_t kReportPrefix[2] = {0xFE, 0xFD};
constexpr uint8_t kNegotiatePrefix[2] = {0xFD, 0xFC};
constexpr uint8_t kVersion = 1;
constexpr int32_t kMaxDatagram = 1200;
constexpr int32_t kHeaderSize = 4;
constexpr int32_t kMaxName = 24;  ///< Bytes of a key's or a game's name
constexpr int32_t kMaxValue = 64; ///< Bytes of a key's value
constexpr int32_t kMaxKeys = 48;

enum class eKind : uint8_t
{
    AvailQuery = 1, ///< game name
    AvailReply = 2, ///< u8 1 available, 0 not
    Challenge = 3,  ///< u32 token: echo it
    Register = 4,   ///< token, tag, game name, private ip, private port, keys
    Ack = 5,        ///< the observed ip and port
    KeepAlive = 6,  ///< token
    Stop = 7,       ///< token
    List = 8,       ///< token, tag, game name
    ListPart = 9,   ///< u8 count, hosts
    ListEnd = 10,   ///< the requester's observed ip and port
    Relay = 11,     ///< token, host ip, host port, cookie
    Cookie = 12,    ///< cookie, from ip, from port: a relayed cookie, to the host
    NegInit = 13,   ///< token, cookie, index, scope ip, scope port, private ip, private port
    NegPeer = 14,   ///< cookie, the other side's public and private ip and port
    Probe = 15,     ///< cookie, index: sent between the two sides
};

/// Writes into a bounded buffer; an overflow marks the writer and the datagram is not sent.
class cWriter
{
public:
    cWriter(uint8_t* buffer, int32_t capacity) : mData(buffer), mCapacity(capacity) {}
    void Header(const uint8_t (&prefix)[2], eKind kind)
    {
        U8(prefix[0]);
        U8(prefix[1]);
        U8(kVersion);
        U8(static_cast<uint8_t>(kind));
    }
    void U8(uint32_t v) { Put(&v, 1); }
    void U16(uint32_t v) { Put(&v, 2); }
    void U32(uint32_t v) { Put(&v, 4); }
    /// An ip as held, network order.
    void Ip(uint32_t ip) { U32(ip); }
    void Text(const char* text, int32_t maxBytes)
    {
        int32_t n = text ? static_cast<int32_t>(std::strlen(text)) : 0;
        if (n > maxBytes)
            n = maxBytes;
        U8(static_cast<uint32_t>(n));
        if (mSize + n > mCapacity)
        {
            mOverflow = true;
            return;
        }
        std::memcpy(mData + mSize, text, static_cast<size_t>(n));
        mSize += n;
    }
    void Raw(const uint8_t* bytes, int32_t n)
    {
        if (n < 0 || mSize + n > mCapacity)
        {
            mOverflow = true;
            return;
        }
        std::memcpy(mData + mSize, bytes, static_cast<size_t>(n));
        mSize += n;
    }
    void PatchU8(int32_t at, uint32_t v)
    {
        if (at >= 0 && at < mSize)
            mData[at] = static_cast<uint8_t>(v);
    }
    void Rewind(int32_t size) { mSize = size < mSize ? size : mSize; }
    int32_t Size() const { return mSize; }
    bool Overflow() const { return mOverflow; }
    uint8_t* Data() { return mData; }

private:
    void Put(const uint32_t* v, int32_t n)
    {
        if (mSize + n > mCapacity)
        {
            mOverflow = true;
            return;
        }
        for (int32_t i = 0; i < n; ++i)
            mData[mSize++] = static_cast<uint8_t>(*v >> (8 * i));
    }
    uint8_t* mData;
    int32_t mCapacity;
    int32_t mSize = 0;
    bool mOverflow = false;
};

/// Reads within what was received; any read past it fails the reader.
class cReader
{
public:
    cReader(const uint8_t* data, int32_t size) : mData(data), mSize(size) {}
    /// Checks the prefix and version and gives the kind; false for anything else.
    bool Header(const uint8_t (&prefix)[2], eKind& kind)
    {
        if (mSize < kHeaderSize || mData[0] != prefix[0] || mData[1] != prefix[1] || mData[2] != kVersion)
            return false;
        kind = static_cast<eKind>(mData[3]);
        mPos = kHeaderSize;
        return true;
    }
    uint32_t U8() { return Get(1); }
    uint32_t U16() { return Get(2); }
    uint32_t U32() { return Get(4); }
    uint32_t Ip() { return Get(4); }
    /// A counted text into a buffer of size bytes; longer than maxBytes fails.
    bool Text(char* out, int32_t size, int32_t maxBytes)
    {
        const int32_t n = static_cast<int32_t>(U8());
        if (mFailed || n > maxBytes || n >= size || mPos + n > mSize)
        {
            mFailed = true;
            out[0] = 0;
            return false;
        }
        std::memcpy(out, mData + mPos, static_cast<size_t>(n));
        out[n] = 0;
        mPos += n;
        return true;
    }
    bool Failed() const { return mFailed; }
    int32_t Position() const { return mPos; }
    bool AtEnd() const { return mPos >= mSize; }

private:
    uint32_t Get(int32_t n)
    {
        if (mFailed || mPos + n > mSize)
        {
            mFailed = true;
            return 0;
        }
        uint32_t v = 0;
        for (int32_t i = 0; i < n; ++i)
            v |= uint32_t(mData[mPos++]) << (8 * i);
        return v;
    }
    const uint8_t* mData;
    int32_t mSize;
    int32_t mPos = 0;
    bool mFailed = false;
};

/// A keyed hash of bytes (SipHash-2-4 of a 16-byte key made from the text key).
uint64_t KeyedHash(const uint8_t (&key)[16], const uint8_t* data, int32_t size);
/// The 16-byte key of a text (the game's secret key).
void KeyFromText(const char* text, uint8_t (&key)[16]);
/// The keyed tag that proves knowledge of the secret key over a request's bytes.
uint32_t RequestTag(const char* secret, const uint8_t* data, int32_t size);
} // namespace Net::Match
