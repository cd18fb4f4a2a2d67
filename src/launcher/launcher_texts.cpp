#include "launcher/launcher_texts.h"

#include "core/language_table.h"

void SelectLanguage()
{
    if (!LanguageTable::IsRegistered(0))
        LanguageTable::RegisterTable(LauncherTextId::kBlock, 0, "launcher texts");
}

const char* Text(int32_t id)
{
    SelectLanguage();
    return LanguageTable::GetString(id);
}

std::string TextWith(int32_t id, const std::string& argument)
{
    std::string text = Text(id);
    for (size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at + argument.size()))
        text.replace(at, 2, argument);
    return text;
}
