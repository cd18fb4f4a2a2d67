#include "physics/bike/handling_vars.h"

#include "tweak/korvan_loader.h"

#include <gtest/gtest.h>

#include <fstream>

#include <filesystem>
#include <vector>

#include <string>
#include <string_view>

namespace
{

int CountVariablesUnder(std::string_view prefix)
{
    int count = 0;
    for (uint32_t i = 0; i < TweakVar::VariableCount(); ++i)
    {
        const TweakVariable* v = TweakVar::VariableAt(i);
        const std::string_view name = v != nullptr ? std::string_view(v->Name()) : std::string_view();
        if (name.starts_with(prefix) && !name.ends_with("/")) // folders hold no value
            ++count;
    }
    return count;
}

} // namespace

TEST(HandlingVars, EveryVariableIsRegisteredOnceUnderItsPath)
{
    EXPECT_EQ(CountVariablesUnder("/bike/BaseHandling/"), 285);
    EXPECT_EQ(FindTweakVariable("/bike/BaseHandling/wheels/1/Offset"), &gPhysBikeTweakVars.mBackWheel.mOffset);
    EXPECT_EQ(FindTweakVariable("/bike/BaseHandling/brakes/0/BinData"), &gPhysBikeTweakVars.mFrontBrake.mBinData);
    EXPECT_EQ(FindTweakVariable("/bike/BaseHandling/TyreChoice/TyreChoiceModifier"),
              &gPhysBikeTweakVars.mTyreChoice.mTyreChoiceModifier);
    // The two "lean" groups that differ only in case are distinct variables.
    EXPECT_NE(FindTweakVariable("/bike/BaseHandling/lean/rate/SteerBias"), nullptr);
    EXPECT_NE(FindTweakVariable("/bike/BaseHandling/lean/Rate/TorqueMax"), nullptr);
}

TEST(HandlingVars, DefaultsKindsAndRangesFollowTheList)
{
    const sPhysBikeTweakVars& h = gPhysBikeTweakVars;
    EXPECT_EQ(h.mBody.mXAirGravScale.Value(), 1.5f);
    EXPECT_EQ(h.mBody.mRiderAirResistanceMid.Value(), 0.4f);
    EXPECT_EQ(h.mBody.mMinDeactivateCollisions.Max(), 5);
    EXPECT_EQ(h.mGearbox.mRatioMultiplierExtra.Value(), 1.0f);
    EXPECT_EQ(h.mWheels.mSpinSlideScale.Value(), 0.65f);
    EXPECT_EQ(h.mBrakingWobble.mBrakemin.Value(), -5.0f);
    EXPECT_EQ(h.mSlipStream.mPeakSpeed.Value(), 175.0f);
    EXPECT_EQ(h.mGeneric.mBrakesBackForceMultiplier.Value(), 1.0f);
    EXPECT_EQ(h.mFrontBrake.mBinData.Capacity(), 30);
    EXPECT_EQ(h.mInput.mSteerInputCurve.Capacity(), 16);
    EXPECT_EQ(h.mPower.mLeanForwardScale.Capacity(), 5);
    EXPECT_EQ(h.mGearbox.mUpShiftRPMmin.Count(), 0); // lists start empty
    // The wheel mounts reach behind the model origin, which lies at the front contact patch.
    EXPECT_EQ(h.mBackWheel.mOffset.Min(), -2.0f);
    EXPECT_EQ(h.mBackWheel.mOffset.Max(), 2.0f);
}

TEST(HandlingVars, ValuesSetByPathAreClampedToTheRange)
{
    TweakVariable* v = FindTweakVariable("/bike/BaseHandling/lean/angle/Max");
    ASSERT_NE(v, nullptr);
    v->SetFromText("120.0");
    EXPECT_EQ(gPhysBikeTweakVars.mLeanAngle.mMax.Value(), 90.0f);
    v->SetFromText("0.0");
}

namespace
{

std::filesystem::path HandlingFile(const char* name)
{
    // KORVAN_TEST_FIXTURES is <root>/tests/physics/bike/fixtures.
    return std::filesystem::path(KORVAN_TEST_FIXTURES).parent_path().parent_path().parent_path().parent_path() /
           "assets" / "handling" / name;
}

/// Collects the full path of every entry of a tuning file, as the tuning-file reader forms it.
struct sEntryCollector : NFile::Loader
{
    using NFile::Loader::Loader;
    void OnSection(const char* path) override { mSection = path; }
    void OnInt(const char* name, int32_t, bool, int32_t, int32_t) override { Add(name); }
    void OnFloat(const char* name, float, bool, float, float) override { Add(name); }
    void OnFloatList(const char* name, int, const float*, bool, float, float) override { Add(name); }
    void OnIntList(const char* name, int, const int32_t*, bool, int32_t, int32_t) override { Add(name); }
    void OnBool(const char* name, bool) override { Add(name); }
    void OnString(const char* name, const char*) override { Add(name); }
    void Add(const char* name) { mPaths.push_back(mSection + "/" + name); }

