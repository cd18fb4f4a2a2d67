#include "pc/process_exits.h"
#include "storage/files/ves_factory.h"

#include "core/fatal_error.h"
#include "core/format.h"
#include "core/heap/kv_heap_interface.h"
#include "core/language_table.h"
#include "core/str.h"
#include "pc/game_window.h"
#include "pc/sys_log.h"
#include "platform/message_box.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <string>

uint32_t gSoakTestFlag = 0;

namespace
{

constexpr size_t kFatalMessageSize = 1024;
constexpr int32_t kReadErrorText = 523;    // table 0
constexpr int32_t kReadErrorCaption = 524; // table 0

// What every early exit releases: the race level (nothing when none is pushed) and the window.
void TidyUp()
{
    if (gGameHeap)
        gGameHeap->PopGameLevel();
    gGameWindow.Destroy();
}

[[noreturn]] void EndProcess()
{
    TidyUp();
    Platform::Shutdown();
    std::fflush(nullptr);
    std::_Exit(1);
}

void OnFatalError(const char* text, int32_t code)
{
    char message[kFatalMessageSize];
    if (code != 0)
        StrFormat2(message, sizeof(message), "%s\n\nerror 0x%08X", text, uint32_t(code));
    else
        StrCopy(message, sizeof(message), text);
    SysLog("Fatal error:\n%s\n", message);
    SetSysLogKeepOpen(false);
    StrAppend(message, sizeof(message), "\n ");
    gGameWindow.Hide();
    Platform::ShowMessageBox("Korvan - fatal error", message, Platform::eBoxIcon::Error);
    TidyUp();
    Platform::Shutdown();
}

} // namespace

void AlreadyRunningTexts(int languageId, const char*& text, const char*& caption)
{
    switch (languageId)
    {
    case 7:
        text = "Korvan läuft bereits";
        caption = "Fehler";
        return;
    case 10:
        text = "Korvan ya está en uso";
        caption = "Error";
        return;
    case 12:
        text = "Korvan est déjà en cours d'exécution";
        caption = "Erreur";
        return;
    case 16:
        text = "Korvan é già in uso";
        caption = "Errore";
        return;
    case 21:
        text = "Gra Korvan jest juz uruchomiona";
        caption = "Błąd";
        return;
    default: // Japanese too: it has no text of its own
        text = "Korvan is already running";
        caption = "Error";
        return;
    }
}

void ReadErrorTexts(const char*& text, const char*& caption)
{
    text = "A file of the game could not be read. Please check the installation.";
    caption = "Korvan - read error";
    // The string table may be the very file that failed; without it the box keeps its own English texts.
    if (!LanguageTable::IsRegistered(0))
        return;
    const char* localisedText = LanguageTable::GetString(kReadErrorText);
    const char* localisedCaption = LanguageTable::GetString(kReadErrorCaption);
    if (localisedText && *localisedText && localisedCaption && *localisedCaption)
    {
        text = localisedText;
        caption = localisedCaption;
    }
}

void ShowAlreadyRunning()
{
    gGameWindow.Hide();
    const char* text;
    const char* caption;
    AlreadyRunningTexts(GetLanguageId(), text, caption);
    Platform::ShowMessageBox(caption, text, Platform::eBoxIcon::Error);
    EndProcess();
}

void ShowLauncherRunning()
{
    gGameWindow.Hide();
    Platform::ShowMessageBox("Error", "The launcher is still running", Platform::eBoxIcon::Error);
    EndProcess();
}

void ShowVirtualMemoryError()
{
    Platform::ShowMessageBox("Virtual Memory Error", "Error: Virtual memory must be enabled to run Korvan",
                             Platform::eBoxIcon::Error);
    EndProcess();
}

void ReadErrorAbort(int code, const char* path)
{
    if (!path || !*path)
        path = "(unnamed file)";
    // An archive's entry is named with the archive on disk that holds it.
    std::string named = path;
    const std::string onDisk = VesFileOnDisk(path);
    if (onDisk != path)
        named += " (in " + onDisk + ")";
    path = named.c_str();
    SysLog("Aborting due to read error %d: %s\n", code, path);
    std::fprintf(stderr, "Read error %d: %s\n", code, path);
    gGameWindow.Hide();
    if (!gSoakTestFlag)
    {
        const char* text;
        const char* caption;
        ReadErrorTexts(text, caption);
        char message[1024];
        StrFormat(message, sizeof(message), "%s\n\n%s", text, path);
        Platform::ShowMessageBox(caption, message, Platform::eBoxIcon::Error);
    }
    EndProcess();
}

void InstallFatalErrorHandler()
{
    SetFatalErrorHandler(&OnFatalError);
}
