#include "race/custom_livery/custom_participant.h"

#include "race/custom_livery/parts_catalogue.h"

namespace
{
int SeasonBike(const PlayerProfile& profile, bool street)
{
    const int bike = profile.mSeasons[street ? 1 : 0].mBike;
    return bike >= 0 && bike < kOwnedBikeRecords ? bike : 0;
}
} // namespace

BikeCustomisation& CustomBikeRecordOf(PlayerProfile& profile, bool street)
{
    return profile.mSeasons[street ? 1 : 0].mChampionship.mOwnedBikes[SeasonBike(profile, street)];
}

const BikeCustomisation& CustomBikeRecordOf(const PlayerProfile& profile, bool street)
{
    return profile.mSeasons[street ? 1 : 0].mChampionship.mOwnedBikes[SeasonBike(profile, street)];
}

RiderAppearance& CustomLookOf(PlayerProfile& profile, bool street)
{
    return street ? profile.mRider.mStreetLook : profile.mRider.mChampionshipLook;
}

void ApplyCustomRider(PlayerGameData& block, const PlayerProfile& profile, bool street)
{
    block.mCustomRider.Set(true);
    block.mCustomBike.Set(true);
    block.mCustomLook = street ? profile.mRider.mStreetLook : profile.mRider.mChampionshipLook;
    block.mCustomBikeRecord = CustomBikeRecordOf(profile, street);
    block.mCustomPersonalLogo = profile.mRider.mPersonalLogo;
    block.mBikeNumber.SetClamped(profile.mRiderSave.mNumber);
    if (const cPartsCatalogue* catalogue = PartsCatalogue())
        ApplyFittedParts(block, block.mCustomBikeRecord, *catalogue);
    if (IsTerminated(profile.mRider.mEditName) && profile.mRider.mEditName[0] != '\0')
        block.mFullName.SetText(profile.mRider.mEditName);
    else if (IsTerminated(profile.mName) && profile.mName[0] != '\0')
        block.mFullName.SetText(profile.mName);
}

void ApplyCustomRiderExperience(PlayerGameData& block, const PlayerProfile& profile)
{
    // Top speed drives the throttle value and acceleration the transmission, as the physics reads them.
    const sSavedRiderData& exp = profile.mRiderSave;
    block.mExpCornering.SetClamped(exp.mCornering);
    block.mExpBraking.SetClamped(exp.mBraking);
    block.mExpThrottle.SetClamped(exp.mTopSpeed);
    block.mExpTransmission.SetClamped(exp.mAcceleration);
}

void ApplyFittedParts(PlayerGameData& block, const BikeCustomisation& bike, const cPartsCatalogue& catalogue)
{
    // Top speed drives the throttle and acceleration the transmission, as the physics reads them.
    const PartModifiers sums = SumPartModifiers(bike, catalogue);
    // A value given on the command line stays as given.
    const auto set = [&sums](IntTweakVariable& upgrade, ePartModifier m) {
        if (!upgrade.IsLocked())
            upgrade.SetClamped(sums[size_t(m)]);
    };
    set(block.mUpgradeThrottle, ePartModifier::Speed);
    set(block.mUpgradeTransmission, ePartModifier::Acceleration);
    set(block.mUpgradeCornering, ePartModifier::Cornering);
    set(block.mUpgradeBraking, ePartModifier::Braking);
    set(block.mUpgradeWheelie, ePartModifier::Wheelie);
    set(block.mUpgradeExitWiggle, ePartModifier::ExitWiggle);
    set(block.mUpgradePowerSlide, ePartModifier::PowerSlide);
    set(block.mUpgradeFishTail, ePartModifier::BrakeFishtail);
}
