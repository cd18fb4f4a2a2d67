#include "data/player_game_data.h"

#include <algorithm>
#include <cstring>

namespace
{

char gShortNames[kCompetitorSlots][kNameLength];

} // namespace

void FindSurname(PlayerGameData& block, const char* text, bool fullShort)
{
    char* shortName = gShortNames[std::clamp(block.mSlot, 0, kCompetitorSlots - 1)];
    if (!text || !*text)
    {
        block.mFullName.SetText("");
        shortName[0] = '\0';
        return;
    }
    block.mFullName.SetText(text);
    const char* from = block.mFullName.Text();
    if (!fullShort)
        for (const char* blank = std::strchr(from, ' '); blank && blank[1] >= 'A' && blank[1] <= 'Z';
             blank = std::strchr(from, ' '))
            from = blank + 1;
    const size_t length = std::min(std::strlen(from), static_cast<size_t>(kNameLength - 1));
    std::memmove(shortName, from, length);
    shortName[length] = '\0';
}

const char* ShortName(const PlayerGameData& block)
{
    return gShortNames[std::clamp(block.mSlot, 0, kCompetitorSlots - 1)];
}

const char* RacerMeshName(const PlayerGameData& block, int)
{
    return block.mMeshName.Text();
}
