#pragma once
// What the race flow calls of the sound: start-up and shut-down of the sound manager, race load and unload,
// and once per race step the hand-over of the bikes and of the views that listen (each view's camera).
// The sound only reads the race: it draws no random numbers and changes nothing that the simulation reads,
// so a race steps the same with sound on or off.

#include "audio/manager/audio_snapshot.h"
#include "audio/manager/front_end_sounds.h"
#include "audio/manager/sound_manager.h"

#include <span>
#include <string>

class RaceBikeList;
class cPartsCatalogue;
class cRaceBike;

namespace RaceSound
{

/// Creates the sound manager and reads the event files of `config.mFolder`. Trouble (no device, files
/// missing) is reported once through the config's report and leaves the game silent.
void StartUp(const Audio::sSoundManagerConfig& config);
/// Stops the audio thread and deletes the manager; nothing when none exists.
void ShutDown();

/// Race set-up, once the bikes exist: the race sounds for that many views (1..4), with the sound boxes of
/// the track in `trackFolder` when it has them. On a championship circuit every engine distorts by the
/// circuit's fixed settings.
void LoadRace(int viewCount, const std::string& trackFolder, bool championshipCircuit);
/// Race end by any road.
void UnloadRace();
/// Front end entered: the audio thread rests until the next Update.
void Pause();

/// Once per race step from the start on: when no music plays or waits, the next race track is asked for,
/// so that the race music plays continuously.
void KeepMusicPlaying();

/// A moving trackside object's sounds, by its name among the sound database's moving assets, once the
/// race is loaded: the index that MoveAsset takes, or -1 when it has none.
int AddMovingAsset(const char* name);
/// Where that object is now; once per step while it moves.
void MoveAsset(int index, const Vector3& position);

/// A race cue (a start beep) at full volume, heard by every view.
void PlayCue(Audio::eFrontEndSound cue);

/// The sound's view of one bike, from the race's state after a step. A custom street bike's engine note
/// distorts by the parts fitted to it, as `catalogue` (the game's own when not given) lists them.
Audio::sAudioBike DescribeBike(const cRaceBike& bike, const cPartsCatalogue* catalogue);
Audio::sAudioBike DescribeBike(const cRaceBike& bike);
/// Once per race step, after the bikes have moved: `views` are the cameras, one per race view. `paused`
/// holds the race sounds (pause menu).
/// `ambience` is the crowd's mood and place; `rainy` a wet track.
void Update(const RaceBikeList& bikes, std::span<const Audio::sAudioView> views, bool paused,
            const Audio::sAudioAmbience& ambience, bool rainy);

} // namespace RaceSound
