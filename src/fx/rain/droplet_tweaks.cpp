#include "fx/rain/droplet_tweaks.h"

#include <cstring>

namespace
{
constexpr const char* kNames[kDropletParamCount] = {
    "gravity",    "windage",   "upness",    "inertia", "freq",        "speed_freq", "size",     "size_rand",
    "size_big",   "big_freq",  "big_alpha", "alpha",   "alpha_rand",  "stretch",    "tilt_off", "fadeout",
    "fade_speed", "fade_fast", "splatter",  "spray",   "spray_focus", "spray_size"};
constexpr float kMax[kDropletParamCount] = {0.01f, 0.2f, 0.2f,   1.0f,  1.0f, 1.0f, 1.0f, 1.0f, 20.0f, 1.0f, 1.0f,
                                            1.0f,  1.0f, 200.0f, 50.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,  1.0f, 10.0f};

using Defaults = std::array<float, kDropletParamCount>;
// Columns as in sDropletParams, one row per kind of camera.
constexpr Defaults kNormal = {0.001f, 0.035f, 0.0f,  0.0012f, 0.0045f, 0.0004f, 0.05f, 0.5f, 3.0f, 0.0f, 0.5f,
                              1.0f,   0.75f,  20.0f, 0.0f,    0.2465f, 0.0025f, 0.0f,  0.0f, 0.1f, 1.0f, 0.2f};
constexpr Defaults kCockpit = {0.0003f, 0.2f,   0.11f,  0.0002f, 0.005f, 0.0614f, 0.06f,   1.0f, 5.5f, 0.1f, 0.25f,
                               1.0f,    0.125f, 46.73f, 0.0f,    0.989f, 0.004f,  0.0634f, 0.0f, 0.1f, 1.0f, 0.1f};
constexpr Defaults kTrackcam = {0.0053f, 0.0f,   0.0f, 0.0001f, 0.05f,   0.0f, 0.0248f, 0.2257f, 1.0f, 0.0f, 0.5f, 1.0f,
                                0.6069f, 40.99f, 5.0f, 0.0022f, 0.0025f, 0.0f, 0.1f,    1.0f,    1.0f, 0.1f};
constexpr Defaults kBikecam = {0.0001f, 0.0135f, 0.0001f, 0.0376f, 0.002f, 0.0119f, 0.0554f, 0.6673f,
                               3.0f,    0.0f,    0.5f,    1.0f,    0.0f,   13.66f,  1.0f,    0.7584f,
                               0.0005f, 0.0331f, 0.5f,    0.05f,   1.0f,   0.1f};
constexpr Defaults kWheelcam = {0.0002f, 0.0344f, 0.0f,  0.002f, 0.002f, 0.0188f, 0.0664f, 0.5f,    3.5f,  0.3f, 0.5f,
                                1.0f,    0.0653f, 50.0f, 0.0f,   0.103f, 0.0f,    0.0673f, 0.0555f, 0.05f, 1.0f, 0.05f};
constexpr Defaults kFrontend = {0.01f, 0.0f, 0.0996f, 0.0683f, 0.0f,   0.01f,  0.08f, 1.0f, 0.0f, 0.0f, 1.0f,
                                1.0f,  0.5f, 10.0f,   0.0f,    0.001f, 0.001f, 0.0f,  0.0f, 0.0f, 1.0f, 0.0f};

struct sDropletBlocks
{
    cDropletTweakBlock mNormal{"normal", kNormal};
    cDropletTweakBlock mCockpit{"cockpit", kCockpit};
    cDropletTweakBlock mTrackcam{"trackcam", kTrackcam};
    cDropletTweakBlock mBikecam{"bikecam", kBikecam};
    cDropletTweakBlock mWheelcam{"wheelcam", kWheelcam};
    cDropletTweakBlock mFrontend{"frontend", kFrontend};
};
sDropletBlocks gDropletBlocks;
sDropletSwitches gDropletSwitches;
} // namespace

cDropletTweakBlock::cDropletTweakBlock(const char* kind, const std::array<float, kDropletParamCount>& defaults)
{
    for (size_t i = 0; i < kDropletParamCount; ++i)
    {
        mPaths[i] = std::string("display/droplets/") + kind + "/" + kNames[i];
        mValues[i] = std::make_unique<FloatTweakVariable>(defaults[i], mPaths[i].c_str(), 0.0f, kMax[i]);
    }
}

cDropletTweakBlock::~cDropletTweakBlock() = default;

sDropletParams cDropletTweakBlock::Values() const
{
    float values[kDropletParamCount];
    for (size_t i = 0; i < kDropletParamCount; ++i)
        values[i] = mValues[i]->Value();
    sDropletParams params;
    std::memcpy(&params, values, sizeof(params));
    return params;
}

sDropletSwitches& DropletSwitches()
{
    return gDropletSwitches;
}

DropletParamTable CurrentDropletParams()
{
    const sDropletBlocks& b = gDropletBlocks;
    return {b.mNormal.Values(),  b.mCockpit.Values(),  b.mTrackcam.Values(),
            b.mBikecam.Values(), b.mWheelcam.Values(), b.mFrontend.Values()};
}

eDropletBlock DropletBlockForMode(int32_t mode)
{
    switch (mode)
    {
    case -1: return eDropletBlock::Frontend;
    case 0:
    case 1:
    case 2:
    case 20:
    case 21: return eDropletBlock::Normal;
    case 3:
    case 4: return eDropletBlock::Cockpit;
    case 6:
    case 9: return eDropletBlock::Trackcam;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16: return eDropletBlock::Bikecam;
    case 17:
    case 18: return eDropletBlock::Wheelcam;
    default: return eDropletBlock::None;
    }
}
