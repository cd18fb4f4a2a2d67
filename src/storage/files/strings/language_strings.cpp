#include "storage/files/strings/language_strings.h"

#include "storage/files/handles.h"

#include "core/format.h"
#include "core/language_table.h"

#include <string>
#include <vector>

namespace
{

std::string StringsPath(const char* format, const char* language)
{
    char path[kVesPathSize];
    StrFormat(path, format, language);
    return path;
}

} // namespace

bool LoadLanguageStrings(const char* languageName, int32_t table)
{
    const char* const kPlaces[] = {"root_exe|pcdata/strings/%s.msg", "root_archive|frontend/%s.msg"};
    std::string chosen;
    for (const char* language : {languageName, "English"})
    {
        for (const char* place : kPlaces)
        {
            const std::string path = StringsPath(place, language);
            if (chosen.empty() && VesProbe(path.c_str()))
                chosen = path;
        }
    }
    if (chosen.empty())
        chosen = StringsPath(kPlaces[1], languageName); // Reports the missing file
    Loader loader(chosen.c_str(), 0);
    if (!loader.IsOpen())
        return false;
    std::vector<uint8_t> block(loader.Remaining());
    if (loader.Read(block.data(), static_cast<uint32_t>(block.size())) != block.size())
        return false;
    loader.Close();
    return LanguageTable::RegisterTable(block, table, chosen.c_str());
}
