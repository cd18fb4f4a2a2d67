#include "net/lib/interface_list.h"

#include <string>
#include <vector>

#include "net/lib/addr.h"
#include "net/lib/net_core.h"
#include "net/lib/net_system.h"
#include "platform/socket/socket.h"

namespace Net
{
namespace
{
struct sList
{
    const cNetCore* mCore = nullptr; ///< The core whose machine the list describes
    std::vector<sInterface> mEntries;
};
sList gList;
std::string gHome;
} // namespace

bool NetInterfaceList::Init()
{
    cNetCore* core = cNetCore::Get();
    if (gList.mCore == core && !gList.mEntries.empty())
        return true;
    gList.mEntries.clear();
    gList.mCore = core;
    if (!core || core->OpenSocket(false) < 0)
        return false;
    std::vector<sInterface> entries = System().Interfaces();
    if (entries.size() > kMaxEntries)
        entries.resize(kMaxEntries);
    gList.mEntries = std::move(entries);
    return !gList.mEntries.empty();
}

void NetInterfaceList::Forget()
{
    gList = {};
}

bool NetInterfaceList::IsLocalAddress(uint32_t ip)
{
    if (!Init())
        return false;
    for (const sInterface& entry : gList.mEntries)
        if (entry.mIp == ip)
            return true;
    return false;
}

bool NetInterfaceList::IsOnLocalSubnet(uint32_t ip)
{
    if (!Init())
        return false;
    for (const sInterface& entry : gList.mEntries)
        if ((ip & entry.mNetmask) == (entry.mIp & entry.mNetmask))
            return true;
    return false;
}

void NetInterfaceList::ChooseLocalAddress(uint32_t& ip, cAddr* address)
{
    Init();
    const cNetCore* core = cNetCore::Get();
    ip = 0;
    if (core && core->BindIp() != 0)
        ip = core->BindIp();
    else
        for (const sInterface& entry : gList.mEntries)
            if ((entry.mIp & 0xFF) != 127)
            {
                ip = entry.mIp;
                break;
            }
    if (!address)
        return;
    const uint32_t port = core ? core->GamePort() : 0;
    const uint32_t publicIp = core ? core->PublicAddress() : 0;
    address->mNatState = eNatState::NoNeg;
    address->mPort = port;
    if (publicIp != 0)
    {
        address->mIp = publicIp;
        address->mLocalIp = ip;
        address->mLocalPort = port;
    }
    else
    {
        address->mIp = ip;
        address->mLocalPort = 0;
    }
    address->mStateTime = core ? core->Clock() : 0;
    address->mCounter = 0;
    address->mCookie = -1;
    address->mWord = 0;
}

void SetMachineHome(const char* folder)
{
    gHome = folder ? folder : "";
}

void GetMachineId(uint8_t (&id)[6])
{
    // FNV-1a over the host name and the home folder.
    uint64_t hash = 1469598103934665603ull;
    const std::string text = Platform::HostName() + '\n' + gHome;
    for (unsigned char c : text)
    {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    for (int i = 0; i < 6; ++i)
        id[i] = static_cast<uint8_t>(hash >> (8 * i));
}

bool IsPrivateAddress(uint32_t ip)
{
    const uint32_t a = ip & 0xFF, b = (ip >> 8) & 0xFF;
    return a == 10 || (a == 192 && b == 168);
}

bool IsLoopbackAddress(uint32_t ip)
{
    return (ip & 0xFF) == 127;
}

const char* SocketErrorName(int32_t code)
{
    switch (code)
    {
    case 10014: return "WSAEFAULT";
    case 10022: return "WSAEINVAL";
    case 10035: return "would block";
    case 10036: return "WSAEINPROGRESS";
    case 10038: return "WSAENOTSOCK";
    case 10045: return "WSAEOPNOTSUPP";
    case 10050: return "WSAENETDOWN";
    default: return "?!";
    }
}
} // namespace Net
