#include "physics/bike/bike_shape_tuning.h"

#include <string>

namespace
{

const char* SpherePath(const char* group, const char* axis)
{
    return TweakVar::KeepName(std::string(group) + "/" + axis);
}

} // namespace

sCollSphereTweaks::sCollSphereTweaks(const char* group, float x, float y, float z, float r)
    : mX(x, SpherePath(group, "x"), -2.0f, 2.0f), mY(y, SpherePath(group, "y"), -2.0f, 2.0f),
      mZ(z, SpherePath(group, "z"), -2.0f, 2.0f), mR(r, SpherePath(group, "r"), 0.0f, 2.0f)
{
}

sBikeShapeTuning gBikeShapeTuning;
