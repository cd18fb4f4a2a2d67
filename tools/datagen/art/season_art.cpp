#include "art/season_art.h"

#include "art/art_rules.h"

namespace
{

constexpr sSvgPicture kPictures[] = {
    {"weather_sun", "Weather_Sun_Icon.tex", 128, 128},
    {"weather_rain", "Weather_Rain_Icon.tex", 128, 128},
};

} // namespace

void AddSeasonArtRules(cArchivePlan& archives)
{
    AddSvgPictures(archives, "frontend.ark", "art/season", kPictures);
}
