#include "launcher/main_dialog.h"

#include "launcher/adapters.h"
#include "launcher/controller_window.h"
#include "launcher/launcher_config.h"
#include "launcher/launcher_state.h"
#include "launcher/launcher_texts.h"
#include "launcher/settings_dialogs.h"
#include "platform/dialogs/dialogs.h"
#include "platform/instance_lock.h"
#include "platform/system_info.h"

#include <cstring>
#include <string>

using Dialogs::cDialog;
namespace T = LauncherTextId;

namespace
{

enum eControl : int
{
    kPlay = 1000,
    kConfigureGame = 1001,
    kConfigureControllers = 1002,
    kQuit = 1004,
    kLanguage = 1050,
    kWebLink = 1070,
};

// The picture's place: 341 x 174 of the dialog's 341 units.
constexpr int kPictureWidth = 682;
constexpr int kPictureHeight = 348;
constexpr int kFirstRunAdapter = 42;

// Our addresses: the main site and one per group of languages.
const char* WebAddress(const char* language)
{
    if (!std::strcmp(language, "cs") || !std::strcmp(language, "pl") || !std::strcmp(language, "ru"))
        return "https://east.korvan.example/";
    if (!std::strcmp(language, "de"))
        return "https://de.korvan.example/";
    if (!std::strcmp(language, "es"))
        return "https://es.korvan.example/";
    if (!std::strcmp(language, "fr") || !std::strcmp(language, "it"))
        return "https://fr-it.korvan.example/";
    return "https://korvan.example/";
}

void WriteSettings(cDialog& dialog)
{
    if (!gConfig.Write())
        Dialogs::ShowMessage(&dialog, "Korvan", ("The settings could not be written to " + gConfig.Path()).c_str());
}

void FirstRun()
{
    if (gConfig.GetInt("dx/adapter", kFirstRunAdapter) != kFirstRunAdapter)
        return;
    if (!EnumerateAdapters(nullptr))
        return;
    sGraphicsSettings settings;
    SetDefaultGraphicsSettings(settings, gLauncher.mAdapters[0], gLauncher.mClockMHz);
    WriteGraphicsSettings(settings, gLauncher.mAdapters[0], gConfig);
}

void Play(cDialog& dialog)
{
    WriteSettings(dialog);
    if (!IsGraphicsAvailable())
    {
        Dialogs::ShowMessage(&dialog, "Korvan", Text(T::kErrorNoGraphics));
        return;
    }
    gLaunchLock.Release();
    std::vector<std::string> arguments;
    if (gLauncher.mHomeGiven)
        arguments.push_back("--home=" + gLauncher.mHome);
    if (Dialogs::StartProgram(gLauncher.mGameFolder + "/korvan", arguments))
        dialog.End(Dialogs::kOk);
    else
        Dialogs::ShowMessage(&dialog, "Korvan", Text(T::kErrorRunning));
}

} // namespace

int RunMainDialog()
{
    SelectLanguage();
    cDialog dialog(Text(T::kLauncherTitle), nullptr);
    const std::string art = gLauncher.mData + "/launcher/";
    dialog.SetIcon((art + "icon.svg").c_str());
    dialog.AddButton(kWebLink, Text(T::kWebAddress), {3, 0});
    dialog.AddPicture((art + "picture.svg").c_str(), kPictureWidth, kPictureHeight, {0, 1, 4});
    dialog.AddButton(kPlay, Text(T::kPlayGame), {0, 2});
    dialog.AddButton(kConfigureGame, Text(T::kConfigureGame), {1, 2});
    dialog.AddButton(kConfigureControllers, Text(T::kConfigureControllers), {2, 2});
    dialog.AddButton(kQuit, Text(T::kQuit), {3, 2});
    // Only English texts exist: the language list stays hidden.
    dialog.AddList(kLanguage, {3, 0});
    dialog.SetVisible(kLanguage, false);
    dialog.SetDefaultButton(kPlay);

    FirstRun();
    dialog.SetEnabled(kPlay, IsGraphicsAvailable());

    dialog.OnChange([&](int id) {
        switch (id)
        {
        case kPlay: Play(dialog); break;
        case kConfigureGame: ConfigureGame(dialog); break;
        case kConfigureControllers: ConfigureControllers(dialog); break;
        case kQuit: dialog.End(Dialogs::kCancel); break;
        case kWebLink: {
            char language[16];
            Platform::GetUserLanguage(language, sizeof(language));
            Dialogs::OpenAddress(WebAddress(language));
            break;
        }
        default: break;
        }
    });
    // Quit, Escape and the close box.
    if (dialog.Run() == Dialogs::kCancel)
        WriteSettings(dialog);
    return 0;
}
