#include "launcher/launcher_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{

TEST(LauncherConfigTest, ReadsLinesAsTheGameWritesThemAndNormalisesOnRewrite)
{
    cLauncherConfig config;
    const int dropped = config.Parse("# comment\n"
                                     "Vmode/Width = 1024 #! int 32 4096 x\n"
                                     "  indented = yes   # blanks before a comment\r\n"
                                     "two words = 5\n"
                                     "no equals sign\n"
                                     "dup = 1\n"
                                     "dup = 2\n"
                                     "last = no line end");
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(config.GetInt("vmode/width", 0), 1024);
    EXPECT_TRUE(config.GetBool("indented", false));
    EXPECT_EQ(config.GetString("two words", ""), "5");
    EXPECT_EQ(config.GetInt("dup", 0), 1);
    EXPECT_EQ(config.GetString("last", ""), "no line end");
    EXPECT_FALSE(config.IsChanged());

    config.SetInt("VMODE/WIDTH", 800);
    config.SetString("dup", "3");
    config.SetBool("new/key", true);
    EXPECT_EQ(config.Format(), "Vmode/Width = 800\n"
                               "indented = yes\n"
                               "two words = 5\n"
                               "dup = 3\n"
                               "dup = 2\n"
                               "last = no line end\n"
                               "new/key = true\n");
}

TEST(LauncherConfigTest, LookupsOfMissingAndOddValues)
{
    cLauncherConfig config;
    config.Parse("empty =\nword = abc\nbig = 99999999999\nsigned = -12x\nflag = On\n");
    EXPECT_EQ(config.GetString("empty", "default"), "");
    EXPECT_EQ(config.GetInt("word", 7), 0);
    EXPECT_EQ(config.GetInt("missing", 7), 7);
    EXPECT_EQ(config.GetInt("big", 0), 2147483647);
    EXPECT_EQ(config.GetInt("signed", 0), -12);
    EXPECT_TRUE(config.GetBool("flag", false));
    EXPECT_FALSE(config.GetBool("word", true));
}

TEST(LauncherConfigTest, DamagedLinesAreDroppedAndCounted)
{
    cLauncherConfig config;
    const std::string text = std::string("good = 1\nnul = a") + '\0' + "b\nbell = \a\nlatin = \xe9t\xe9\n" +
                             "utf8 = \xc3\xa9t\xc3\xa9\noverlong = \xc0\xaf\n" + std::string(5000, 'k') + " = long\n";
    EXPECT_EQ(config.Parse(text), 4);
    EXPECT_EQ(config.GetInt("good", 0), 1);
    EXPECT_EQ(config.GetString("utf8", ""), "\xc3\xa9t\xc3\xa9");
    EXPECT_FALSE(config.Has("nul"));
    EXPECT_EQ(config.GetString(std::string(5000, 'k').c_str(), ""), "long");
}

TEST(LauncherConfigTest, WritesOnlyWhenChangedAndReportsAFailedWrite)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("launcher_cfg_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "korvan.cfg").string();
    std::ofstream(path) << "a = 1 # kept as it was\n";

    cLauncherConfig config;
    config.Read(path);
    EXPECT_TRUE(config.Write());
    std::ifstream untouched(path);
    std::string line;
    std::getline(untouched, line);
    EXPECT_EQ(line, "a = 1 # kept as it was");

    config.SetInt("a", 1); // the same value still counts as a change
    EXPECT_TRUE(config.Write());
    EXPECT_FALSE(config.IsChanged());
    std::ifstream rewritten(path);
    std::getline(rewritten, line);
    EXPECT_EQ(line, "a = 1");

    cLauncherConfig nowhere;
    nowhere.Read((folder / "gone" / "korvan.cfg").string());
    EXPECT_TRUE(nowhere.Entries().empty());
    nowhere.SetInt("a", 2);
    EXPECT_FALSE(nowhere.Write());
    EXPECT_TRUE(nowhere.IsChanged()); // a later write tries again
    std::filesystem::remove_all(folder);
}

} // namespace
