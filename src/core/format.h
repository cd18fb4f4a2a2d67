#pragma once

// The game's printf-style formatter. It reads and writes UTF-8 and adds the group form used for localised
// sentences: "%(%d%02d)s" formats the inner directives first and the string argument is a template whose
// markers %1 to %9 insert those values in whatever order the language needs.
//
// Arguments are typed (sFormatArg) and every write is bounded by the output size; a result that does not fit
// is cut at a whole UTF-8 character and always terminated.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "core/format_arg.h"

/// Which engine a text is formatted with; they share the syntax and differ in details (see StrFormat2).
enum class eFormatEngine : uint8_t
{
    Bytes,      ///< StrFormat: widths, precisions and the result count bytes
    CodePoints, ///< StrFormat2: they count code points; broken UTF-8 reads as '?'
};

/// Formats with the given engine into output (outputSize bytes, terminator included). A null output writes
/// nothing and measures. Returns the bytes written (Bytes) or code points written (CodePoints), terminator
/// excluded; in measure mode the length the whole result would have.
int32_t FormatText(eFormatEngine engine, char* output, size_t outputSize, const char* format,
                   std::span<const sFormatArg> args);

/// First engine. Returns the bytes written.
inline int32_t StrFormatV(char* output, size_t outputSize, const char* format, std::span<const sFormatArg> args)
{
    return FormatText(eFormatEngine::Bytes, output, outputSize, format, args);
}

template <typename... A>
int32_t StrFormat(char* output, size_t outputSize, const char* format, const A&... args)
{
    const sFormatArg list[] = {sFormatArg(), sFormatArg(args)...};
    return StrFormatV(output, outputSize, format, std::span<const sFormatArg>(list + 1, sizeof...(A)));
}

template <size_t N, typename... A>
int32_t StrFormat(char (&output)[N], const char* format, const A&... args)
{
    return StrFormat(static_cast<char*>(output), N, format, args...);
}

/// Measure mode: the length in bytes of the result, nothing written.
template <typename... A>
int32_t StrFormat(std::nullptr_t, const char* format, const A&... args)
{
    return StrFormat(static_cast<char*>(nullptr), 0, format, args...);
}

/// Second engine: counts code points, no thousands grouping, octal for %o, %F writes nothing. Returns the code
/// points written.
template <typename... A>
int32_t StrFormat2(char* output, size_t outputSize, const char* format, const A&... args)
{
    const sFormatArg list[] = {sFormatArg(), sFormatArg(args)...};
    return FormatText(eFormatEngine::CodePoints, output, outputSize, format,
                      std::span<const sFormatArg>(list + 1, sizeof...(A)));
}

template <size_t N, typename... A>
int32_t StrFormat2(char (&output)[N], const char* format, const A&... args)
{
    return StrFormat2(static_cast<char*>(output), N, format, args...);
}

/// Process-wide number separators of the first engine (',' and '.' unless changed).
void SetNumberSeparators(int32_t thousandsSeparator, int32_t decimalPoint);
int32_t GetThousandsSeparator();
int32_t GetDecimalPoint();
