#include "data/packed_player.h"

#include "data/game_tables.h"

#include <cstring>

namespace
{

void CopyName(char (&out)[kPackedNameLength], const char* text)
{
    CopySavedText(out, text ? text : "");
}

// A name the game turns into a file path: no separators, bars, parent steps or wildcards.
bool PlainName(const char (&name)[kPackedNameLength])
{
    if (!IsTerminated(name))
        return false;
    return !std::strpbrk(name, "/\\|:*?") && !std::strstr(name, "..");
}

int EnumCount(const Kv2EnumTweakVariableWorker& variable)
{
    int count = 0;
    while (variable.Names()[count])
        ++count;
    return count;
}

void AssignEnum(Kv2EnumTweakVariableWorker& variable, int32_t value)
{
    const bool known = value >= 0 && value < EnumCount(variable) && value < 32 && (variable.Allowed() >> value & 1u);
    variable.Set(known ? value : variable.NextAllowed(0));
}

// The shipped bikes' meshes are named as their models; a record without its model's key rides the model
// its mesh names, or the first model when none has that key.
const char* ModelOfMesh(const char* mesh)
{
    const BikeModelData* model = GetBikeModelData(FindBikeModelIndex(mesh));
    return model && std::strcmp(model->mKey.Text(), mesh) == 0 ? mesh : "";
}

} // namespace

void PackPlayerGameData(const PlayerGameData& block, sPackedPlayer& record)
{
    record = sPackedPlayer{};
    record.mType = block.mType.Value();
    record.mManualGears = block.mManualGears.Value() ? 1 : 0;
    for (auto& name : record.mMeshNames)
        CopyName(name, block.mMeshName.Text());
    record.mCustomBike = block.mCustomBike.Value() ? 1 : 0;
    record.mCustomRider = block.mCustomRider.Value() ? 1 : 0;
    record.mGhosted = block.mGhosted.Value() ? 1 : 0;
    CopyName(record.mBikeModel, block.mBikeModel.Text());
    record.mPlayerNumber = block.mPlayerNumber.Value();
    CopyName(record.mRiderTexture, block.mRiderTexture.Text());
    CopyName(record.mFullName, block.mFullName.Text());
    const IntTweakVariable* experience[] = {&block.mExpCornering, &block.mExpBraking, &block.mExpThrottle,
                                            &block.mExpTransmission};
    for (int i = 0; i < 4; ++i)
        record.mExperience[i] = experience[i]->Value();
    const IntTweakVariable* upgrades[] = {
        &block.mUpgradeCornering, &block.mUpgradeBraking,    &block.mUpgradeThrottle,   &block.mUpgradeTransmission,
        &block.mUpgradeWheelie,   &block.mUpgradeExitWiggle, &block.mUpgradePowerSlide, &block.mUpgradeFishTail};
    for (int i = 0; i < 8; ++i)
        record.mUpgrades[i] = upgrades[i]->Value();
    record.mPos = block.mPos.Value();
    record.mWantedFinishPos = block.mWantedFinishPos.Value();
    record.mSim[0] = block.mSimOffroad.Value();
    record.mSim[1] = block.mSimHandling.Value();
    record.mSim[2] = block.mSimCollision.Value();
    record.mWetWeather = block.mWetWeather.Value() ? 1 : 0;
    const FloatTweakVariable* setup[] = {&block.mTyresFront, &block.mTyresRear, &block.mSuspensionFront,
                                         &block.mSuspensionRear, &block.mRakeTrail};
    for (int i = 0; i < 5; ++i)
        record.mSetup[i] = setup[i]->Value();
    for (int i = 0; i < kGearRatios; ++i)
        record.mGearRatios[i] = block.mGearRatios[i].Value();
    record.mGearRatioMultiplier = block.mGearRatioMultiplier.Value();
    record.mPowerslideSensitivity = block.mPowerslideSensitivity.Value();
    record.mBackBrakePowerslide = block.mBackBrakePowerslide.Value() ? 1 : 0;
    record.mBikeNumber = block.mBikeNumber.Value();
    record.mLivery = block.mCustomLook;
    record.mCustomBikeRecord = block.mCustomBikeRecord;
    record.mDecals = block.mCustomPersonalLogo;
    record.mRiderTextureNumbers[0] = block.mRiderTextureNumber.Value();
    record.mRiderTextureNumbers[1] = block.mRiderTextureNumberKestrel.Value();
    record.mRiderTextureNumbers[2] = block.mRiderTextureNumberRedcliff.Value();
    record.mHelmetTextureNumbers[0] = block.mHelmetTextureNumber.Value();
    record.mHelmetTextureNumbers[1] = block.mHelmetTextureNumberKestrel.Value();
    record.mHelmetTextureNumbers[2] = block.mHelmetTextureNumberRedcliff.Value();
    record.mStreetfighter = block.mStreetfighter.Value();
    record.mSeason = block.mSeason;
}

