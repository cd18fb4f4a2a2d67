#include "art/loading_art_rules.h"

#include "art/art_rules.h"
#include "frame/build_context.h"

#include <cstdint>
#include <string>

namespace
{

struct sLoadingPicture
{
    const char* source; ///< Under assets/art/loading, without ".svg"
    const char* name;   ///< The texture's name in the archive, without ".tex"
    uint32_t width, height;
};

// Sizes are powers of two; the start-up picture is drawn 4:3 over a square texture.
constexpr sLoadingPicture kPictures[] = {
    {"game_logo", "Korvan_alpha_512x128", 512, 128},
    {"negative_logo", "Korvan_negative_128x64", 128, 64},
    {"street_logo", "extreme_logo_monochrome_256x64", 256, 64},
    {"spinner_disc", "GenericLoading_Circle", 128, 128},
    {"spinner_panel", "GenericLoading_BGsmall", 256, 128},
    {"startup_picture", "startup_picture", 1024, 1024},
};

} // namespace

void AddLoadingArtRules(cArchivePlan& archives)
{
    for (const sLoadingPicture& picture : kPictures)
    {
        archives.Add("frontend.ark",
                     SvgTextureMember(std::string("art/loading/") + picture.source + ".svg",
                                      std::string(picture.name) + ".tex", picture.width, picture.height));
    }
}
