#pragma once
// Wraps a game effect (IEffect) as an effect that the mixer can run in a voice's chain.

#include "platform/sound/event_system.h"

#include <FAPO.h>

namespace Sound
{

/// A new effect object with one reference, which the caller gives up once a voice holds it. `Bind` changes
/// the game effect it runs; null lets the sound pass unchanged. When `Bind` returns, the mixer no longer
/// runs the effect bound before.
FAPO* CreateMixerEffect();
void BindMixerEffect(FAPO* effect, IEffect* inner);

} // namespace Sound
