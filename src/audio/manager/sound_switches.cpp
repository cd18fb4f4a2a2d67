#include "audio/manager/sound_switches.h"

#include "tweak/enum_tweak_variable.h"

namespace Audio
{

namespace
{

struct sSoundSwitches
{
    BoolTweakVariable mEnableSound{true, "sound/EnableSound"};
    BoolTweakVariable mEnableStreams{true, "sound/EnableStreams"};
};
sSoundSwitches gSwitches;

} // namespace

bool SoundEnabled()
{
    return gSwitches.mEnableSound.Value();
}

bool StreamsEnabled()
{
    return gSwitches.mEnableStreams.Value();
}

} // namespace Audio
