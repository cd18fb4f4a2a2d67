#pragma once
// Parts of the material pixel programs that the scene switches off while they would change nothing: a shadow
// map without casters, the wet track's reflection in the dry, the scenery's shadow regions an object does
// not stand in. A software renderer runs every branch of a pixel program for every pixel, so a program that
// names a switch's macro is compiled again with the macro defined, and that variant is drawn while the
// switch is on.

#include <cstdint>
#include <string_view>

enum class ePixelSwitch : uint32_t
{
    NoTightMap,        ///< The tight map has no casters: outside the wide map's shadows every point is lit
    NoWideMap,         ///< The wide map has no casters: outside the tight map's shadows every point is lit
    NoReflection,      ///< The track's reflection fades to nothing
    NoFirstEnvShadow,  ///< The object stands in none of the scenery's shadow regions
    NoSecondEnvShadow, ///< The object stands in one region at most
    Count,
};

constexpr uint32_t kPixelSwitchVariants = 1u << uint32_t(ePixelSwitch::Count);

/// The macro a pixel program tests for the switch.
const char* PixelSwitchMacro(ePixelSwitch which);
/// The switches whose macros the source names, leaving out those tested only inside a shared function that
/// the source never calls.
uint32_t PixelSwitchesNamed(std::string_view source);
void SetPixelSwitch(ePixelSwitch which, bool on);
/// The switches on now, as bits by ePixelSwitch; the reflection's follows the fade register's value, the
/// shadow regions' the count of regions the object's environment gives it, and the maps that the object
/// being drawn lies wholly outside of are off for it (SetDrawnObjectSphere).
uint32_t PixelSwitches();

/// Where a shadow map lies: its world-to-map rows as the vertex programs read them (a point's map
/// coordinate i is x * rows[0][i] + y * rows[1][i] + z * rows[2][i] + rows[3][i]). which is NoTightMap or
/// NoWideMap.
void SetShadowMapRows(ePixelSwitch which, const float (&rows)[4][4]);
/// The object about to be drawn, by its world sphere: each map that the sphere lies wholly outside of
/// (left, right, above or below it) reads as lit on every one of its points, so its lookups are left out of
/// the object's pixel program. Only for objects whose vertices the vertex program places by the world
/// transform alone. ClearDrawnObjectSphere ends it.
void SetDrawnObjectSphere(const float (&centre)[3], float radius);
void ClearDrawnObjectSphere();
