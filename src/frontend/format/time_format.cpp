#include "frontend/format/time_format.h"

#include "core/format.h"
#include "pc/game_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
int32_t ClampDecimals(int32_t decimals)
{
    return std::clamp(decimals, 0, 6);
}

/// Rounds the seconds to the decimals shown (the formatter may cut a last digit off rather than round it);
/// a value that rounds up to 60 carries a minute.
double RoundSeconds(int32_t& minutes, float seconds, int32_t decimals)
{
    double scale = 1.0;
    for (int32_t i = 0; i < decimals; ++i)
        scale *= 10.0;
    double rounded = std::floor(double(seconds) * scale + 0.5) / scale;
    if (rounded >= 60.0)
    {
        ++minutes;
        rounded = std::max(0.0, rounded - 60.0);
    }
    return rounded;
}
} // namespace

void FormatRaceTime(char* out, size_t outSize, int32_t ticks, int32_t decimals, uint32_t flags)
{
    if (!out || outSize == 0)
        return;
    decimals = ClampDecimals(decimals);
    if (ticks < 0)
        flags |= TimeFormatFlags::kNoTime;
    if (flags & TimeFormatFlags::kNoTime)
    {
        char dashes[16] = "--:--";
        if (decimals > 0)
        {
            std::strcat(dashes, ".");
            for (int32_t i = 0; i < decimals; ++i)
                std::strcat(dashes, "-");
        }
        StrFormat(out, outSize, "%s", dashes);
        return;
    }
    const float seconds = float(ticks) * (1.0f / 60.0f);
    int32_t minutes = int32_t(double(seconds) * (1.0 / 60.0));
    float rest = seconds - float(minutes) * 60.0f;
    const double shown = RoundSeconds(minutes, rest, decimals);
    char format[32];
    if (decimals != 0)
        StrFormat(format, "%%d:%%0%d.%df", decimals + 3, decimals);
    else
        StrFormat(format, "%%d:%%02.0f");
    StrFormat(out, outSize, format, minutes, shown);
}

void FormatSeconds(char* out, size_t outSize, int32_t ticks, int32_t decimals)
{
    if (!out || outSize == 0)
        return;
    decimals = ClampDecimals(decimals);
    const float seconds = float(double(ticks) / 60.0);
    if (seconds > 60.0f)
    {
        FormatRaceTime(out, outSize, ticks, decimals, 0);
        return;
    }
    char format[16];
    StrFormat(format, "%%.%df", decimals);
    StrFormat(out, outSize, format, double(seconds));
}

void FormatTimeDifference(char* out, size_t outSize, int32_t ticks, int32_t decimals, uint32_t flags)
{
    if (!out || outSize == 0)
        return;
    decimals = ClampDecimals(decimals);
    const char* sign = " ";
    if (ticks > 0)
        sign = "+";
    else if (ticks < 0)
        sign = "-";
    else if (flags & TimeFormatFlags::kPlusAtZero)
        sign = "+";
    else if (flags & TimeFormatFlags::kMinusAtZero)
        sign = "-";
    const int64_t a = ticks < 0 ? -int64_t(ticks) : int64_t(ticks);
    int32_t minutes = int32_t(a / 3600);
    float seconds = float(a % 3600) * (1.0f / 60.0f);
    const double shown = RoundSeconds(minutes, seconds, decimals);
    char format[32];
    if (minutes == 0)
    {
        StrFormat(format, "%%s%%0%d.%df", decimals + 2, decimals);
        StrFormat(out, outSize, format, sign, shown);
    }
    else
    {
        // Two digits of seconds after the colon; without decimals there is no point to count in the width.
        StrFormat(format, "%%s%%d:%%0%d.%df", decimals ? decimals + 3 : 2, decimals);
        StrFormat(out, outSize, format, sign, minutes, shown);
    }
}

void FixTextCase(char* text, const char* languageName)
{
    if (!text || (languageName && std::strcmp(languageName, "English") == 0))
        return;
    if (text[0] >= 'a' && text[0] <= 'z')
        text[0] = char(text[0] - 'a' + 'A');
    if (!text[0])
        return;
    for (char* p = text + 1; *p; ++p)
        if (*p >= 'A' && *p <= 'Z')
            *p = char(*p - 'A' + 'a');
}

void UpperCase(char* text, const char* languageName)
{
    if (!text || (languageName && std::strcmp(languageName, "English") == 0))
        return;
    for (char* p = text; *p; ++p)
        if (*p >= 'a' && *p <= 'z')
            *p = char(*p - 'a' + 'A');
}

void FixTextCaseForLanguage(char* text)
{
    FixTextCase(text, GetLanguageName());
}

void UpperCaseForLanguage(char* text)
{
    UpperCase(text, GetLanguageName());
}
