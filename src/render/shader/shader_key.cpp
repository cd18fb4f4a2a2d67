#include "render/shader/shader_key.h"

#include "core/crc.h"
#include "core/format.h"

uint32_t ShaderNameHash(std::string_view name)
{
    return Crc32(name.data(), name.size(), 0xFFFFFFFFu);
}

std::string ShaderKeyFromId(uint32_t id)
{
    char text[16];
    StrFormat(text, sizeof(text), "0x%08x", id);
    return text;
}
