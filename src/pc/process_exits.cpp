#include "pc/process_exits.h"

#include "pc/bounded_text.h"
#include "pc/game_window.h"
#include "pc/sys_log.h"
#include "platform/message_box.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

uint32_t gSoakTestFlag = 0;

namespace
{

constexpr size_t kFatalMessageSize = 1024;

[[noreturn]] void EndProcess()
{
    gGameWindow.Destroy();
    Platform::Shutdown();
    std::fflush(nullptr);
    std::_Exit(1);
}

void HideWindow()
{
    gGameWindow.Hide();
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

void ShowAlreadyRunning()
{
    HideWindow();
    const char* text;
    const char* caption;
    AlreadyRunningTexts(GetLanguageId(), text, caption);
    Platform::ShowMessageBox(caption, text, Platform::eBoxIcon::Error);
    EndProcess();
}

void ShowLauncherRunning()
{
    HideWindow();
    Platform::ShowMessageBox("Error", "The launcher is still running", Platform::eBoxIcon::Error);
    EndProcess();
}

void FatalError(const char* text, uint32_t code)
{
    char message[kFatalMessageSize];
    size_t length = code != 0 ? FormatBounded(message, sizeof(message), "%s\n\nerror 0x%08X", text, code)
                              : CopyBounded(message, sizeof(message), text);
    SysLog("Fatal error:\n%s\n", message);
    SetSysLogKeepOpen(false);
    FormatBounded(message + length, sizeof(message) - length, "\n ");
    HideWindow();
    Platform::ShowMessageBox("Korvan - fatal error", message, Platform::eBoxIcon::Error);
    EndProcess();
}

void ReadErrorAbort(int code)
{
    (void)code;
    SysLog("Aborting due to read error\n");
    HideWindow();
    // The localised texts live in a file that may be the one that failed, so the box has its own.
    if (!gSoakTestFlag)
        Platform::ShowMessageBox("Korvan - read error",
                                 "A file of the game could not be read. Please check the installation.",
                                 Platform::eBoxIcon::Error);
    EndProcess();
}
