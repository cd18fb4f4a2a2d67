#include "../temp_folder.h"

#include "storage/files/archive/ark_writer.h"
#include "storage/files/handles.h"
#include "storage/files/mounting/mount_table.h"
#include "storage/files/strings/language_strings.h"

#include "core/language_table.h"

#include <gtest/gtest.h>

namespace
{

std::vector<uint8_t> MessageFile(const std::vector<std::string>& texts)
{
    std::vector<uint8_t> bytes(4 + 4 * texts.size());
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put(0, static_cast<uint32_t>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i)
    {
        put(4 + 4 * i, static_cast<uint32_t>(bytes.size() - 4));
        bytes.insert(bytes.end(), texts[i].begin(), texts[i].end());
        bytes.push_back(0);
    }
    return bytes;
}

std::string gLoadedSettings;
int gPrompts = 0;

} // namespace

TEST(GameFolder, ComesFromTheFirstWordOfTheCommandLine)
{
    EXPECT_EQ(GameFolderFromCommandLine("\"D:\\Games\\Korvan Two\\korvan.exe\" -x y"), "D:\\Games\\Korvan Two\\");
    EXPECT_EQ(GameFolderFromCommandLine("/opt/korvan/bin/korvan --headless"), "/opt/korvan/bin/");
    EXPECT_EQ(GameFolderFromCommandLine("korvan"), "./");
}

TEST(DiscPrompt, SpeaksTheLanguageWithAProperPolishCaption)
{
    const char* text = nullptr;
    const char* caption = nullptr;
    DiscPromptText(21, text, caption);
    EXPECT_STREQ(caption, "Błąd");
    DiscPromptText(0x400 | 7, text, caption);
    EXPECT_STREQ(caption, "Fehler");
    DiscPromptText(17, text, caption);
    EXPECT_STREQ(text, "Disk not found! Please insert your Korvan CD");
}

TEST(MountTable, MountsTheFoldersAndLoadsStringsAndSettings)
{
    cTempFolder game;
    cTempFolder home;
    game.Write("bin/pcdata/default.global_regs", "regs");
    game.Write("bin/pcdata/music/frontend.ogg", "ogg");
    game.Write("bin/pcdata/video/quellon.vid", "vid");
    game.Write("bin/pcdata/tracks/larkspur/loose.txt", "loose");
    cArkWriter strings;
    strings.Add("English.msg", MessageFile({"Start", "Quit"}), eVesCompression::Lzss);
    game.Write("bin/pcdata/strings.ark", strings.Build(eVesCompression::Stored));
    cArkWriter tracks;
    tracks.Add("larkspur.spline", {'s', 'p'}, eVesCompression::Stored);
    game.Write("bin/pcdata/tracks/larkspur.ark", tracks.Build(eVesCompression::Lzah));
    home.Write("korvan.cfg", "telnet = true\n");

    sMountSettings settings;
    settings.mFolders.mCommandLine = "'" + game.Folder() + "bin/korvan' --home=" + home.Folder();
    settings.mFolders.mHome = (home / "player").string();
    settings.mLoadSettingsFile = [](const char* path) {
        gLoadedSettings = path;
        return true;
    };
    ASSERT_TRUE(MountFileSystems(settings));
    EXPECT_EQ(VesDataFolders().mData, game.Folder() + "bin/pcdata/");
    EXPECT_TRUE(std::filesystem::is_directory(home / "player/save"));
    EXPECT_TRUE(gLoadedSettings.empty()); // The settings file lives in the home folder, and this one has none

    home.Write("player/korvan.cfg", "telnet = true\n");
    ASSERT_TRUE(MountFileSystems(settings));
    EXPECT_EQ(gLoadedSettings, "exe|korvan.cfg");

    Loader spline("track_archive|larkspur/larkspur.spline");
    EXPECT_EQ(spline.Remaining(), 2u);
    Loader loose("data|TRACKS/larkspur/loose.txt");
    EXPECT_EQ(loose.Remaining(), 5u);
    {
        Saver save("save|Player 1");
        save.Write("p", 1);
    }
    EXPECT_TRUE(std::filesystem::exists(home / "player/save/Player 1"));
    EXPECT_TRUE(VesProbe("settings|Player 1"));
    EXPECT_TRUE(VesProbe("replay|player 1"));

    ASSERT_TRUE(LoadLanguageStrings("German", 0)); // No German: English stands in
    EXPECT_STREQ(LanguageTable::GetString(1), "Quit");
    EXPECT_EQ(BikeClassFolder(1), game.Folder() + "bin/pcdata/bikes_extreme/");
}

TEST(MountTable, MissingDataAsksForTheDiscUntilRefused)
{
    cTempFolder game;
    sMountSettings settings;
    settings.mFolders.mCommandLine = game.Folder() + "korvan";
    settings.mFolders.mPromptForDisc = [](const char*, const char*) { return ++gPrompts < 3; };
    EXPECT_FALSE(MountFileSystems(settings));
    EXPECT_EQ(gPrompts, 3);

    // The data folder alone is not enough: its music and video folders are known by a file each too.
    game.Write("elsewhere/default.global_regs", "regs");
    settings.mFolders.mData = (game / "elsewhere").string();
    for (const char* marker : {"music/frontend.ogg", "video/quellon.vid"})
    {
        gPrompts = 0;
        EXPECT_FALSE(MountFileSystems(settings));
        EXPECT_EQ(gPrompts, 3) << marker;
        EXPECT_EQ(VesDataFolders().mMissing, game.Folder() + "elsewhere/" + marker);
        game.Write(std::string("elsewhere/") + marker, "marker");
    }
    EXPECT_TRUE(MountFileSystems(settings));
    EXPECT_EQ(VesDataFolders().mData, game.Folder() + "elsewhere/");
    EXPECT_EQ(VesDataFolders().mMusic, game.Folder() + "elsewhere/music/");
    EXPECT_TRUE(VesDataFolders().mMissing.empty());
}
