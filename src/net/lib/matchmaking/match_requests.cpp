#include "net/lib/matchmaking/match_requests.h"

#include "core/str.h"

namespace Net::Match
{
namespace
{
int32_t Finish(cWriter& w, const char* secret)
{
    if (w.Overflow())
        return 0;
    if (secret)
    {
        const uint32_t tag = RequestTag(secret, w.Data(), w.Size());
        for (int i = 0; i < 4; ++i)
            w.Data()[8 + i] = static_cast<uint8_t>(tag >> (8 * i));
    }
    return w.Size();
}
} // namespace

sReportKey MakeReportKey(uint8_t number, const char* value, uint8_t index)
{
    sReportKey key;
    key.mNumber = number;
    key.mIndex = index;
    StrCopy(key.mValue, value ? value : "");
    return key;
}

int32_t BuildAvailQuery(uint8_t* out, const char* game)
{
    cWriter w(out, kMaxDatagram);
    w.Header(kReportPrefix, eKind::AvailQuery);
    w.Text(game, kMaxName);
    // Padded so that the answer is never larger than the question.
    while (w.Size() < 8)
        w.U8(0);
    return Finish(w, nullptr);
}

int32_t BuildRegister(uint8_t* out, uint32_t token, const char* secret, const char* game, uint32_t privateIp,
                      uint16_t privatePort, const std::vector<sReportKey>& keys)
{
    cWriter w(out, kMaxDatagram);
    w.Header(kReportPrefix, eKind::Register);
    w.U32(token);
    w.U32(0);
    w.Text(game, kMaxName);
    w.Ip(privateIp);
    w.U16(privatePort);
    const size_t count = keys.size() < size_t(kMaxKeys) ? keys.size() : size_t(kMaxKeys);
    w.U8(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i)
    {
        w.U8(keys[i].mNumber);
        w.U8(keys[i].mIndex);
        w.Text(keys[i].mValue, kMaxValue);
    }
    return Finish(w, secret);
}

int32_t BuildTokenOnly(uint8_t* out, eKind kind, uint32_t token)
{
    cWriter w(out, kMaxDatagram);
    w.Header(kReportPrefix, kind);
    w.U32(token);
    return Finish(w, nullptr);
}

int32_t BuildList(uint8_t* out, uint32_t token, const char* secret, const char* game)
{
    cWriter w(out, kMaxDatagram);
    w.Header(kReportPrefix, eKind::List);
    w.U32(token);
    w.U32(0);
    w.Text(game, kMaxName);
    return Finish(w, secret);
}

int32_t BuildRelay(uint8_t* out, uint32_t token, uint32_t hostIp, uint16_t hostPort, uint32_t cookie)
{
    cWriter w(out, kMaxDatagram);
    w.Header(kReportPrefix, eKind::Relay);
    w.U32(token);
    w.Ip(hostIp);
    w.U16(hostPort);
    w.U32(cookie);
    return Finish(w, nullptr);
}

int32_t BuildNegInit(uint8_t* out, uint32_t token, uint32_t cookie, uint8_t index, uint32_t scopeIp, uint16_t scopePort,
                     uint32_t privateIp, uint16_t privatePort)
{
    cWriter w(out, kMaxDatagram);
    w.Header(kNegotiatePrefix, eKind::NegInit);
    w.U32(token);
    w.U32(cookie);
    w.U8(index);
    w.Ip(scopeIp);
    w.U16(scopePort);
    w.Ip(privateIp);
    w.U16(privatePort);
    return Finish(w, nullptr);
}

int32_t BuildProbe(uint8_t* out, uint32_t cookie, uint8_t index)
{
    cWriter w(out, kMaxDatagram);
    w.Header(kNegotiatePrefix, eKind::Probe);
    w.U32(cookie);
    w.U8(index);
    return Finish(w, nullptr);
}

const char* sListedHost::Key(uint8_t number, uint8_t index) const
{
    for (const sReportKey& k : mKeys)
        if (k.mNumber == number && k.mIndex == index)
            return k.mValue;
    return nullptr;
}

bool ReadListPart(const uint8_t* data, int32_t size, std::vector<sListedHost>& hosts)
{
    cReader in(data, size);
    eKind kind;
    if (!in.Header(kReportPrefix, kind) || kind != eKind::ListPart)
        return false;
    const int32_t count = static_cast<int32_t>(in.U8());
    std::vector<sListedHost> read;
    for (int32_t i = 0; i < count && !in.Failed(); ++i)
    {
        sListedHost h;
        h.mPublicIp = in.Ip();
        h.mPublicPort = static_cast<uint16_t>(in.U16());
        h.mPrivateIp = in.Ip();
        h.mPrivatePort = static_cast<uint16_t>(in.U16());
        h.mDirect = in.U8() != 0;
        const int32_t keys = static_cast<int32_t>(in.U8());
        if (keys > kMaxKeys)
            return false;
        for (int32_t k = 0; k < keys && !in.Failed(); ++k)
        {
            sReportKey key;
            key.mNumber = static_cast<uint8_t>(in.U8());
            key.mIndex = static_cast<uint8_t>(in.U8());
            in.Text(key.mValue, sizeof key.mValue, kMaxValue);
            h.mKeys.push_back(key);
        }
        read.push_back(std::move(h));
    }
    if (in.Failed())
        return false;
    hosts.insert(hosts.end(), read.begin(), read.end());
    return true;
}
} // namespace Net::Match
