#pragma once
// The named values of the sound database's records, with their ranges and defaults, in file order. The
// reader, the writer and the live settings all walk these tables, so the three cannot disagree.

#include "audio/manager/sound_database.h"

#include <span>

namespace Audio
{

struct sValueField
{
    const char* mName;
    float mLow;
    float mHigh;
    float mDefault;
};

std::span<const sValueField> EngineFields();        ///< By eEngineValue
std::span<const sValueField> PatchPitchFields();    ///< By ePatchPitch
std::span<const sValueField> PatchVolumeFields();   ///< By ePatchVolume
std::span<const char* const> CollisionEventNames(); ///< By eCollisionEvent
std::span<const char* const> MasterVolumeNames();   ///< By eMasterVolume
std::span<const char* const> ProfileVolumeNames();  ///< By eProfileVolume
std::span<const char* const> DistanceNames();       ///< Engine min, max, surface min, max

} // namespace Audio
