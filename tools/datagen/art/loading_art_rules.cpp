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
    // Between races: the overlay panel, the sliding items' bars, the picture of a track without its own
    // and the street class's logo.
    {"loading_overlay", "KV_MenuOverlay_LS_32Bit_08.tex", 512, 256},
    {"loading_item_magenta", "KV_RMenu_Overlay_Magenta_04.tex", 256, 64},
    {"loading_item_yellow", "KV_RMenu_Overlay_Yellow_04.tex", 256, 64},
    {"missing_track", "missing_main.tex", 512, 256},
    {"extreme_logo", "New_Extreme_Logo_0100.tex", 512, 128},
    // The corner pieces of the track picker's film frame.
    {"trackselect_videoborder", "trackselect_videoborder.tex", 32, 32},
    // The page about the game in the extras.
    {"about_poster", "About_English.tex", 1024, 512},
};

} // namespace

void AddLoadingArtRules(cArchivePlan& archives)
{
    AddSvgPictures(archives, "frontend.ark", "art/loading", kPictures);
}
