#include "rules/start_up_rules.h"

#include "art/art_rules.h"
#include "art/button_icon_art.h"
#include "art/flag_art.h"
#include "art/loading_art_rules.h"
#include "art/lobby_art.h"
#include "art/race_screen_art.h"
#include "art/replay_panel_art.h"
#include "art/season_art.h"
#include "bikes/bike_rules.h"
#include "challenges/challenge_rules.h"
#include "crowds/crowd_rules.h"
#include "fonts/font_rules.h"
#include "fonts/livery_art_rules.h"
#include "fx/fx_rules.h"
#include "map/world_map_rules.h"
#include "rain/rain_rules.h"
#include "rider/rider_bios.h"
#include "rider/rider_rules.h"
#include "rider_anim/rider_anim_rules.h"
#include "rules/archive_plan.h"
#include "rules/design_data_rules.h"
#include "rules/render_rules.h"
#include "rules/script_rules.h"
#include "rules/sound_rules.h"
#include "rules/text_rules.h"
#include "rules/video_rules.h"
#include "trackart/trackart_rules.h"
#include "tracks/moving_asset_rules.h"
#include "tracks/track_films.h"
#include "tracks/track_object_rules.h"
#include "tracks/track_rules.h"

namespace
{

// The launcher's picture and icon go out as they are: its dialogs draw SVG themselves.
void AddLauncherArtProducts(std::vector<sProduct>& products)
{
    for (const char* name : {"launcher/picture.svg", "launcher/icon.svg"})
        products.push_back(
            {name, {name}, [name = std::string(name)](cBuildContext& context, std::vector<uint8_t>& out) {
                 const std::string* text = context.Read(name);
                 if (!text)
                     return false;
                 out.assign(text->begin(), text->end());
                 return true;
             }});
}

} // namespace

void AddStartUpProducts(std::vector<sProduct>& products)
{
    cArchivePlan archives;
    AddTextRules(archives);
    AddFontRules(archives);
    AddLiveryArtRules(archives);
    AddArtRules(archives);
    AddLoadingArtRules(archives);
    AddRaceScreenArtRules(archives);
    AddLobbyArtRules(archives);
    AddReplayPanelArtRules(archives);
    AddSeasonArtRules(archives);
    AddFlagArtRules(archives);
    AddWorldMapRules(archives);
    AddButtonIconArtRules(archives);
    AddScriptRules(products, archives);
    AddTrackRules(archives);
    AddTrackObjectRules(products, archives);
    AddChallengeRules(archives);
    AddMovingAssetRules(archives);
    AddDesignDataRules(archives);
    AddPartsCatalogueRules(archives);
    AddRiderAnimRules(archives);
    AddTrackArtRules(archives);
    AddBikeRules(archives);
    AddRiderRules(archives);
    AddRiderBioRules(archives);
    AddRenderProducts(products, archives);
    AddFxRules(products, archives);
    archives.AppendProducts(products);
    AddSoundProducts(products);
    AddVideoProducts(products);
    AddTrackFilmProducts(products);
    AddRainProducts(products);
    AddCrowdProducts(products);
    AddLauncherArtProducts(products);
}
