#include "scripting/records/records.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using Scripting::LuaObject;
using Scripting::LuaState;
using Scripting::ScriptKey;

const char* const kCountries[] = {"gbr", "ita", "jpn"};
const char* const kTeams[] = {"blue", "red"};

struct sGameData
{
    sGameData()
    {
        Scripting::SetIndexedType(Scripting::eIndexedType::Country,
                                  {[] { return 3; }, [](int i) { return kCountries[i]; }, nullptr});
        Scripting::SetIndexedType(Scripting::eIndexedType::Team,
                                  {[] { return 2; }, [](int i) { return kTeams[i]; },
                                   [](const char* text) { return std::strcmp(text, "red") == 0 ? 1 : 0; }});
    }
};

// Fills record from the entry under key of the current table, as the game data's loaders do.
template <class C, class T>
void Fill(LuaState& state, LuaObject& key, T& record, const char* prefix)
{
    state.EnterTable(key);
    LuaObject* tweakable = state.NewObject(ScriptKey("_tweakable"));
    bool tweak = tweakable && tweakable->ToBool();
    Scripting::ReleaseObject(tweakable);
    state.Leave();
    DeclareFields<T>();
    C constructor(state, record, key, tweak ? prefix : nullptr);
    RecordFields<T>().Apply(constructor);
}

TEST(Records, TrackFromScriptWithTweaks)
{
    sGameData data;
    LuaState state;
    ASSERT_TRUE(state.RunText(R"(
        tracks = {
            ashford_main = { _tweakable = true, name = "Ashford", length = 3190.7, country = "ita",
                             track_type = "career", qualify_type = "checkPoint", start_left = 0,
                             heat_haze = 0.25, rainy_probability = 30 },
            other = { real_weather = "Rainy", qualify_type = "checkpoint" },
        })",
                              "tracks.lua"));
    TrackData tracks[2];
    int index = 0;
    state.EnterField(ScriptKey("tracks"));
    state.ForEach([&](LuaObject& key, LuaObject&) {
        std::string prefix = std::string("track_archive|") + key.ToString();
        Fill<TrackDataConstructor>(state, key, tracks[index++], prefix.c_str());
        return 0;
    });
    state.Leave();
    EXPECT_EQ(state.Depth(), 0);
    const TrackData& ashford = tracks[0];
    EXPECT_STREQ(ashford.mName.Text(), "Ashford");
    EXPECT_EQ(ashford.mLength, 3190);
    EXPECT_EQ(static_cast<int>(ashford.mCountry), 1);
    EXPECT_EQ(ashford.mTrackType, GameType::Career);
    EXPECT_EQ(ashford.mQualifyType, QualifyType::CheckPoint);
    EXPECT_TRUE(ashford.mStartLeft); // the number 0 reads true
    EXPECT_EQ(ashford.mHeatHaze, 0.25f);
    EXPECT_EQ(ashford.mRealWeather, Weather::Sunny);
    EXPECT_EQ(tracks[1].mRealWeather, Weather::Sunny); // names are compared case-sensitively
    EXPECT_EQ(tracks[1].mQualifyType, QualifyType::Kv);

    auto* length = dynamic_cast<IntTweakVariable*>(FindTweakVariable("track_archive|ashford_main/length"));
    ASSERT_NE(length, nullptr);
    length->SetFromText("4000");
    EXPECT_EQ(tracks[0].mLength, 4000);
    auto* haze = dynamic_cast<FloatTweakVariable*>(FindTweakVariable("track_archive|ashford_main/heat_haze"));
    ASSERT_NE(haze, nullptr);
    EXPECT_EQ(haze->Min(), -1000000.0f);
    EXPECT_NE(FindTweakVariable("track_archive|ashford_main/country"), nullptr);
    EXPECT_EQ(FindTweakVariable("track_archive|ashford_main/name"), nullptr); // text handles get none
    EXPECT_EQ(FindTweakVariable("track_archive|other/length"), nullptr);

    for (TrackData& track : tracks)
        Scripting::ReleaseRecordTweaks(track);
    EXPECT_EQ(FindTweakVariable("track_archive|ashford_main/length"), nullptr);
}

