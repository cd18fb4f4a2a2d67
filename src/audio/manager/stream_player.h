#pragma once
// Music and other long sounds, streamed from Ogg Vorbis files in two slots outside the event system. The
// audio thread opens, starts and restarts them; the game asks through the sound manager's commands.

#include "platform/sound/event_system.h"

#include <array>
#include <memory>
#include <string>

namespace Audio
{

class cSoundDatabase;

enum class eStreamKind : int32_t
{
    None = 0,
    RaceMusic = 1,     ///< A shuffled race track when no name is given; the next one when it ends
    OneTime = 2,       ///< Released when it ends
    FrontEndMusic = 3, ///< Loops without a gap
    Video = 4,         ///< A video's soundtrack; released when it ends
    SecondVideo = 5,   ///< The only kind of the second slot
};

class cStreamPlayer
{
public:
    static constexpr int kRaceTracks = 10; ///< "track01" to "track10"

    /// `folder` ends with a slash; the database gives the master music volumes (may be null).
    cStreamPlayer(Sound::cEventSystem& events, std::string folder, const cSoundDatabase* database);
    ~cStreamPlayer();
    cStreamPlayer(const cStreamPlayer&) = delete;
    cStreamPlayer& operator=(const cStreamPlayer&) = delete;

    /// Starts opening "<folder><name>.ogg" in the kind's slot, ending what the slot played. The
    /// attract sequence's logo names play nothing. A missing file leaves the slot idle.
    void Play(const std::string& name, eStreamKind kind);
    /// Selector 5 stops the second slot, any other the first.
    void Stop(int selector);
    /// Once per audio update: starts what has opened and moves on what has ended. `raceMusic` and
    /// `frontEndMusic` are the player's music levels, 0..1; while `busy` (the game is held) every stream
    /// fades out.
    void Update(float raceMusic = 1.0f, bool busy = false, float frontEndMusic = 1.0f);
    float Fade() const { return mFade; }
    /// What the slot plays: its kind, None when idle.
    eStreamKind Kind(int slot) const { return mSlots[size_t(slot)].mKind; }
    bool IsPlaying(int slot) const;

private:
    struct sSlot
    {
        std::string mName;
        eStreamKind mKind = eStreamKind::None;
        std::unique_ptr<Sound::cStream> mStream;
    };

    void Release(sSlot& slot);
    float Volume(eStreamKind kind, float raceMusic, float frontEndMusic) const;
    std::string NextRaceTrack();

    Sound::cEventSystem& mEvents;
    std::string mFolder;
    const cSoundDatabase* mDatabase;
    std::array<sSlot, 2> mSlots;
    std::array<bool, kRaceTracks> mPlayed{};
    int mLastTrack = -1;
    float mFade = 1.0f;              ///< Of every stream, 0..1
    uint32_t mShuffle = 0x2545f491u; ///< The player's own generator: the race's are never drawn from
};

} // namespace Audio
