#pragma once
// Turns a described set of sounds into one event file and the one bank it names.

#include "platform/sound/sound_data.h"
#include "sounds/sound_desc.h"

#include <string>

struct sSoundFiles
{
    Sound::sEventFile mEvents;
    Sound::sBank mBank;
};

/// `bankName` is the bank's file name, as the event file names it.
sSoundFiles BuildSoundFiles(const sSoundSet& set, const std::string& bankName);
