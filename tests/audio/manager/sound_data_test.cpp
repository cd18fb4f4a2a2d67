// The sound database's file and look-ups, and a track's sound boxes.

#include "audio/manager/sound_boxes.h"
#include "audio/manager/sound_database.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Audio;

namespace
{

constexpr const char* kDatabase = R"(<?xml version="1.0" ?>
<Root FileVersion="1.0">
    <MasterSettings><Default CrowdVolume="5" TannoyVolume="0.25" WindVolume="-1" /></MasterSettings>
    <Listener><Default AIVolume="0.5" SubjectRelative="1" /></Listener>
    <Vehicles EngineMaxDist="750" />
    <Ambient>
        <General><Crowd Name="ambience/crowd" /><CrowdGasp Name="ambience/crowd_gasp" /></General>
        <StaticAssets>
            <Grandstand><Crowd Name="ambience/crowd" /><Tannoy Name="ambience/tannoy" /></Grandstand>
            <StreetStand><Crowd Name="ambience/crowd" /></StreetStand>
        </StaticAssets>
    </Ambient>
</Root>
)";

} // namespace

TEST(SoundDatabase, ReadsTheFileClampingItsValuesAndFindsEntriesByNameIgnoringCase)
{
    cSoundDatabase database;
    std::string error;
    ASSERT_TRUE(database.LoadText(kDatabase, error)) << error;
    EXPECT_FLOAT_EQ(database.Master(eMasterVolume::Crowd), 2.0f);
    EXPECT_FLOAT_EQ(database.Master(eMasterVolume::Wind), 0.0f);
    EXPECT_FLOAT_EQ(database.Master(eMasterVolume::Tannoy), 0.25f);
    EXPECT_FLOAT_EQ(database.Master(eMasterVolume::Music), 0.8f) << "a value the file leaves out keeps its default";
    EXPECT_FLOAT_EQ(database.EngineMaxDist(), 750.0f);
    EXPECT_FLOAT_EQ(database.SurfaceMaxDist(), 500.0f);

    // A file whose listeners are only "Default" gives every profile that entry.
    for (const char* name : {"Default", "BikeSubject", "OnBike"})
    {
        const sMixProfile* profile = database.FindProfile(name);
        ASSERT_NE(profile, nullptr) << name;
        EXPECT_EQ(profile->mName, "Default");
        EXPECT_TRUE(profile->mSubjectRelative);
        EXPECT_FLOAT_EQ(profile->Volume(eProfileVolume::AI), 0.5f);
        EXPECT_FLOAT_EQ(profile->Volume(eProfileVolume::Crowd), 1.0f);
    }

    struct sCase
    {
        const char* mWanted;
        const char* mFound;
    };
    for (const sCase& c : {sCase{"crowdgasp", "CrowdGasp"}, sCase{"CROWD", "Crowd"}, sCase{"Helicopter", "Crowd"}})
        EXPECT_EQ(database.FindGeneral(c.mWanted)->mName, c.mFound) << c.mWanted;
    EXPECT_STREQ(database.FindGeneral("CrowdGasp")->mEvent.mName.CStr(), "ambience/crowd_gasp");
    const sAssetSound* stand = database.FindStaticAsset("streetstand");
    ASSERT_NE(stand, nullptr);
    ASSERT_EQ(stand->mEvents.size(), 1u);
    EXPECT_EQ(database.FindStaticAsset("Grandstand")->mEvents.size(), 2u);
    EXPECT_EQ(database.FindTannoy("Default"), nullptr) << "an empty list gives nothing";
}

TEST(SoundDatabase, AMissingOrDamagedFileLeavesTheDefaultsAndEmptyLists)
{
    const std::string damaged[] = {
        "",
        "<Root FileVersion=\"1.0\"><MasterSettings>",
        "<Root FileVersion=\"2.0\"><MasterSettings><Default CrowdVolume=\"1\" /></MasterSettings></Root>",
        "<Other />",
    };
    for (const std::string& text : damaged)
    {
        cSoundDatabase database;
        std::string error;
        ASSERT_TRUE(database.LoadText(kDatabase, error));
        EXPECT_FALSE(database.LoadText(text, error)) << text;
        EXPECT_FALSE(error.empty());
        EXPECT_FLOAT_EQ(database.Master(eMasterVolume::Crowd), 0.5f) << text;
        EXPECT_EQ(database.FindGeneral("Crowd"), nullptr);
        EXPECT_FLOAT_EQ(database.ProfileOr("OnBike").Volume(eProfileVolume::Tannoy), 1.0f);
    }
    cSoundDatabase database;
    std::string error;
    EXPECT_FALSE(database.LoadFile("/nonexistent/korvan/SoundDatabase.xml", error));
    EXPECT_NE(error.find("SoundDatabase.xml"), std::string::npos) << error;
}

TEST(SoundBoxes, ReadsBoxesAndTellsWhatATurnedBoxContains)
{
    // A box 20 long, 6 high and 4 deep, turned 45 degrees about the vertical, centred at (100, 0, 50).
    const float h = std::sqrt(0.5f);
    const std::string text = R"(<Root FileVersion="1.0">
        <SOUND_BOX StringID="Grandstand"><Position X="1" Y="2" Z="3" /></SOUND_BOX>
        <TUNNEL_BOX Bloom="1" Reverb="Grandstand"><Box><Pos X="100" Y="0" Z="50" />
            <Ori><Row0 X=")" +
                             std::to_string(h) + R"(" Y="0" Z=")" + std::to_string(h) + R"(" />
                 <Row1 X="0" Y="1" Z="0" />
                 <Row2 X=")" +
                             std::to_string(-h) + R"(" Y="0" Z=")" + std::to_string(h) + R"(" /></Ori>
            <Size X="10" Y="3" Z="2" /></Box></TUNNEL_BOX>
        </Root>)";
    cSoundBoxSet set;
    std::string error;
    ASSERT_TRUE(set.LoadText(text, error)) << error;
    ASSERT_EQ(set.SoundBoxes().size(), 1u);
    EXPECT_EQ(set.SoundBoxes()[0].mName, "Grandstand");
    EXPECT_FLOAT_EQ(set.SoundBoxes()[0].mPosition.z, 3.0f);
    ASSERT_EQ(set.TunnelBoxes().size(), 1u);
    const sTunnelBox& box = set.TunnelBoxes()[0];
    EXPECT_TRUE(box.mBloom);
    EXPECT_EQ(box.mReverb, "Grandstand");
    struct sCase
    {
        Vector3 mPoint;
        bool mInside;
    };
    const sCase cases[] = {
        {{100, 0, 50}, true},
        {{100 + 9 * h, 2.9f, 50 + 9 * h}, true}, // near the end of the long axis
        {{100 + 11 * h, 0, 50 + 11 * h}, false}, // past it
        {{100 - 3 * h, 0, 50 + 3 * h}, false},   // across, past the short half
        {{100 + 9, 0, 50}, false},               // inside an unturned box of the same size
        {{100, 3.5f, 50}, false},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(box.Contains(c.mPoint), c.mInside) << c.mPoint.x << " " << c.mPoint.y << " " << c.mPoint.z;

    EXPECT_FALSE(set.LoadText("<Root FileVersion=\"1.0\"><SOUND_BOX>", error));
    EXPECT_TRUE(set.SoundBoxes().empty());
}
