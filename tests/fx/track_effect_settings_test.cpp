// The effect settings that each theme gives its tracks: every entry names a variable of the effects, and
// a track's file sets the records the puffs and grass bits are thrown with.
#include "fx/particles/particle_manager.h"
#include "fx/particles/particle_params.h"

#include "../race/track_test_files.h"
#include "tweak/korvan_loader.h"
#include "tweak/tweak_variable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

std::string ReadAsset(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The variable path of every entry: section lines end in ':', entries are "name = value;".
std::vector<std::string> EntryPaths(const std::string& text)
{
    std::vector<std::string> paths;
    std::istringstream lines(text);
    std::string line, section;
    while (std::getline(lines, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        if (line.back() == ':')
        {
            section = line.substr(0, line.size() - 1);
            continue;
        }
        std::string name = line.substr(0, line.find(" = "));
        if (name.size() > 1 && name.front() == '\'')
            name = name.substr(1, name.size() - 2);
        paths.push_back(section + "/" + name);
    }
    return paths;
}

const std::filesystem::path kThemes = std::filesystem::path(KORVAN_SOURCE_DIR) / "assets" / "themes";
const std::filesystem::path kEffects = std::filesystem::path(KORVAN_SOURCE_DIR) / "assets" / "fx";

TEST(TrackEffectSettings, EveryThemeHasThemAndEveryEntryNamesAVariable)
{
    int themes = 0;
    for (const auto& theme : std::filesystem::directory_iterator(kThemes))
    {
        const std::filesystem::path file = kEffects / (theme.path().stem().string() + ".params");
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        const std::vector<std::string> paths = EntryPaths(ReadAsset(file));
        EXPECT_GT(paths.size(), 50u) << file;
        for (const std::string& path : paths)
        {
            // "name_r", "name_g" and "name_b" set the components of the colour variable "name".
            const bool component = path.size() > 2 && path[path.size() - 2] == '_' && !FindTweakVariable(path);
            const std::string variable = component ? path.substr(0, path.size() - 2) : path;
            EXPECT_NE(FindTweakVariable(variable), nullptr) << file << ": " << path;
        }
        ++themes;
    }
    EXPECT_GT(themes, 0);
}

TEST_F(TrackFiles, ATracksEffectSettingsSetThePuffAndGrassRecords)
{
    cParticleManager::ResetEffectDefaults();
    DirtParams().mEnabled = false;
    GrassParams().mActive = false;
    const std::string text = ReadAsset(kEffects / "parkland.params");
    Write("oval.fxparams", std::vector<uint8_t>(text.begin(), text.end()));
    KorvanLoader loader("track_archive|oval/oval.fxparams");
    loader.SetMarkSave(false);
    loader.Parse();
    EXPECT_TRUE(gReports.empty());
    EXPECT_TRUE(TyreSmokeParams().mEnabled);
    EXPECT_TRUE(DirtParams().mEnabled);
    EXPECT_TRUE(GrassParams().mActive);
    EXPECT_TRUE(WetWeatherSprayParams().mEnabled);
    EXPECT_GT(GrassParams().mSpeedScale, 0.0f) << "grass bits need a throw to leave the wheel";
    EXPECT_GE(GrassParams().mSize, 0.05f) << "bits of a few centimetres are lost from the chase camera";
    EXPECT_GT(WetWeatherSprayParams().mCount, 0);
    // A splash lives one frame: only a light and frequent one is seen on the wet road.
    EXPECT_GT(RainSettings().mColour[0], 0.7f);
    EXPECT_EQ(RainSettings().mSplashFrequency, 1.0f);
    // Grass is green and gravel pale on this theme.
    EXPECT_GT(GrassParams().mColours[0][1], GrassParams().mColours[0][0]);
    EXPECT_GT(GravelParams().mColours[0][0], 0.5f);
    EXPECT_EQ(TyreSmokeParams().mCount, 4) << "the built-in values stay where the file gives none";
    EXPECT_FLOAT_EQ(WetWeatherSprayParams().mInheritVelocity, 0.5f) << "the spray keeps half the bike's speed";
}

// A circuit whose file sets the falling rain, then a street course whose file sets none: the second race
// has the built-in rain, as the track set-up resets the records before it reads each file.
TEST_F(TrackFiles, TheNextTracksSetUpStartsFromTheBuiltInRain)
{
    const RainParams builtIn;
    for (const char* theme : {"parkland", "city"})
    {
        cParticleManager::ResetEffectDefaults();
        const std::string text = ReadAsset(kEffects / (std::string(theme) + ".params"));
        Write("oval.fxparams", std::vector<uint8_t>(text.begin(), text.end()));
        KorvanLoader loader("track_archive|oval/oval.fxparams");
        loader.SetMarkSave(false);
        loader.Parse();
        EXPECT_TRUE(gReports.empty());
    }
    const RainParams& rain = RainSettings();
    EXPECT_EQ(rain.mSplashFrequency, builtIn.mSplashFrequency);
    EXPECT_EQ(rain.mSplashSize, builtIn.mSplashSize);
    EXPECT_EQ(rain.mSplashAlpha, builtIn.mSplashAlpha);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rain.mColour[i], builtIn.mColour[i]) << i;
}

} // namespace
