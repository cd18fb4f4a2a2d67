#include "art/lobby_art.h"

#include "art/art_rules.h"

namespace
{

constexpr sSvgPicture kPictures[] = {
    {"in_menu", "lobbyicon_in_menu.tex", 64, 64},
    {"in_race", "lobbyicon_in_race.tex", 64, 64},
    {"finished_race", "lobbyicon_finished_race.tex", 64, 64},
    {"ready", "lobbyicon_ready.tex", 64, 64},
    {"spectator", "lobbyicon_spectator.tex", 64, 64},
    {"commentator", "lobbyicon_commentator.tex", 64, 64},
    // Drawn about 4.3 times as wide as high.
    {"service_logo", "service_logo.tex", 256, 64},
};

} // namespace

void AddLobbyArtRules(cArchivePlan& archives)
{
    AddSvgPictures(archives, "frontend.ark", "art/lobby", kPictures);
}
