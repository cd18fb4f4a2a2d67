#pragma once
// Shader keys: every compiled shader is registered under "0x" and eight lower-case hexadecimal digits. Code
// names shaders by readable names, keyed by the CRC-32 register after the name's bytes (start 0xFFFFFFFF,
// no final inversion).

#include <cstdint>
#include <string>
#include <string_view>

uint32_t ShaderNameHash(std::string_view name);
std::string ShaderKeyFromId(uint32_t id);
inline std::string ShaderKey(std::string_view name)
{
    return ShaderKeyFromId(ShaderNameHash(name));
}
