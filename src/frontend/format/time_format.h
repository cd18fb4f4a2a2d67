#pragma once
// Race times, lap times, gaps and countdowns from game ticks (1/60 s), and the letter case of menu texts in
// languages other than English. Every routine writes into a caller's buffer of outSize bytes.

#include <cstddef>
#include <cstdint>

inline constexpr int32_t kTicksPerSecond = 60;

namespace TimeFormatFlags
{
constexpr uint32_t kNoTime = 0x1;     ///< FormatRaceTime: dashes in place of a time
constexpr uint32_t kPlusAtZero = 0x1; ///< FormatTimeDifference: "+" for a zero gap
constexpr uint32_t kMinusAtZero = 0x2;
} // namespace TimeFormatFlags

/// Minutes, a colon and seconds with the given decimals ("1:01.02"); a negative time or flag 1 gives dashes.
void FormatRaceTime(char* out, size_t outSize, int32_t ticks, int32_t decimals, uint32_t flags);
/// Seconds alone up to one minute ("1.50"), else as FormatRaceTime.
void FormatSeconds(char* out, size_t outSize, int32_t ticks, int32_t decimals);
/// A signed gap ("+2.50", "-1:11.50"; a zero gap by the flags "+", "-" or a blank).
void FormatTimeDifference(char* out, size_t outSize, int32_t ticks, int32_t decimals, uint32_t flags);

/// In place: first letter upper case, the rest lower case (ASCII letters only), except in English.
void FixTextCaseForLanguage(char* text);
/// In place: every ASCII letter upper case, except in English.
void UpperCaseForLanguage(char* text);
/// The same with the language name given.
void FixTextCase(char* text, const char* languageName);
void UpperCase(char* text, const char* languageName);
