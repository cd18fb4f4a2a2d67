#include "render/legacy/blend_mode.h"

#include "render/legacy/legacy_settings.h"

#include "platform/gfx/types.h"

sTextureStageBookkeeping& TextureStageBookkeeping()
{
    static sTextureStageBookkeeping bookkeeping;
    return bookkeeping;
}

void ResetTextureStageState()
{
    TextureStageBookkeeping() = {};
}

sBlendModeDecode DecodeBlendMode(uint32_t modeWord, bool restart)
{
    sBlendModeDecode out;
    const uint32_t mode = modeWord & 0x1F;
    const uint32_t next = (modeWord >> 8) & 0x1F;
    out.mModulateAlpha = (modeWord & 0x20) != 0;
    out.mStages = 1;
    TextureStageBookkeeping().mApplied = true;
    switch (mode)
    {
    case 1:
    case 20:
        out.mCombiner = restart ? -1 : 0x10000;
        if (restart && LegacyDeviceSettings().mMultitexture.Value() >= 2 && (next == 2 || next == 3))
        {
            out.mStages = 2;
            out.mSecondStageOp = int32_t(next == 2 ? Gfx::eStageOp::Modulate : Gfx::eStageOp::ModulateTwice);
        }
        break;
    case 2:
    case 12:
        out.mCombiner = 0x30000;
        out.mColourModulate = false;
        break;
    case 3:
        out.mCombiner = 0x40000;
        out.mColourModulate = false;
        break;
    case 4:
        out.mCombiner = 0x70000;
        out.mColourModulate = false;
        TextureStageBookkeeping().mOneShot = true;
        break;
    case 5: out.mCombiner = 0x20000; break;
    case 6: out.mCombiner = 0x80000; break;
    case 7: out.mCombiner = 0x50000; break;
    case 9:
        out.mCombiner = -1;
        out.mTextureAlpha = false;
        break;
    default: break;
    }
    return out;
}
