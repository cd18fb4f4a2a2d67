#include "race/direct_start.h"

#include "data/bike_setup_store.h"
#include "data/game_tables.h"
#include "data/player_game_data.h"
#include "data/player_profile.h"
#include "data/profile_slots.h"
#include "race/custom_livery/custom_participant.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{

template <class Variable, class Value>
void SetUnlessLocked(Variable& variable, Value value)
{
    if (!variable.IsLocked())
        variable.SetClamped(value);
}

void SetTextUnlessLocked(StringTweakVariable<40>& variable, const char* text)
{
    if (!variable.IsLocked())
        variable.SetText(text);
}

void SetFlagUnlessLocked(BoolTweakVariable& variable, bool value)
{
    if (!variable.IsLocked())
        variable.Set(value);
}

/// A block keeps its rider when it has a name other than the blocks' default.
bool HasRider(const PlayerGameData& block)
{
    const char* name = block.mFullName.Text();
    return name[0] != '\0' && std::strcmp(name, kUnnamedRider) != 0;
}

/// A name the command line gave has no short name yet: make it from the full name.
void FillShortName(PlayerGameData& block)
{
    if (ShortName(block)[0] != '\0' || !HasRider(block))
        return;
    char name[kNameLength];
    std::snprintf(name, sizeof name, "%s", block.mFullName.Text());
    FindSurname(block, name, false);
}

/// The enabled built-in riders of the class, in table order.
std::vector<const BuiltInRiderData*> RidersOfClass(GameType type)
{
    std::vector<const BuiltInRiderData*> riders;
    for (const auto& rider : GameTables().mRiders)
    {
        if (rider->mEnabled && rider->mType == type)
            riders.push_back(rider.get());
    }
    return riders;
}

/// The riders already on the grid: those the command line named in a slot in use.
std::vector<const BuiltInRiderData*> NamedRiders(const std::vector<const BuiltInRiderData*>& riders)
{
    std::vector<const BuiltInRiderData*> named;
    for (int slot = 0; slot < kCompetitorSlots; ++slot)
    {
        const PlayerGameData& block = CompetitorBlock(slot);
        if (block.mType.Get() == eBikeType::Off || !HasRider(block))
            continue;
        for (const BuiltInRiderData* rider : riders)
        {
            if (std::strcmp(block.mFullName.Text(), rider->mName.Text()) == 0)
                named.push_back(rider);
        }
    }
    return named;
}

/// The next rider of the class not yet on the grid, in table order; when every rider is on the grid,
/// the first one again.
const BuiltInRiderData* NextRider(const std::vector<const BuiltInRiderData*>& riders,
                                  std::vector<const BuiltInRiderData*>& used)
{
    if (riders.empty())
        return nullptr;
    for (const BuiltInRiderData* rider : riders)
    {
        if (std::find(used.begin(), used.end(), rider) == used.end())
        {
            used.push_back(rider);
            return rider;
        }
    }
    return riders.front();
}

} // namespace

void ApplyBuiltInRider(const BuiltInRiderData& rider, PlayerGameData& block)
{
    const RiderSaveData& save = *rider.mSave;
    if (!block.mFullName.IsLocked())
        FindSurname(block, rider.mName.Text(), false);
    if (const BikeModelData* model = GetBikeModelData(save.mBikeModel.mIndex))
        SetTextUnlessLocked(block.mBikeModel, model->mKey.Text());
    SetTextUnlessLocked(block.mMeshName, rider.mBikeMesh.Text());
    SetTextUnlessLocked(block.mMeshNameKestrel, rider.mBikeMeshKestrel.Text());
    SetTextUnlessLocked(block.mMeshNameRedcliff, rider.mBikeMeshRedcliff.Text());
    SetTextUnlessLocked(block.mRiderTexture, rider.mRiderTexture.Text());
    SetUnlessLocked(block.mRiderTextureNumber, save.mRiderTextureNumber);
    SetUnlessLocked(block.mRiderTextureNumberKestrel, save.mRiderTextureNumberKestrel);
    SetUnlessLocked(block.mRiderTextureNumberRedcliff, save.mRiderTextureNumberRedcliff);
    SetUnlessLocked(block.mBikeNumber, save.mNumber);
    SetUnlessLocked(block.mGarageNumber, rider.mGarageNumber);
    SetUnlessLocked(block.mStreetfighter, static_cast<int32_t>(save.mStreetFighter));
    SetUnlessLocked(block.mExpCornering, save.mExperience.mCornering);
    SetUnlessLocked(block.mExpBraking, save.mExperience.mBraking);
    SetUnlessLocked(block.mExpThrottle, save.mExperience.mAcceleration);
    SetUnlessLocked(block.mExpTransmission, save.mExperience.mTopSpeed);
}

int SetUpDirectStartGrid(int trackId, bool rainy)
{
    const TrackData* track = GetTrackData(trackId);
    const GameType type = track != nullptr ? track->mTrackType : GameType::Kv;
    const std::vector<const BuiltInRiderData*> riders = RidersOfClass(type);
    std::vector<const BuiltInRiderData*> used = NamedRiders(riders);
    int humans = 0;
    int given = 0;
    for (int slot = 0; slot < kCompetitorSlots; ++slot)
    {
        PlayerGameData& block = CompetitorBlock(slot);
        const eBikeType kind = block.mType.Get();
        if (kind == eBikeType::Off)
            continue;
        // The rider first: a profile's name, when it has one, is shown in place of the rider's.
        if (!HasRider(block))
        {
            if (const BuiltInRiderData* rider = NextRider(riders, used))
            {
                ApplyBuiltInRider(*rider, block);
                ++given;
            }
        }
        FillShortName(block);
        if (kind == eBikeType::Human && humans < kPlayerPorts)
        {
            SetUnlessLocked(block.mPlayerNumber, humans++);
            const int player = block.PlayerPort();
            if (player >= 0)
            {
                GetPlayerProfile(player).ApplyToGameData(block, &PlayerBlock(player));
                // A signed-in profile rides its own set-up; without one the bike keeps its design's.
                if (GetProfileSlot(player).mState != eSlotState::Empty)
                    SetBikeSetup(block, GetPlayerProfile(player).mActiveSetup);
                // Asked for by its word: the profile's custom rider on the profile's custom bike.
                if (block.mCustomRider.Value())
                    ApplyCustomRider(block, GetPlayerProfile(player), type == GameType::Extreme);
            }
        }
        SetFlagUnlessLocked(block.mWetWeather, rainy);
        SetUnlessLocked(block.mPos, slot);
    }
    return given;
}
