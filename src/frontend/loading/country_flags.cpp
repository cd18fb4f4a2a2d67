#include "frontend/loading/country_flags.h"

#include "frontend/loading/ui_textures.h"

#include "core/format.h"
#include "data/game_tables.h"
#include "render/legacy/legacy_texture.h"

#include <cctype>

bool CountryFlagPath(int country, char* path, size_t size)
{
    if (country < 0 || country >= kCountryCount)
        return false;
    const char* code = CountryCode(country);
    char lower[8] = {};
    for (size_t i = 0; i + 1 < sizeof lower && code[i]; ++i)
        lower[i] = char(std::tolower(static_cast<unsigned char>(code[i])));
    StrFormat(path, size, "root_archive|frontend/flag_%s.tex", lower);
    return true;
}

std::unique_ptr<Texture> LoadCountryFlag(int country)
{
    char path[128];
    if (!CountryFlagPath(country, path, sizeof path))
        return nullptr;
    return LoadUIPicture(path);
}
