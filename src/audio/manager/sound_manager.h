#pragma once
// The game's one sound manager. It owns the audio system and the audio thread; the game thread hands it a
// snapshot of the race once per step and queues its requests, and the thread plays everything from its own
// copies of the two. The game thread touches audio objects only while the thread is paused.
//
// With sound disabled every operation does nothing and no thread exists. With no audio device, or with the
// sound files missing, the manager runs on the silent back end or with silent events, reported once.

#include "audio/manager/audio_snapshot.h"
#include "audio/manager/sound_commands.h"
#include "platform/sound/sound_data.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace Audio
{

class cAudioSystem;
class cAudioEventPoolRegistry;
class cRaceSounds;
class cFrontEndSounds;
class cSoundDatabase;
class cSoundBoxSet;
class cStreamPlayer;

enum class eManagerState : int32_t
{
    Created = 0,
    BanksLoaded = 1,
    Idle = 2,
    RaceLoaded = 3,
};

/// What the thread is told to do; written only by the game thread.
enum class eThreadState : int32_t
{
    Pause = 0,
    Run = 1,
    Exit = 2,
};

struct sSoundManagerConfig
{
    bool mEnableSound = true;
    bool mTryDevice = true; ///< False: the silent back end from the start
    bool mEnableStreams = true;
    std::string mFolder;      ///< Folder of the event files and banks
    std::string mSaveFolder;  ///< Where the live-tuned database is saved (the home folder, never the data)
    std::string mMusicFolder; ///< Folder of the music streams, ending with a slash
    /// Trouble (no device, sound files missing), once per kind. May be null.
    void (*mReport)(const char* text, void* user) = nullptr;
    void* mReportUser = nullptr;
};

class cSoundManager
{
public:
    static constexpr const char* kEventFiles[] = {"frontend.evt", "race.evt"};

    explicit cSoundManager(const sSoundManagerConfig& config);
    /// Stops the thread and waits for it, then deletes the race sounds and the audio system.
    ~cSoundManager();
    cSoundManager(const cSoundManager&) = delete;
    cSoundManager& operator=(const cSoundManager&) = delete;

    /// The manager while one exists, else null.
    static cSoundManager* Get();

    bool IsEnabled() const { return mConfig.mEnableSound; }
    /// True when nothing can be heard: no device, or sound disabled.
    bool IsSilent() const;
    eManagerState State() const { return mState; }

    /// Reads the event files, then the sound database of the same folder; a missing or damaged file leaves
    /// its sounds silent (the database its defaults) and is reported once. False when any file failed.
    bool LoadSoundBanks();
    /// Once per game step: takes the snapshot and lets the thread run (starting it on the first call).
    void SyncGameState(const sAudioSnapshot& snapshot);
    /// Front end entered: the thread pauses and the race listeners go.
    void PauseAll();
    /// Race set-up: the vehicle, tyre, wind and ambient sounds for a race seen by `viewCount` views (1..4),
    /// and the text of the track's sound-box file (empty when it has none): its static sounds and reverb
    /// zones. `practice` plays the practice ambience in place of the race's.
    void LoadTrack(int viewCount, std::string_view soundBoxes = {}, bool practice = false);
    void UnloadRace();
    /// Leaving a race by any road: unloads it when one is loaded.
    void EndRace();

    /// A front-end or race cue sound by id (eFrontEndSound), at `volume` 0..1.
    void QueueSound(int id, float volume);
    /// QueueSound at the front-end volume.
    void PlaySound(int id, float volume);
    /// Music or another stream from the music folder, by name without ".ogg", of a kind of eStreamKind.
    void PlayStream(const char* name, int kind);
    /// Selector 5 stops the second stream slot, any other the first.
    void StopStream(int selector);
    /// True while a stream waits to be played, or the selected slot (5 the second, any other the first)
    /// plays one. False with streams off.
    bool IsStreamPending(int selector);
    /// A moving trackside object's sounds, by its name in the database's moving assets, for the loaded
    /// race: the group's index, or -1 without a race, with sound off or for an empty name. The audio thread
    /// rests until the next SyncGameState.
    int AddMovingAssetSound(const char* name);
    /// Moves that group; an index that names none is ignored.
    void QueueAssetSound(int index, const Vector3& position);
    void StartLoop(int cue, float value);
    void StopLoop(int cue);

    /// Stops the thread's updates and returns once the thread is idle: from then until the next
    /// SyncGameState it touches no audio object.
    void PauseThread();
    /// Audio updates run so far (for tests and the log).
    uint64_t UpdateCount() const { return mUpdates.load(); }
    /// The front-end volume, 0..1.
    void SetFrontEndVolume(float volume) { mFrontEndVolume = volume; }
    /// The player's front-end music level, 0..1, which the menus' music plays at.
    void SetFrontEndMusicLevel(float level) { mFrontEndMusicLevel.store(level); }
    const cSoundDatabase* Database() const { return mDatabase.get(); }
    /// The audio thread's stream player; read it only while the thread is paused. Null with streams off.
    const cStreamPlayer* Streams() const { return mStreams.get(); }

private:
    void ThreadMain();
    void UpdateAudioThread(float dt);
    void ProcessCommands();
    void Push(const sSoundCommand& command);
    /// Queues a command that carries an id and a value, when sound is on.
    void PushIdCommand(eSoundCommand kind, int id, float value = 0.0f);
    void Report(const std::string& text) const;
    /// The reverb of the whole mix follows the first listener: a zone's preset inside it, the ambience
    /// preset elsewhere in a race, off outside one.
    void UpdateReverb();
    /// The database's buttons: a save on this thread, then every button cleared.
    void UpdateDatabaseControls();

    sSoundManagerConfig mConfig;
    eManagerState mState = eManagerState::Created;
    float mFrontEndVolume = 1.0f;
    std::atomic<float> mFrontEndMusicLevel{1.0f};

    std::mutex mProxyLock; ///< Guards the game-side snapshot, its dirty flag and the game-side queue
    sAudioSnapshot mGameSnapshot;
    bool mSnapshotDirty = false;
    sSoundCommandQueue mGameQueue;
    sAudioSnapshot mThreadSnapshot;
    sSoundCommandQueue mThreadQueue;

    std::unique_ptr<cAudioSystem> mSystem;
    std::unique_ptr<cAudioEventPoolRegistry> mPools;
    std::unique_ptr<cFrontEndSounds> mFrontEnd;
    std::unique_ptr<cRaceSounds> mRace;
    std::unique_ptr<cSoundDatabase> mDatabase;
    std::unique_ptr<cSoundBoxSet> mBoxes;
    std::unique_ptr<cStreamPlayer> mStreams;
    Sound::sReverbProperties mAmbienceReverb;
    Sound::sReverbProperties mAppliedReverb; ///< Audio thread: what the mix has now
    bool mReverbApplied = false;
    bool mFilesReported = false; ///< A missing or damaged sound file has been reported

    std::thread mThread;
    std::atomic<eThreadState> mThreadState{eThreadState::Pause};
    // A pause is a numbered request: the thread echoes the number only after a pass in which it saw the
    // pause state and did no work, so an echo left from before the request cannot be taken for it.
    std::atomic<uint32_t> mPauseRequest{0};
    std::atomic<uint32_t> mPauseAck{0};
    std::atomic<uint64_t> mUpdates{0};
    std::array<std::atomic<int32_t>, 2> mSlotKinds{}; ///< What each stream slot plays, for the game thread
    std::atomic<bool> mStreamInFlight{false};         ///< A play command left the queue and has not been played yet
};

} // namespace Audio