    std::string mSection;
    std::vector<std::string> mPaths;
};

// The tuning-file reader opens files through the file library's mounts; the tests hand it the text.
std::string ReadHandlingFile(const char* name)
{
    std::ifstream in(HandlingFile(name), std::ios::binary);
    EXPECT_TRUE(in) << HandlingFile(name);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void LoadHandlingFile(const char* name)
{
    KorvanLoader loader;
    loader.SetText(ReadHandlingFile(name));
    EXPECT_EQ(loader.Parse(), 0);
}

} // namespace

TEST(HandlingVars, EveryHandlingEntryOfTheStarterFilesNamesAVariable)
{
    for (const char* file : {"generic_phys.params", "ai_control.params"})
    {
        sEntryCollector entries;
        entries.SetText(ReadHandlingFile(file));
        entries.Parse();
        EXPECT_GT(entries.mPaths.size(), 5u) << file;
        for (const std::string& path : entries.mPaths)
        {
            if (path.starts_with("/bike/BaseHandling/"))
            {
                EXPECT_NE(FindTweakVariable(path), nullptr) << file << ": " << path;
            }
        }
    }
}

TEST(HandlingVars, TheStarterFilesLoadThroughTheTuningFileReader)
{
    LoadHandlingFile("generic_phys.params");
    LoadHandlingFile("ai_control.params");
    const sPhysBikeTweakVars& h = gPhysBikeTweakVars;

    EXPECT_EQ(h.mBody.mMass.Value(), 1.0f);
    EXPECT_EQ(h.mBody.mFriction.Value(), 1.5f);
    EXPECT_EQ(h.mBody.mMinDeactivateCollisions.Value(), 1);
    ASSERT_EQ(h.mBody.mAngResistance.Count(), 3);
    EXPECT_EQ(h.mBody.mAngResistance.At(2), 0.1f);
    EXPECT_EQ(h.mLeanAngle.mCurve.Count(), 10);
    EXPECT_EQ(h.mLeanAngle.mCrashCurve.At(9), 70.0f);
    EXPECT_EQ(h.mLeanAngle.mFrictionScale.Value(), -0.3f);
    EXPECT_EQ(h.mTurnForce.mCurve.Count(), 16);
    EXPECT_EQ(h.mGearbox.mNGears.Value(), 7);
    ASSERT_EQ(h.mGearbox.mRatio.Count(), 7);
    EXPECT_EQ(h.mGearbox.mRatio.At(1), 2.17f);
    EXPECT_EQ(h.mGearbox.mUpShiftRPM.At(6), 14000.0f);
    ASSERT_EQ(h.mEngine.mBinData.Count(), 11);
    EXPECT_EQ(h.mEngine.mBinData.At(10), 0.9f);
    EXPECT_EQ(h.mFrontBrake.mBinData.Count(), 4);
    EXPECT_EQ(h.mBackBrake.mForce.Value(), 7.0f);
    EXPECT_EQ(h.mWheels.mFriction.Value(), 12.0f);
    EXPECT_EQ(h.mFrontWheel.mRadius.Value(), 0.22f);
    EXPECT_EQ(h.mBackWheel.mWidth.Value(), 0.1f);
    // The back wheel lies behind the model origin: lists are copied as the file has them.
    ASSERT_EQ(h.mBackWheel.mOffset.Count(), 3);
    EXPECT_EQ(h.mBackWheel.mOffset.At(1), 0.25f);
    EXPECT_EQ(h.mBackWheel.mOffset.At(2), -1.4f);
    EXPECT_EQ(h.mRearSuspension.mMaxStiffness.Value(), 300.0f);
    EXPECT_EQ(h.mCrash.mSlideCrashTime.Value(), 0.5f);
    // The player's control rates come from the generic file, the computer riders' from the AI file.
    EXPECT_EQ(h.mControl.mAccRate.Value(), 4.0f);
    EXPECT_EQ(h.mControl.mAccRateAi.Value(), 8.0f);
    EXPECT_EQ(h.mControl.mFrontBrakeRateReturnAi.Value(), 10.0f);
    // Entries the files leave out keep their built-in defaults.
    EXPECT_EQ(h.mSlipStream.mSpeedGain.Value(), 10.0f);
    EXPECT_EQ(h.mBody.mRiderAirResistanceMax.Value(), 0.8f);
}
