#pragma once
// The settings that the legacy drawing layer reads: device switches, texture filtering and the legacy
// texture size limits.

#include "tweak/enum_tweak_variable.h"
#include "tweak/numeric_tweak_variable.h"

#include "platform/gfx/types.h"

enum class eAnisoLevel : int
{
    None,
    Min,
    Mid,
    Max,
};

/// Enum over "none", "min", "mid", "max".
class AnisoTweakVariable : public Kv2EnumTweakVariable<eAnisoLevel>
{
public:
    AnisoTweakVariable(eAnisoLevel initial, const char* path);
};

struct sLegacyDeviceSettings
{
    BoolTweakVariable mColourWriteEnable{true, "dx/color_write_enable"};
    BoolTweakVariable mPixelShader{true, "dx/pixel_shader"};
    BoolTweakVariable mCubeMipmap{true, "dx/cubemipmap"};
    BoolTweakVariable mModulate2x{true, "dx/modulate_2x"};
    BoolTweakVariable mDetailAnisotropy{true, "dx/detail_anisotropy"};
    BoolTweakVariable mStencilIncr{true, "dx/stencil_incr"};
    BoolTweakVariable mStencilDecr{true, "dx/stencil_decr"};
    BoolTweakVariable mStencilIncrSat{true, "dx/stencil_incrsat"};
    BoolTweakVariable mStencilDecrSat{true, "dx/stencil_decrsat"};
    BoolTweakVariable mNoMipBias{false, "dx/no_mipbias"};
    TypedTweakVariable<int> mMultitexture{4, "dx/multitexture", 1, 4};
    BoolTweakVariable mCheatWireframe{false, "cheats/render/wireframe"};
    BoolTweakVariable mCheatToon{false, "cheats/render/toon"};
};

/// The texture filter settings, over the names "none", "point", "linear", "anisotropic".
struct sTextureFilterSettings
{
    Kv2EnumTweakVariable<Gfx::eFilter> mMipFilter;
    Kv2EnumTweakVariable<Gfx::eFilter> mMinFilter;
    Kv2EnumTweakVariable<Gfx::eFilter> mMagFilter;
    TypedTweakVariable<float> mMipBias{0.0f, "display/texture/mipbias", -12.0f, 12.0f};
    TypedTweakVariable<int> mAnisotropy{16, "display/texture/anisotropy", 0, 16};
    AnisoTweakVariable mForceAniso{eAnisoLevel::None, "display/texture/force_aniso"};
    AnisoTweakVariable mRiderAniso{eAnisoLevel::Min, "display/rider/aniso"};
    AnisoTweakVariable mBikeAniso{eAnisoLevel::Min, "display/bike/aniso"};
    sTextureFilterSettings();
};

/// Size limits of legacy textures.
struct sLegacyTextureSizeSettings
{
    TypedTweakVariable<int> mMaxSize{4096, "display/texture/maxsize", 4, 4096};
    TypedTweakVariable<int> mMinSize{4, "display/texture/minsize", 1, 256};
    TypedTweakVariable<int> mMinMipmap{1, "display/texture/minmipmap", 1, 256};
    TypedTweakVariable<int> mMaxAspect{4096, "display/texture/maxaspect", 1, 4096};
};

sLegacyDeviceSettings& LegacyDeviceSettings();
sTextureFilterSettings& TextureFilterSettings();
sLegacyTextureSizeSettings& LegacyTextureSizeSettings();
