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
    // Each folder is known by a file in it; while one is missing the player is asked for the disc.
    const auto locate = [&](std::string& out, const std::string& sub, const std::string& marker) {
        for (;;)
        {
            if (!settings.mData.empty())
                out = HasFile(WithSeparator(settings.mData) + sub, marker) ? WithSeparator(settings.mData) + sub
                                                                           : std::string();
            else
                out = LocateDataFolder(folders.mGame, settings.mDisc, "pcdata/" + sub, marker);
            if (!out.empty())
                return true;
            folders.mMissing = (settings.mData.empty() ? "pcdata/" : WithSeparator(settings.mData)) + sub + marker;
            DebugPrintf("No %s\n", folders.mMissing.c_str());
            const char* text = nullptr;
            const char* caption = nullptr;
            DiscPromptText(settings.mLanguage, text, caption);
            if (!settings.mPromptForDisc || !settings.mPromptForDisc(text, caption))
                return false;
        }
    };
    if (!locate(folders.mData, "", "default.global_regs") || !locate(folders.mMusic, "music/", "frontend.ogg") ||
        !locate(folders.mVideo, "video/", "quellon.vid"))
        return false;
    folders.mMissing.clear();
    folders.mSave = folders.mHome + "save/";
    folders.mSoundtracks = folders.mHome + "soundtracks/";
    return true;
}
