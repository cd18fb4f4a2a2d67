// The sound database's file and look-ups, and a track's sound boxes.

#include "audio/manager/sound_boxes.h"
#include "audio/manager/sound_database.h"
#include "physics/surface.h"

#include <gtest/gtest.h>

#include "tweak/tweak_variable.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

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

namespace
{

constexpr const char* kVehicles = R"(<?xml version="1.0" ?>
<Root FileVersion="1.0">
    <Vehicles>
        <Engine>
            <Kv Name="bikes/kv/engine" RevsMaxScale="14500" RevsMaxLimit="99999" LoadRateLimit="0.3" BackfireProb="3" />
            <Ex Name="bikes/ex/engine" Volume="0.5" />
        </Engine>
        <Model>
            <Kv Engine="kv" SuspensionScale="2" />
            <Ex Engine="ex" />
            <Odd Engine="nothing" />
        </Model>
    </Vehicles>
    <Surfaces>
        <WheelPatches>
            <Road Name="tyres/road"><Pitch Pitch="0.8" WheelDiff="0.04" /><Volume MaxSpeed="0.8" DecayRate="0.5" /></Road>
            <Kerb Name="tyres/kerb" RetriggerRate="80"><Pitch Pitch="0" /></Kerb>
            <Wet Name="tyres/wet" />
        </WheelPatches>
        <CollisionPatches>
            <Barrier BikeSmall="impacts/knock" BikeLarge="impacts/crash" />
        </CollisionPatches>
        <Materials>
            <default WheelPatch1="Road" WheelPatch2="NONE" CollisionPatch="Barrier" />
            <Kerb WheelPatch1="road" WheelPatch2="Kerb" CollisionPatch="Barrier" />
            <Grass WheelPatch1="Unknown" WheelPatch2="none" CollisionPatch="Barrier" />
            <WetSurface WheelPatch1="Wet" WheelPatch2="none" CollisionPatch="Barrier" />
        </Materials>
    </Surfaces>
</Root>
)";

} // namespace

TEST(SoundDatabase, EnginesModelsPatchesAndMaterialsResolveByName)
{
    cSoundDatabase database;
    std::string error;
    ASSERT_TRUE(database.LoadText(kVehicles, error)) << error;

    const sEngineSound* kv = database.FindEngine("KV");
    ASSERT_NE(kv, nullptr);
    EXPECT_STREQ(kv->mEvent.mName.CStr(), "bikes/kv/engine");
    EXPECT_FLOAT_EQ(kv->Value(eEngineValue::RevsMaxScale), 14500.0f);
    EXPECT_FLOAT_EQ(kv->Value(eEngineValue::RevsMaxLimit), 24000.0f) << "clamped to its range";
    EXPECT_FLOAT_EQ(kv->Value(eEngineValue::LoadRateLimit), 0.3f);
    EXPECT_FLOAT_EQ(kv->Value(eEngineValue::RevsMinLimit), 1000.0f) << "left out: its default";
    EXPECT_FLOAT_EQ(kv->Value(eEngineValue::Splutter), 0.8f);
    EXPECT_EQ(kv->mBackfireProb, 3);
    EXPECT_EQ(database.FindModel("kv")->mEngine, kv);
    EXPECT_FLOAT_EQ(database.FindModel("kv")->mSuspensionScale, 2.0f);
    EXPECT_EQ(database.FindModel("Ex")->mEngine, database.FindEngine("Ex"));
    EXPECT_EQ(database.FindModel("Odd")->mEngine, kv) << "an unknown engine is the list's first";

    const sWheelPatch* road = database.FindWheelPatch("Road");
    EXPECT_FLOAT_EQ(road->Pitch(ePatchPitch::Pitch), 0.8f);
    EXPECT_FLOAT_EQ(road->Volume(ePatchVolume::Volume), 1.0f);
    EXPECT_FLOAT_EQ(database.FindWheelPatch("Kerb")->mRetriggerRate, 50.0f);
    EXPECT_FLOAT_EQ(database.FindWheelPatch("Kerb")->Pitch(ePatchPitch::Pitch), 0.1f);

    // "default" in any case stands for every surface without a material of its own; "none" is no patch.
    struct sCase
    {
        eSurface mSurface;
        const char* mMaterial;
        const char* mFirst;
        const char* mSecond;
    };
    const sCase cases[] = {
        {eSurface::Track, "default", "Road", nullptr},
        {eSurface::Sand, "default", "Road", nullptr},
        {eSurface::Kerb, "Kerb", "Road", "Kerb"},
        {eSurface::Grass, "Grass", "Road", nullptr}, // an unknown patch is the first
    };
    for (const sCase& c : cases)
    {
        const sSurfaceMaterial* material = database.MaterialForSurface(int(c.mSurface));
        ASSERT_NE(material, nullptr) << int(c.mSurface);
        EXPECT_EQ(material->mName, c.mMaterial);
        EXPECT_EQ(material->mWheelPatches[0]->mName, c.mFirst);
        if (c.mSecond)
            EXPECT_EQ(material->mWheelPatches[1]->mName, c.mSecond);
        else
            EXPECT_EQ(material->mWheelPatches[1], nullptr);
        EXPECT_EQ(material->mCollisionPatch->mName, "Barrier");
    }
    EXPECT_EQ(database.FindMaterial("WetSurface")->mName, "default") << "the wet surface is not in the list";
    ASSERT_NE(database.WetSurface(), nullptr);
    EXPECT_EQ(database.WetSurface()->mWheelPatches[0]->mName, "Wet");
    EXPECT_EQ(database.MaterialForSurface(kSurfaceCount), nullptr);

    cSoundDatabase empty;
    EXPECT_EQ(empty.FindEngine("Kv"), nullptr);
    EXPECT_EQ(empty.MaterialForSurface(int(eSurface::Track)), nullptr);
    EXPECT_EQ(empty.WetSurface(), nullptr);
}