bool IsPackedPlayerUsable(const sPackedPlayer& record)
{
    for (const auto& name : record.mMeshNames)
        if (!PlainName(name))
            return false;
    return PlainName(record.mBikeModel) && PlainName(record.mRiderTexture) && IsTerminated(record.mFullName);
}

bool AssignPlayerGameData(PlayerGameData& block, const sPackedPlayer& record)
{
    if (!IsPackedPlayerUsable(record))
        return false;
    AssignEnum(block.mType, record.mType);
    block.mManualGears.Set(record.mManualGears != 0);
    block.mMeshName.SetText(record.mMeshNames[0]);
    block.mMeshNameKestrel.SetText(record.mMeshNames[1]);
    block.mMeshNameRedcliff.SetText(record.mMeshNames[2]);
    block.mCustomBike.Set(record.mCustomBike != 0);
    block.mCustomRider.Set(record.mCustomRider != 0);
    block.mGhosted.Set(record.mGhosted != 0);
    block.mBikeModel.SetText(record.mBikeModel[0] ? record.mBikeModel : ModelOfMesh(record.mMeshNames[0]));
    block.mPlayerNumber.SetClamped(record.mPlayerNumber);
    block.mRiderTexture.SetText(record.mRiderTexture);
    block.mFullName.SetText(record.mFullName);
    IntTweakVariable* experience[] = {&block.mExpCornering, &block.mExpBraking, &block.mExpThrottle,
                                      &block.mExpTransmission};
    for (int i = 0; i < 4; ++i)
        experience[i]->SetClamped(record.mExperience[i]);
    IntTweakVariable* upgrades[] = {&block.mUpgradeCornering,    &block.mUpgradeBraking, &block.mUpgradeThrottle,
                                    &block.mUpgradeTransmission, &block.mUpgradeWheelie, &block.mUpgradeExitWiggle,
                                    &block.mUpgradePowerSlide,   &block.mUpgradeFishTail};
    for (int i = 0; i < 8; ++i)
        upgrades[i]->SetClamped(record.mUpgrades[i]);
    block.mPos.SetClamped(record.mPos);
    block.mWantedFinishPos.SetClamped(record.mWantedFinishPos);
    block.mSimOffroad.SetClamped(record.mSim[0]);
    block.mSimHandling.SetClamped(record.mSim[1]);
    block.mSimCollision.SetClamped(record.mSim[2]);
    block.mWetWeather.Set(record.mWetWeather != 0);
    FloatTweakVariable* setup[] = {&block.mTyresFront, &block.mTyresRear, &block.mSuspensionFront,
                                   &block.mSuspensionRear, &block.mRakeTrail};
    for (int i = 0; i < 5; ++i)
        setup[i]->SetClamped(record.mSetup[i]);
    for (int i = 0; i < kGearRatios; ++i)
        block.mGearRatios[i].SetClamped(record.mGearRatios[i]);
    block.mGearRatioMultiplier.SetClamped(record.mGearRatioMultiplier);
    block.mPowerslideSensitivity.SetClamped(record.mPowerslideSensitivity);
    block.mBackBrakePowerslide.Set(record.mBackBrakePowerslide != 0);
    block.mBikeNumber.SetClamped(record.mBikeNumber);
    // Drawing reads these bytes through checked indexes, so they are taken as they were saved.
    block.mCustomLook = record.mLivery;
    block.mCustomBikeRecord = record.mCustomBikeRecord;
    block.mCustomPersonalLogo = record.mDecals;
    block.mRiderTextureNumber.SetClamped(record.mRiderTextureNumbers[0]);
    block.mRiderTextureNumberKestrel.SetClamped(record.mRiderTextureNumbers[1]);
    block.mRiderTextureNumberRedcliff.SetClamped(record.mRiderTextureNumbers[2]);
    block.mHelmetTextureNumber.SetClamped(record.mHelmetTextureNumbers[0]);
    block.mHelmetTextureNumberKestrel.SetClamped(record.mHelmetTextureNumbers[1]);
    block.mHelmetTextureNumberRedcliff.SetClamped(record.mHelmetTextureNumbers[2]);
    block.mStreetfighter.SetClamped(record.mStreetfighter);
    return true;
}
