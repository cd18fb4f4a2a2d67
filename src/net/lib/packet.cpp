#include "net/lib/packet.h"

#include <cstring>

#include "core/string_base.h"

namespace Net
{
void cNetPacket::Reset()
{
    mLength = 0;
    mPosition = 0;
    mExtraLength = 0;
}

cInputPacketBase::cInputPacketBase(uint8_t* data, int32_t capacity, int32_t length, int32_t headerSize)
{
    Bind(data, capacity, headerSize);
    mLength = length;
}

void cInputPacketBase::Reset()
{
    cNetPacket::Reset();
    mFailed = false;
}

bool cInputPacketBase::ReadBytes(void* destination, int32_t n)
{
    if (n < 0 || mPosition + n > Limit())
    {
        if (destination && n > 0)
            std::memset(destination, 0, static_cast<size_t>(n));
        mFailed = true;
        return false;
    }
    if (destination && n > 0)
        std::memcpy(destination, mData + mPosition, static_cast<size_t>(n));
    mPosition += n;
    return true;
}

uint32_t cInputPacketBase::ReadByte()
{
    uint8_t b[1];
    ReadBytes(b, 1);
    return b[0];
}

uint32_t cInputPacketBase::ReadU16()
{
    uint8_t b[2];
    ReadBytes(b, 2);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8;
}

uint32_t cInputPacketBase::ReadU32()
{
    uint8_t b[4];
    ReadBytes(b, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

float cInputPacketBase::ReadFloat()
{
    const uint32_t bits = ReadU32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool cInputPacketBase::ReadString(char* buffer, int32_t size)
{
    const bool countRead = Left() >= 2;
    const int32_t count = static_cast<int32_t>(ReadU16());
    if (!countRead || count > Left())
    {
        mFailed = true;
        if (buffer && size > 0)
            buffer[0] = 0;
        return false;
    }
    if (!buffer || size < 1)
        return ReadBytes(nullptr, count);
    const int32_t kept = count < size - 1 ? count : size - 1;
    ReadBytes(buffer, kept);
    buffer[kept] = 0;
    return ReadBytes(nullptr, count - kept);
}

bool cInputPacketBase::ReadString(Core::cStringBase& text)
{
    char buffer[1024];
    if (!text.IsWritable())
        return ReadString(nullptr, 0);
    const int32_t capacity = text.Capacity() > 0 ? text.Capacity() : text.Length() + 1;
    const bool ok = ReadString(buffer, capacity < int32_t(sizeof buffer) ? capacity : int32_t(sizeof buffer));
    text.Assign(buffer, nullptr);
    return ok;
}

bool cInputPacketBase::ReadTagged(int32_t& tag, uint32_t& value)
{
    const uint32_t lead = ReadByte();
    tag = static_cast<int32_t>(lead & 0x3F);
    const int32_t n = static_cast<int32_t>(lead >> 6) + 1;
    uint8_t b[4] = {};
    const bool ok = ReadBytes(b, n);
    value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return ok && !mFailed;
}

bool cInputPacketBase::ReadMachineId(uint8_t (&id)[6])
{
    return ReadBytes(id, 6);
}

cInputPacket::cInputPacket(uint8_t* buffer, int32_t size, int32_t received)
{
    Bind(buffer + 1, size - 1 > 0 ? size - 1 : 0, 1);
    mLength = received < 2 ? 0 : received - 1;
}

cWireInputPacket::cWireInputPacket(uint8_t* buffer, int32_t size, int32_t received)
{
    Bind(buffer + 2, size - 2 > 0 ? size - 2 : 0, 2);
    mLength = received < 3 ? 0 : received - 2;
}

void cOutputPacketBase::Reset()
{
    cNetPacket::Reset();
    mOverflow = false;
}

bool cOutputPacketBase::WriteBytes(const void* source, int32_t n)
{
    if (n < 0 || mPosition + n > mCapacity)
    {
        mOverflow = true;
        return false;
    }
    if (n > 0)
    {
        if (source)
            std::memcpy(mData + mPosition, source, static_cast<size_t>(n));
        else
            std::memset(mData + mPosition, 0, static_cast<size_t>(n));
    }
    mPosition += n;
    if (mPosition > mLength)
        mLength = mPosition;
    return true;
}

bool cOutputPacketBase::WriteByte(uint32_t value)
{
    const uint8_t b = static_cast<uint8_t>(value);
    return WriteBytes(&b, 1);
}

bool cOutputPacketBase::WriteU16(uint32_t value)
{
    const uint8_t b[2] = {uint8_t(value), uint8_t(value >> 8)};
    return WriteBytes(b, 2);
}

bool cOutputPacketBase::WriteU32(uint32_t value)
{
    const uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    return WriteBytes(b, 4);
}

bool cOutputPacketBase::WriteFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return WriteU32(bits);
}

bool cOutputPacketBase::WriteString(const char* text)
{
    const size_t length = text ? std::strlen(text) : 0;
    if (length > 0xFFFF)
    {
        mOverflow = true;
        return false;
    }
    return WriteU16(static_cast<uint32_t>(length)) & WriteBytes(text, static_cast<int32_t>(length));
}

bool cOutputPacketBase::WriteString(const Core::cStringBase& text)
{
    return WriteString(text.CStr());
}

bool cOutputPacketBase::WriteTagged(int32_t tag, uint32_t value)
{
    const int32_t n = value < 256 ? 1 : value <= 65535 ? 2 : value < 16777216 ? 3 : 4;
    uint8_t b[5] = {static_cast<uint8_t>((tag & 0x3F) | ((n - 1) << 6))};
    for (int32_t i = 0; i < n; ++i)
        b[1 + i] = static_cast<uint8_t>(value >> (8 * i));
    return WriteBytes(b, n + 1);
}

bool cOutputPacketBase::WriteMachineId(const uint8_t (&id)[6])
{
    return WriteBytes(id, 6);
}

void cOutputPacket::Reset()
{
    cOutputPacketBase::Reset();
    if (mHeaderSize == 1)
        Header()[0] = 0;
}

cDynamicOutputPacket::cDynamicOutputPacket()
{
    Bind(&mNoHeader + 1, 0, 1);
}

void cDynamicOutputPacket::Resize(int32_t n)
{
    mBuffer.reset();
    if (n >= 1)
    {
        mBuffer = std::make_unique<uint8_t[]>(static_cast<size_t>(n));
        Bind(mBuffer.get() + 1, n - 1, 1);
    }
    else
        Bind(&mNoHeader + 1, 0, 1);
    Reset();
}

void cWireOutputPacket::Reset()
{
    cOutputPacketBase::Reset();
    SetAreaLength(0);
}

void cWireOutputPacket::BeginMessage(int32_t id)
{
    Reset();
    WriteByte(static_cast<uint32_t>(id));
}
} // namespace Net
