#include "data/profile_slots.h"

#include "core/format.h"
#include "core/language_table.h"
#include "gen/text_ids.h"

#include <cstring>

namespace
{

ProfileSlot gSlots[kMaxLocalPlayers];
sLocalPlayerOrder gOrder;
bool gSplitScreenLoad = false;

struct sPendingLoad
{
    int mNext = 0;
    tProfilesReady mReady = nullptr;
    void* mContext = nullptr;
};
sPendingLoad gPending;

void ResetSlot(ProfileSlot& slot, int index)
{
    slot.mState = eSlotState::Empty;
    slot.mController = -1;
    slot.mGuest = false;
    slot.mLocalPlayer = -1;
    slot.mSavePath[0] = '\0';
    slot.mProfile.Reset();
    slot.mSaved = slot.mProfile;
    slot.mLeaveAlone = false;
    (void)index;
}

// Loads the next named profile; once none is left, hands over to the caller.
void LoadNext(void*)
{
    while (gPending.mNext < kMaxLocalPlayers)
    {
        const int slot = gPending.mNext++;
        if (gSlots[slot].mState != eSlotState::Empty && !gSlots[slot].mGuest)
        {
            LoadProfile(slot, LoadNext, nullptr);
            return;
        }
    }
    if (tProfilesReady ready = gPending.mReady)
    {
        gPending.mReady = nullptr;
        ready(gPending.mContext);
    }
}

} // namespace

ProfileSlot* ProfileSlots()
{
    static const bool reset = [] {
        for (int i = 0; i < kMaxLocalPlayers; ++i)
            ResetSlot(gSlots[i], i);
        return true;
    }();
    (void)reset;
    return gSlots;
}

ProfileSlot& GetProfileSlot(int slot)
{
    return ProfileSlots()[slot < 0 ? 0 : slot >= kMaxLocalPlayers ? kMaxLocalPlayers - 1 : slot];
}

const sLocalPlayerOrder& LocalPlayerOrder()
{
    return gOrder;
}

bool IsValidProfileName(const char* name)
{
    if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    int characters = 0;
    for (const char* c = name; *c; ++c)
    {
        if (std::strchr("/\\|*?:\"<>", *c) || static_cast<unsigned char>(*c) < 0x20)
            return false;
        if ((static_cast<unsigned char>(*c) & 0xC0) != 0x80)
            ++characters;
    }
    return characters <= 16;
}

int32_t CreateProfiles(const char* const names[kMaxLocalPlayers], tProfilesReady ready, void* context,
                       eProfileLoadKind kind)
{
    int players = 0;
    for (int i = 0; i < kMaxLocalPlayers; ++i)
        players += names[i] ? 1 : 0;
    for (int i = 0; i < kMaxLocalPlayers; ++i)
        if (names[i] && names[i][0] && !IsValidProfileName(names[i]))
            return kProfileNameRefused;
    if (kind == eProfileLoadKind::OnePlayer && players != 1)
        return TextId::kOnePlayerMode;
    if (kind == eProfileLoadKind::SplitScreen && players < 2)
        return TextId::kSplitScreenNeedsTwo;
    if (kind == eProfileLoadKind::SomePlayer && players == 0)
        return TextId::kOnePlayerMode;

    ResetLocalPlayers(nullptr, nullptr);
    gSplitScreenLoad = kind == eProfileLoadKind::SplitScreenLoad;
    int guests = 0;
    for (int i = 0; i < kMaxLocalPlayers; ++i)
        guests += names[i] && !names[i][0] ? 1 : 0;
    int guestNumber = 0;
    for (int i = 0; i < kMaxLocalPlayers; ++i)
    {
        if (!names[i])
            continue;
        ProfileSlot& slot = gSlots[i];
        slot.mState = eSlotState::Playing;
        slot.mLocalPlayer = gOrder.mCount;
        gOrder.mSlots[gOrder.mCount++] = i;
        if (!names[i][0])
        {
            slot.mGuest = true;
            const char* guest = LanguageTable::GetString(TextId::kGuestProfile);
            if (guests > 1)
                StrFormat(slot.mProfile.mName, "%s %d", guest ? guest : "", ++guestNumber);
            else
                CopySavedText(slot.mProfile.mName, guest ? guest : "");
        }
        else
        {
            CopySavedText(slot.mProfile.mName, names[i]);
            StrFormat(slot.mSavePath, "save(noassert)|Player %s", names[i]);
        }
        slot.mSaved = slot.mProfile;
    }
    gPending = {0, ready, context};
    LoadNext(nullptr);
    return LanguageTable::kNoText;
}

bool IsSplitScreenLoad()
{
    return gSplitScreenLoad;
}

void ResetLocalPlayers(tProfilesReady done, void* context)
{
    ProfileSlots();
    for (int i = 0; i < kMaxLocalPlayers; ++i)
        ResetSlot(gSlots[i], i);
    gOrder = sLocalPlayerOrder{};
    gSplitScreenLoad = false;
    if (done)
        done(context);
}
