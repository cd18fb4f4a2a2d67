#include "net/game/net_player.h"

#include <cmath>
#include <cstring>

namespace NetGame
{
namespace
{
constexpr uint32_t kColours[kPlayerColours] = {
    0xFFFFFFFFu, 0xFFE8402Fu, 0xFF2F7FE8u, 0xFF3CC24Au, 0xFFF2C12Eu, 0xFFB04FE0u, 0xFF2ED1D1u,
    0xFFF28A2Eu, 0xFFE84FA3u, 0xFF8FD14Fu, 0xFF4F5FE0u, 0xFFD1A36Bu, 0xFF9E9E9Eu, 0xFF6BE0B0u,
    0xFFE06B6Bu, 0xFF6BA3E0u, 0xFFC8E06Bu, 0xFFA06BE0u, 0xFFE0C86Bu, 0xFF6BE06Bu,
};

bool DecalsOk(const LiveryDecals& decals)
{
    // Type 7 is the highest layer kind; logos index a table of 64.
    for (const DecalLayer& layer : decals.mLayers)
        if (layer.TypeNumber() > 7 || layer.mLogo >= 64)
            return false;
    return true;
}

bool InfoInRange(const sNetPlayerInfo& info)
{
    if (info.mRider < -1 || info.mRider > kMaxRiderIndex)
        return false;
    for (int32_t look : info.mLooks)
        if (look < 0 || look > 255)
            return false;
    if (info.mRider == -1)
    {
        const LiveryDesign& d = info.mDesign;
        if (d.mLook < 0 || d.mLook > 63 || static_cast<int32_t>(d.mLookKind) < 0 ||
            static_cast<int32_t>(d.mLookKind) > 2 || d.mRacerHelmet < 0 || d.mRacerHelmet > 63 ||
            d.mFighterHelmet < 0 || d.mFighterHelmet > 63 || !DecalsOk(d.mFront) || !DecalsOk(d.mRear) ||
            !DecalsOk(info.mDecals))
            return false;
        const BikeCustomisation& c = info.mCustom;
        if (c.mLivery < 0 || c.mLivery > 63 || c.mPaint.mStyle < 0 || c.mPaint.mStyle > 1 ||
            !DecalsOk(c.mPaint.mDecals))
            return false;
        for (int32_t i = 0; i < kBikePartSlots; ++i)
            if (c.mOwnedParts[i] < -1 || c.mOwnedParts[i] > 255 || c.mFittedParts[i] < -1 || c.mFittedParts[i] > 255)
                return false;
    }
    for (float ratio : info.mSetup.mGearRatios)
        if (!std::isfinite(ratio))
            return false;
    return std::isfinite(info.mSetup.mRatioMultiplier);
}
} // namespace

void sNetPlayerInfo::Clear()
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
}

void sNetPlayerInfo::SetDefaults()
{
    Clear();
    mRider = -1;
    mCustom.Reset();
    mDesign.Reset();
    mDecals.Reset();
    BikeSetup setup;
    setup.mRatioMultiplier = -1.0f;
    setup.mSuspensionFront = 5;
    setup.mSuspensionRear = 5;
    setup.mRakeTrail = 5;
    mSetup = PackedBikeSetup::Pack(setup);
}

void sNetPlayerInfo::Write(Net::cOutputPacketBase& packet) const
{
    packet.WriteByte(static_cast<uint32_t>(static_cast<int8_t>(mRider)) & 0xFF);
    for (int32_t look : mLooks)
        packet.WriteByte(static_cast<uint32_t>(look) & 0xFF);
    if (mRider == -1)
    {
        packet.WriteBytes(&mCustom, sizeof mCustom);
        packet.WriteBytes(&mDesign, sizeof mDesign);
        packet.WriteBytes(&mDecals, sizeof mDecals);
    }
    packet.WriteBytes(&mSetup, sizeof mSetup);
}

bool sNetPlayerInfo::Read(Net::cInputPacketBase& packet)
{
    sNetPlayerInfo read;
    read.Clear();
    read.mRider = static_cast<int8_t>(packet.ReadByte());
    for (int32_t& look : read.mLooks)
        look = static_cast<int32_t>(packet.ReadByte());
    if (read.mRider == -1)
    {
        packet.ReadBytes(&read.mCustom, sizeof read.mCustom);
        packet.ReadBytes(&read.mDesign, sizeof read.mDesign);
        packet.ReadBytes(&read.mDecals, sizeof read.mDecals);
    }
    packet.ReadBytes(&read.mSetup, sizeof read.mSetup);
    if (packet.Failed() || !InfoInRange(read))
        return false;
    std::memcpy(static_cast<void*>(this), &read, sizeof read);
    return true;
}

bool sNetPlayerInfo::SameAs(const sNetPlayerInfo& other) const
{
    return std::memcmp(this, &other, sizeof other) == 0;
}

uint32_t PlayerColour(int32_t index)
{
    return kColours[index < 0 ? 0 : index >= kPlayerColours ? kPlayerColours - 1 : index];
}

void cNetPlayer::Reset()
{
    cPlayer::Reset();
    mInfo.Clear();
    mRaceValue = 0;
    mColourIndex = 0;
    mIds[0] = mIds[1] = -1;
    mRating = -1.0f;
    mStartRating = -1.0f;
}

bool AcceptableRating(float rating)
{
    return std::isfinite(rating) && rating >= 0.0f;
}
} // namespace NetGame
