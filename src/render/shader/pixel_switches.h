#pragma once
// Parts of the material pixel programs that the scene switches off while they would change nothing: a shadow
// map without casters, the wet track's reflection in the dry. A software renderer runs every branch of a
// pixel program for every pixel, so a program that names a switch's macro is compiled again with the macro
// defined, and that variant is drawn while the switch is on.

#include <cstdint>
#include <string_view>

enum class ePixelSwitch : uint32_t
{
    NoTightMap,   ///< The tight map has no casters: outside the wide map's shadows every point is lit
    NoWideMap,    ///< The wide map has no casters: outside the tight map's shadows every point is lit
    NoReflection, ///< The track's reflection fades to nothing
    Count,
};

constexpr uint32_t kPixelSwitchVariants = 1u << uint32_t(ePixelSwitch::Count);

/// The macro a pixel program tests for the switch.
const char* PixelSwitchMacro(ePixelSwitch which);
/// The switches whose macros the source names.
uint32_t PixelSwitchesNamed(std::string_view source);
void SetPixelSwitch(ePixelSwitch which, bool on);
/// The switches on now, as bits by ePixelSwitch; the reflection's follows the fade register's value.
uint32_t PixelSwitches();
