#include "storage/serialise/serialise_tweak_var.h"

#include "sample_object.h"

#include "tweak/tweak_interface.h"
#include "tweak/tweak_tree.h"

#include <gtest/gtest.h>

#include <string>

using namespace Pemm;

namespace
{
/// Remembers the range and value names that a node reports.
struct sRecorder : NServer::NullTweakInterface
{
    float mFloatMin = 0, mFloatMax = 0;
    int32_t mIntMin = 0, mIntMax = 0;
    std::string mEnumValue;
    void ReportFloatWithRange(const char*, const char*, float min, float max, float, int) override
    {
        mFloatMin = min;
        mFloatMax = max;
    }
    void ReportIntWithRange(const char*, const char*, int32_t min, int32_t max, int32_t, int) override
    {
        mIntMin = min;
        mIntMax = max;
    }
    void ReportEnumWithNames(const char*, const char*, NServer::TextEnumerate, const void*, const char* value,
                             int) override
    {
        mEnumValue = value;
    }
};

struct sBikeSound : ISerialisable
{
    float mVolume = 0.5f;
    float mPitch = 1.0f;
    int32_t mVoices = 4;
    int32_t mMode = 1;
    float mPos[3] = {1, 2, 3};
    bool Serialise(cSerialise& s) override
    {
        s.BeginNode("Bike");
        s.SerialiseFloat("Volume", mVolume, 0.0f, 0.0f);
        s.SerialiseFloat("Pitch", mPitch, -kFloatMax, 2.0f);
        s.SerialiseInt("Voices", mVoices, kIntMin, kIntMax);
        s.SerialiseEnum("Mode", mMode, &SwitchNames());
        s.EndNode();
        s.BeginNode("Rider");
        s.SerialiseVector3("Pos", mPos, -10.0f, 10.0f);
        s.EndNode();
        return true;
    }
};

void Walk(sBikeSound& object, uint32_t options)
{
    cSerialiseTweakVar s("Sound", options, SerialiseFlag::kKeepLog, 1.0f);
    EXPECT_TRUE(s.Begin());
    EXPECT_TRUE(s.IsSaving());
    object.Serialise(s);
    EXPECT_TRUE(s.End());
}
} // namespace

TEST(SerialiseTweakVar, NumberedValuesAndWideRanges)
{
    sBikeSound object;
    Walk(object, TweakVarOption::kRegister | TweakVarOption::kNumberValues);
    ASSERT_TRUE(TweakVar::Exists("Sound/Bike/00;Volume"));
    ASSERT_TRUE(TweakVar::Exists("Sound/Bike/01;Pitch"));
    ASSERT_TRUE(TweakVar::Exists("Sound/Bike/02;Voices"));
    ASSERT_TRUE(TweakVar::Exists("Sound/Bike/03;Mode"));
    EXPECT_TRUE(TweakVar::Exists("Sound/Rider/Pos/00;X")) << "the count restarts in every node";

    sRecorder recorder;
    TweakVar::FindNode("Sound/Bike/00;Volume")->Describe(recorder, "Sound/Bike", "00;Volume");
    EXPECT_EQ(recorder.mFloatMin, -100.0f);
    EXPECT_EQ(recorder.mFloatMax, 100.0f);
    TweakVar::FindNode("Sound/Bike/01;Pitch")->Describe(recorder, "Sound/Bike", "01;Pitch");
    EXPECT_EQ(recorder.mFloatMin, -100.0f);
    EXPECT_EQ(recorder.mFloatMax, 2.0f);
    TweakVar::FindNode("Sound/Bike/02;Voices")->Describe(recorder, "Sound/Bike", "02;Voices");
    EXPECT_EQ(recorder.mIntMin, -100);
    EXPECT_EQ(recorder.mIntMax, 100);

    TweakVar::TweakNode* mode = TweakVar::FindNode("Sound/Bike/03;Mode");
    mode->Describe(recorder, "Sound/Bike", "03;Mode");
    EXPECT_EQ(recorder.mEnumValue, "On");
    NServer::NullTweakInterface reply;
    mode->SetEnum(reply, "", 0, "off", 0);
    EXPECT_EQ(object.mMode, 0);
    object.mMode = 1;
    mode->SetEnum(reply, "", 0, "sideways", 0);
    EXPECT_EQ(object.mMode, 0);

    // The variables edit the object's own fields.
    TweakVar::FindNode("Sound/Bike/00;Volume")->SetFloat(reply, "", 0, 0.75f, 0);
    EXPECT_EQ(object.mVolume, 0.75f);

    Walk(object, TweakVarOption::kNumberValues);
    EXPECT_FALSE(TweakVar::Exists("Sound/Bike/00;Volume"));
    EXPECT_FALSE(TweakVar::Exists("Sound/Rider/Pos/00;X"));
}

TEST(SerialiseTweakVar, VectorsAsThreeFloats)
{
    sBikeSound object;
    Walk(object, TweakVarOption::kRegister | TweakVarOption::kVectorAsFloats);
    EXPECT_TRUE(TweakVar::Exists("Sound/Rider/Pos.x"));
    EXPECT_TRUE(TweakVar::Exists("Sound/Rider/Pos.y"));
    EXPECT_TRUE(TweakVar::Exists("Sound/Rider/Pos.z"));
    EXPECT_TRUE(TweakVar::Exists("Sound/Bike/Volume"));
    Walk(object, TweakVarOption::kVectorAsFloats);
    EXPECT_FALSE(TweakVar::Exists("Sound/Rider/Pos.z"));
}

TEST(SerialiseTweakVar, TemplateBindsOnlyWhatItHas)
{
    cXMLDocument document;
    ASSERT_TRUE(document.ParseText("<Root><Bike Volume='1'/><Rider><Pos X='0' Z='0'/></Rider></Root>"));
    sBikeSound object;
    {
        cSerialiseTweakVar s("Sound", TweakVarOption::kRegister | TweakVarOption::kVectorAsFloats, 0, 1.0f, &document);
        s.Begin();
        object.Serialise(s);
        s.End();
    }
    EXPECT_TRUE(TweakVar::Exists("Sound/Bike/Volume"));
    EXPECT_FALSE(TweakVar::Exists("Sound/Bike/Pitch"));
    EXPECT_TRUE(TweakVar::Exists("Sound/Rider/Pos.x"));
    EXPECT_FALSE(TweakVar::Exists("Sound/Rider/Pos.y"));
    EXPECT_TRUE(TweakVar::Exists("Sound/Rider/Pos.z"));
    Walk(object, TweakVarOption::kVectorAsFloats);
}
