#include "render/shader/pixel_switches.h"

#include "render/shader/global_shader_registers.h"
#include "render/shader/shader_register_data.h"

namespace
{
constexpr const char* kMacros[] = {"KV_NO_TIGHT_MAP", "KV_NO_WIDE_MAP", "KV_NO_REFLECTION"};
static_assert(std::size(kMacros) == size_t(ePixelSwitch::Count));

// Until the shadow maps say otherwise, no map has casters.
uint32_t gSet = (1u << uint32_t(ePixelSwitch::NoTightMap)) | (1u << uint32_t(ePixelSwitch::NoWideMap));

uint32_t Bit(ePixelSwitch which)
{
    return 1u << uint32_t(which);
}

/// The wet track's fade: x at 0 or less shows no reflection.
const Pigmo2::cShaderRegisterDataFloat* ReflectionFade()
{
    const cGlobalShaderRegisters* globals = GlobalShaderRegisters();
    return globals ? globals->FindConstant("track_reflection_Fade", true) : nullptr;
}
} // namespace

const char* PixelSwitchMacro(ePixelSwitch which)
{
    return which < ePixelSwitch::Count ? kMacros[uint32_t(which)] : "";
}

uint32_t PixelSwitchesNamed(std::string_view source)
{
    uint32_t named = 0;
    for (uint32_t i = 0; i < uint32_t(ePixelSwitch::Count); ++i)
        if (source.find(kMacros[i]) != std::string_view::npos)
            named |= 1u << i;
    return named;
}

void SetPixelSwitch(ePixelSwitch which, bool on)
{
    gSet = on ? gSet | Bit(which) : gSet & ~Bit(which);
}

uint32_t PixelSwitches()
{
    uint32_t on = gSet;
    const Pigmo2::cShaderRegisterDataFloat* fade = ReflectionFade();
    if (!fade || fade->Count() == 0 || !(fade->Values()[0] > 0.0f))
        on |= Bit(ePixelSwitch::NoReflection);
    return on;
}
