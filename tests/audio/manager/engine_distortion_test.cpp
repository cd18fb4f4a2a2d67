// The engine's distortion: which settings the processor on the engine's event gets for each modification
// mode, the console's overrides, and the live tuning of a level.

#include "audio/manager/engine_sfx.h"
#include "audio/manager/sound_database.h"
#include "audio/objects/audio_processor.h"
#include "tweak/tweak_variable.h"

#include "../objects/audio_test_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace Audio;

namespace
{

void SetTweak(const char* name, const char* value)
{
    TweakVariable* variable = FindTweakVariable(std::string("sound/Vehicles/Engine/") + name);
    ASSERT_NE(variable, nullptr) << name;
    variable->SetFromText(value);
}

float Tweak(const char* name)
{
    std::string text;
    FindTweakVariable(std::string("sound/Vehicles/Engine/") + name)->FormatValue(text);
    return std::stof(text);
}

class EngineDistortion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mSetup.mLoaded);
        mRecord.mEvent = mSetup.Name("test/tone");
        const float levels[] = {0.6f, 0.4f, 0.3f, 0.2f, 0.8f, 0.7f};
        for (int i = 0; i < 6; ++i)
            mRecord.mValues[int(eEngineValue::ModDryLevel1) + i] = levels[i];
        mBike.mMaxRevs = 14500.0f;
        mBike.mRevs = 6000.0f;
        mBike.mView = 0;
    }
    void TearDown() override
    {
        SetTweak("EngineDistortionEnable", "false");
        SetTweak("ModificationLevel", "0");
        SetTweak("DistortionDry", "0.5");
        SetTweak("DistortionWet", "0.5");
        SetTweak("DistortionLevel", "0");
    }
    /// Binds the bike and lets the engine start, as the audio update would.
    void Bind(cEngineSFX& engine)
    {
        engine.Bind(&mBike, &mRecord);
        engine.Update(1.0f / 60.0f, nullptr);
    }
    /// The processor's dry, wet and amount.
    static std::array<float, 3> Settings(const cEngineSFX& engine)
    {
        const IAudioProcessorInstance* p = engine.Processor();
        return {p->GetParameter(cDistortionInstance::kDry), p->GetParameter(cDistortionInstance::kWet),
                p->GetParameter(cDistortionInstance::kAmount)};
    }

    AudioTest::sAudioSetup mSetup{false, "korvan_engine_distortion"};
    sEngineSound mRecord;
    sAudioBike mBike;
    sVehicleMix mMix;
};

} // namespace

TEST_F(EngineDistortion, EachModeGivesTheProcessorItsSettings)
{
    struct sCase
    {
        const char* mName;
        int32_t mModification;
        const char* mForced; ///< ModificationLevel
        bool mEnable;        ///< EngineDistortionEnable, with the live settings 0.1, 0.9, 0.5
        int32_t mView;
        std::array<float, 3> mExpected;
    };
    const sCase cases[] = {
        {"street, unmodified", 0, "0", false, 0, {1.0f, 0.0f, 0.0f}},
        {"street, level 1", 1, "0", false, 0, {0.6f, 0.4f, 0.3f}},
        {"street, level 2", 2, "0", false, 0, {0.2f, 0.8f, 0.7f}},
        {"championship circuit", kCircuitModification, "0", false, 0, {0.6f, 0.4f, 0.3f}},
        {"console forces level 2", 0, "2", false, 0, {0.2f, 0.8f, 0.7f}},
        {"console's live settings", kCircuitModification, "0", true, 0, {0.1f, 0.9f, 0.5f}},
        {"forced level beats the live settings", 0, "1", true, 0, {0.6f, 0.4f, 0.3f}},
        {"a bike no view follows keeps a clean note", 2, "0", false, -1, {1.0f, 0.0f, 0.0f}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        SetTweak("ModificationLevel", c.mForced);
        SetTweak("EngineDistortionEnable", c.mEnable ? "true" : "false");
        SetTweak("DistortionDry", "0.1");
        SetTweak("DistortionWet", "0.9");
        SetTweak("DistortionLevel", "0.5");
        cEngineSFX engine(1);
        ASSERT_NE(engine.Processor(), nullptr) << "the engine carries its distortion";
        mBike.mModification = c.mModification;
        mBike.mView = c.mView;
        Bind(engine);
        engine.Follow(mBike, mMix, 1.0f / 60.0f);
        const std::array<float, 3> got = Settings(engine);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[size_t(i)], c.mExpected[size_t(i)], 1e-6f) << "parameter " << i;
    }
}

TEST_F(EngineDistortion, AnUnknownModificationKeepsTheModeOfTheLastBind)
{
    cEngineSFX engine(1);
    mBike.mModification = 2;
    Bind(engine);
    mBike.mModification = 7;
    Bind(engine);
    EXPECT_EQ(engine.Modification(), eDistortionMode::Level2);
    engine.Follow(mBike, mMix, 1.0f / 60.0f);
    EXPECT_NEAR(Settings(engine)[2], 0.7f, 1e-6f);
}

TEST_F(EngineDistortion, AStreetLevelIsTunedLiveWhileTheCircuitsStaysFixed)
{
    cEngineSFX engine(1);
    mBike.mModification = 1;
    Bind(engine);
    engine.Follow(mBike, mMix, 1.0f / 60.0f);
    EXPECT_NEAR(Tweak("DistortionLevel"), 0.3f, 1e-6f) << "taking the level up loads its settings";
    SetTweak("DistortionLevel", "0.9");
    engine.Follow(mBike, mMix, 1.0f / 60.0f);
    EXPECT_NEAR(Settings(engine)[2], 0.9f, 1e-6f);
    EXPECT_NEAR(mRecord.Value(eEngineValue::ModAmountLevel1), 0.9f, 1e-6f) << "the tuning goes into the record";

    // The circuit's mode reads the same record values but never takes the console's changes.
    mBike.mModification = kCircuitModification;
    Bind(engine);
    engine.Follow(mBike, mMix, 1.0f / 60.0f);
    SetTweak("DistortionLevel", "0.2");
    engine.Follow(mBike, mMix, 1.0f / 60.0f);
    EXPECT_NEAR(Settings(engine)[2], 0.9f, 1e-6f);
    EXPECT_NEAR(mRecord.Value(eEngineValue::ModAmountLevel1), 0.9f, 1e-6f);
}
