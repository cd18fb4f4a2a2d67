#include "net/lib/filter_system.h"

#include <cstring>
#include <string>

#include "net/lib/net_settings.h"

namespace Net
{
namespace
{
constexpr uint64_t kNatMemoryMs = 60000;
}

bool sFilterSettings::ParseNat(const char* text)
{
    mNat = eNat::None;
    if (!text || !*text)
        return true;
    const std::string value = text;
    const size_t colon = value.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string kind = value.substr(0, colon);
    uint32_t port = 0;
    if (!ParseEndpoint(value.substr(colon + 1).c_str(), mOuterIp, port, 0))
        return false;
    if (kind == "cone")
        mNat = eNat::Cone;
    else if (kind == "blocked")
        mNat = eNat::Blocked;
    else
        return false;
    return true;
}

cFilterSystem::cFilterSystem(INetSystem& inner, const sFilterSettings& settings, uint32_t seed)
    : mInner(inner), mSettings(settings), mRandom(seed ? seed : 1)
{
}

bool cFilterSystem::Lose()
{
    if (mSettings.mLossPercent <= 0)
        return false;
    mRandom ^= mRandom << 13;
    mRandom ^= mRandom >> 17;
    mRandom ^= mRandom << 5;
    return static_cast<int32_t>(mRandom % 100) < mSettings.mLossPercent;
}

int cFilterSystem::OpenDatagram(uint32_t ip, uint16_t port, bool broadcast)
{
    if (mSettings.mNat == sFilterSettings::eNat::None)
        return mInner.OpenDatagram(ip, port, broadcast);
    // Port 0 asks for any free port: it stays so outside too, or every such socket would want the same one.
    const uint16_t outer = port == 0 ? 0 : static_cast<uint16_t>(port + mSettings.mPortOffset);
    return mInner.OpenDatagram(mSettings.mOuterIp, outer, false);
}

void cFilterSystem::Close(int socket)
{
    // Datagrams sent before the socket closes are on their way already: they leave now, and none is sent
    // later from a socket that has closed (or from another that was given its number).
    for (auto it = mHeld.begin(); it != mHeld.end();)
    {
        if (it->mSocket != socket)
        {
            ++it;
            continue;
        }
        mInner.SendTo(socket, it->mBytes.data(), static_cast<int32_t>(it->mBytes.size()), it->mTo);
        it = mHeld.erase(it);
    }
    mSentTo.erase(socket);
    mInner.Close(socket);
}

void cFilterSystem::SendDue()
{
    const uint64_t now = mInner.Milliseconds();
    while (!mHeld.empty() && mHeld.front().mDue <= now)
    {
        sHeld& held = mHeld.front();
        mInner.SendTo(held.mSocket, held.mBytes.data(), static_cast<int32_t>(held.mBytes.size()), held.mTo);
        mHeld.pop_front();
    }
}

bool cFilterSystem::SendTo(int socket, const void* data, int32_t size, const sEndpoint& to)
{
    if (mSettings.mNat != sFilterSettings::eNat::None)
        mSentTo[socket][{to.mIp, to.mPort}] = mInner.Milliseconds();
    SendDue();
    if (Lose())
        return true;
    if (mSettings.mDelayMs <= 0)
        return mInner.SendTo(socket, data, size, to);
    sHeld held;
    held.mDue = mInner.Milliseconds() + static_cast<uint64_t>(mSettings.mDelayMs);
    held.mSocket = socket;
    held.mTo = to;
    held.mBytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    mHeld.push_back(std::move(held));
    return true;
}

bool cFilterSystem::Admits(int socket, const sEndpoint& from)
{
    switch (mSettings.mNat)
    {
    case sFilterSettings::eNat::None: return true;
    case sFilterSettings::eNat::Blocked: return from == mSettings.mService;
    case sFilterSettings::eNat::Cone: {
        const auto& table = mSentTo[socket];
        auto it = table.find({from.mIp, from.mPort});
        return it != table.end() && mInner.Milliseconds() - it->second <= kNatMemoryMs;
    }
    }
    return false;
}

eReceive cFilterSystem::ReceiveFrom(int socket, void* data, int32_t capacity, int32_t& size, sEndpoint& from)
{
    SendDue();
    for (;;)
    {
        const eReceive result = mInner.ReceiveFrom(socket, data, capacity, size, from);
        if (result != eReceive::Got)
            return result;
        // Incoming datagrams are lost too; their delay was added at the sender's side.
        if (!Admits(socket, from) || Lose())
            continue;
        return result;
    }
}
} // namespace Net
