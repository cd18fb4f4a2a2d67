#include "render/legacy/legacy_shaders.h"

namespace
{
ILegacyShaders* gLegacyShaders = nullptr;
}

ILegacyShaders* LegacyShaders()
{
    return gLegacyShaders;
}

void SetLegacyShaders(ILegacyShaders* shaders)
{
    gLegacyShaders = shaders;
}
