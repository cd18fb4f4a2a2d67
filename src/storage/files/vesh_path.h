#pragma once
// The path grammar of the file library: mount name, optional options in parentheses, a bar, and the
// path within the mount ("save(noassert)|Player 1"). A text without a bar belongs to the empty mount.

#include <cstddef>
#include <string_view>

constexpr size_t kVesPathSize = 256;    ///< Translated paths, terminator included
constexpr size_t kVesOptionsSize = 128; ///< Option lists: NUL-separated entries, then an empty one
constexpr size_t kVesMountNameSize = 64;

/// The mount name of a path as the registry looks it up.
std::string_view VesMountName(const char* path);

/// Splits a path into the path within the mount, the option list and the mount name. Every output is
/// cut to its size; the option list keeps only whole entries that fit.
void VesParsePath(const char* path, char* rest, size_t restSize, char* options, char* name, size_t nameSize);

/// Looks a name up in an option list: the value after "=", the digits after the name ("hash7"), the
/// empty text of a bare name, or null when absent. A null name finds the last entry without "=".
const char* VesFindOption(const char* options, const char* name);
/// 0 when absent, 1 for a bare name, else the value with automatic base (decimal, 0x/0X hex, 0 octal).
int VesOptionInt(const char* options, const char* name);
/// Whether "noassert" silences reports in this option list ("noassert=0" does not).
bool VesOptionsQuiet(const char* options);

/// Copies at most size - 1 bytes of text and terminates; a cut never splits a UTF-8 character.
/// Returns the number of bytes copied.
size_t VesCopyText(char* out, size_t size, std::string_view text);

/// The id of a file name: the part after its last "/" or "\" (the whole text without one).
const char* VesFileName(const char* path);
