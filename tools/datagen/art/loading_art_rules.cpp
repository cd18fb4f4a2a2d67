#include "art/loading_art_rules.h"

#include "art/art_rules.h"

namespace
{

// The start-up picture is drawn 4:3 over a square texture.
constexpr sSvgPicture kPictures[] = {
    {"game_logo", "Korvan_alpha_512x128.tex", 512, 128},
    {"negative_logo", "Korvan_negative_128x64.tex", 128, 64},
    {"street_logo", "extreme_logo_monochrome_256x64.tex", 256, 64},
    {"spinner_disc", "GenericLoading_Circle.tex", 128, 128},
    {"spinner_panel", "GenericLoading_BGsmall.tex", 256, 128},
    {"startup_picture", "startup_picture.tex", 1024, 1024},
};

} // namespace

void AddLoadingArtRules(cArchivePlan& archives)
{
    AddSvgPictures(archives, "frontend.ark", "art/loading", kPictures);
}
