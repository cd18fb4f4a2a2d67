#pragma once

// A filter over another system that loses and delays datagrams and can put this machine behind a
// simulated address translator, so that real programs on one machine meet the conditions of a network.
// A socket behind the translator is bound on the translator's outer address and another port, and takes
// datagrams only from addresses and ports it sent to in the last 60 s ("blocked": only from the service).

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "net/lib/net_system.h"

namespace Net
{
struct sFilterSettings
{
    int32_t mLossPercent = 0;
    int32_t mDelayMs = 0;
    enum class eNat : uint8_t
    {
        None,
        Cone,
        Blocked,
    } mNat = eNat::None;
    uint32_t mOuterIp = 0; ///< Network order
    sEndpoint mService;    ///< The one source a blocked translator lets in
    uint16_t mPortOffset = 1000;

    /// Reads "cone:IP" or "blocked:IP"; false for anything else but the empty text.
    bool ParseNat(const char* text);
};

class cFilterSystem final : public INetSystem
{
public:
    cFilterSystem(INetSystem& inner, const sFilterSettings& settings, uint32_t seed = 1);

    int OpenDatagram(uint32_t ip, uint16_t port, bool broadcast) override;
    void Close(int socket) override;
    bool SendTo(int socket, const void* data, int32_t size, const sEndpoint& to) override;
    eReceive ReceiveFrom(int socket, void* data, int32_t capacity, int32_t& size, sEndpoint& from) override;
    std::vector<sInterface> Interfaces() override { return mInner.Interfaces(); }
    uint64_t Milliseconds() override { return mInner.Milliseconds(); }
    /// Sends the held datagrams that are due. Runs each frame, so that what was sent last before the
    /// network goes quiet (a leave) still goes out when nothing sends or receives any more.
    void SendDue();

private:
    struct sHeld
    {
        uint64_t mDue = 0;
        int mSocket = -1;
        sEndpoint mTo;
        std::vector<uint8_t> mBytes;
    };
    bool Lose();
    bool Admits(int socket, const sEndpoint& from);

    INetSystem& mInner;
    sFilterSettings mSettings;
    uint32_t mRandom;
    std::deque<sHeld> mHeld;
    std::map<int, std::map<std::pair<uint32_t, uint16_t>, uint64_t>> mSentTo;
};
} // namespace Net
