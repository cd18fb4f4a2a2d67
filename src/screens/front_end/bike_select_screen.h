#pragma once
// The bike picker: the bikes of one class on the carousel, from the player's garage or every livery of the
// class, beside a card with the bike's name and its price or fitted parts. Accepting reports the chosen
// item to the caller, which acts on it.

#include "screens/framework/screen_data.h"
#include "scripting/records/records.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct PlayerProfile;
struct BikeCustomisation;

/// What the picker lists and allows.
namespace BikePickerFlags
{
inline constexpr uint32_t kGarage = 0x1;     ///< The garage's bikes of the class
inline constexpr uint32_t kEveryBike = 0x2;  ///< Every livery of the class
inline constexpr uint32_t kYAction = 0x8;    ///< The Y action (selling) may be offered
inline constexpr uint32_t kAcceptAny = 0x10; ///< Accept takes any unlocked bike, of any class (buying)
inline constexpr uint32_t kNoIntro = 0x40;   ///< The ring starts in place; it has no intro to skip
/// The career's bikes for sale: its first bike and the workshop's Buy.
inline constexpr uint32_t kFirstBike = kNoIntro | kAcceptAny | kEveryBike;
inline constexpr uint32_t kBuyBike = kAcceptAny | kEveryBike;
} // namespace BikePickerFlags

/// One listed bike.
struct sBikeChoice
{
    int32_t mLivery = -1;
    bool mLocked = false;
    const BikeCustomisation* mGarageBike = nullptr; ///< The garage slot's record; null for a bike not from it
    GameType mClass = GameType::Kv;
    int32_t mGarageSlot = -1; ///< -1 for a bike not from the garage
    int32_t mBikeModel = -1;
};

/// The picker holds no more bikes than its carousel does.
inline constexpr size_t kMaxBikeChoices = 56;

struct sBikeChoices
{
    std::vector<sBikeChoice> mChoices;
    int32_t mSelection = 0; ///< The garage's current bike, else the first
};

/// The bikes the flags list for the class: the garage's bikes first, those the profile may ride (the
/// season's bike selected) before those whose livery is locked, then every livery of the class, locked
/// where the profile has not unlocked it; at most `kMaxBikeChoices`.
sBikeChoices ListBikeChoices(const PlayerProfile& profile, GameType type, uint32_t flags);
/// Whether accept takes the choice: never a locked one; any other with `kAcceptAny`; else a bike from the
/// garage only when its livery's model belongs to the class.
bool MayTakeBikeChoice(const sBikeChoice& choice, GameType type, uint32_t flags);
/// Whether the Y action is offered on the choice: allowed by the flags, for the street class, on an
/// unlocked bike that is of another class or one of several garage bikes.
bool MayOfferBikeAction(const sBikeChoices& list, int32_t index, GameType type, uint32_t flags);

/// What the picker reports: the chosen index, `kBikeActionResult` for Y, or a `ScreenResult`.
inline constexpr int32_t kBikeActionResult = 232323;

/// The picker's callback data.
struct sBikePickerData : tScreenData<sBikePickerData>
{
    int32_t mProfileSlot = 0;
    int32_t mTitle = 0; ///< Text id of the title
    uint32_t mFlags = BikePickerFlags::kEveryBike;
    GameType mClass = GameType::Kv;
    int32_t mSelection = 0;
    float mScroll = 0.0f;
    int32_t mChosenLivery = -1;
    int32_t mChosenClass = 2; ///< 2 before the first move
    int32_t mChosenSlot = -1;
};

/// The name a bike is shown by, on the picker's card and in the questions and notices about it: the maker and
/// the model's short name.
void BikeDisplayName(int32_t livery, char* out, size_t size);

void ShowBikePicker(const sBikePickerData& data, ScreenCallback callback);
bool BikePickerShown();
/// Lists the shown picker's bikes again, after the garage changed under it.
void RefreshBikePicker();
/// Puts the shown picker's bikes back on the ring where the player left them, after a choice that did
/// not happen (a purchase answered No, or one that could not be made).
void RestoreBikePicker();
