#include "net/lib/net_core.h"

#include <cmath>
#include <cstring>

#include "core/debug_output.h"
#include "net/lib/net_system.h"

namespace Net
{
cNetCore::cNetCore(const char* gameId, uint16_t gamePort, uint16_t broadcastPort, uint32_t bindIp)
    : mGamePort(gamePort), mBroadcastPort(broadcastPort), mBindIp(bindIp)
{
    if (gameId)
        std::strncpy(mGameId, gameId, sizeof mGameId - 1);
    if (!gCurrent)
        gCurrent = this;
}

cNetCore::~cNetCore()
{
    if (mGameSocket >= 0)
        System().Close(mGameSocket);
    if (mBroadcastSocket >= 0)
        System().Close(mBroadcastSocket);
    mVoice.DisconnectAll();
    for (sSlot& slot : mSlots)
        slot.mSignal.DisconnectAll();
    if (gCurrent == this)
        gCurrent = nullptr;
}

cMessageSignal* cNetCore::RegisterMessageId(int32_t id)
{
    if (id < 0 || id > kDefaultSlot || mSlots[id].mClaimed)
        return nullptr;
    mSlots[id].mClaimed = true;
    return &mSlots[id].mSignal;
}

bool cNetCore::UnregisterMessageId(int32_t id)
{
    if (id < 0 || id > kDefaultSlot)
        return false;
    const bool was = mSlots[id].mClaimed;
    mSlots[id].mClaimed = false;
    mSlots[id].mSignal.DisconnectAll();
    return was;
}

int cNetCore::OpenSocket(bool broadcast)
{
    int& handle = broadcast ? mBroadcastSocket : mGameSocket;
    if (handle >= 0)
        return handle;
    if (broadcast && mBroadcastPort == 0xFFFF)
        return -1;
    handle = System().OpenDatagram(mBindIp, broadcast ? mBroadcastPort : mGamePort, broadcast);
    if (!broadcast)
    {
        // Opening is tried again at every poll; the log is told once, when the port is first refused.
        if (handle < 0 && !mGameSocketFailed)
        {
            char ip[16];
            IpToText(mBindIp, ip, sizeof ip);
            DebugPrintf("Network: the game's port %s:%u cannot be bound (another program may hold it)\n", ip,
                        unsigned(mGamePort));
        }
        mGameSocketFailed = handle < 0;
    }
    return handle;
}

bool cNetCore::GameSocketFailed()
{
    OpenSocket(false);
    return mGameSocketFailed;
}

void cNetCore::AdvanceClockSeconds(float seconds)
{
    mClock += static_cast<int32_t>(std::floor(seconds * 60.0f + 0.5f));
}

bool cNetCore::Poll(bool discard)
{
    DrainSocket(false, discard);
    if (mBroadcastPort != 0xFFFF)
        DrainSocket(true, discard);
    return false;
}

bool cNetCore::DrainSocket(bool broadcast, bool discard)
{
    const int socket = OpenSocket(broadcast);
    if (socket < 0)
        return false;
    // Every datagram is dealt with or dropped and reading goes on until the socket is empty, so that a
    // trickle of service or runt datagrams cannot starve the game's traffic. The limit keeps a flood from
    // holding the main thread.
    for (int32_t n = 0; n < kMaxDatagramsPerPoll; ++n)
    {
        int32_t size = 0;
        sEndpoint from;
        const eReceive result = System().ReceiveFrom(socket, mReceive.Buffer(), kDatagramSize, size, from);
        if (result == eReceive::Empty || result == eReceive::Failed)
            break;
        if (result == eReceive::Skipped || discard)
            continue;
        const uint8_t* bytes = mReceive.Buffer();
        if (size >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFD) || (bytes[0] == 0xFD && bytes[1] == 0xFC)))
        {
            if (mServiceInput && !broadcast)
                mServiceInput->OnServiceDatagram(bytes, size, from);
            continue;
        }
        if (size <= 2)
            continue;
        cAddr sender;
        sender.Clear();
        sender.Set(from.mIp, from.mPort);
        ParseDatagram(mReceive.Buffer(), size, sender);
    }
    return true;
}

