#include "data/bike_setup_store.h"

#include "core/language_table.h"
#include "gen/text_ids.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

constexpr float kStandardMultiplier = -1.0f;
constexpr float kStandardRatio = -0.01f;
constexpr int kNameBytes = kSavedNameLength - 1;

void SetUnlessLocked(FloatTweakVariable& variable, float value)
{
    if (!variable.IsLocked())
        variable.SetClamped(value);
}

// Set-up steps of 0..10 around the middle one.
float StepValue(int32_t step)
{
    return float(std::clamp(step, 0, SetupRange::kSuspensionSteps) - 5) * 0.2f;
}

void CopyName(char (&to)[kSavedNameLength], const char* name)
{
    size_t length = std::min(std::strlen(name), size_t(kNameBytes));
    // Never end inside a character.
    if (length == size_t(kNameBytes))
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0u) == 0x80u)
            --length;
    std::fill(std::begin(to), std::end(to), '\0');
    std::memcpy(to, name, length);
}

} // namespace

bool IsCustomGearbox(const BikeSetup& setup)
{
    return setup.mGearRatios[1] > 0.0f;
}

void SetStandardGearbox(BikeSetup& setup)
{
    setup.mRatioMultiplier = kStandardMultiplier;
    for (int gear = 1; gear < 7; ++gear)
        setup.mGearRatios[gear] = kStandardRatio;
}

void SetBikeSetup(PlayerGameData& racer, const BikeSetup& setup)
{
    SetUnlessLocked(racer.mTyresFront, float(std::clamp(setup.mTyresFront, 0, 2) - 1));
    SetUnlessLocked(racer.mTyresRear, float(std::clamp(setup.mTyresRear, 0, 2) - 1));
    SetUnlessLocked(racer.mSuspensionFront, StepValue(setup.mSuspensionFront));
    SetUnlessLocked(racer.mSuspensionRear, StepValue(setup.mSuspensionRear));
    SetUnlessLocked(racer.mRakeTrail, StepValue(setup.mRakeTrail));
    const bool custom = IsCustomGearbox(setup);
    // Ratio 0 is never edited: the bike's own stands.
    SetUnlessLocked(racer.mGearRatios[0], -1.0f);
    for (int gear = 1; gear < kGearRatios; ++gear)
        SetUnlessLocked(racer.mGearRatios[gear], custom ? setup.mGearRatios[gear] : -1.0f);
    SetUnlessLocked(racer.mGearRatioMultiplier, custom ? setup.mRatioMultiplier : -1.0f);
}

int ListedSetupCount(const PlayerProfile& profile)
{
    int count = 1;
    while (count < kListedSetups && count < kSavedSetups && profile.mSavedSetups[count].mName[0] != '\0')
        ++count;
    return count;
}

bool CanAddSetup(const PlayerProfile& profile)
{
    const int count = ListedSetupCount(profile);
    return count < kListedSetups && count < kSavedSetups;
}

const char* SetupName(const PlayerProfile& profile, int index)
{
    if (index <= 0 || index >= ListedSetupCount(profile))
        return LanguageTable::GetString(TextId::kDefaultSetup);
    return profile.mSavedSetups[index].mName;
}

bool LoadBikeSetup(PlayerProfile& profile, int index)
{
    if (index < 0 || index >= ListedSetupCount(profile))
        return false;
    if (index == 0)
    {
        profile.mActiveSetup = BikeSetup{};
        SetStandardGearbox(profile.mActiveSetup);
    }
    else
        profile.mActiveSetup = profile.mSavedSetups[index].mSetup.Unpack();
    profile.mLastSavedSetup = index;
    return true;
}

bool SaveBikeSetup(PlayerProfile& profile, int index, const char* name)
{
    const int count = ListedSetupCount(profile);
    const bool listed = index > 0 && index < count;
    const bool added = index == count && CanAddSetup(profile);
    if ((!listed && !added) || name == nullptr || name[0] == '\0')
        return false;
    sSavedSetupEntry& entry = profile.mSavedSetups[index];
    entry.mDefault = 0;
    CopyName(entry.mName, name);
    entry.mSetup = PackedBikeSetup::Pack(profile.mActiveSetup);
    profile.mLastSavedSetup = index;
    return true;
}
