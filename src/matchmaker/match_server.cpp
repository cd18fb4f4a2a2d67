#include "matchmaker/match_server.h"

#include <algorithm>
#include <cstring>

namespace Matchmaker
{
using namespace Net::Match;
using Net::sEndpoint;

namespace
{
constexpr int32_t kTokenOffset = 4;
constexpr int32_t kTagOffset = 8;

std::vector<uint8_t> Bytes(cWriter& w)
{
    return std::vector<uint8_t>(w.Data(), w.Data() + w.Size());
}

bool SameText(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if ((*a | 0x20) != (*b | 0x20))
            return false;
    return *a == *b;
}
} // namespace

cMatchServer::cMatchServer(const char* gameName, const char* secret, uint64_t serverKey, const sServerLimits& limits)
    : mGameName(gameName ? gameName : ""), mSecret(secret ? secret : ""), mLimits(limits)
{
    for (int i = 0; i < 8; ++i)
    {
        mTokenKey[i] = static_cast<uint8_t>(serverKey >> (8 * i));
        mTokenKey[8 + i] = static_cast<uint8_t>((serverKey * 0x9E3779B97F4A7C15ull) >> (8 * i));
    }
}

uint32_t cMatchServer::Token(const sEndpoint& from, uint64_t nowMs) const
{
    const uint64_t epoch = nowMs / mLimits.mEpochMs;
    uint8_t bytes[14];
    std::memcpy(bytes, &from.mIp, 4);
    bytes[4] = static_cast<uint8_t>(from.mPort);
    bytes[5] = static_cast<uint8_t>(from.mPort >> 8);
    for (int i = 0; i < 8; ++i)
        bytes[6 + i] = static_cast<uint8_t>(epoch >> (8 * i));
    return static_cast<uint32_t>(KeyedHash(mTokenKey, bytes, sizeof bytes)) | 1u;
}

bool cMatchServer::TokenValid(uint32_t token, const sEndpoint& from, uint64_t nowMs) const
{
    // The current epoch's token and the one before both count, so a token never dies just after it was given.
    return token != 0 && (token == Token(from, nowMs) ||
                          (nowMs >= mLimits.mEpochMs && token == Token(from, nowMs - mLimits.mEpochMs)));
}

bool cMatchServer::TagValid(const uint8_t* data, int32_t size) const
{
    if (size < kTagOffset + 4)
        return false;
    uint8_t copy[kMaxDatagram];
    const int32_t n = std::min(size, kMaxDatagram);
    std::memcpy(copy, data, static_cast<size_t>(n));
    const uint32_t tag =
        uint32_t(copy[8]) | uint32_t(copy[9]) << 8 | uint32_t(copy[10]) << 16 | uint32_t(copy[11]) << 24;
    std::memset(copy + kTagOffset, 0, 4);
    return tag == RequestTag(mSecret.c_str(), copy, n);
}

void cMatchServer::Challenge(const uint8_t (&prefix)[2], const sEndpoint& from, uint64_t nowMs,
                             std::vector<sReply>& replies) const
{
    uint8_t buffer[8];
    cWriter w(buffer, sizeof buffer);
    w.Header(prefix, eKind::Challenge);
    w.U32(Token(from, nowMs));
    replies.push_back({Bytes(w), from});
}

void cMatchServer::Echo(eKind kind, const sEndpoint& from, std::vector<sReply>& replies) const
{
    uint8_t buffer[10];
    cWriter w(buffer, sizeof buffer);
    w.Header(kReportPrefix, kind);
    w.Ip(from.mIp);
    w.U16(from.mPort);
    replies.push_back({Bytes(w), from});
}

void cMatchServer::Handle(const uint8_t* data, int32_t size, const sEndpoint& from, uint64_t nowMs,
                          std::vector<sReply>& replies)
{
    if (size > kMaxDatagram)
        return;
    eKind kind;
    cReader in(data, size);
    if (in.Header(kNegotiatePrefix, kind))
    {
        if (kind == eKind::NegInit)
            OnNegotiate(in, from, nowMs, replies);
        return;
    }
    cReader report(data, size);
    if (!report.Header(kReportPrefix, kind))
        return;
    if (kind == eKind::AvailQuery)
    {
        char game[kMaxName + 1];
        if (!report.Text(game, sizeof game, kMaxName))
            return;
        uint8_t buffer[5];
        cWriter w(buffer, sizeof buffer);
        w.Header(kReportPrefix, eKind::AvailReply);
        w.U8(SameText(game, mGameName.c_str()) ? 1 : 0);
        replies.push_back({Bytes(w), from});
        return;
    }
    const uint32_t token = report.U32();
    if (report.Failed())
        return;
    if (!TokenValid(token, from, nowMs))
    {
        // Strangers get a challenge of eight bytes, never more than they sent, and cost no state.
        if (size >= 8)
            Challenge(kReportPrefix, from, nowMs, replies);
        return;
    }
    const tEndpointKey key{from.mIp, from.mPort};
    switch (kind)
    {
    case eKind::Register: OnRegister(report, data, size, from, nowMs, replies); return;
    case eKind::KeepAlive: {
        auto it = mHosts.find(key);
        if (it == mHosts.end())
            return;
        it->second.mLastMs = nowMs;
        Echo(eKind::Ack, from, replies);
        return;
    }
    case eKind::Stop: mHosts.erase(key); return;
    case eKind::List:
        if (TagValid(data, size))
            OnList(report, from, replies);
        return;
    case eKind::Relay: OnRelay(report, from, nowMs, replies); return;
    default: return;
    }
}

void cMatchServer::OnRegister(cReader& in, const uint8_t* data, int32_t size, const sEndpoint& from, uint64_t nowMs,
                              std::vector<sReply>& replies)
{
    in.U32(); // the tag, checked over the whole request
    char game[kMaxName + 1];
    in.Text(game, sizeof game, kMaxName);
    sHost host;
    host.mPrivateIp = in.Ip();
    host.mPrivatePort = static_cast<uint16_t>(in.U16());
    const int32_t count = static_cast<int32_t>(in.U8());
    if (in.Failed() || count > kMaxKeys || !SameText(game, mGameName.c_str()) || !TagValid(data, size))
        return;
    for (int32_t i = 0; i < count; ++i)
    {
        sKey k;
        k.mNumber = static_cast<uint8_t>(in.U8());
        k.mIndex = static_cast<uint8_t>(in.U8());
        char value[kMaxValue + 1];
        if (!in.Text(value, sizeof value, kMaxValue))
            return;
        k.mValue = value;
        host.mKeys.push_back(std::move(k));
    }
    if (in.Failed())
        return;
    const tEndpointKey key{from.mIp, from.mPort};
    auto it = mHosts.find(key);
    if (it == mHosts.end() && static_cast<int32_t>(mHosts.size()) >= mLimits.mMaxHosts)
        return;
    host.mLastMs = nowMs;
    if (it != mHosts.end())
    {
        host.mRelayWindowMs = it->second.mRelayWindowMs;
        host.mRelaysInWindow = it->second.mRelaysInWindow;
    }
    mHosts[key] = std::move(host);
    Echo(eKind::Ack, from, replies);
}

void cMatchServer::OnList(cReader& in, const sEndpoint& from, std::vector<sReply>& replies) const
{
    in.U32();
    char game[kMaxName + 1];
    if (!in.Text(game, sizeof game, kMaxName) || !SameText(game, mGameName.c_str()))
        return;
    uint8_t buffer[kMaxDatagram];
    cWriter part(buffer, sizeof buffer);
    int32_t inPart = 0;
    auto flush = [&](bool always) {
        if (inPart == 0 && !always)
            return;
        part.PatchU8(kHeaderSize, static_cast<uint32_t>(inPart));
        replies.push_back({Bytes(part), from});
        part.Rewind(0);
        part.Header(kReportPrefix, eKind::ListPart);
        part.U8(0);
        inPart = 0;
    };
    part.Header(kReportPrefix, eKind::ListPart);
    part.U8(0);
    for (const auto& [key, host] : mHosts)
    {
        // Never the requester's own session.
        if (key.first == from.mIp && key.second == from.mPort)
            continue;
        uint8_t entry[kMaxDatagram];
        cWriter e(entry, sizeof entry);
        e.Ip(key.first);
        e.U16(key.second);
        e.Ip(host.mPrivateIp);
        e.U16(host.mPrivatePort);
        // Reachable without negotiation when the address it sees is the one the server sees.
        e.U8(host.mPrivateIp == key.first && host.mPrivatePort == key.second ? 1 : 0);
        e.U8(static_cast<uint32_t>(host.mKeys.size()));
        for (const sKey& k : host.mKeys)
        {
            e.U8(k.mNumber);
            e.U8(k.mIndex);
            e.Text(k.mValue.c_str(), kMaxValue);
        }
        if (e.Overflow() || kHeaderSize + 1 + e.Size() > kMaxDatagram)
            continue;
        if (part.Size() + e.Size() > kMaxDatagram || inPart == 255)
            flush(false);
        part.Raw(entry, e.Size());
        ++inPart;
    }
    flush(false);
    Echo(eKind::ListEnd, from, replies);
}

void cMatchServer::OnRelay(cReader& in, const sEndpoint& from, uint64_t nowMs, std::vector<sReply>& replies)
{
    const uint32_t hostIp = in.Ip();
    const uint16_t hostPort = static_cast<uint16_t>(in.U16());
    const uint32_t cookie = in.U32();
    if (in.Failed())
        return;
    // Only to a registered host, and only so often.
    auto it = mHosts.find({hostIp, hostPort});
    if (it == mHosts.end())
        return;
    sHost& host = it->second;
    if (nowMs - host.mRelayWindowMs >= 1000)
    {
        host.mRelayWindowMs = nowMs;
        host.mRelaysInWindow = 0;
    }
    if (++host.mRelaysInWindow > mLimits.mRelaysPerSecond)
        return;
    uint8_t buffer[14];
    cWriter w(buffer, sizeof buffer);
    w.Header(kReportPrefix, eKind::Cookie);
    w.U32(cookie);
    w.Ip(from.mIp);
    w.U16(from.mPort);
    replies.push_back({Bytes(w), {hostIp, hostPort}});
}

void cMatchServer::OnNegotiate(cReader& in, const sEndpoint& from, uint64_t nowMs, std::vector<sReply>& replies)
{
    const uint32_t token = in.U32();
    const uint32_t cookie = in.U32();
    const uint32_t index = in.U8();
    const uint32_t scopeIp = in.Ip();
    const uint16_t scopePort = static_cast<uint16_t>(in.U16());
    sSide side;
    side.mPresent = true;
    side.mPublic = from;
    side.mPrivateIp = in.Ip();
    side.mPrivatePort = static_cast<uint16_t>(in.U16());
    if (in.Failed() || index > 1)
        return;
    if (!TokenValid(token, from, nowMs))
    {
        Challenge(kNegotiatePrefix, from, nowMs, replies);
        return;
    }
    // Cookies are 16 bits seeded by a clock, so they collide across sessions: the scope, the session
    // host's public address, keeps pairs apart.
    const auto key = std::make_pair(cookie, tEndpointKey{scopeIp, scopePort});
    auto it = mPending.find(key);
    if (it == mPending.end())
    {
        if (static_cast<int32_t>(mPending.size()) >= mLimits.mMaxPending)
            return;
        it = mPending.emplace(key, sPending{}).first;
        it->second.mFirstMs = nowMs;
    }
    sPending& pending = it->second;
    pending.mSides[index] = side;
    const sSide& other = pending.mSides[1 - index];
    if (!other.mPresent)
        return;
    auto tell = [&](const sSide& to, const sSide& about) {
        uint8_t buffer[24];
        cWriter w(buffer, sizeof buffer);
        w.Header(kNegotiatePrefix, eKind::NegPeer);
        w.U32(cookie);
        w.Ip(about.mPublic.mIp);
        w.U16(about.mPublic.mPort);
        w.Ip(about.mPrivateIp);
        w.U16(about.mPrivatePort);
        replies.push_back({Bytes(w), to.mPublic});
    };
    // Each side keeps sending until it hears back, so the pair is answered on every message.
    tell(side, other);
    tell(other, side);
}

void cMatchServer::Expire(uint64_t nowMs)
{
    for (auto it = mHosts.begin(); it != mHosts.end();)
        it = nowMs - it->second.mLastMs >= mLimits.mHostSilenceMs ? mHosts.erase(it) : std::next(it);
    for (auto it = mPending.begin(); it != mPending.end();)
        it = nowMs - it->second.mFirstMs >= mLimits.mPendingMs ? mPending.erase(it) : std::next(it);
}
} // namespace Matchmaker
