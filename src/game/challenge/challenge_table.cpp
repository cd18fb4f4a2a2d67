#include "game/challenge/challenge_table.h"

#include "game/settings/game_settings.h"

#include "core/format.h"
#include "data/game_tables.h"
#include "gen/text_ids.h"
#include "tweak/numeric_tweak_variable.h"
#include "tweak/settings_file.h"

namespace
{

IntTweakVariable gChallengeRow{-1, "challenge/row", -1, kChallengeTableRows - 1};

/// The skill task of each circuit, which picks its description.
constexpr int32_t kSkillDescriptions[18] = {
    TextId::kChallengeDescBrakeTest, TextId::kChallengeDescSlalom,     TextId::kChallengeDescWheelie,
    TextId::kChallengeDescSpeedTrap, TextId::kChallengeDescRumble,     TextId::kChallengeDescPowerslide,
    TextId::kChallengeDescStoppie,   TextId::kChallengeDescSlalom,     TextId::kChallengeDescSpeedTrap,
    TextId::kChallengeDescBurnout,   TextId::kChallengeDescWheelie,    TextId::kChallengeDescRumble,
    TextId::kChallengeDescSlalom,    TextId::kChallengeDescBrakeTest,  TextId::kChallengeDescStoppie,
    TextId::kChallengeDescSpeedTrap, TextId::kChallengeDescPowerslide, TextId::kChallengeDescSlalom,
};

/// Difficulty of each circuit's three challenges.
constexpr int32_t kDifficulties[18][3] = {
    {2, 3, 2}, {1, 2, 2}, {2, 3, 2}, {1, 2, 2}, {1, 1, 2}, {1, 2, 2}, {2, 2, 2}, {2, 3, 2}, {2, 3, 1},
    {2, 2, 2}, {2, 2, 3}, {2, 2, 2}, {3, 3, 2}, {1, 1, 2}, {2, 3, 2}, {2, 3, 2}, {2, 3, 2}, {3, 3, 2},
};

constexpr int32_t kLessonNames[5] = {TextId::kLessonThrottle, TextId::kLessonCornering, TextId::kLessonRacingLine,
                                     TextId::kLessonKerbs, TextId::kLessonWheelies};
constexpr int32_t kLessonDescriptions[5] = {TextId::kLessonDescThrottle, TextId::kLessonDescCornering,
                                            TextId::kLessonDescRacingLine, TextId::kLessonDescKerbs,
                                            TextId::kLessonDescWheelies};

sChallengeEntry gTable[kChallengeTableRows][kChallengeTableColumns];

} // namespace

void BuildChallengeTable()
{
    constexpr int32_t kNames[3] = {TextId::kChallengeSprint, TextId::kChallengeSkill, TextId::kChallengeChase};
    for (int row = 0; row < kTrainingRow; ++row)
    {
        const char* key = TrackKey(row);
        for (int n = 0; n < kChallengeTableColumns; ++n)
        {
            sChallengeEntry& entry = gTable[row][n];
            entry = sChallengeEntry{};
            if (n >= 3 || !key)
                continue;
            char folder[64];
            StrFormat(folder, sizeof folder, "%s_ch%d", key, n + 1);
            entry.mNameText = kNames[n];
            entry.mDescriptionText = n == 0   ? TextId::kChallengeDescSprint
                                     : n == 1 ? kSkillDescriptions[row]
                                              : TextId::kChallengeDescChase;
            entry.mFolder = folder;
            entry.mDifficulty = kDifficulties[row][n];
            entry.mTrackId = row;
        }
    }
    for (int n = 0; n < kChallengeTableColumns; ++n)
    {
        sChallengeEntry& entry = gTable[kTrainingRow][n];
        entry = sChallengeEntry{};
        if (n >= 5)
            continue;
        char folder[32];
        StrFormat(folder, sizeof folder, "training_%02d", n + 1);
        entry.mNameText = kLessonNames[n];
        entry.mDescriptionText = kLessonDescriptions[n];
        entry.mFolder = folder;
    }
}

int ChallengeCount(int row)
{
    if (row < 0 || row >= kChallengeTableRows)
        return 0;
    int count = 0;
    while (count < kChallengeTableColumns && !gTable[row][count].mFolder.empty())
        ++count;
    return count;
}

const sChallengeEntry* ChallengeEntry(int row, int number)
{
    if (number < 0 || number >= ChallengeCount(row))
        return nullptr;
    return &gTable[row][number];
}

int CurrentChallengeRow()
{
    return gChallengeRow.Value();
}

void SetCurrentChallengeRow(int row)
{
    gChallengeRow.SetClamped(row);
}

const sChallengeEntry* CurrentChallenge()
{
    return ChallengeEntry(CurrentChallengeRow(), gGameSettings.mChallengeNumber.Value());
}

bool LoadChallengeSettings(int row, int number)
{
    const sChallengeEntry* entry = ChallengeEntry(row < 0 ? CurrentChallengeRow() : row,
                                                  number < 0 ? gGameSettings.mChallengeNumber.Value() : number);
    if (!entry)
        return false;
    // A challenge without its own settings keeps the reset values.
    TweakVar::LoadSettingsFile("challenges|" + entry->mFolder + "/game.cfg", false);
    return true;
}
