#include "overlays/hud_sounds.h"

#include "audio/manager/sound_manager.h"

namespace
{

HudSoundSink gSink = nullptr;

} // namespace

void PlayHudSound(Audio::eFrontEndSound cue)
{
    if (gSink)
        gSink(cue);
    else if (Audio::cSoundManager* manager = Audio::cSoundManager::Get())
        manager->QueueSound(int(cue), 1.0f);
}

void SetHudSoundSink(HudSoundSink sink)
{
    gSink = sink;
}
