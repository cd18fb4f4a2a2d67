#include "physics/bike/handling_vars.h"

#include <string>

const char* HandlingPath(const char* group, const char* name)
{
    return TweakVar::KeepName(std::string(group) + name);
}

namespace
{

// The folders of the handling set and of the computer riders' tuning; they hold nothing to tune.
ReadOnlyDirectoryTweakVariable gHandlingFolder{true, "/bike/BaseHandling/"};
ReadOnlyDirectoryTweakVariable gAiFolder{true, "/ai/"};

} // namespace

sPhysBikeTweakVars gPhysBikeTweakVars;
