#pragma once

// UTF-8 routines on NUL-terminated text. Code points are 32-bit signed values; a sequence is 1 to 6 bytes.
//
// Two decoders exist. The plain one (Utf8DecodeChar, Utf8NextChar) trusts the lead byte for the length of a
// sequence but never reads past the terminator. The checked one (Utf8DecodeCharChecked, Utf8NextCharChecked)
// also requires every following byte to be 10xxxxxx: at the first one that is not, it gives '?' and leaves the
// cursor on the offending byte. The second formatting engine reads with the checked decoder, everything else
// here with the plain one.
//
// Every routine that writes takes the size of its output (terminator included) and cuts at a whole character.

#include <cstddef>
#include <cstdint>

constexpr int32_t kUtf8Replacement = '?';

int32_t Utf8DecodeChar(const char* p);
int32_t Utf8NextChar(const char*& p);
int32_t Utf8DecodeCharChecked(const char* p);
int32_t Utf8NextCharChecked(const char*& p);
/// Steps p back one code point (never before start) and decodes it; 0 at the start.
int32_t Utf8PrevChar(const char*& p, const char* start);

/// Bytes of the sequence at p as its lead byte states them, cut at the terminator; 0 at the terminator.
int32_t Utf8CharSize(const char* p);
/// Bytes of the sequence that ends just before p, not reaching before start.
int32_t Utf8PrevCharSize(const char* p, const char* start);
/// Writes the encoding of codePoint (no terminator); returns its size, 1 to 6.
int32_t Utf8EncodeChar(char* buffer, int32_t codePoint);
int32_t Utf8EncodedSize(int32_t codePoint);

int32_t Utf8Length(const char* text);
/// Byte offset of the n-th code point (clamped to the end); a negative n counts back from the end.
int32_t Utf8ByteOffset(const char* text, int32_t n);
/// Bytes taken by the first n code points (at most the whole text).
int32_t Utf8PrefixBytes(const char* text, int32_t n);

int32_t Utf8CharAt(const char* text, int32_t n);
/// These three edit in place within a buffer of bufferSize bytes and return the change in bytes; an edit that
/// would not fit changes nothing and returns 0. n may be the index of the terminator; code point 0 set there
/// or anywhere cuts the text.
int32_t Utf8SetCharAt(char* text, size_t bufferSize, int32_t n, int32_t codePoint);
int32_t Utf8InsertChar(char* text, size_t bufferSize, int32_t n, int32_t codePoint);
int32_t Utf8DeleteChar(char* text, int32_t n);

/// First occurrence, or null; code point 0 finds the terminator.
const char* Utf8FindChar(const char* text, int32_t codePoint);
const char* Utf8FindLastChar(const char* text, int32_t codePoint);
const char* Utf8FindAnyOf(const char* text, const char* set);
const char* Utf8FindString(const char* text, const char* needle);
const char* Utf8FindStringNoCase(const char* text, const char* needle);

/// Compare code point by code point; the result is the difference of the first differing code points.
int32_t Utf8CompareN(const char* a, const char* b, int32_t n);
int32_t Utf8CompareNoCase(const char* a, const char* b);
int32_t Utf8CompareNoCaseN(const char* a, const char* b, int32_t n);

/// Case mapping of ASCII, Latin-1 and the Latin Extended-A pairs.
int32_t Utf8ToLower(int32_t codePoint);
int32_t Utf8ToUpper(int32_t codePoint);
/// Map a whole text in place. A code point whose other case is longer is left as it is when the text has no
/// room for it: the buffer is taken to be exactly the text and its terminator.
void Utf8ToLowerInPlace(char* text);
void Utf8ToUpperInPlace(char* text);

/// Splits text in place: the first call passes the text, later calls null to continue after the previous
/// token (one position for the whole process, not for use by two threads). Returns null at the end.
char* Utf8Tokenize(char* text, const char* delimiters);

/// Conversions; each returns the units written, terminator excluded, and always terminates (size > 0).
int32_t Latin1ToUtf8(char* output, size_t outputSize, const char* latin1);
int32_t Utf16ToUtf8(char* output, size_t outputSize, const char16_t* utf16);
int32_t Utf8ToLatin1(char* output, size_t outputSize, const char* text);
int32_t Utf8ToAscii(char* output, size_t outputSize, const char* text);
int32_t Utf8ToUtf16(char16_t* output, size_t outputUnits, const char* text);

/// Copies whole characters of text, at most maxBytes of them, into outputSize bytes (terminator included).
/// Returns the bytes copied.
int32_t Utf8CopyBounded(char* output, size_t outputSize, const char* text, size_t maxBytes = SIZE_MAX);
