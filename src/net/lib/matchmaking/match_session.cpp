#include "net/lib/matchmaking/match_session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/debug_output.h"
#include "core/str.h"
#include "net/lib/interface_list.h"

namespace Net
{
namespace
{
uint64_t Now()
{
    return System().Milliseconds();
}

using Match::MakeReportKey;

sEndpoint Endpoint(const cAddr& a)
{
    return {a.mIp, static_cast<uint16_t>(a.mPort)};
}
} // namespace

cMatchService::cMatchService(const Match::sServiceSettings& settings) : mSettings(settings), mRouter(settings, System())
{
    if (cNetCore* core = cNetCore::Get())
        core->SetServiceInput(&mRouter);
}

cMatchService::~cMatchService()
{
    if (cNetCore* core = cNetCore::Get())
        core->SetServiceInput(nullptr);
}

cMatchCreateSession::cMatchCreateSession(cMatchService& service, cMatchWorker& worker)
    : mService(service), mWorker(worker)
{
}

cMatchCreateSession::~cMatchCreateSession()
{
    StopReporting();
}

void cMatchCreateSession::StopReporting()
{
    if (!mReporter)
        return;
    mReporter->Stop();
    mService.Router().SetReporter(nullptr);
    mReporter.reset();
}

void cMatchCreateSession::Reset()
{
    StopReporting();
    cCreateSession::Reset();
}

void cMatchCreateSession::ListKeys(std::vector<Match::sReportKey>& keys)
{
    cSession* session = mOwner;
    const cNetCore* core = cNetCore::Get();
    if (!session || !core)
        return;
    int32_t usedPublic = 0, freePublic = 0;
    session->FreeSlots(&usedPublic, &freePublic, nullptr, nullptr);
    char number[16];
    keys.push_back(MakeReportKey(1, session->PlayerName(0)));
    keys.push_back(MakeReportKey(3, "1"));
    std::snprintf(number, sizeof number, "%u", core->GamePort());
    keys.push_back(MakeReportKey(4, number));
    keys.push_back(MakeReportKey(5, session->mSessionName.CStr()));
    keys.push_back(MakeReportKey(6, session->mGameModeName.CStr()));
    std::snprintf(number, sizeof number, "%d", usedPublic);
    keys.push_back(MakeReportKey(8, number));
    std::snprintf(number, sizeof number, "%d", session->mMaxPlayers);
    keys.push_back(MakeReportKey(10, number));
    keys.push_back(MakeReportKey(11, "open"));
    keys.push_back(MakeReportKey(100, core->GameId()));
    for (int32_t i = 0; i < kMaxPeers * kMaxLocalPlayers; ++i)
    {
        const char* name = session->PlayerName(i);
        if (!name)
            break;
        keys.push_back(MakeReportKey(21, name, static_cast<uint8_t>(i)));
    }
}

void cMatchCreateSession::Update(int32_t ticks)
{
    cSession* session = mOwner;
    if (mStatus.mState != kTaskBusy)
        return;
    if (!session || !session->mActive)
    {
        StopReporting();
        mStatus.SetIdle();
        return;
    }
    if (!mReporter)
    {
        const int32_t resolved = mService.Resolve();
        if (resolved == 0)
        {
            mStatus.Set(kMatchHostNameError);
            return;
        }
        if (resolved == 2)
            return;
        mReporter = std::make_unique<Match::cMatchReporter>(
            mService.Settings(),
            [this] {
                std::vector<Match::sReportKey> keys;
                ListKeys(keys);
                return keys;
            },
            [this](uint32_t cookie, const sEndpoint&) { mWorker.QueueCookie(cookie); });
        mService.Router().SetReporter(mReporter.get());
        mReporter->Start(Now());
        mTicks = 0;
        mReported.clear();
        ListKeys(mReported);
    }
    if (mReporter->Think(Now()) != 0)
    {
        StopReporting();
        mStatus.Set(kMatchNoMasterReply);
        return;
    }
    if (mReporter->Registered())
        mWorker.SetPublic(mReporter->Observed());
    mTicks += static_cast<uint32_t>(ticks);
    if (mTicks >= kReportEvery)
    {
        mTicks = 0;
        // Any change of what is reported, the game information included, goes out at the next check.
        std::vector<Match::sReportKey> keys;
        ListKeys(keys);
        const bool changed =
            GameInfoChanged() || keys.size() != mReported.size() ||
            !std::equal(keys.begin(), keys.end(), mReported.begin(), [](const auto& a, const auto& b) {
                return a.mNumber == b.mNumber && a.mIndex == b.mIndex && std::strcmp(a.mValue, b.mValue) == 0;
            });
        if (changed)
        {
            mReported = std::move(keys);
            mReporter->StateChanged();
        }
    }
}

cMatchFindSession::cMatchFindSession(cMatchService& service) : mService(service) {}

void cMatchFindSession::Reset()
{
    cTask::Reset();
    mClient.reset();
    mRequested = false;
    mFound.clear();
}

void cMatchFindSession::StartSearch()
{
    cNetCore* core = cNetCore::Get();
    if (!core || core->GameSocketFailed())
    {
        mStatus.Set(kTaskSocketError);
        return;
    }
    if (mStatus.mState == kTaskBusy)
        return;
    mStatus.Set(kTaskBusy);
    mRequested = true;
    mClient.reset();
    mFound.clear();
}

void cMatchFindSession::Update(int32_t)
{
    if (mStatus.mState != kTaskBusy)
        return;
    const int32_t resolved = mService.Resolve();
    if (resolved == 0)
    {
        mStatus.Set(kMatchHostNameError);
        return;
    }
    if (resolved == 2)
        return;
    if (mRequested)
    {
        if (!mService.Available())
            return;
        mRequested = false;
        DebugPrintf("Matchmaking: the service is available, the search asks for its list\n");
        mClient = std::make_unique<Match::cMatchClient>(mService.Settings());
        mClient->StartList(Now());
    }
    if (!mClient)
        return;
    const Match::eCheck result = mClient->PollList(Now());
    if (result == Match::eCheck::Waiting)
        return;
    if (result == Match::eCheck::Unavailable)
    {
        mClient.reset();
        mStatus.Set(kMatchUnavailable);
        return;
    }
    if (cNetCore* core = cNetCore::Get(); core && mClient->Observed().mIp != 0)
        core->SetPublicAddress(mClient->Observed().mIp);
    uint32_t ownIp = 0;
    NetInterfaceList::ChooseLocalAddress(ownIp, nullptr);
    for (const Match::sListedHost& host : mClient->Hosts())
    {
        if (static_cast<int32_t>(mFound.size()) >= kMaxFound)
            break;
        const char* game = host.Key(100);
        const cNetCore* core = cNetCore::Get();
        if (!game || !core || std::strcmp(game, core->GameId()) != 0)
        {
            DebugPrintf("Matchmaking: a listed host of another game id is left out\n");
            continue;
        }
        // This machine's own session: seen from the same public address, with its own address and port.
        if (host.mPublicIp == mClient->Observed().mIp && host.mPrivateIp == ownIp &&
            host.mPrivatePort == core->GamePort())
        {
            DebugPrintf("Matchmaking: this machine's own session is left out of the list\n");
            continue;
        }
        sFoundSession found;
        found.mHost.Clear();
        found.mHost.Set(host.mPublicIp, host.mPublicPort, host.mPrivateIp, host.mPrivatePort);
        StrCopy(found.mHostName, host.Key(1) ? host.Key(1) : "");
        StrCopy(found.mSessionName, host.Key(5) ? host.Key(5) : "");
        StrCopy(found.mGameModeName, host.Key(6) ? host.Key(6) : "");
        found.mPublicPlaces = host.Key(10) ? std::atoi(host.Key(10)) : 0;
        found.mPublicPlayers = host.Key(8) ? std::atoi(host.Key(8)) : 0;
        found.mNeedsNegotiation = host.mDirect ? 0 : 1;
        if (ReadGameInfo(host, found))
            mFound.push_back(found);
        else
            DebugPrintf("Matchmaking: a listed session whose game information is unknown is left out\n");
    }
    mClient.reset();
    mStatus.SetIdle();
}

cMatchWorker::cMatchWorker(cMatchService& service)
    : mService(service), mNegotiation(service.Settings()), mState(std::make_unique<cMatchClientNegotiateState>()),
      mPairs(std::make_unique<cMatchHostNegotiateList>())
{
    mService.Router().SetNegotiation(&mNegotiation);
}

cMatchWorker::~cMatchWorker()
{
    mService.Router().SetNegotiation(nullptr);
}

void cMatchWorker::Reset()
{
    cWorker::Reset();
    mNegotiation.Cancel();
    mNegotiating = false;
    mCookies.clear();
    for (uint32_t& done : mDone)
        done = 0x10000;
}

uint32_t cMatchWorker::NextCookie()
{
    // 30-bit generator seeded at first use by the network clock, and by this machine's address and id so
    // that two machines that start together draw different cookies; cookies travel as 16 bits.
    if (!mSeeded)
    {
        const cNetCore* core = cNetCore::Get();
        uint8_t id[6];
        GetMachineId(id);
        uint32_t mix = 0;
        for (uint8_t b : id)
            mix = mix * 131 + b;
        const uint32_t ip = core ? core->BindIp() : 0;
        // Every bit of the inputs is spread over the whole seed: the generator's low bits, which the
        // cookies are cut from, depend only on the seed's low bits.
        auto spread = [](uint32_t h) {
            h ^= h >> 16;
            h *= 0x85EBCA6Bu;
            h ^= h >> 13;
            h *= 0xC2B2AE35u;
            return h ^ (h >> 16);
        };
        mSeed = spread(spread(spread(ip) ^ mix) ^ static_cast<uint32_t>(core ? core->Clock() : 0) ^
                       static_cast<uint32_t>(Now()));
        mSeeded = true;
    }
    mSeed = (mSeed * 0x01DF5E0Du + 1u) & 0x3FFFFFFFu;
    return (mSeed >> 8) & 0xFFFF;
}

void cMatchWorker::QueueCookie(uint32_t cookie)
{
    cSession* session = Session();
    const cNetCore* core = cNetCore::Get();
    if (!session || !session->mActive || !session->mHost || static_cast<int32_t>(mCookies.size()) >= kCookieQueue)
        return;
    cookie &= 0xFFFF;
    // The joiner relays its cookie until the pair is made: each cookie is queued once.
    for (const sCookie& queued : mCookies)
        if (queued.mCookie == cookie)
            return;
    for (uint32_t done : mDone)
        if (done == cookie)
            return;
    mCookies.push_back({cookie, core ? core->Clock() : 0, 0});
}

void cMatchWorker::Update(int32_t ticks)
{
    cWorker::Update(ticks);
    cSession* session = Session();
    if (!session || !session->mActive || session->AnyTaskFailed())
        return;
    if (mNegotiating)
        mElapsed += static_cast<uint32_t>(ticks);
    if (session->mHost)
        UpdateHost();
    else
        UpdateClient();
    if (session->mLocalPeer)
        session->mLocalPeer->mNegotiating = mNegotiating;
}

void cMatchWorker::UpdateClient()
{
    cSession* session = Session();
    cSessionPeer* host = session->mHostPeer;
    if (!host)
        return;
    if (mNegotiating)
    {
        const auto state = mNegotiation.Think(Now());
        const bool timedOut = mElapsed > kClientTimeout;
        if (state == Match::cMatchNegotiation::eState::Running && !timedOut)
            return;
        mNegotiating = false;
        if (mPeerTarget != 0)
        {
            FinishWithPeer(state);
            return;
        }
        if (state == Match::cMatchNegotiation::eState::Succeeded)
        {
            const sEndpoint reached = mNegotiation.Result();
            host->Address().mIp = reached.mIp;
            host->Address().mPort = reached.mPort;
            host->Address().mLocalIp = 0;
            host->Address().SetNatState(eNatState::OkNeg);
            if (host->mStatus == kPeerNeg)
                host->mStatus = kPeerUnk;
            return;
        }
        host->Address().SetNatState(eNatState::FailedNeg);
        ++host->Address().mCounter;
        if (host->mStatus == kPeerNeg)
            mStatus.Set(kMatchBadNat);
        return;
    }
    if (host->mStatus != kPeerNeg)
    {
        if (session->mLocalPeer && session->mLocalPeer->mStatus == kPeerIn)
        {
            if (mService.Available())
                StartWithPeer();
            RebuildReachLists(*session);
        }
        return;
    }
    if (!mService.Available())
        return;
    const uint32_t cookie = NextCookie();
    mPeerTarget = 0;
    cNetCore* core = cNetCore::Get();
    if (!core)
        return;
    // The cookie goes to the host through the server, which relays it only to a registered host.
    mNegotiation.Start(cookie, 0, Endpoint(host->Address()), {core->BindIp(), core->GamePort()}, Now());
    mNegotiation.RelayTo(Endpoint(host->Address()));
    host->Address().SetNatState(eNatState::DoingNeg);
    mNegotiating = true;
    mElapsed = 0;
}

void cMatchWorker::StartWithPeer()
{
    cSession* session = Session();
    cSessionPeer* local = session->mLocalPeer;
    cNetCore* core = cNetCore::Get();
    const sNegotiatePair* pair = mPairs->Find(local->mNetId);
    if (!pair || !core || !session->mHostPeer)
        return;
    const uint16_t otherId = pair->mFirst == local->mNetId ? pair->mSecond : pair->mFirst;
    cSessionPeer* other = session->FindPeer(otherId);
    if (!other || other == local)
        return;
    const cAddr& a = other->Address();
    const bool stale = a.mNatState != eNatState::DoingNeg && a.mNatState != eNatState::NeedNeg &&
                       a.mCookie != static_cast<int32_t>(pair->mCookie);
    if (a.mNatState != eNatState::NeedNeg && !stale)
        return;
    // Both clients meet under the session host's address; the lower id takes index 1.
    const uint8_t index = otherId >= local->mNetId ? 1 : 0;
    mNegotiation.Start(pair->mCookie, index, Endpoint(session->mHostPeer->Address()),
                       {core->BindIp(), core->GamePort()}, Now());
    other->Address().SetNatState(eNatState::DoingNeg);
    other->Address().mCookie = pair->mCookie;
    mPeerTarget = otherId;
    mPeerCookie = pair->mCookie;
    mNegotiating = true;
    mElapsed = 0;
}

void cMatchWorker::FinishWithPeer(Match::cMatchNegotiation::eState state)
{
    // The peer may have left meanwhile: its record is touched only while it is in the session.
    cSessionPeer* peer = Session()->FindPeer(mPeerTarget);
    mPeerTarget = 0;
    if (!peer || peer->mStatus != kPeerIn)
        return;
    cAddr& a = peer->Address();
    if (state == Match::cMatchNegotiation::eState::Succeeded)
    {
        const sEndpoint reached = mNegotiation.Result();
        a.mIp = reached.mIp;
        a.mPort = reached.mPort;
        a.mLocalIp = 0;
        a.SetNatState(eNatState::OkNeg);
    }
    else
    {
        a.SetNatState(eNatState::FailedNeg);
        ++a.mCounter;
    }
    a.mCookie = mPeerCookie;
}

void cMatchWorker::UpdateHost()
{
    cNetCore* core = cNetCore::Get();
    if (mNegotiating)
    {
        const auto state = mNegotiation.Think(Now());
        if (state == Match::cMatchNegotiation::eState::Running && mElapsed <= kHostTimeout)
            return;
        mNegotiating = false;
        sCookie head = mCookies.front();
        mCookies.erase(mCookies.begin());
        if (state == Match::cMatchNegotiation::eState::Succeeded)
        {
            mDone[mDoneNext] = head.mCookie;
            mDoneNext = (mDoneNext + 1) % kDoneKept;
        }
        // A cookie whose negotiation failed is tried again, three times at most and only for 20 s.
        if (state != Match::cMatchNegotiation::eState::Succeeded && ++head.mTries < 3 && core &&
            core->Clock() - head.mArrived < 2400)
            mCookies.push_back(head);
        return;
    }
    mPairs->Rebuild(*Session(), &cMatchWorker::DrawCookie, this);
    if (mCookies.empty() || !mService.Available() || !core)
        return;
    mNegotiation.Start(mCookies.front().mCookie, 1, mPublic, {core->BindIp(), core->GamePort()}, Now());
    mNegotiating = true;
    mElapsed = 0;
}
} // namespace Net
