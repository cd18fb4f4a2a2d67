#include "frontend/menu/menu_sounds.h"

#include "audio/manager/front_end_sounds.h"
#include "audio/manager/sound_manager.h"

void PlayMenuSound(eMenuSound sound)
{
    Audio::cSoundManager* manager = Audio::cSoundManager::Get();
    if (!manager)
        return;
    Audio::eFrontEndSound cue = Audio::eFrontEndSound::Move;
    switch (sound)
    {
    case eMenuSound::Accept: cue = Audio::eFrontEndSound::Select; break;
    case eMenuSound::Back: cue = Audio::eFrontEndSound::Back; break;
    case eMenuSound::Previous:
    case eMenuSound::Next:
    case eMenuSound::Step: cue = Audio::eFrontEndSound::Move; break;
    case eMenuSound::Refuse: cue = Audio::eFrontEndSound::Refuse; break;
    case eMenuSound::BusyShown: cue = Audio::eFrontEndSound::BusyShown; break;
    case eMenuSound::BusyHidden: cue = Audio::eFrontEndSound::BusyHidden; break;
    }
    manager->PlaySound(int(cue), 1.0f);
}
