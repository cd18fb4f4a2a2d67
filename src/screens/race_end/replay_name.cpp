#include "screens/race_end/replay_name.h"

#include "data/game_tables.h"
#include "data/player_profile.h"
#include "game/race/race_state.h"
#include "gen/text_ids.h"
#include "scripting/records/records.h"

#include "core/format.h"
#include "core/language_table.h"
#include "core/str.h"
#include "core/utf8.h"
#include "frontend/text/text_style.h"

#include <ctime>

namespace
{

constexpr size_t kSuffixSize = 128;
constexpr int32_t kFirstCopyNumber = 2;
constexpr int32_t kMaxCopyNumber = 9999;
// The widest name part kept whole: five capital Ws of the default style.
constexpr const char* kWidestName = "WWWWW";

char gDefaultReplayName[kReplayNameSize] = {};

bool IsUnsafe(unsigned char c)
{
    return c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '|';
}

bool FitsNameWidth(const char* text)
{
    const TextStyle style = TextStyle::InitDefault();
    return MeasureTextWidth(style, text) <= MeasureTextWidth(style, kWidestName);
}

void Suffix(char (&out)[kSuffixSize], const char* location, int32_t day, const char* month, int32_t copy)
{
    char place[kSuffixSize];
    StrCopy(place, location ? location : "");
    for (char* p = place; *p; ++p)
        if (*p == ' ')
        {
            *p = '_';
            break;
        }
    StrFormat(out, "-%s-%d%s-Kv", place, day, month ? month : "");
    if (copy >= kFirstCopyNumber)
    {
        char number[16];
        StrFormat(number, "(%d)", copy);
        StrAppend(out, number);
    }
}

void Compose(char* out, const char* namePart, const char (&suffix)[kSuffixSize])
{
    const size_t suffixLength = size_t(StrLength(suffix));
    const size_t room = suffixLength < kReplayNameChars ? kReplayNameChars - suffixLength : 0;
    // StrCopy cuts at a whole character, so the name part stays valid text.
    StrCopy(out, room + 1, namePart ? namePart : "");
    StrAppend(out, kReplayNameSize, suffix);
    MakeReplayNameSafe(out);
}

// The rider the replay is named for: the first local human, else the first bike.
const cRaceBike* NamedBike(const cRace& race)
{
    for (int i = 0; i < race.mBikes.Count(); ++i)
        if (race.mBikes.Bike(i).Type() == eBikeType::Human)
            return &race.mBikes.Bike(i);
    return race.mBikes.Count() > 0 ? &race.mBikes.Bike(0) : nullptr;
}

void NamePart(const cRace& race, char (&out)[kReplayNameSize + 1])
{
    out[0] = 0;
    const cRaceBike* bike = NamedBike(race);
    if (!bike)
        return;
    const PlayerProfile& first = GetPlayerProfile(0);
    if (ProfileOfRacer(bike->GameData()) && first.mName[0])
    {
        StrCopy(out, first.mName);
        return;
    }
    const char* name = bike->GameData().mFullName.Text();
    if (FitsNameWidth(name))
    {
        StrCopy(out, name);
        return;
    }
    StrCopy(out, ShortName(bike->GameData()));
    ShortenWithDot(out, sizeof(out), FitsNameWidth);
}

} // namespace

void MakeReplayNameSafe(char* name)
{
    if (!name)
        return;
    if (name[0] == '.')
        name[0] = '_';
    for (char* p = name; *p; ++p)
        if (IsUnsafe(static_cast<unsigned char>(*p)))
            *p = '_';
}

void ShortenWithDot(char* text, size_t size, bool (*fits)(const char* text))
{
    if (!text || size < 2 || fits(text))
        return;
    int32_t length = StrLength(text);
    while (length > 0)
    {
        // Back to the start of the last whole character, which the dot replaces.
        const char* end = text + length;
        length -= Utf8PrevCharSize(end, text);
        if (length < 0)
            length = 0;
        text[length] = '.';
        text[length + 1] = 0;
        if (fits(text))
            return;
    }
}

void ComposeReplayName(char* out, const char* namePart, const char* location, int32_t day, const char* month,
                       ReplayNameTakenFn taken)
{
    char suffix[kSuffixSize];
    Suffix(suffix, location, day, month, 0);
    Compose(out, namePart, suffix);
    for (int32_t copy = kFirstCopyNumber; taken && taken(out) && copy <= kMaxCopyNumber; ++copy)
    {
        Suffix(suffix, location, day, month, copy);
        Compose(out, namePart, suffix);
    }
}

void BuildDefaultReplayName()
{
    gDefaultReplayName[0] = 0;
    const cRace* race = CurrentRace();
    if (!race)
        return;
    char namePart[kReplayNameSize + 1];
    NamePart(*race, namePart);
    const TrackData* track = GetTrackData(race->mTrackId);
    const char* location = track && track->mLocationName.Text() ? track->mLocationName.Text() : "";
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    const int32_t day = local ? local->tm_mday : 1;
    const int32_t month = local ? local->tm_mon : 0;
    const char* monthName = LanguageTable::GetString(TextId::kMonthJan + month);
    ComposeReplayName(gDefaultReplayName, namePart, location, day, monthName, nullptr);
}

const char* DefaultReplayName()
{
    return gDefaultReplayName;
}