TEST(SoundDatabase, SavedFileReadsBackAndSettingsTuneItLive)
{
    cSoundDatabase database;
    std::string error;
    ASSERT_TRUE(database.LoadText(kVehicles, error)) << error;
    database.BindTweaks();
    FindTweakVariable("Sound/Vehicles/Engine/Kv/RevsMaxScale")->SetFromText("12000");
    FindTweakVariable("Sound/Surfaces/WheelPatches/Road/Volume/MaxSpeed")->SetFromText("0.6");
    FindTweakVariable("Sound/MasterSettings/Default/CrowdVolume")->SetFromText("1.5");
    EXPECT_FLOAT_EQ(database.FindEngine("Kv")->Value(eEngineValue::RevsMaxScale), 12000.0f);
    EXPECT_FLOAT_EQ(database.FindWheelPatch("Road")->Volume(ePatchVolume::MaxSpeed), 0.6f);
    EXPECT_FLOAT_EQ(database.Master(eMasterVolume::Crowd), 1.5f);
    FindTweakVariable("Sound/ForceVehicleModel")->SetFromText("2");
    ASSERT_NE(database.ForcedModel(), nullptr);
    EXPECT_EQ(database.ForcedModel()->mName, "Ex");

    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("korvan_sound_database_" + std::to_string(getpid()) + ".xml");
    ASSERT_TRUE(database.SaveFile(path.string()));
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".new"));
    cSoundDatabase copy;
    ASSERT_TRUE(copy.LoadFile(path.string(), error)) << error;
    EXPECT_EQ(copy.SaveText(), database.SaveText());
    EXPECT_FLOAT_EQ(copy.FindEngine("Kv")->Value(eEngineValue::RevsMaxScale), 12000.0f);
    EXPECT_EQ(copy.FindEngine("Kv")->mBackfireProb, 3);
    EXPECT_EQ(copy.MaterialForSurface(int(eSurface::Kerb))->mWheelPatches[1]->mName, "Kerb");
    EXPECT_EQ(copy.WetSurface()->mWheelPatches[0]->mName, "Wet");
    std::filesystem::remove(path);

    // A folder that is not there fails, leaving nothing behind.
    EXPECT_FALSE(database.SaveFile("/nonexistent/korvan/SoundDatabase.xml"));
    // Settings go with their database; another load binds them afresh.
    database.UnbindTweaks();
    EXPECT_EQ(FindTweakVariable("Sound/Vehicles/Engine/Kv/RevsMaxScale"), nullptr);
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
