#include "render/legacy/legacy_settings.h"

namespace
{
const char* const kAnisoNames[] = {"none", "min", "mid", "max", nullptr};
const char* const kFilterNames[] = {"none", "point", "linear", "anisotropic", nullptr};
constexpr uint32_t kMipFilters = (1u << 0) | (1u << 1) | (1u << 2);
constexpr uint32_t kMinMagFilters = (1u << 1) | (1u << 2) | (1u << 3);
} // namespace

AnisoTweakVariable::AnisoTweakVariable(eAnisoLevel initial, const char* path)
    : Kv2EnumTweakVariable<eAnisoLevel>(initial, path, kAnisoNames)
{
}

sTextureFilterSettings::sTextureFilterSettings()
    : mMipFilter(Gfx::eFilter::Linear, "display/texture/mipfilter", kFilterNames, kMipFilters),
      mMinFilter(Gfx::eFilter::Linear, "display/texture/minfilter", kFilterNames, kMinMagFilters),
      mMagFilter(Gfx::eFilter::Linear, "display/texture/magfilter", kFilterNames, kMinMagFilters)
{
}

sLegacyDeviceSettings& LegacyDeviceSettings()
{
    static sLegacyDeviceSettings settings;
    return settings;
}

sTextureFilterSettings& TextureFilterSettings()
{
    static sTextureFilterSettings settings;
    return settings;
}

sLegacyTextureSizeSettings& LegacyTextureSizeSettings()
{
    static sLegacyTextureSizeSettings settings;
    return settings;
}

namespace
{
// The settings exist from start-up, so that a settings file can set them before anything reads them.
[[maybe_unused]] const bool gRegistered =
    (LegacyDeviceSettings(), TextureFilterSettings(), LegacyTextureSizeSettings(), true);
} // namespace
