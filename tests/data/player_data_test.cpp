#include "data/player_profile.h"
#include "data/texture_region.h"
#include "game/settings/career_settings.h"

#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{

TEST(PlayerGameData, SurnameSkipsCapitalisedWordsOnly)
{
    PlayerGameData& block = CompetitorBlock(5);
    struct sCase
    {
        const char* mFull;
        bool mFullShort;
        const char* mShort;
    } const cases[] = {
        {"Tor Halden", false, "Halden"},
        {"Ana de Vries", false, "Ana de Vries"}, // stops at the first lower-case word
        {"Mara Stein de Wit", false, "Stein de Wit"},
        {"Jan Piet Kool", false, "Kool"},
        {"Solo", false, "Solo"},
        {"Tor Halden", true, "Tor Halden"},
        {"", false, ""},
    };
    for (const sCase& c : cases)
    {
        FindSurname(block, c.mFull, c.mFullShort);
        EXPECT_STREQ(block.mFullName.Text(), c.mFull);
        EXPECT_STREQ(ShortName(block), c.mShort);
    }
    const std::string longName = "Long " + std::string(300, 'X');
    FindSurname(block, longName.c_str(), false);
    EXPECT_LE(std::strlen(ShortName(block)), std::strlen(block.mFullName.Text()));
    EXPECT_EQ(ShortName(CompetitorBlock(6))[0], '\0'); // each slot has its own
}

TEST(PlayerProfile, ANewProfileRatesFromTheStartingRating)
{
    PlayerProfile profile;
    profile.mRating = 812.0f;
    profile.mBestRating = 1400.0f;
    gCareerSettings.mElo.mStartingPlayerElo.SetClamped(1250.0f);
    profile.Reset();
    gCareerSettings.mElo.mStartingPlayerElo.SetClamped(0.0f);
    EXPECT_EQ(profile.mRating, 1250.0f);
    EXPECT_EQ(profile.mBestRating, 1250.0f);
    profile.Reset();
    EXPECT_EQ(profile.mRating, 0.0f);
    EXPECT_EQ(profile.mBestRating, 0.0f);
}

TEST(PlayerProfile, ANewProfileShowsTheHudAndAppliesItsControls)
{
    PlayerProfile profile;
    profile.mHudOpacity = 0;
    profile.Reset();
    EXPECT_EQ(profile.mHudOpacity, 100);
    EXPECT_TRUE(profile.mShowSpeedometer);
    EXPECT_EQ(profile.mMap, eMapSetting::Normal);
    // The left stick steers and leans, the right stick works throttle and brake, A accelerates.
    EXPECT_EQ(profile.mControls[0], eControl::Turn);
    EXPECT_EQ(profile.mControls[1], eControl::Rider);
    EXPECT_EQ(profile.mControls[3], eControl::AccelBrake);
    EXPECT_EQ(profile.mControls[6], eControl::DigiAccel);
    EXPECT_EQ(profile.mControls[17], eControl::RiderBackward);
    EXPECT_EQ(GetGameSettingsBlock().mOptions.mRaceMusic, 7);

    std::strcpy(profile.mName, "Mara Stein");
    profile.mRumbleStrength = 14;
    profile.mControls[3] = static_cast<eControl>(99);
    profile.mControllerOption = 1; // automatic gears off
    profile.mSensitivity = 9;
    PlayerGameData& racer = CompetitorBlock(8);
    PlayerControlSettings& port = PlayerBlock(1);
    profile.ApplyToGameData(racer, &port);
    EXPECT_STREQ(ShortName(racer), "Stein");
    EXPECT_EQ(port.mRumble.Value(), 10);
    EXPECT_EQ(port.mControls[3].Get(), eControl::None); // an action the game does not know
    EXPECT_EQ(port.mControls[2].Get(), eControl::Clutch);
    EXPECT_EQ(port.mControls[0].Get(), eControl::Turn);
    EXPECT_TRUE(racer.mManualGears.Value());
    EXPECT_EQ(racer.mPowerslideSensitivity.Value(), 9);

    // Given on the command line, the racer's gears and sensitivity stay whatever the profile says.
    profile.mControllerOption = 0;
    profile.mSensitivity = 3;
    racer.mManualGears.Lock();
    racer.mPowerslideSensitivity.Lock();
    profile.ApplyToGameData(racer, &port);
    EXPECT_TRUE(racer.mManualGears.Value());
    EXPECT_EQ(racer.mPowerslideSensitivity.Value(), 9);

    racer.mPlayerNumber.SetClamped(1);
    EXPECT_EQ(ProfileOfRacer(racer), &GetPlayerProfile(1));
    racer.mPlayerNumber.SetClamped(-1);
    EXPECT_EQ(ProfileOfRacer(racer), nullptr);
    EXPECT_EQ(GetPlayerProfile(3).mHudOpacity, 100);
}

TEST(TextureRegion, SecondAndThirdValuesAreStoredSwapped)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("korvan_region_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        std::ofstream file(folder / "region.bin", std::ios::binary);
        for (int i = 1; i <= 8; ++i)
        {
            const float value = static_cast<float>(i);
            file.write(reinterpret_cast<const char*>(&value), 4);
        }
    }
    VesClearFactories();
    WinFileFactory mount("data", 4096);
    mount.SetFolder(folder.string() + "/");
    VesRegisterFactory(&mount);
    {
        Loader loader("data|region.bin");
        TextureRegion region;
        region.Read(loader);
        const float expected[8] = {1, 3, 2, 4, 5, 6, 7, 8};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(region.mField[i], expected[i]) << i;
    }
    VesClearFactories();
    std::filesystem::remove_all(folder);

    const sFloatKeyRecord a{0, 1.5f}, b{9, 2.5f}, c{4, 1.5f};
    const sFloatKeyRecord *pa = &a, *pb = &b, *pc = &c;
    EXPECT_EQ(CompareByFloatKey(&pa, &pb), -1);
    EXPECT_EQ(CompareByFloatKey(&pb, &pa), 1);
    EXPECT_EQ(CompareByFloatKey(&pa, &pc), 0);
}

} // namespace
