#include "render/shader/pixel_switches.h"

#include "render/shader/global_shader_registers.h"
#include "render/shader/shader_register_data.h"

#include <algorithm>
#include <cmath>

namespace
{
struct sSwitchText
{
    const char* mMacro;
    /// The shared function whose body tests the macro, or null where the material's own text tests it.
    /// Every material's program holds the shared functions, called or not; one that never calls the function
    /// would only be compiled again to the same code, and switched to and from it between draws.
    const char* mTestedIn;
};
constexpr sSwitchText kSwitches[] = {
    {"KV_NO_TIGHT_MAP", "kvShadowMaps("},
    {"KV_NO_WIDE_MAP", "kvShadowMaps("},
    {"KV_NO_REFLECTION", nullptr},
    {"KV_NO_ENV_SHADOW_1", "kvStaticShadows("},
    {"KV_NO_ENV_SHADOW_2", "kvStaticShadows("},
};
static_assert(std::size(kSwitches) == size_t(ePixelSwitch::Count));

/// Whether the text holds the function's definition and no call of it: its name once.
bool DefinedOnly(std::string_view source, std::string_view function)
{
    const size_t first = source.find(function);
    return first != std::string_view::npos && source.find(function, first + function.size()) == std::string_view::npos;
}

// Until the shadow maps say otherwise, no map has casters.
uint32_t gSet = (1u << uint32_t(ePixelSwitch::NoTightMap)) | (1u << uint32_t(ePixelSwitch::NoWideMap));

uint32_t Bit(ePixelSwitch which)
{
    return 1u << uint32_t(which);
}

// The two maps' world-to-map rows, tight then wide, and the switches the drawn object adds.
float gMapRows[2][4][4] = {};
uint32_t gObjectSet = 0;

/// Whether a sphere lies wholly outside the map's square: every point of it then tests outside the map.
bool OutsideMap(const float (&rows)[4][4], const float (&centre)[3], float radius)
{
    for (int i = 0; i < 2; ++i)
    {
        const float at = centre[0] * rows[0][i] + centre[1] * rows[1][i] + centre[2] * rows[2][i] + rows[3][i];
        const float reach =
            radius * std::sqrt(rows[0][i] * rows[0][i] + rows[1][i] * rows[1][i] + rows[2][i] * rows[2][i]);
        if (!(at + reach > 0.0f) || !(at - reach < 1.0f))
            return true;
    }
    return false;
}

/// The wet track's fade: x at 0 or less shows no reflection.
const Pigmo2::cShaderRegisterDataFloat* ReflectionFade()
{
    const cGlobalShaderRegisters* globals = GlobalShaderRegisters();
    return globals ? globals->FindConstant("track_reflection_Fade", true) : nullptr;
}

/// The object's shadow regions: x counts them (0, 1 or 2), as its environment last wrote it.
const Pigmo2::cShaderRegisterDataFloat* EnvShadowCount()
{
    const cGlobalShaderRegisters* globals = GlobalShaderRegisters();
    return globals ? globals->FindConstant("envshadow_EnvShadowActive", true) : nullptr;
}
} // namespace

const char* PixelSwitchMacro(ePixelSwitch which)
{
    return which < ePixelSwitch::Count ? kSwitches[uint32_t(which)].mMacro : "";
}

uint32_t PixelSwitchesNamed(std::string_view source)
{
    uint32_t named = 0;
    for (uint32_t i = 0; i < uint32_t(ePixelSwitch::Count); ++i)
        if (source.find(kSwitches[i].mMacro) != std::string_view::npos &&
            (!kSwitches[i].mTestedIn || !DefinedOnly(source, kSwitches[i].mTestedIn)))
            named |= 1u << i;
    return named;
}

void SetPixelSwitch(ePixelSwitch which, bool on)
{
    gSet = on ? gSet | Bit(which) : gSet & ~Bit(which);
}

void SetShadowMapRows(ePixelSwitch which, const float (&rows)[4][4])
{
    if (which != ePixelSwitch::NoTightMap && which != ePixelSwitch::NoWideMap)
        return;
    std::copy(&rows[0][0], &rows[0][0] + 16, &gMapRows[which == ePixelSwitch::NoWideMap][0][0]);
}

void SetDrawnObjectSphere(const float (&centre)[3], float radius)
{
    gObjectSet = 0;
    if (!(radius > 0.0f) || !std::isfinite(centre[0] + centre[1] + centre[2] + radius))
        return;
    if (OutsideMap(gMapRows[0], centre, radius))
        gObjectSet |= Bit(ePixelSwitch::NoTightMap);
    if (OutsideMap(gMapRows[1], centre, radius))
        gObjectSet |= Bit(ePixelSwitch::NoWideMap);
}

void ClearDrawnObjectSphere()
{
    gObjectSet = 0;
}

uint32_t PixelSwitches()
{
    uint32_t on = gSet | gObjectSet;
    const Pigmo2::cShaderRegisterDataFloat* fade = ReflectionFade();
    if (!fade || fade->Count() == 0 || !(fade->Values()[0] > 0.0f))
        on |= Bit(ePixelSwitch::NoReflection);
    // The programs test the count against 0.5 and 1.5; a count that passes neither test leaves both out.
    if (const Pigmo2::cShaderRegisterDataFloat* regions = EnvShadowCount(); regions && regions->Count() > 0)
    {
        const float count = regions->Values()[0];
        if (!(count > 0.5f))
            on |= Bit(ePixelSwitch::NoFirstEnvShadow);
        if (!(count > 1.5f))
            on |= Bit(ePixelSwitch::NoSecondEnvShadow);
    }
    return on;
}
