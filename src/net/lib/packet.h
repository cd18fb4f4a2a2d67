#pragma once

// Packets: byte buffers with a header area in front of the data. Values are written byte-aligned and
// little-endian, never as they lie in memory. Reads are bounded by the bytes received: a read past them
// fails, gives zeros and marks the packet failed, so a truncated message changes no state. A write that
// does not fit marks the packet overflowed, and an overflowed packet is never sent.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Core
{
class cStringBase;
}

namespace Net
{
class cNetPacket
{
public:
    virtual ~cNetPacket() = default;
    virtual void Reset();

    int32_t Length() const { return mLength; }
    int32_t ExtraLength() const { return mExtraLength; }
    void SetExtraLength(int32_t n) { mExtraLength = n; }
    int32_t Position() const { return mPosition; }
    void SetPosition(int32_t p) { mPosition = p; }
    int32_t Capacity() const { return mCapacity; }
    int32_t HeaderSize() const { return mHeaderSize; }
    uint8_t* Data() { return mData; }
    const uint8_t* Data() const { return mData; }
    uint8_t* Header() { return mData - mHeaderSize; }
    const uint8_t* Header() const { return mData - mHeaderSize; }

protected:
    cNetPacket() = default;
    void Bind(uint8_t* data, int32_t capacity, int32_t headerSize)
    {
        mData = data;
        mCapacity = capacity;
        mHeaderSize = headerSize;
    }

    int32_t mLength = 0;
    int32_t mExtraLength = 0;
    int32_t mPosition = 0;
    uint8_t* mData = nullptr;
    int32_t mCapacity = 0;
    int32_t mHeaderSize = 0;
};

class cInputPacketBase : public cNetPacket
{
public:
    cInputPacketBase(uint8_t* data, int32_t capacity, int32_t length, int32_t headerSize);
    void Reset() override;

    /// A null destination skips. False (and zeros in the destination) when fewer than n bytes remain.
    bool ReadBytes(void* destination, int32_t n);
    uint32_t ReadByte();
    uint32_t ReadU16();
    uint32_t ReadU32();
    float ReadFloat();
    /// A u16 count and that many bytes, cut to size - 1 bytes and terminated. A count that runs past the
    /// data gives an empty text and fails the packet.
    bool ReadString(char* buffer, int32_t size);
    bool ReadString(Core::cStringBase& text);
    bool ReadTagged(int32_t& tag, uint32_t& value);
    bool ReadMachineId(uint8_t (&id)[6]);

    int32_t MessageId() const { return mHeaderSize == 1 ? Header()[0] & 0x1F : -1; }
    uint32_t AreaLength() const { return mHeaderSize == 2 ? uint32_t(Header()[0]) | uint32_t(Header()[1]) << 8 : 0; }
    /// Bytes readable from here.
    int32_t Left() const { return Limit() - mPosition; }
    bool AtEnd() const { return mPosition >= mLength; }
    /// Some read ran past the data.
    bool Failed() const { return mFailed; }

protected:
    cInputPacketBase() = default;
    int32_t Limit() const { return mLength < mCapacity ? mLength : mCapacity; }
    bool mFailed = false;
};

/// One message inside a datagram: the header byte and its payload.
class cInputPacket : public cInputPacketBase
{
public:
    cInputPacket(uint8_t* buffer, int32_t size, int32_t received);
};

class cWireInputPacket : public cInputPacketBase
{
public:
    cWireInputPacket(uint8_t* buffer, int32_t size, int32_t received);

protected:
    cWireInputPacket() = default;
};

template <int32_t N>
class cSizedWireInputPacket : public cWireInputPacket
{
public:
    cSizedWireInputPacket() { Bind(mBuffer + 2, N - 2, 2); }
    uint8_t* Buffer() { return mBuffer; }
    /// After bytes were received into Buffer().
    void SetReceived(int32_t bytes)
    {
        mLength = bytes - 2 > 0 ? bytes - 2 : 0;
        mPosition = 0;
        mExtraLength = 0;
        mFailed = false;
    }

private:
    uint8_t mBuffer[N];
};

class cOutputPacketBase : public cNetPacket
{
public:
    void Reset() override;

    bool WriteBytes(const void* source, int32_t n);
    bool WriteByte(uint32_t value);
    bool WriteU16(uint32_t value);
    bool WriteU32(uint32_t value);
    bool WriteFloat(float value);
    /// A u16 count and the bytes, no terminator.
    bool WriteString(const char* text);
    bool WriteString(const Core::cStringBase& text);
    bool WriteTagged(int32_t tag, uint32_t value);
    bool WriteMachineId(const uint8_t (&id)[6]);

    /// Some write did not fit: the packet has gaps and must not be sent.
    bool Overflowed() const { return mOverflow; }

protected:
    cOutputPacketBase() = default;
    bool mOverflow = false;
};

class cOutputPacket : public cOutputPacketBase
{
public:
    void Reset() override;
    void SetMessageId(int32_t id) { Header()[0] = static_cast<uint8_t>(id & 0x1F); }
    int32_t MessageId() const { return Header()[0] & 0x1F; }

protected:
    cOutputPacket() = default;
};

template <int32_t N>
class cSizedOutputPacket : public cOutputPacket
{
public:
    cSizedOutputPacket()
    {
        Bind(mBuffer + 1, N - 1, 1);
        Reset();
    }

private:
    uint8_t mBuffer[N];
};

class cDynamicOutputPacket : public cOutputPacket
{
public:
    cDynamicOutputPacket();
    void Resize(int32_t n);

private:
    std::unique_ptr<uint8_t[]> mBuffer;
    uint8_t mNoHeader = 0; ///< Header byte while there is no buffer
};

class cWireOutputPacket : public cOutputPacketBase
{
public:
    void Reset() override;
    /// Resets and writes id as the first data byte: a datagram of exactly one message.
    void BeginMessage(int32_t id);
    void SetAreaLength(uint32_t length)
    {
        Header()[0] = static_cast<uint8_t>(length);
        Header()[1] = static_cast<uint8_t>(length >> 8);
    }
    uint32_t AreaLength() const { return uint32_t(Header()[0]) | uint32_t(Header()[1]) << 8; }
    /// Grows the length after bytes were written straight into Data().
    void SetLength(int32_t n) { mLength = mPosition = n; }

protected:
    cWireOutputPacket() = default;
};

template <int32_t N>
class cSizedWireOutputPacket : public cWireOutputPacket
{
public:
    cSizedWireOutputPacket()
    {
        Bind(mBuffer + 2, N - 2, 2);
        Reset();
    }

private:
    uint8_t mBuffer[N];
};
} // namespace Net