void cNetCore::ParseDatagram(uint8_t* datagram, int32_t size, cAddr& sender)
{
    if (size < 2)
        return;
    uint8_t* area = datagram + 2;
    const int32_t dataLength = size - 2;
    const int32_t areaLength = int32_t(datagram[0]) | int32_t(datagram[1]) << 8;
    if (areaLength > dataLength)
        return;
    int32_t back = areaLength;
    int32_t pos = 0;
    while (pos < back)
    {
        const uint8_t header = area[pos];
        int32_t length;
        switch (header & 0x60)
        {
        case 0x20:
            // The stored length must lie after this message's header byte.
            if (back - 1 <= pos)
                return;
            length = area[back - 1];
            back -= 1;
            break;
        case 0x40:
            if (back - 2 <= pos)
                return;
            length = int32_t(area[back - 1]) * 256 + area[back - 2];
            back -= 2;
            break;
        default: length = back - pos; break;
        }
        if (length <= 0 || pos + length > back)
            return;
        cInputPacket message(area + pos, length, length);
        const int32_t id = header & 0x1F;
        bool handled = false;
        if (mSlots[id].mClaimed)
            mSlots[id].mSignal.Emit(&handled, &sender, &message);
        if (!handled && mSlots[kDefaultSlot].mClaimed)
        {
            handled = false;
            cInputPacket again(area + pos, length, length);
            mSlots[kDefaultSlot].mSignal.Emit(&handled, &sender, &again);
        }
        pos += length;
    }
    int32_t offset = 2 + areaLength;
    while (offset + 4 <= size)
    {
        cVoicePacketHeader voice;
        voice.mWord = uint32_t(datagram[offset]) | uint32_t(datagram[offset + 1]) << 8 |
                      uint32_t(datagram[offset + 2]) << 16 | uint32_t(datagram[offset + 3]) << 24;
        int consumed = 0;
        mVoice.Emit(&consumed, &sender, datagram + offset + 4, &voice);
        const int32_t left = size - offset - 4;
        offset += 4 + (consumed > 0 ? (consumed < left ? consumed : left) : 0);
    }
}

void cNetCore::Dispatch(int32_t id, bool* handled, cAddr* sender, cInputPacket* message)
{
    if (id >= 0 && id <= kDefaultSlot && mSlots[id].mClaimed)
        mSlots[id].mSignal.Emit(handled, sender, message);
}

void cNetCore::DispatchVoice(int* consumed, cAddr* sender, unsigned char* frames, cVoicePacketHeader* header)
{
    mVoice.Emit(consumed, sender, frames, header);
}

bool cNetCore::SendDatagram(cWireOutputPacket& packet, const cAddr* destination)
{
    if (!destination || destination->mIp == kBroadcastIp)
    {
        const int socket = OpenSocket(true);
        if (socket < 0 || packet.Overflowed())
            return false;
        if (packet.AreaLength() == 0)
            packet.SetAreaLength(static_cast<uint32_t>(packet.Length() - packet.ExtraLength()));
        return System().SendTo(socket, packet.Header(), 2 + packet.Length(), {kBroadcastIp, mGamePort});
    }
    uint32_t ip, port;
    destination->Destination(ip, port);
    return SendDatagramTo(packet, ip, port);
}

bool cNetCore::SendDatagramTo(cWireOutputPacket& packet, uint32_t ip, uint32_t port)
{
    const int socket = OpenSocket(false);
    if (socket < 0 || packet.Overflowed())
        return false;
    if (packet.AreaLength() == 0)
        packet.SetAreaLength(static_cast<uint32_t>(packet.Length() - packet.ExtraLength()));
    return System().SendTo(socket, packet.Header(), 2 + packet.Length(), {ip, static_cast<uint16_t>(port)});
}

bool cNetCore::SendRaw(const void* data, int32_t size, uint32_t ip, uint32_t port)
{
    const int socket = OpenSocket(false);
    return socket >= 0 && System().SendTo(socket, data, size, {ip, static_cast<uint16_t>(port)});
}

void SendOnce(int32_t id, const cAddr& to)
{
    cNetCore* core = cNetCore::Get();
    if (!core || id == kNoMessage)
        return;
    cSizedWireOutputPacket<16> packet;
    packet.BeginMessage(id);
    core->SendDatagram(packet, &to);
}

void SendRepeated(int32_t id, const cAddr& to)
{
    cNetCore* core = cNetCore::Get();
    if (!core || id == kNoMessage)
        return;
    cSizedWireOutputPacket<16> packet;
    packet.BeginMessage(id);
    for (int i = 0; i < 6; ++i)
        core->SendDatagram(packet, &to);
}

cPacketPeer::cPacketPeer()
{
    mAddress.Clear();
}

