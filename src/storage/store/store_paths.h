#pragma once
// Path helpers of the Store layer, on UTF-8 paths where "/" and "\" both separate components.

#include <string>

namespace Store
{

bool IsUncPath(const std::string& path);      ///< Begins with two slashes or two backslashes
bool HasDriveLetter(const std::string& path); ///< An ASCII letter, then ":"
/// UNC, drive letter, or a leading separator.
bool IsAbsolutePath(const std::string& path);
bool EndsWithSeparator(const std::string& path);
/// Inserts the separator in front of a relative path.
std::string MakeRooted(const std::string& path, char separator);
/// Replaces a trailing separator of the other kind, or appends one when there is none.
std::string EnsureTrailingSeparator(const std::string& path, char separator);
/// The text up to and including the last separator; empty when there is none.
std::string DirectoryPart(const std::string& path);
std::string ConvertSeparators(const std::string& path, char separator);

} // namespace Store
