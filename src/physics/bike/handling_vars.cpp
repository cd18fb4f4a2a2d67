#include "physics/bike/handling_vars.h"

#include <string>

const char* HandlingPath(const char* group, const char* name)
{
    return TweakVar::KeepName(std::string(group) + name);
}

sPhysBikeTweakVars gPhysBikeTweakVars;
