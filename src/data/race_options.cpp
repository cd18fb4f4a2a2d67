#include "data/race_options.h"

#include "data/livery_records.h"
#include "data/settings_block.h"

#include "core/language_table.h"
#include "gen/text_ids.h"

#include <algorithm>

namespace
{

struct sPreset
{
    int32_t mText;
    eScoringMode mScoring;
    eTagMode mTagMode;
};

const sPreset kPresets[kPresetGameTypes] = {
    {TextId::kGameTypeRace, eScoringMode::ChampionshipFixedLength, eTagMode::Ownership},
    {TextId::kGameTypeTimedSession, eScoringMode::Championship, eTagMode::Ownership},
    {TextId::kOwnership, eScoringMode::Tag, eTagMode::Ownership},
    {TextId::kKingOfTheHill, eScoringMode::Tag, eTagMode::KingOfTheHill},
    {TextId::kMonopoly, eScoringMode::Tag, eTagMode::Monopoly},
    {TextId::kGameTypeStunts, eScoringMode::Stunt, eTagMode::Ownership},
};

} // namespace

void RaceOptions::SetDefaults()
{
    *this = RaceOptions{};
}

RaceOptions PresetGameType(int preset)
{
    const sPreset& from = kPresets[std::clamp(preset, 0, kPresetGameTypes - 1)];
    RaceOptions options;
    options.mScoring = uint8_t(from.mScoring);
    options.mTagMode = uint8_t(from.mTagMode);
    const char* name = LanguageTable::GetString(from.mText);
    CopySavedText(options.mName, name ? name : "");
    options.mHasName = 1;
    return options;
}

void RebuildPresetGameTypes(RaceOptions (&types)[kGameTypeSlots])
{
    for (int i = 0; i < kPresetGameTypes; ++i)
        types[i] = PresetGameType(i);
}

sGameTypeList BuildSavedGameTypeList(bool withNewEntry)
{
    GameSettings& settings = GetGameSettingsBlock();
    sGameTypeList list;
    while (list.mCount < kGameTypeSlots && settings.mGameTypes[list.mCount].mHasName)
    {
        list.mSlots[list.mCount] = list.mCount;
        ++list.mCount;
    }
    if (withNewEntry && list.mCount < kGameTypeSlots)
    {
        list.mSlots[list.mCount++] = -1;
        list.mHasNewEntry = true;
    }
    settings.mSelectedGameType = std::clamp(settings.mSelectedGameType, 0, std::max(0, list.mCount - 1));
    return list;
}
