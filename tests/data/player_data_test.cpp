#include "data/player_profile.h"
#include "data/texture_region.h"

#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{

TEST(PlayerGameData, BlocksStartNumberedWithTheirSlot)
{
    EXPECT_EQ(GetPlayerGameData(7).mPos, 7);
    EXPECT_EQ(GetPlayerGameData(7).mWantedFinishPos, 7);
    EXPECT_EQ(GetPlayerGameData(7).mBikeNumber, GetPlayerGameData(3).mBikeNumber);
    EXPECT_EQ(GetPlayerGameData(0).mType, BikeType::Off);
    EXPECT_EQ(GetPlayerGameData(0).mSetup.mGearRatio[6], -1.0f);
    EXPECT_EQ(GetPlayerControls(2).mControl[17], Controls::RiderForward);
}

TEST(PlayerGameData, SurnameSkipsCapitalisedWordsOnly)
{
    PlayerGameData block;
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
        block.FindSurname(c.mFull, c.mFullShort);
        EXPECT_STREQ(block.mFullName, c.mFull);
        EXPECT_STREQ(block.mShortName, c.mShort);
    }
    std::string longName(300, 'x');
    block.FindSurname(longName.c_str(), false);
    EXPECT_EQ(std::strlen(block.mFullName), static_cast<size_t>(kNameLength - 1));
}

TEST(PlayerProfile, ANewProfileShowsTheHudAndAppliesItsControls)
{
    PlayerProfile profile;
    profile.mHudOpacity = 0;
    profile.Reset();
    EXPECT_EQ(profile.mHudOpacity, 100);
    EXPECT_TRUE(profile.mShowSpeedometer);
    EXPECT_EQ(profile.mMap, eMapSetting::Normal);
    EXPECT_EQ(profile.mControls[0], Controls::RearView);
    EXPECT_EQ(profile.mOptions.mRaceMusic, 7);

    std::strcpy(profile.mName, "Mara Stein");
    profile.mRumbleStrength = 14;
    profile.mControls[3] = static_cast<Controls>(99);
    PlayerGameData racer;
    PlayerControlSettings port;
    profile.ApplyToGameData(racer, &port);
    EXPECT_STREQ(racer.mShortName, "Stein");
    EXPECT_EQ(port.mRumble, 10);
    EXPECT_EQ(port.mControl[3], Controls::None); // an action the game does not know
    EXPECT_EQ(port.mControl[2], Controls::None);
    EXPECT_EQ(port.mControl[0], Controls::RearView);

    racer.mPlayerNumber = 1;
    EXPECT_EQ(ProfileOfRacer(racer), &GetPlayerProfile(1));
    racer.mPlayerNumber = -1;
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
