#pragma once
// The two audio switches of the settings file and the command line.

namespace Audio
{

/// "sound/EnableSound": all sound. Off, every sound-manager operation does nothing and no audio thread exists.
bool SoundEnabled();
/// "sound/EnableStreams": music and the other streams.
bool StreamsEnabled();

} // namespace Audio
