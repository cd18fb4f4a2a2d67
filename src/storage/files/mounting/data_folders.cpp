#include "storage/files/mounting/data_folders.h"

#include "core/debug_output.h"
#include "platform/files/native_files.h"

namespace
{

std::string WithSeparator(std::string folder)
{
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

bool HasFile(const std::string& folder, const std::string& file)
{
    Platform::Files::sEntry entry;
    return Platform::Files::Stat(Platform::Files::ResolveNativePath(folder + file), entry) ==
               Platform::Files::eError::None &&
           !entry.mDirectory;
}

/// Music and video are found beside the data; without their marker the folder is used all the same,
/// so that a data set without music or video still starts.
std::string MediaFolder(const std::string& data, const std::string& sub, const std::string& marker)
{
    const std::string folder = data + sub;
    if (!HasFile(folder, marker))
        DebugPrintf("No \"%s\" in %s\n", marker.c_str(), folder.c_str());
    return folder;
}

} // namespace

std::string GameFolderFromCommandLine(const std::string& commandLine)
{
    std::string word;
    char quote = 0;
    for (const char c : commandLine)
    {
        if (quote)
        {
            if (c == quote)
                quote = 0;
            else
                word += c;
        }
        else if (c == '"' || c == '\'')
        {
            quote = c;
        }
        else if (c == ' ' || (c >= '\t' && c <= '\r'))
        {
            if (!word.empty())
                break;
        }
        else
        {
            word += c;
        }
    }
    const size_t slash = word.find_last_of("/\\");
    if (slash == std::string::npos)
        return "./";
    return word.substr(0, slash + 1);
}

std::string LocateDataFolder(const std::string& game, const std::string& disc, const std::string& sub,
                             const std::string& marker)
{
    const std::string local = WithSeparator(game) + sub;
    if (HasFile(local, marker))
        return local;
    if (!disc.empty())
    {
        const std::string onDisc = WithSeparator(disc) + sub;
        if (HasFile(onDisc, marker))
            return onDisc;
    }
    return {};
}

void DiscPromptText(int language, const char*& text, const char*& caption)
{
    switch (language & 0x3FF)
    {
    case 7:
        text = "CD nicht gefunden! Bitte legen Sie die CD von Korvan ein";
        caption = "Fehler";
        return;
    case 10:
        text = "¡No se ha encontrado el disco! Introduce el CD de Korvan";
        caption = "Error";
        return;
    case 12:
        text = "Disque introuvable! Veuillez insérer le CD-ROM Korvan";
        caption = "Erreur";
        return;
    case 16:
        text = "Disco non presente! Inserisci il CD di Korvan";
        caption = "Errore";
        return;
    case 21:
        text = "Nie znaleziono plyty! Prosze umiescic dysk Korvan w napedzie";
        caption = "Błąd";
        return;
    default:
        text = "Disk not found! Please insert your Korvan CD";
        caption = "Error";
        return;
    }
}

bool LocateDataFolders(const sDataFolderSettings& settings, sDataFolders& folders)
{
    folders.mGame = GameFolderFromCommandLine(settings.mCommandLine);
    folders.mHome = settings.mHome.empty() ? folders.mGame : WithSeparator(settings.mHome);
    for (;;)
    {
        if (!settings.mData.empty())
            folders.mData = HasFile(WithSeparator(settings.mData), "default.global_regs")
                                ? WithSeparator(settings.mData)
                                : std::string();
        else
            folders.mData = LocateDataFolder(folders.mGame, settings.mDisc, "pcdata/", "default.global_regs");
        if (!folders.mData.empty())
            break;
        const char* text = nullptr;
        const char* caption = nullptr;
        DiscPromptText(settings.mLanguage, text, caption);
        if (!settings.mPromptForDisc || !settings.mPromptForDisc(text, caption))
            return false;
    }
    folders.mMusic = MediaFolder(folders.mData, "music/", "frontend.ogg");
    folders.mVideo = MediaFolder(folders.mData, "video/", "quellon.vid");
    folders.mSave = folders.mHome + "save/";
    folders.mSoundtracks = folders.mHome + "soundtracks/";
    return true;
}
