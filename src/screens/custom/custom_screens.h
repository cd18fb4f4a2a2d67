#pragma once
// The editors of a player's own rider and bike: the rider editor (name, number, helmet colour, leathers,
// front, rear and personal logos) and the paint shop of the custom bike, with their child screens (colour
// picker, logo editor). They write into the acting player's profile as they go, so that what is shown is
// what the next race draws.
#include "screens/framework/screen_data.h"

#include <cstdint>

/// The rider editor of the custom rider of the profile of a port, for a class (0 championship, 1 street).
/// The callback gets -2 when the player backs out; the profile is saved then. A new rider (a career's
/// first) is finished by the Done item first in the menu, whose callback gets 0; backing out of it puts
/// back the rider and bike paint the profile held when it opened.
void ShowCreateRider(int32_t port, int32_t gameType, ScreenCallback callback, bool newRider = false);
/// The paint shop of the custom bike of a port's profile in a class.
void ShowPaintShop(int32_t port, int32_t gameType, ScreenCallback callback);
/// What the garage's customise menu gives its callback besides -2 (backed out); the paint shop it opens
/// itself.
namespace CustomiseBikeResult
{
constexpr int32_t kSwapParts = 0;
constexpr int32_t kBikeSetup = 1;
} // namespace CustomiseBikeResult
/// The garage's menu of the custom bike of a port's profile in a class, over the bike on its stand: swap
/// parts (the street class, when the catalogue has its tree), the bike set-up and the paint shop.
void ShowCustomiseBike(int32_t port, int32_t gameType, ScreenCallback callback);
/// Whether the garage of a class sells parts: the catalogue was read and has the class's tree.
bool SwapPartsOffered(int32_t gameType);
/// The garage's parts for the custom bike of a port's profile in a class; bought with the profile's
/// credits. The callback gets -2 when the player backs out of the top level.
void ShowSwapParts(int32_t port, int32_t gameType, ScreenCallback callback);
