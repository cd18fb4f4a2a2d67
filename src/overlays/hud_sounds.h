#pragma once
// The HUD's cues, queued on the sound manager at full volume; nothing while no sound manager runs.

#include "audio/manager/front_end_sounds.h"

void PlayHudSound(Audio::eFrontEndSound cue);

/// Where the cues go instead of the sound manager; null restores it. Tests listen here.
using HudSoundSink = void (*)(Audio::eFrontEndSound cue);
void SetHudSoundSink(HudSoundSink sink);