int32_t cPacketPeer::AppendMessage(cOutputPacket& message)
{
    if (message.Overflowed())
        return 0;
    const int32_t total = message.Length() + 1;
    const bool empty = mDatagram.Length() == 0;
    const int32_t need = (empty ? 0 : 2) + mVoicePending + 2 * mStoredCount + 2 + mDatagram.Length() + total;
    if (need > kDatagramSize || mStoredCount >= 8)
    {
        if (total > kMaxMessage)
            return 0;
        FlushDatagram();
    }
    if (mDatagram.Length() > 0)
    {
        const int32_t previous = mDatagram.Length() - mLastOffset;
        mDatagram.Data()[mLastOffset] |= previous < 256 ? 0x20 : 0x40;
        mStored[mStoredCount++] = previous;
    }
    mLastOffset = mDatagram.Length();
    const uint8_t header = static_cast<uint8_t>(message.MessageId());
    mDatagram.WriteBytes(&header, 1);
    mDatagram.WriteBytes(message.Data(), message.Length());
    return total;
}

void cPacketPeer::FlushDatagram()
{
    if (mDatagram.Length() == 0 && mVoicePending == 0)
        return;
    for (int32_t i = mStoredCount - 1; i >= 0; --i)
    {
        const int32_t length = mStored[i];
        if (length < 256)
            mDatagram.WriteByte(static_cast<uint32_t>(length));
        else
            mDatagram.WriteU16(static_cast<uint32_t>(length));
    }
    mStoredCount = 0;
    mDatagram.SetAreaLength(static_cast<uint32_t>(mDatagram.Length()));
    if (mVoicePending > 0 && mFramesStaged > 0)
    {
        mDatagram.WriteBytes(mStaging.get(), mBytesStaged);
        mDatagram.SetExtraLength(mBytesStaged);
        mBytesStaged = 0;
        mFramesStaged = 0;
        mRecordOffset = 0;
        std::memset(mStaging.get(), 0, 4);
    }
    if (cNetCore* core = cNetCore::Get())
        core->SendDatagram(mDatagram, &mAddress);
    mDatagram.Reset();
    mLastOffset = 0;
    mVoicePending = 0;
}

void cPacketPeer::ResizeStaging(int32_t frameSize)
{
    mFrameSize = frameSize;
    mStagingSize = 8 * frameSize + 32;
    mStaging = std::make_unique<uint8_t[]>(static_cast<size_t>(mStagingSize));
    mVoicePending = 0;
    mFramesStaged = 0;
    mBytesStaged = 0;
    mRecordOffset = 0;
}

void cPacketPeer::AppendVoiceFrame(uint32_t header, const uint8_t* frame, int32_t frameSize)
{
    if (frameSize <= 0 || frameSize > 2048)
        return;
    if (frameSize != mFrameSize || !mStaging)
        ResizeStaging(frameSize);
    if (mFramesStaged == 8 || mBytesStaged + frameSize + 4 > mStagingSize ||
        mVoicePending + mDatagram.Length() + frameSize + 4 >= kMaxMessage)
        FlushDatagram();
    auto word = [&]() {
        const uint8_t* p = mStaging.get() + mRecordOffset;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    };
    auto setWord = [&](uint32_t w) {
        uint8_t* p = mStaging.get() + mRecordOffset;
        p[0] = uint8_t(w), p[1] = uint8_t(w >> 8), p[2] = uint8_t(w >> 16), p[3] = uint8_t(w >> 24);
    };
    const uint32_t current = mFramesStaged > 0 ? word() : 0;
    const uint32_t count = (current >> 24) & 0xF;
    const bool newRecord = mFramesStaged == 0 || (header & 0xFFF) != (current & 0xFFF) ||
                           ((header >> 12) & 0xFFF) != ((((current >> 12) & 0xFFF) + count) & 0xFFF);
    if (newRecord)
    {
        mRecordOffset = mBytesStaged;
        setWord(header & ~0x0F000000u);
        mBytesStaged += 4;
        mVoicePending += 4;
    }
    std::memcpy(mStaging.get() + mBytesStaged, frame, static_cast<size_t>(frameSize));
    mBytesStaged += frameSize;
    mVoicePending += frameSize;
    ++mFramesStaged;
    const uint32_t w = word();
    setWord((w & ~0x0F000000u) | ((((w >> 24) & 0xF) + 1) << 24));
}

void cPacketPeer::Reset()
{
    mAddress.Clear();
    mDatagram.Reset();
    mLastOffset = 0;
    mStoredCount = 0;
    mBytesStaged = 0;
    mFramesStaged = 0;
    mRecordOffset = 0;
    mVoicePending = 0;
}
} // namespace Net
