#pragma once
// The settings-line format of korvan.cfg and of other settings files: one "path = value" per line,
// "#" starts a comment unless it is followed by "!" (an annotation). Command-line words use the same
// form and lock the variables they set.
#include <string>
#include <string_view>

namespace TweakVar
{

/// Lines hold at most this many characters; the rest of a longer line is dropped.
inline constexpr size_t kMaxSettingsLine = 1023;

/// Applies one assignment line. Blanks end the key; the value starts after the "=" and its blanks.
/// Returns false when the line names no variable (or has no "=").
bool ParseSettingsLine(std::string_view line, bool markSave, bool lock);
/// Applies every line of a settings text. Returns the number (from 1) of the first line that holds
/// more than blanks and a comment but sets no variable, or 0 when every such line set one.
int ReadSettingsLines(std::string_view text, bool markSave);
/// Applies the settings file at path (a path of the file library, such as "exe|korvan.cfg"); false
/// when it cannot be read. Start-up loads korvan.cfg with markSave true, after ApplyCommandLine.
bool LoadSettingsFile(const std::string& path, bool markSave);

/// The settings text of every variable (all) or of those marked for saving, in table order; filter is
/// an annotation kind letter, or -1 for every kind.
std::string FormatSettings(bool all, int filter = -1);
/// Writes FormatSettings to path, beside the old file and renamed over it; false when it cannot be
/// written (nothing is reported).
bool SaveSettingsFile(const std::string& path, bool all, int filter = -1);

/// The whole file at path through the file library; false (quietly) when it cannot be opened.
bool ReadWholeFile(const char* path, int flags, std::string& text);
/// Writes text to path, beside the old file and renamed over it; false (quietly) on any failure.
bool WriteWholeFile(const char* path, std::string_view text);

/// Applies the words of the command line after the program name, except those that begin with "-":
/// each is a settings line that locks its variable.
void ApplyCommandLine(int argc, const char* const* argv);

/// With verbose on, settings lines and tuning entries that change nothing are reported on stderr.
void SetVerbose(bool verbose);
bool IsVerbose();

} // namespace TweakVar
