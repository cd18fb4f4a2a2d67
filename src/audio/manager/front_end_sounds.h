#pragma once
// The sounds that the game asks for by id: menu cues, the race's start beeps and the HUD's cues, played as
// fire-and-forget copies, and the loop cue.

#include "audio/objects/audio_event_pool.h"
#include "audio/objects/audio_object_event.h"

#include <array>

namespace Audio
{

class cAudioSystem;

enum class eFrontEndSound : int32_t
{
    Select = 0,
    Back = 1,
    Move = 2,
    Refuse = 3,
    StartBeep = 4,
    StartGo = 5,
    PointsTick = 6, ///< A stunt scores; also the helmets' second chime
    PointsBank = 7, ///< Stunt points go to the total; also the dark red helmet
    PointsDrop = 8, ///< A stunt ends unbanked, or a challenge loses time
    HelmetBlue = 9,
    HelmetGrey = 10,
    Countdown = 11, ///< Each second of a deadline's last seconds
    BusyShown = 12, ///< The busy indicator comes up
    BusyHidden = 13,
    Count
};

class cFrontEndSounds
{
public:
    /// Adds its players to the system's tree; the pool registry must exist.
    explicit cFrontEndSounds(cAudioSystem& system);
    ~cFrontEndSounds();
    cFrontEndSounds(const cFrontEndSounds&) = delete;
    cFrontEndSounds& operator=(const cFrontEndSounds&) = delete;

    /// Ids outside the table are ignored.
    void Play(int id, float volume);
    void StartLoop(int cue);
    void StopLoop();
    /// Stops what the race started (the cue copies and the loop).
    void StopRaceCues();

private:
    cAudioSystem& mSystem;
    std::array<EventName, size_t(eFrontEndSound::Count)> mNames;
    cAudioObjectEventOneShot* mMenuPlayer; ///< Owned by the tree
    cAudioObjectEventOneShot* mCuePlayer;  ///< Owned by the tree
    cAudioObjectEvent* mLoop;              ///< Owned by the tree
};

} // namespace Audio