TEST(Records, RiderFillsThreeRecordsUnderTwoPrefixes)
{
    sGameData data;
    LuaState state;
    ASSERT_TRUE(state.RunText(R"(
        riders = { r3 = { _tweakable = true, name = "Rider", team = "red", enabled = true, garage_number = 7,
                          number = 46, country = "jpn", elo_pro = 1500.5, cornering = 80, topspeed = 70 } })",
                              "riders.lua"));
    BuiltInRiderData rider;
    state.EnterField(ScriptKey("riders"));
    state.ForEach([&](LuaObject& key, LuaObject&) {
        Fill<RiderDataConstructor>(state, key, rider, "riders/3/transient");
        Fill<RiderSaveDataConstructor>(state, key, rider.mSaveData, "riders/3/persistent");
        Fill<Scripting::SelfTweakConstructor<Experience>>(state, key, rider.mSaveData.mExperience,
                                                          "riders/3/persistent");
        return 0;
    });
    state.Leave();
    EXPECT_STREQ(rider.mName.Text(), "Rider");
    EXPECT_EQ(rider.mTeam.mIndex, 1);
    EXPECT_EQ(rider.mGarageNumber, 7);
    EXPECT_EQ(rider.mSaveData.mNumber, 46);
    EXPECT_EQ(static_cast<int>(rider.mSaveData.mCountry), 2);
    EXPECT_EQ(rider.mSaveData.mEloPro, 1500.5f);
    EXPECT_EQ(rider.mSaveData.mExperience.mCornering, 80);
    EXPECT_EQ(rider.mSaveData.mExperience.mTopSpeed, 70);
    EXPECT_EQ(FindTweakVariable("riders/3/transient/name"), nullptr);
    for (const char* name : {"riders/3/transient/enabled", "riders/3/persistent/elo_pro",
                             "riders/3/persistent/cornering", "riders/3/transient/team"})
        EXPECT_NE(FindTweakVariable(name), nullptr) << name;
    Scripting::ReleaseRecordTweaks(rider);
}

TEST(Records, LiveriesOverlaysAndOtherTables)
{
    sGameData data;
    LuaState state;
    ASSERT_TRUE(state.RunText(R"(
        bikes = { fast = { _tweakable = true, short_desc = "Fast", type = "extreme", buying_cost = 900,
                           logo_left_flip = true, overlay_layout = { [2] = { x = 5, y = 6, rot = 90, flip = 1 } } } }
        brands = { b = { _tweakable = true, name = "Brand", texture = "brand.tex" } }
        logos = { l = { name = "Logo", mirror = true, platform = "pc" } }
        teams = { t1 = { name = "Team One", crew_outfit = 3 } }
        models = { m = { manufacturer = "Maker", strokes = 4, championship = "ex600", category = "sport",
                         stand = "single" } }
        kv_riders = { k = { mesh = "rider.msh", texture_number = 2 } }
        racer_helmets = { h = { texture = "helmet.tex", texture_number = 5 } })",
                              "liveries.lua"));
    BikeLiveryData livery;
    state.EnterField(ScriptKey("bikes"));
    state.ForEach([&](LuaObject& key, LuaObject&) {
        Fill<BikeLiveryDataConstructor>(state, key, livery, "bikes/fast");
        state.EnterTable(key);
        state.EnterField(ScriptKey("overlay_layout"));
        DeclareFields<OverlayLayout>();
        for (int n = 0; n < 3; ++n)
        {
            livery.mOverlays[n].mPresent = state.HasField(ScriptKey(n + 1));
            if (!livery.mOverlays[n].mPresent)
                continue;
            std::string prefix = "bikes/fast/overlay_layout/" + std::to_string(n);
            Scripting::SelfTweakConstructor<OverlayLayout> constructor(state, livery.mOverlays[n], ScriptKey(n + 1),
                                                                       prefix.c_str());
            RecordFields<OverlayLayout>().Apply(constructor);
        }
        state.Leave();
        state.Leave();
        return 0;
    });
    state.Leave();
    EXPECT_EQ(state.Depth(), 0);
    EXPECT_EQ(livery.mType, GameType::Extreme);
    EXPECT_EQ(livery.mBuyingCost, 900);
    EXPECT_TRUE(livery.mLogoLeftFlip);
    EXPECT_FALSE(livery.mOverlays[0].mPresent);
    EXPECT_TRUE(livery.mOverlays[1].mPresent);
    EXPECT_EQ(livery.mOverlays[1].mRotation, 90);
    EXPECT_NE(FindTweakVariable("bikes/fast/overlay_layout/1/x"), nullptr);

    auto fillOne = [&](const char* table, auto& record, auto tag, const char* prefix) {
        using C = typename decltype(tag)::type;
        state.EnterField(ScriptKey(table));
        state.ForEach([&](LuaObject& key, LuaObject&) {
            Fill<C>(state, key, record, prefix);
            return 0;
        });
        state.Leave();
    };
    BrandData brand;
    fillOne("brands", brand, std::type_identity<BrandDataConstructor>{}, nullptr);
    EXPECT_STREQ(brand.mTexture.Text(), "brand.tex");
    PixelLogoData logo;
    fillOne("logos", logo, std::type_identity<PixelLogoDataConstructor>{}, nullptr);
    EXPECT_TRUE(logo.mMirror);
    EXPECT_STREQ(logo.mPlatform.Text(), "pc");
    TeamData team;
    fillOne("teams", team, std::type_identity<TeamDataConstructor>{}, "teams/t1");
    EXPECT_EQ(team.mCrewOutfit, 3);
    BikeModelData model;
    fillOne("models", model, std::type_identity<BikeModelDataConstructor>{}, "bikes/m");
    EXPECT_EQ(model.mChampionship, Championship::Ex600);
    EXPECT_EQ(model.mStrokes, 4);
    EXPECT_STREQ(model.mStand.Text(), "single");
    RiderLiveryData riderLivery;
    fillOne("kv_riders", riderLivery, std::type_identity<RiderLiveryDataConstructor>{}, "riders/k");
    EXPECT_STREQ(riderLivery.mMesh.Text(), "rider.msh");
    HelmetData helmet;
    fillOne("racer_helmets", helmet, std::type_identity<HelmetDataConstructor>{}, "riders/helmets/h");
    EXPECT_EQ(helmet.mTextureNumber, 5);
    // Interned texts share one pointer; a missing text is the pooled empty text.
    EXPECT_EQ(helmet.mName.Text(), Scripting::Spaghetto().Text());
    Scripting::ReleaseRecordTweaks(livery);
}

