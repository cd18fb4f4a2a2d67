#include "screens/front_end/local_players.h"

#include "data/profile_slots.h"
#include "screens/front_end/control_style_screen.h"

#include <algorithm>
#include <array>

namespace
{

struct sLocalPlayers
{
    std::array<sLocalPlayer, kMaxLocalPlayers> mSlots;
    std::array<int32_t, kMaxLocalPlayers> mOrder{};
    int32_t mOrderCount = 0;
};
sLocalPlayers gPlayers;

int32_t ClampPort(int32_t port)
{
    return std::clamp(port, 0, kMaxLocalPlayers - 1);
}

} // namespace

namespace LocalPlayers
{

sLocalPlayer& Slot(int32_t port)
{
    return gPlayers.mSlots[size_t(ClampPort(port))];
}

int32_t PlayingCount()
{
    return int32_t(std::count_if(gPlayers.mSlots.begin(), gPlayers.mSlots.end(),
                                 [](const sLocalPlayer& slot) { return slot.mState == eLocalSlot::Playing; }));
}

int32_t SignedInCount()
{
    return int32_t(std::count_if(gPlayers.mSlots.begin(), gPlayers.mSlots.end(),
                                 [](const sLocalPlayer& slot) { return slot.mState != eLocalSlot::Unused; }));
}

int32_t OrderCount()
{
    return gPlayers.mOrderCount;
}

int32_t OrderPort(int32_t index)
{
    if (index < 0 || index >= gPlayers.mOrderCount)
        return -1;
    return gPlayers.mOrder[size_t(index)];
}

void RebuildOrder()
{
    gPlayers.mOrderCount = 0;
    for (int32_t port = 0; port < kMaxLocalPlayers; ++port)
        if (gPlayers.mSlots[size_t(port)].mState == eLocalSlot::Playing)
            gPlayers.mOrder[size_t(gPlayers.mOrderCount++)] = port;
}

void MoveToFront(int32_t port)
{
    for (int32_t i = 0; i < gPlayers.mOrderCount; ++i)
        if (gPlayers.mOrder[size_t(i)] == port)
            std::swap(gPlayers.mOrder[0], gPlayers.mOrder[size_t(i)]);
}

int32_t ActingPort()
{
    return gPlayers.mOrderCount > 0 ? gPlayers.mOrder[0] : 0;
}

} // namespace LocalPlayers

void LeaveLocalPlayers(void (*continuation)())
{
    for (sLocalPlayer& slot : gPlayers.mSlots)
        slot = {};
    gPlayers.mOrderCount = 0;
    ResetLocalPlayers(nullptr, nullptr);
    if (continuation)
        continuation();
}

void ReadSignedInPlayers()
{
    for (int32_t port = 0; port < kMaxLocalPlayers; ++port)
    {
        const ProfileSlot& profile = GetProfileSlot(port);
        sLocalPlayer& slot = gPlayers.mSlots[size_t(port)];
        slot = {};
        if (profile.mState == eSlotState::Empty)
            continue;
        slot.mState = eLocalSlot::Playing;
        slot.mGuest = profile.mGuest;
        slot.mName = profile.mProfile.mName;
        ApplyProfilePadLayout(port);
    }
    LocalPlayers::RebuildOrder();
}

int32_t SignInPlayers(const char* const names[kMaxLocalPlayers])
{
    // A profile whose file is damaged is read once its question is answered: its layout is taken again then.
    const int32_t refusal = CreateProfiles(
        names, [](void*) { ReadSignedInPlayers(); }, nullptr, eProfileLoadKind::Any);
    if (refusal == kProfileNameRefused || refusal >= 0)
        return refusal;
    ReadSignedInPlayers();
    return -1;
}
