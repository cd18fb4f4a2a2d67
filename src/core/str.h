#pragma once

// Routines on NUL-terminated byte strings. Copies and appends take the destination size (terminator
// included) and cut at a whole UTF-8 character.

#include <cstddef>
#include <cstdint>

int32_t StrLength(const char* text); ///< Bytes before the terminator; null counts as empty
/// Byte-wise comparison of unsigned characters; null counts as the empty text.
int32_t StrCompare(const char* a, const char* b);
int32_t StrCompareN(const char* a, const char* b, size_t n);

/// Copies the whole text when it fits, else as much as fits. Returns the bytes copied.
int32_t StrCopy(char* destination, size_t destinationSize, const char* source);
template <size_t N>
int32_t StrCopy(char (&destination)[N], const char* source)
{
    return StrCopy(destination, N, source);
}
/// Copies at most n - 1 bytes and always terminates: n is the size of the destination.
int32_t StrCopyN(char* destination, const char* source, size_t n);
/// Copies at most n bytes; terminates only when fewer than n were copied (fixed-width fields).
void StrCopyMax(char* destination, const char* source, size_t n);
/// Appends as much as fits into a destination of destinationSize bytes. Returns the bytes appended.
int32_t StrAppend(char* destination, size_t destinationSize, const char* source);
template <size_t N>
int32_t StrAppend(char (&destination)[N], const char* source)
{
    return StrAppend(destination, N, source);
}
/// Appends at most n bytes of source, within destinationSize, and terminates.
int32_t StrAppendN(char* destination, size_t destinationSize, const char* source, size_t n);
/// A copy in a new operator new[] buffer; null gives null.
char* StrDup(const char* text);

bool IsDigit(int32_t c);
bool IsAsciiAlpha(int32_t c);
bool IsAlnum(int32_t c);
bool IsPrintableAscii(int32_t c); ///< 32 to 126
bool IsSpace(int32_t c);          ///< 9 to 13 and 32
/// True when every code point is a digit, '.' or a space; an empty text is numeric.
bool IsNumericText(const char* text);

/// Reads an integer: spaces and tabs, a sign, then digits of base (0 picks 8, 10 or 16 from the text). A
/// value above 2147483647 gives 2147483647. end (may be null) receives the position after the number.
int32_t StrToInt(const char* text, const char** end, int32_t base);
/// h = h * 31 + byte (bytes as signed values), ASCII letters folded to lower case when asked; low 31 bits.
int32_t StrHash(const char* text, bool foldCase);

const char* SkipSpaces(const char* text);
const char* SkipSlashes(const char* text); ///< over '\' and '/'
const char* FindSlash(const char* text);   ///< to the next '\' or '/', or the terminator

void MemCopy(void* destination, const void* source, size_t bytes);
/// Copies backwards when the destination starts inside the source, so overlapping ranges move intact.
void MemMove(void* destination, const void* source, size_t bytes);
int32_t MemCompare(const void* a, const void* b, size_t bytes);
void MemSet(void* destination, uint8_t value, size_t bytes);
/// Repeats a 32-bit pattern over bytes, keeping its byte phase with the address: the byte at an address a
/// is byte (a mod 4) of the pattern in memory order.
void MemFill32(void* destination, uint32_t pattern, size_t bytes);
