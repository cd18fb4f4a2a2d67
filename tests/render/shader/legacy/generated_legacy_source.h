#pragma once
// The legacy shader set's sources as the shader generator makes them, looked up by name: a source function
// for cLegacyShaderSet::Load that needs no shader files, and the set loaded from them on a device.
#include "render/legacy/legacy_shaders.h"
#include "render/resources/current_device.h"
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

/// The device is current for the scope and the generated set, loaded on it, is the legacy shaders.
class cGeneratedLegacyShaders
{
public:
    explicit cGeneratedLegacyShaders(Gfx::IDevice& device) : mCurrent(device)
    {
        mSet.Load(true, GeneratedLegacySource);
        SetLegacyShaders(&mSet);
    }
    ~cGeneratedLegacyShaders() { SetLegacyShaders(nullptr); }
    cGeneratedLegacyShaders(const cGeneratedLegacyShaders&) = delete;
    cGeneratedLegacyShaders& operator=(const cGeneratedLegacyShaders&) = delete;

    Legacy::cLegacyShaderSet& Set() { return mSet; }

private:
    struct sCurrent
    {
        explicit sCurrent(Gfx::IDevice& device) { SetCurrentGfxDevice(&device); }
        ~sCurrent() { SetCurrentGfxDevice(nullptr); }
    };

    sCurrent mCurrent; ///< First in, last out: the set is made and released on the current device
    Legacy::cLegacyShaderSet mSet;
};
