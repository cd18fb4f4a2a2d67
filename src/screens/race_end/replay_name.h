#pragma once
// The name under which the race's replay is offered for saving: the rider's or profile's name, the
// track's location, the day and the month. The name becomes a folder entry on disk and may come from
// another player, so it is made safe before it is used.
#include <cstddef>
#include <cstdint>

/// Characters of a replay name, without the terminator.
inline constexpr size_t kReplayNameChars = 39;
inline constexpr size_t kReplayNameSize = kReplayNameChars + 1;

/// Whether a replay of that name exists already.
using ReplayNameTakenFn = bool (*)(const char* name);

/// In place: path separators, the mount bar, control characters and a leading dot become '_'.
void MakeReplayNameSafe(char* name);
/// Shortens text in place one character at a time from the end, a '.' standing for what was cut, until
/// fits(text) holds or only the dot is left. A text that fits stays as it is.
void ShortenWithDot(char* text, size_t size, bool (*fits)(const char* text));
/// out (kReplayNameSize bytes) = the name part cut to leave room for "-LOCATION-DAYMONTH-Kv" (the
/// location's first blank made '_'), then "(2)", "(3)", ... after the suffix while taken says so (null
/// for no check). The result never exceeds kReplayNameChars and is safe.
void ComposeReplayName(char* out, const char* namePart, const char* location, int32_t day, const char* month,
                       ReplayNameTakenFn taken);

/// Rebuilt at every session start from the race, the profiles, the track and the local date.
void BuildDefaultReplayName();
const char* DefaultReplayName();
