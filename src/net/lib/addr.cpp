#include "net/lib/addr.h"

#include <cstdio>

#include "net/lib/net_core.h"
#include "net/lib/packet.h"

namespace Net
{
namespace
{
int32_t Clock()
{
    const cNetCore* core = cNetCore::Get();
    return core ? core->Clock() : 0;
}

uint32_t ReadIp(cInputPacketBase& packet)
{
    // The ip's bytes travel in the order they are held: network order.
    uint8_t b[4];
    packet.ReadBytes(b, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

bool WriteIp(cOutputPacketBase& packet, uint32_t ip)
{
    const uint8_t b[4] = {uint8_t(ip), uint8_t(ip >> 8), uint8_t(ip >> 16), uint8_t(ip >> 24)};
    return packet.WriteBytes(b, 4);
}
} // namespace

bool cAddr::operator==(const cAddr& other) const
{
    if (mIp != other.mIp || mPort != other.mPort || mLocalIp != other.mLocalIp)
        return false;
    return mLocalIp == 0 || mLocalPort == other.mLocalPort;
}

void cAddr::Clear()
{
    mIp = 0;
    mPort = 1;
    mLocalIp = 0;
    mLocalPort = 1;
    mNatState = eNatState::NoNeg;
    mStateTime = Clock();
    mCounter = 0;
    mCookie = -1;
    mWord = 0;
}

void cAddr::Set(uint32_t ip, uint32_t port)
{
    mIp = ip;
    mPort = port;
    mLocalPort = 0;
    mNatState = eNatState::NoNeg;
    mStateTime = Clock();
    mCounter = 0;
    mCookie = -1;
}

void cAddr::Set(uint32_t ip, uint32_t port, uint32_t localIp, uint32_t localPort)
{
    Set(ip, port);
    mLocalIp = localIp;
    mLocalPort = localPort;
}

void cAddr::SetNatState(eNatState state)
{
    mNatState = state;
    mStateTime = Clock();
}

bool cAddr::Write(cOutputPacketBase& packet) const
{
    bool ok = packet.WriteU16(mPort == 0 ? 1 : mPort);
    ok &= WriteIp(packet, mIp);
    ok &= packet.WriteU16(mLocalPort);
    ok &= WriteIp(packet, mLocalIp);
    return ok;
}

bool cAddr::Read(cInputPacketBase& packet)
{
    if (packet.Left() < kWireSize)
    {
        packet.ReadBytes(nullptr, kWireSize);
        return true;
    }
    const uint32_t port = packet.ReadU16();
    const uint32_t ip = ReadIp(packet);
    const uint32_t localPort = packet.ReadU16();
    const uint32_t localIp = ReadIp(packet);
    if (port == 0)
        return true;
    mPort = port;
    mIp = ip;
    mLocalPort = localPort;
    mLocalIp = localIp;
    return false;
}

void cAddr::Destination(uint32_t& ip, uint32_t& port) const
{
    const cNetCore* core = cNetCore::Get();
    const uint32_t publicIp = core ? core->PublicAddress() : 0;
    if (mLocalIp != 0 && publicIp != 0 && publicIp == mIp)
    {
        ip = mLocalIp;
        port = mLocalPort;
        return;
    }
    ip = mIp;
    port = mPort;
}

void IpToText(uint32_t ip, char* buffer, int32_t size)
{
    std::snprintf(buffer, static_cast<size_t>(size), "%u.%u.%u.%u", ip & 0xFF, (ip >> 8) & 0xFF, (ip >> 16) & 0xFF,
                  ip >> 24);
}

const char* cAddr::ToString(char (&buffer)[kTextSize]) const
{
    char ip[16];
    IpToText(mIp, ip, sizeof ip);
    if (mLocalIp == 0)
    {
        std::snprintf(buffer, sizeof buffer, "%s:%u", ip, mPort);
        return buffer;
    }
    char local[16];
    IpToText(mLocalIp, local, sizeof local);
    std::snprintf(buffer, sizeof buffer, "%s:%u loc: %s:%u", ip, mPort, local, mLocalPort);
    return buffer;
}
} // namespace Net
