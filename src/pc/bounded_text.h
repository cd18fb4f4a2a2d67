#pragma once

#include <cstdarg>
#include <cstddef>

/// printf into out, cut to fit at a whole UTF-8 character; returns the length written.
size_t FormatBounded(char* out, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
size_t FormatBoundedV(char* out, size_t size, const char* format, va_list args);

/// Copies text into out, cut to fit at a whole UTF-8 character.
size_t CopyBounded(char* out, size_t size, const char* text);

/// Moves the end of a text of length bytes back to the start of a character that is cut; returns the
/// new length.
size_t CutAtCharacter(const char* text, size_t length);

/// ASCII comparison without regard to case; count limits the bytes compared (as in a prefix test).
bool EqualNoCase(const char* a, const char* b);
bool EqualNoCase(const char* a, const char* b, size_t count);
