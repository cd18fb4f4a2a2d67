#include "net/lib/matchmaking/match_kit.h"

#include <cstring>
#include <string>

#include "core/debug_output.h"
#include "core/str.h"
#include "net/lib/matchmaking/host_primer.h"
#include "net/lib/net_settings.h"
#include "tweak/numeric_tweak_variable.h"
#include "tweak/string_tweak_variable.h"

namespace Net::Match
{
namespace
{
StringTweakVariable<64> gHost("", "net/matchmaker/host");
IntTweakVariable gPort(41460, "net/matchmaker/port", 1, 65535);
StringTweakVariable<24> gGameName("korvan", "net/matchmaker/game_name");
/// The service's secret key: the console and the settings listing show only whether it is set.
class cSecretTweakVariable final : public StringTweakVariable<64>
{
public:
    using StringTweakVariable<64>::StringTweakVariable;
    void FormatValue(std::string& out) const override { out = Text()[0] ? "(set)" : ""; }
};
cSecretTweakVariable gSecretKey("", "net/matchmaker/secret_key");
IntTweakVariable gGameId(0, "net/matchmaker/game_id", 0, 0x7FFFFFFF);

constexpr uint64_t kAvailResendMs = 1000;
constexpr uint64_t kAvailGiveUpMs = 3000;
constexpr uint64_t kListResendMs = 1000;
constexpr uint64_t kListGiveUpMs = 6000;
constexpr uint64_t kRegisterEveryMs = 2000;
constexpr uint64_t kRegisterGiveUpMs = 10000;
constexpr uint64_t kKeepAliveMs = 15000;
constexpr int32_t kReportingNoReply = 5;

/// One line of what the kit does, with the address it concerns.
void LogKit(const char* what, const sEndpoint& at)
{
    const uint32_t ip = IpToHost(at.mIp);
    DebugPrintf("Matchmaking: %s %u.%u.%u.%u:%u\n", what, (ip >> 24) & 255u, (ip >> 16) & 255u, (ip >> 8) & 255u,
                ip & 255u, uint32_t(at.mPort));
}

bool SendToServer(const sServiceSettings& settings, const uint8_t* data, int32_t size)
{
    cNetCore* core = cNetCore::Get();
    return core && size > 0 && core->SendRaw(data, size, settings.mServer.mIp, settings.mServer.mPort);
}
} // namespace

bool ServiceSettings(sServiceSettings& settings)
{
    StrCopy(settings.mGameName, gGameName.Text());
    StrCopy(settings.mSecret, gSecretKey.Text());
    settings.mGameId = gGameId;
    uint32_t ip = 0, port = 0;
    const uint32_t defaultPort = static_cast<uint32_t>(static_cast<int>(gPort));
    settings.mServer = {0, static_cast<uint16_t>(defaultPort)};
    settings.mHostName[0] = 0;
    if (ParseEndpoint(gHost.Text(), ip, port, defaultPort))
    {
        settings.mServer = {ip, static_cast<uint16_t>(port)};
        return true;
    }
    // A name: looked up later, on the primer's thread.
    StrCopy(settings.mHostName, gHost.Text());
    if (settings.mHostName[0] == 0)
        DebugPrintf("Matchmaking: no server is set: \"%s\" is empty\n", gHost.Name());
    return settings.mHostName[0] != 0;
}

int32_t ResolveService(sServiceSettings& settings)
{
    if (settings.mServer.mIp != 0)
        return 1;
    uint32_t ip = 0;
    const ePrimed primed = PrimeHost(settings.mHostName, ip);
    if (primed == ePrimed::Resolved)
        settings.mServer.mIp = ip;
    return static_cast<int32_t>(primed);
}

cMatchClient::cMatchClient(const sServiceSettings& settings) : mSettings(settings)
{
    const cNetCore* core = cNetCore::Get();
    mSocket = System().OpenDatagram(core ? core->BindIp() : 0, 0, false);
}

cMatchClient::~cMatchClient()
{
    if (mSocket >= 0)
        System().Close(mSocket);
}

void cMatchClient::SendAvailQuery()
{
    uint8_t d[kMaxDatagram];
    const int32_t size = BuildAvailQuery(d, mSettings.mGameName);
    if (mSocket >= 0 && mSettings.mServer.mIp != 0)
        System().SendTo(mSocket, d, size, mSettings.mServer);
}

void cMatchClient::SendList()
{
    uint8_t d[kMaxDatagram];
    const int32_t size = BuildList(d, mToken, mSettings.mSecret, mSettings.mGameName);
    if (mSocket >= 0 && mSettings.mServer.mIp != 0)
        System().SendTo(mSocket, d, size, mSettings.mServer);
}

void cMatchClient::StartAvailability(uint64_t nowMs)
{
    mAvailRunning = true;
    mAvail = eCheck::Waiting;
    mAvailStart = mAvailSent = nowMs;
    LogKit("asking whether the service is available at", mSettings.mServer);
    SendAvailQuery();
}

eCheck cMatchClient::PollAvailability(uint64_t nowMs)
{
    Receive(nowMs);
    if (mAvailRunning && mAvail == eCheck::Waiting)
    {
        if (nowMs - mAvailStart >= kAvailGiveUpMs)
        {
            LogKit("no availability answer came from", mSettings.mServer);
            mAvail = eCheck::Unavailable;
        }
        else if (nowMs - mAvailSent >= kAvailResendMs)
        {
            mAvailSent = nowMs;
            SendAvailQuery();
        }
    }
    return mAvail;
}

void cMatchClient::StartList(uint64_t nowMs)
{
    mListRunning = true;
    mList = eCheck::Waiting;
    mHosts.clear();
    mListStart = mListSent = nowMs;
    LogKit("asking for the session list at", mSettings.mServer);
    SendList();
}

eCheck cMatchClient::PollList(uint64_t nowMs)
{
    Receive(nowMs);
    if (mListRunning && mList == eCheck::Waiting)
    {
        if (nowMs - mListStart >= kListGiveUpMs)
        {
            LogKit("the session list did not end in time from", mSettings.mServer);
            mList = eCheck::Unavailable;
        }
        else if (nowMs - mListSent >= kListResendMs)
        {
            mListSent = nowMs;
            mHosts.clear();
            SendList();
        }
    }
    return mList;
}

void cMatchClient::Receive(uint64_t)
{
    if (mSocket < 0)
        return;
    uint8_t d[kMaxDatagram];
    for (int32_t n = 0; n < 256; ++n)
    {
        int32_t size = 0;
        sEndpoint from;
        const eReceive got = System().ReceiveFrom(mSocket, d, sizeof d, size, from);
        if (got == eReceive::Empty || got == eReceive::Failed)
            return;
        if (got != eReceive::Got || !(from == mSettings.mServer))
            continue;
        cReader in(d, size);
        eKind kind;
        if (!in.Header(kReportPrefix, kind))
            continue;
        switch (kind)
        {
        case eKind::AvailReply: {
            const uint32_t answer = in.U8();
            if (mAvailRunning && !in.Failed() && mAvail == eCheck::Waiting)
            {
                mAvail = answer == 1 ? eCheck::Available : eCheck::Unavailable;
                LogKit(answer == 1 ? "the service is available at" : "the service is not available at", from);
            }
            break;
        }
        case eKind::Challenge: {
            const uint32_t token = in.U32();
            if (!in.Failed() && mListRunning && mList == eCheck::Waiting)
            {
                mToken = token;
                mHosts.clear();
                SendList();
            }
            break;
        }
        case eKind::ListPart:
            if (mListRunning && mList == eCheck::Waiting && !ReadListPart(d, size, mHosts))
                DebugPrintf("Matchmaking: a part of the session list of %d bytes could not be read\n", size);
            break;
        case eKind::ListEnd: {
            const uint32_t ip = in.Ip();
            const uint32_t port = in.U16();
            if (!in.Failed() && mListRunning && mList == eCheck::Waiting)
            {
                mObserved = {ip, static_cast<uint16_t>(port)};
                mList = eCheck::Available;
                DebugPrintf("Matchmaking: the session list holds %d hosts\n", int(mHosts.size()));
                LogKit("the service sees the search at", mObserved);
            }
            break;
        }
        default: break;
        }
    }
}

cMatchReporter::cMatchReporter(const sServiceSettings& settings, tKeys keys, tCookie cookie)
    : mSettings(settings), mKeys(std::move(keys)), mCookie(std::move(cookie))
{
}

void cMatchReporter::SendRegister()
{
    uint8_t d[kMaxDatagram];
    uint32_t ownIp = 0;
    const cNetCore* core = cNetCore::Get();
    if (core)
        ownIp = core->BindIp();
    const int32_t size = BuildRegister(d, mToken, mSettings.mSecret, mSettings.mGameName, ownIp,
                                       core ? core->GamePort() : 0, mKeys ? mKeys() : std::vector<sReportKey>{});
    SendToServer(mSettings, d, size);
}

void cMatchReporter::Start(uint64_t nowMs)
{
    mRunning = true;
    mRegistered = false;
    mDirty = false;
    mStart = mLastSent = mLastAck = nowMs;
    LogKit("registering the session with", mSettings.mServer);
    SendRegister();
}

void cMatchReporter::Stop()
{
    if (!mRunning)
        return;
    uint8_t d[kMaxDatagram];
    SendToServer(mSettings, d, BuildTokenOnly(d, eKind::Stop, mToken));
    LogKit("the session is no longer reported to", mSettings.mServer);
    mRunning = false;
    mRegistered = false;
}

int32_t cMatchReporter::Think(uint64_t nowMs)
{
    if (!mRunning)
        return 0;
    if (!mRegistered)
    {
        if (nowMs - mStart >= kRegisterGiveUpMs)
        {
            LogKit("no registration came back from", mSettings.mServer);
            mRunning = false;
            return kReportingNoReply;
        }
        if (nowMs - mLastSent >= kRegisterEveryMs)
        {
            mLastSent = nowMs;
            SendRegister();
        }
        return 0;
    }
    if (mDirty)
    {
        mDirty = false;
        mLastSent = nowMs;
        SendRegister();
    }
    else if (nowMs - mLastSent >= kKeepAliveMs)
    {
        mLastSent = nowMs;
        uint8_t d[kMaxDatagram];
        SendToServer(mSettings, d, BuildTokenOnly(d, eKind::KeepAlive, mToken));
    }
    return 0;
}

void cMatchReporter::Take(const uint8_t* data, int32_t size, const sEndpoint& from)
{
    if (!mRunning || !(from == mSettings.mServer))
        return;
    cReader in(data, size);
    eKind kind;
    if (!in.Header(kReportPrefix, kind))
        return;
    switch (kind)
    {
    case eKind::Challenge: {
        const uint32_t token = in.U32();
        if (in.Failed())
            return;
        mToken = token;
        if (!mRegistered)
            LogKit("the service challenged the registration from", from);
        SendRegister();
        return;
    }
    case eKind::Ack: {
        const uint32_t ip = in.Ip();
        const uint32_t port = in.U16();
        if (in.Failed())
            return;
        if (!mRegistered)
            LogKit("the session is registered, the service sees it at", {ip, static_cast<uint16_t>(port)});
        mRegistered = true;
        mObserved = {ip, static_cast<uint16_t>(port)};
        // The core learns its public address whenever the server echoes it.
        if (cNetCore* core = cNetCore::Get())
            core->SetPublicAddress(ip);
        return;
    }
    case eKind::Cookie: {
        const uint32_t cookie = in.U32();
        const uint32_t ip = in.Ip();
        const uint32_t port = in.U16();
        if (!in.Failed() && mCookie)
        {
            LogKit("a joiner's cookie was relayed from", {ip, static_cast<uint16_t>(port)});
            mCookie(cookie, {ip, static_cast<uint16_t>(port)});
        }
        return;
    }
    default: return;
    }
}

void cMatchNegotiation::Start(uint32_t cookie, uint8_t index, const sEndpoint& scope, const sEndpoint& own,
                              uint64_t nowMs)
{
    mState = eState::Running;
    mCookie = cookie;
    mIndex = index;
    mScope = scope;
    mOwn = own;
    mPaired = false;
    mResult = {};
    mRelayTo = {};
    mStart = nowMs;
    mLastInit = 0;
    mLastProbe = 0;
    LogKit("negotiating a way to the peer behind", scope);
}

cMatchNegotiation::eState cMatchNegotiation::Think(uint64_t nowMs)
{
    if (mState != eState::Running)
        return mState;
    if (nowMs - mStart >= kGiveUpMs)
    {
        LogKit(mPaired ? "no probe came back from" : "the service paired nobody for", mPaired ? mOtherPublic : mScope);
        mState = eState::Failed;
        mEnded = nowMs;
        return mState;
    }
    uint8_t d[kMaxDatagram];
    if (!mPaired && (mLastInit == 0 || nowMs - mLastInit >= kInitEveryMs))
    {
        mLastInit = nowMs;
        SendToServer(mSettings, d,
                     BuildNegInit(d, mToken, mCookie, mIndex, mScope.mIp, mScope.mPort, mOwn.mIp, mOwn.mPort));
        if (mRelayTo.mIp != 0 && mToken != 0)
            SendToServer(mSettings, d, BuildRelay(d, mToken, mRelayTo.mIp, mRelayTo.mPort, mCookie));
    }
    if (mPaired && (mLastProbe == 0 || nowMs - mLastProbe >= kProbeEveryMs))
    {
        mLastProbe = nowMs;
        cNetCore* core = cNetCore::Get();
        const int32_t size = BuildProbe(d, mCookie, mIndex);
        if (core)
        {
            core->SendRaw(d, size, mOtherPublic.mIp, mOtherPublic.mPort);
            if (mOtherPrivate.mIp != 0 && !(mOtherPrivate == mOtherPublic))
                core->SendRaw(d, size, mOtherPrivate.mIp, mOtherPrivate.mPort);
        }
    }
    return mState;
}

void cMatchNegotiation::Take(const uint8_t* data, int32_t size, const sEndpoint& from, uint64_t nowMs)
{
    cReader in(data, size);
    eKind kind;
    if (!in.Header(kNegotiatePrefix, kind))
        return;
    if (from == mSettings.mServer)
    {
        if (mState != eState::Running)
            return;
        if (kind == eKind::Challenge)
        {
            const uint32_t token = in.U32();
            if (!in.Failed())
            {
                mToken = token;
                mLastInit = 0;
            }
        }
        else if (kind == eKind::NegPeer)
        {
            const uint32_t cookie = in.U32();
            const uint32_t ip = in.Ip();
            const uint32_t port = in.U16();
            const uint32_t privateIp = in.Ip();
            const uint32_t privatePort = in.U16();
            if (in.Failed() || cookie != mCookie)
                return;
            mOtherPublic = {ip, static_cast<uint16_t>(port)};
            mOtherPrivate = {privateIp, static_cast<uint16_t>(privatePort)};
            if (!mPaired)
                LogKit("the service paired this machine with", mOtherPublic);
            mPaired = true;
        }
        return;
    }
    if (kind != eKind::Probe)
        return;
    const uint32_t cookie = in.U32();
    const uint32_t index = in.U8();
    // Probes count only with the current cookie, from the other side, and only while running or just after.
    if (in.Failed() || cookie != mCookie || index == mIndex)
        return;
    const bool answering = mState == eState::Succeeded && nowMs - mEnded < kAnswerMs;
    if (mState != eState::Running && !answering)
        return;
    if (answering)
    {
        // One answer per probe interval: two finished sides must not answer each other without end.
        if (nowMs - mLastProbe < kProbeEveryMs)
            return;
        mLastProbe = nowMs;
    }
    if (mState == eState::Running)
    {
        if (!mPaired || !(from == mOtherPublic || from == mOtherPrivate))
            return;
        mResult = from;
        LogKit("the peer's probe came from", from);
        mState = eState::Succeeded;
        mEnded = nowMs;
    }
    // Answer, so that the other side's probe finds its way too.
    uint8_t d[kMaxDatagram];
    if (cNetCore* core = cNetCore::Get())
        core->SendRaw(d, BuildProbe(d, mCookie, mIndex), from.mIp, from.mPort);
}

void cServiceRouter::OnServiceDatagram(const uint8_t* data, int32_t size, const sEndpoint& from)
{
    if (size >= 2 && data[0] == kReportPrefix[0] && data[1] == kReportPrefix[1])
    {
        if (mReporter)
            mReporter->Take(data, size, from);
    }
    else if (mNegotiation)
        mNegotiation->Take(data, size, from, mClock.Milliseconds());
}
} // namespace Net::Match