TEST(Records, EnumerationReaders)
{
    LuaState state;
    std::string long80(80, 'a');
    ASSERT_TRUE(state.RunText("hard = 'hard' wrong = 'Hard' effect = 'kaleidoscope' long = '" + long80 + "'", "e.lua"));
    auto read = [&](const char* key, int32_t (*reader)(const LuaObject*)) {
        LuaObject* object = state.NewObject(ScriptKey(key));
        int32_t value = reader(object);
        Scripting::ReleaseObject(object);
        return value;
    };
    EXPECT_EQ(read("hard", Scripting::ReadDifficulty), 3);
    EXPECT_EQ(read("wrong", Scripting::ReadDifficulty), 2);
    EXPECT_EQ(read("long", Scripting::ReadDifficulty), 2);
    EXPECT_EQ(read("missing", Scripting::ReadDifficulty), 2);
    EXPECT_EQ(read("effect", Scripting::ReadTrackEffect), 14);
}

struct sBasic
{
    int mCount = 0;
    float mLength = 0.0f;
    unsigned char mByte = 0;
    char mLetter = 0;
    char mShort[80] = {};
    char mLong[1024] = {};
    Weather mWeather = Weather::Cloudy;
};

TEST(Records, BasicTypesTypeIdsAndLimits)
{
    PotentialityList<sBasic> list;
    list.Clear(); // ids are handed out afresh
    list.Add("count", &sBasic::mCount)
        .Add("length", &sBasic::mLength)
        .Add("byte", &sBasic::mByte)
        .Add("letter", &sBasic::mLetter)
        .Add("short", &sBasic::mShort)
        .Add("long", &sBasic::mLong)
        .Add("weather", &sBasic::mWeather);
    EXPECT_EQ(list.At(6).TypeId(), 1);
    EXPECT_EQ(list.At(0).TypeId(), 2);
    EXPECT_EQ(list.At(6).TypeId(), 1);
    EXPECT_NE(list.At(0).TypeId(), (Concept<TrackData, int>::StaticTypeId()));

    LuaState state;
    std::string longText(2000, 'x');
    ASSERT_TRUE(state.RunText("e = { count = -2.9, length = 1.5, byte = 300, letter = 'Qrs', short = '" + longText +
                                  "', long = '" + longText + "' }",
                              "basic.lua"));
    sBasic record;
    {
        Scripting::SelfTweakConstructor<sBasic> constructor(state, record, ScriptKey("e"), "basic");
        list.Apply(constructor);
    }
    EXPECT_EQ(record.mCount, -2);
    EXPECT_EQ(record.mByte, 44);
    EXPECT_EQ(record.mLetter, 'Q');
    EXPECT_EQ(std::strlen(record.mShort), 79u);
    EXPECT_EQ(std::strlen(record.mLong), 1023u);
    EXPECT_EQ(record.mWeather, Weather::Cloudy); // no constructor here reads game types
    auto* text = FindTweakVariable("basic/short");
    ASSERT_NE(text, nullptr);
    text->SetFromText(longText.c_str());
    EXPECT_EQ(std::strlen(record.mShort), 79u);
    Scripting::ReleaseRecordTweaks(record);

    PotentialityList<sBasic> full;
    for (int i = 0; i < 300; ++i)
        full.Add("count", &sBasic::mCount);
    EXPECT_EQ(full.Count(), PotentialityList<sBasic>::kCapacity);
}

} // namespace
