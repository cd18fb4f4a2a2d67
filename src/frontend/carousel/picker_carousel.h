#pragma once
// What the rider and bike pickers ask of the carousel: fill it with their choices, follow their
// selection, draw it into their box with the busy ring while the front bike loads, and empty it as they
// leave.

#include "frontend/carousel/carousel.h"
#include "frontend/draw/menu_space.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct BuiltInRiderData;

/// Each rider's bike in the livery of the rider's team with the rider seated on it in the team's leathers,
/// in the list's order.
std::vector<sCarouselItem> CarouselItemsOfRiders(const std::vector<const BuiltInRiderData*>& riders);

/// The carousel shows these items, the selected one at the front. Nothing happens outside the menus.
/// closeUp: the camera stays on the close view of the front bike and takes no buttons.
void ShowPickerCarousel(std::vector<sCarouselItem> items, int32_t selected, bool closeUp = false);
/// The same with bikes alone, no rider seated on them.
void ShowPickerCarousel(std::vector<sBikeLook> looks, int32_t selected, bool closeUp = false);
/// The garage's bike alone on the carousel: the near view first, and the view button switching between it
/// and the far view.
void ShowGarageCarousel(std::vector<sBikeLook> looks, int32_t selected);
/// Whether the garage's far view is the one shown.
bool GarageCarouselShowsFarView();
/// The camera eases to look at a point of the front bike: focus in metres from the stand's foot (x to the
/// right of the picture, y up, z toward the viewer), turned down by pitch and round by yaw (radians, to the
/// right) about it, from radius metres away, blending at speed a tick. Nothing happens while the carousel is empty.
/// atOnce: the camera takes the view at the next update.
void LookAtCarouselBike(const Vector3& focus, float pitch, float yaw, float radius, float speed, bool atOnce = false);
/// Back from such a look to the view of the camera's state.
void LookAtCarouselState();

/// Where the orbit view's camera stands about the front bike.
struct sCarouselOrbit
{
    float mYaw = 0.0f;    ///< Radians round the bike, 0..2 pi
    float mPitch = 0.25f; ///< Radians looking down, 0..2 pi; held within 0..pi/2 when it starts there
    float mRadius = 1.5f; ///< In orbit units (kOrbitUnit metres)
};
inline constexpr float kOrbitUnit = 2.0f; ///< Metres
/// One tick of the orbit under a player's sticks: the right stick's x turns it round and its y over it, by
/// the sensitivity a stick step; the right trigger brings it in from 1.5 units to 0.5.
void StepCarouselOrbit(sCarouselOrbit& orbit, const sSpinnerControls& player, float sensitivity);
/// The rider editor's view button: from the close view to the orbit view round the front bike, which the
/// first pad's sticks then steer once the camera has arrived, and back again.
void ToggleCarouselOrbit();
bool CarouselOrbits();
/// Once a tick, with the picker's selection.
void UpdatePickerCarousel(int32_t selected);
/// The bike view's full control of the front bike (cCarousel::SetFullControl).
void SetPickerCarouselFullControl(bool on);
/// The front bike's turn, tilt, pan and zoom; null while the carousel is empty.
const cMeshSpinner* PickerCarouselSpinner();
/// The picker's pressed buttons: the view button shows the close view, and back from there the ring again.
/// True when the carousel took the press (the picker then ignores it).
bool PickerCarouselInput(uint32_t buttons);
/// True while the close view shows the front bike: the picker's list then stays where it is.
bool PickerCarouselShowsCloseView();
/// Whether the selection may move onto index now: a move waits for a neighbour still loading.
bool PickerCarouselAllowsMove(int32_t index);
/// A custom bike's paint changed: the item's bike wears the new one. True when its loaded bike took it.
bool RepaintPickerCarousel(int32_t item, std::shared_ptr<const sLiveryImage> paint);
/// A custom rider's leathers changed: the item's rider wears the new ones. True when its seated rider took them.
bool RepaintPickerCarouselRider(int32_t item, std::shared_ptr<const sLiveryImage> leathers);
/// Whether the riders pick their idles at random or all sit up and breathe.
void SetPickerCarouselRiderIdles(bool random);
/// Whether the item's bike is loaded and built.
bool PickerCarouselBuilt(int32_t item);
/// Draws the ring into the box (menu space, wide form) and the busy ring while the front bike loads.
void DrawPickerCarousel(MenuPoint topLeft, MenuPoint bottomRight, float alpha);
/// The picker leaves: every bike goes.
void HidePickerCarousel();
/// While the menus load: draws the first built-in rider of each bike class on his bike once, out of sight,
/// so that the pickers' bikes find their programs made (cCarousel::WarmUp).
void WarmUpPickerCarousel();
