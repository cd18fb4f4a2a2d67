#pragma once
// The racing bike's collision shape.
#include "tweak/tweak.h"

/// One collision sphere of the bike's body, in bike axes (metres).
struct sCollSphereTweaks
{
    sCollSphereTweaks(const char* group, float x, float y, float z, float r);

    FloatTweakVariable mX;
    FloatTweakVariable mY;
    FloatTweakVariable mZ;
    FloatTweakVariable mR;
};
inline constexpr int kBikeCollSphereCount = 10;

struct sBikeShapeTuning
{
    IntTweakVariable mCollNumSpheres{6, "/bike/code/coll/num_spheres", 0, 10};
    FloatTweakVariable mCollWidth{0.24f, "/bike/code/coll/width", 0.0f, 10.0f};
    FloatTweakVariable mCollLength{2.42f, "/bike/code/coll/length", 0.0f, 10.0f};
    FloatTweakVariable mCollHeight{1.819f, "/bike/code/coll/height", 0.0f, 10.0f};
    BoolTweakVariable mCollActivate{false, "/bike/code/coll/activate"};
    /// The body spheres, read in order for the first "/bike/code/coll/num_spheres" of them.
    sCollSphereTweaks mSpheres[kBikeCollSphereCount] = {
        {"bike/code/coll/sphere/0", 0.0f, 0.41f, -0.4848f, 0.15f},
        {"bike/code/coll/sphere/1", 0.0f, 0.7273f, -1.0909f, 0.2121f},
        {"bike/code/coll/sphere/2", 0.0f, 0.6667f, -0.6061f, 0.2424f},
        {"bike/code/coll/sphere/3", 0.0f, 0.7879f, -0.1818f, 0.2424f},
        {"bike/code/coll/sphere/4", 0.0f, 0.4242f, -0.9091f, 0.15f},
        {"bike/code/coll/sphere/5", 0.0f, 0.9091f, -1.4545f, 0.1818f},
        {"bike/code/coll/sphere/6", 0.0f, 0.0f, 0.0f, 0.0f},
        {"bike/code/coll/sphere/7", 0.0f, 0.0f, 0.0f, 0.0f},
        {"bike/code/coll/sphere/8", 0.0f, 0.0f, 0.0f, 0.0f},
        {"bike/code/coll/sphere/9", 0.0f, 0.0f, 0.0f, 0.0f},
    };
};

extern sBikeShapeTuning gBikeShapeTuning;
