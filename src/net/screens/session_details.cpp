#include "net/screens/session_details.h"

#include "core/language_table.h"
#include "core/utf8.h"
#include "frontend/menu/menu_value.h"
#include "game/settings/game_settings.h"
#include "gen/text_ids.h"
#include "net/game/net_modes.h"
#include "net/screens/game_type_editor.h"
#include "pc/game_window.h"
#include "screens/front_end/race_options_screen.h"

namespace
{
using namespace NetGame;

/// The name a game-type choice shows for a byte of a found session, or null when the byte is out of range.
const char* ChoiceName(eGameTypeRow row, int8_t value)
{
    return value < 0 ? nullptr : GameTypeChoiceName(row, value);
}
} // namespace

int32_t DetailLines(const Net::sFoundSession& found, std::array<std::string, kDetailLineCount>& out)
{
    const auto text = [](int32_t id) { return std::string(LanguageTable::GetString(id)); };
    const char* language = GetLanguageName();
    const char* separator = language && Utf8CompareNoCase(language, "French") == 0 ? " : " : ": ";
    int32_t count = 0;
    const auto add = [&](int32_t label, const std::string& value) {
        out[size_t(count++)] = text(label) + separator + value;
    };
    const int8_t* info = found.mGameInfo;
    add(TextId::kNetPlayers,
        std::to_string(found.PlayerCount()) + "/" + std::to_string(found.mPublicPlaces + found.mPrivateTotal));
    static constexpr int32_t kClasses[kGameTypes] = {TextId::kClassChampionship, TextId::kClassStreet};
    if (info[kInfoGameType] >= 0 && info[kInfoGameType] < kGameTypes)
        add(TextId::kBikeClassLabel, text(kClasses[info[kInfoGameType]]));
    const std::string none = text(TextId::kNetNotApplicable);
    const int8_t inRace = info[kInfoInRace];
    add(TextId::kNetStatus,
        inRace == 0 || inRace == 1 ? text(inRace ? TextId::kNetRacing : TextId::kNetInLobby) : none);
    if (info[kInfoScoring] == int8_t(eScoringMode::Championship))
    {
        add(TextId::kGridOption, none);
        add(TextId::kLapsOption, none);
        add(TextId::kAiDifficultyLabel, none);
    }
    else
    {
        const char* grid = ChoiceName(eGameTypeRow::Grid, info[kInfoGrid]);
        add(TextId::kGridOption, grid ? grid : none);
        const auto laps = LapsChoices();
        const int8_t lap = info[kInfoLaps];
        add(TextId::kLapsOption, lap >= 0 && size_t(lap) < laps.size()
                                     ? (laps[size_t(lap)].mTextId >= 0 ? text(laps[size_t(lap)].mTextId)
                                                                       : std::string(laps[size_t(lap)].mText))
                                     : none);
        static constexpr int32_t kDifficulty[] = {TextId::kAiDifficultyNone, TextId::kDifficultyEasy,
                                                  TextId::kDifficultyNormal, TextId::kDifficultyHard,
                                                  TextId::kDifficultyLegend};
        const int8_t level = info[kInfoAiDifficulty];
        add(TextId::kAiDifficultyLabel, level >= 0 && level <= 4 ? text(kDifficulty[level]) : none);
    }
    const char* collisions = ChoiceName(eGameTypeRow::Collisions, info[kInfoCollisions]);
    add(TextId::kCollisionsOption, collisions ? collisions : none);
    return count;
}
