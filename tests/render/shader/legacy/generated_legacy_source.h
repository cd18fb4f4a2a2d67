#pragma once
// The legacy shader set's sources as the shader generator makes them, looked up by name: a source function
// for cLegacyShaderSet::Load that needs no shader files.
#include "render/shader/legacy/legacy_shader_set.h"
#include "render/shader/legacy/legacy_shader_source.h"

#include <cstring>
#include <string>

inline std::string GeneratedLegacySource(const char* name, Legacy::eLegacyShaderKind kind)
{
    using namespace Legacy;
    if (kind == eLegacyShaderKind::Pixel)
    {
        for (const sLegacyPixelShaderEntry& e : LegacyPixelShaderTable())
            if (std::strcmp(e.mName, name) == 0)
                return LegacyPixelSource(e.mId);
    }
    else
        for (const sLegacyVertexShaderEntry& e : LegacyVertexShaderTable())
            if (std::strcmp(e.mName, name) == 0)
                return LegacyVertexSource(e);
    return {};
}
