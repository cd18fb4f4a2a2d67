#include "fx/particles/particle_params.h"

#include "tweak/tweak.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

struct sEffectRecords
{
    ParticlePuffParams mTyreSmoke;
    ParticlePuffParams mDirt;
    ParticlePuffParams mGravel;
    ParticlePuffParams mSpray;
    GrassBitParams mGrass;
    SparkParams mSpark;
    SparkGlowParams mGlowBig;
    SparkGlowParams mGlowSmall;
    RainParams mRain;
};

sEffectRecords& Records()
{
    static sEffectRecords records;
    return records;
}

/// The variables of the records, made once at start-up; their names are kept by the tweak table.
class cEffectVariables
{
public:
    cEffectVariables()
    {
        sEffectRecords& r = Records();
        // Tyre smoke and dirt share a layout; their colours are entries 14 to 17 and the switch is 18.
        for (auto [prefix, record] :
             {std::pair{"/Zozar/Track/TyreSmoke/", &r.mTyreSmoke}, std::pair{"/Zozar/Track/Dirt/", &r.mDirt}})
        {
            Puff(prefix, *record,
                 {"01: Count", "02: Spread", "03: SizeBase", "04: SizeRandomness", "05: Alpha", "06: Life",
                  "07: GravityBase", "08: GravityRandomness", "09: Growth"});
            Float(prefix, "10: DustIntensity", &record->mDustIntensity, 0.0f, 10.0f);
            Float(prefix, "11: Darkening", &record->mDarkening, 0.0f, 1.0f);
            Colours(prefix, 14, record->mColours);
            Bool(prefix, "18: Active", &record->mEnabled);
        }
        const char* gravel = "/Zozar/Track/Gravel/";
        Puff(gravel, r.mGravel,
             {"01: Count", "02: Spread", "03: SizeBase", "04: SizeRandomness", "05: Alpha", "06: Life",
              "07: GravityBase", "08: GravityRandomness", "13: Growth"});
        Colours(gravel, 9, r.mGravel.mColours);
        Bool(gravel, "14: Active", &r.mGravel.mEnabled);

        const char* spray = "/Zozar/Track/WetWeatherSpray/";
        Bool(spray, "00: Active", &r.mSpray.mEnabled);
        Colours(spray, 1, r.mSpray.mColours);
        Puff(spray, r.mSpray,
             {"09: Count", "10: Spread", "07: StartSize", "08: SizeRandomness", "11: Alpha", "12: Life",
              "13: GravityBase", "14: GravityRandomness", "15: Growth"});
        Float(spray, "16: InheritVelocity", &r.mSpray.mInheritVelocity, 0.0f, 1.0f);

        const char* grass = "/Zozar/Track/Grass/";
        Colours(grass, 0, r.mGrass.mColours);
        Bool(grass, "4: Active", &r.mGrass.mActive);
        Float(grass, "5: SpinRange", &r.mGrass.mSpinRange, 0.0f, 10.0f);
        Float(grass, "6: SpeedScale", &r.mGrass.mSpeedScale, 0.0f, 10.0f);
        Float(grass, "7: GravityScale", &r.mGrass.mGravityScale, -10.0f, 10.0f);
        Float(grass, "8: Size", &r.mGrass.mSize, 0.0f, 1.0f);

        const char* spark = "/Zozar/Track/Spark/";
        SparkParams& s = r.mSpark;
        Int(spark, "0: NumberSparkParticles", &s.mNumberSparkParticles, 0, 100);
        Float(spark, "1: GravY", &s.mGravY);
        Float(spark, "2: MassBase", &s.mMassBase);
        Float(spark, "3: MassRandomness", &s.mMassRandomness);
        Float(spark, "4: Bounciness", &s.mBounciness);
        Float(spark, "5: StreakLength", &s.mStreakLength);
        const char* rgb[3] = {"R", "G", "B"};
        const char* xyz[3] = {"X", "Y", "Z"};
        for (int i = 0; i < 3; ++i)
        {
            Float(spark, std::to_string(6 + i) + ": StartColour" + rgb[i], &s.mStartColour[i]);
            Float(spark, std::to_string(9 + i) + ": EndColour" + rgb[i], &s.mEndColour[i]);
            Float(spark, std::to_string(13 + i) + ": StartVel" + xyz[i], &s.mStartVel[i]);
        }
        Float(spark, "12: HitPos", &s.mHitPos);
        Float(spark, "16: VelMultiplier", &s.mVelMultiplier);
        Float(spark, "17: GlowSize", &s.mGlowSize);
        Float(spark, "18: GlowColour", &s.mGlowColour);
        Float(spark, "19: GlowAlpha", &s.mGlowAlpha);
        for (auto [prefix, glow] : {std::pair{"/Zozar/Track/SparkGlowBig/", &r.mGlowBig},
                                    std::pair{"/Zozar/Track/SparkGlowSmall/", &r.mGlowSmall}})
        {
            for (int i = 0; i < 3; ++i)
            {
                Float(prefix, std::to_string(i) + ": StartColour" + rgb[i], &glow->mStartColour[i]);
                Float(prefix, std::to_string(3 + i) + ": EndColour" + rgb[i], &glow->mEndColour[i]);
            }
            Float(prefix, "6: Scale", &glow->mScale);
            Float(prefix, "7: Duration", &glow->mDuration);
            Float(prefix, "8: Alpha", &glow->mAlpha);
            Float(prefix, "9: Length", &glow->mLength);
        }
        Rain(r.mRain);
    }

private:
    static const char* Name(const std::string& prefix, const std::string& name)
    {
        return TweakVar::KeepName(prefix + name);
    }
    void Float(const std::string& prefix, const std::string& name, float* value, float min = -1000000.0f,
               float max = 1000000.0f)
    {
        mVariables.push_back(std::make_unique<FloatTweakVariable>(Name(prefix, name), value, min, max));
    }
    void Int(const std::string& prefix, const std::string& name, int32_t* value, int32_t min, int32_t max)
    {
        mVariables.push_back(std::make_unique<IntTweakVariable>(Name(prefix, name), value, min, max));
    }
    void Bool(const std::string& prefix, const std::string& name, bool* value)
    {
        mVariables.push_back(std::make_unique<BoolTweakVariable>(Name(prefix, name), value));
    }
    /// Four colours, each as the entries r, g and b of the section prefix + number.
    void Colours(const std::string& prefix, int first, float (&colours)[4][4])
    {
        for (int c = 0; c < 4; ++c)
        {
            const std::string section = prefix + std::to_string(first + c) + "/";
            Float(section, "r", &colours[c][0], 0.0f, 1.0f);
            Float(section, "g", &colours[c][1], 0.0f, 1.0f);
            Float(section, "b", &colours[c][2], 0.0f, 1.0f);
        }
    }
    void Puff(const std::string& prefix, ParticlePuffParams& p, const std::vector<const char*>& names)
    {
        Int(prefix, names[0], &p.mCount, 0, 100);
        Float(prefix, names[1], &p.mSpread, 0.0f, 10.0f);
        Float(prefix, names[2], &p.mSizeBase, 0.0f, 10.0f);
        Float(prefix, names[3], &p.mSizeRandom, 0.0f, 10.0f);
        Float(prefix, names[4], &p.mAlpha, 0.0f, 1.0f);
        Float(prefix, names[5], &p.mLifeBase, 0.0f, 60.0f);
        Float(prefix, names[6], &p.mGravityBase, -10.0f, 10.0f);
        Float(prefix, names[7], &p.mGravityRandom, -10.0f, 10.0f);
        Float(prefix, names[8], &p.mGrowth, -10.0f, 10.0f);
    }

    void Rain(RainParams& rain)
    {
        const char* p = "/Zozar/Track/Rain/";
        Float(p, "01: StartXRange", &rain.mStartXRange, 0.0f, 1000.0f);
        Float(p, "02: StartZRange", &rain.mStartZRange, 0.0f, 1000.0f);
        Float(p, "03: StartHeight", &rain.mStartHeight, -1000.0f, 1000.0f);
        Float(p, "04: StartVelocity", &rain.mStartVelocity, -1000.0f, 1000.0f);
        Float(p, "05: MaxDuration", &rain.mMaxDuration, 0.0f, 60.0f);
        Int(p, "06: NumberRainParticlesCreatedEachFrame", &rain.mNumberRainParticlesCreatedEachFrame, 0, 1000);
        Float(p, "07: GravY", &rain.mGravY);
        Float(p, "08: MassBase", &rain.mMassBase, 0.001f, 1000.0f);
        Float(p, "09: MassRandomness", &rain.mMassRandomness, 0.0f, 1000.0f);
        Float(p, "10: Bounciness", &rain.mBounciness, 0.0f, 1.0f);
        Float(p, "11: StreakLength", &rain.mStreakLength, 0.0f, 100.0f);
        Float(p, "12: HyperSpace", &rain.mHyperSpace, 0.0f, 1000.0f);
        Float(p, "13: TerminalVelocity", &rain.mTerminalVelocity, 0.0f, 1000.0f);
        Bool(p, "14: RemoveRainBehindCamera", &rain.mRemoveRainBehindCamera);
        mColours.push_back(std::make_unique<ColourTweakVariable>(Name(p, "15: Colour"), rain.mColour));
        mColours.push_back(std::make_unique<ColourTweakVariable>(Name(p, "16: HyperColour"), rain.mHyperColour));
        Float(p, "17: HitPos", &rain.mHitPos);
        Float(p, "18: SplashFrequency", &rain.mSplashFrequency, 0.0f, 1.0f);
        Float(p, "19: SplashIntensity", &rain.mSplashIntensity, 0.0f, 10.0f);
        Float(p, "20: SplashSize", &rain.mSplashSize, 0.0f, 10.0f);
        Float(p, "21: SplashAlpha", &rain.mSplashAlpha, 0.0f, 1.0f);
        Bool(p, "22: DrawDebugLines", &rain.mDrawDebugLines);
        Float(p, "23: SpeedMultiplier", &rain.mSpeedMultiplier, 0.0f, 100.0f);
    }

    std::vector<std::unique_ptr<TweakVariable>> mVariables;
    std::vector<std::unique_ptr<ColourTweakVariable>> mColours;
};

const cEffectVariables gEffectVariables;

} // namespace

ParticlePuffParams& TyreSmokeParams()
{
    return Records().mTyreSmoke;
}
ParticlePuffParams& DirtParams()
{
    return Records().mDirt;
}
ParticlePuffParams& GravelParams()
{
    return Records().mGravel;
}
ParticlePuffParams& WetWeatherSprayParams()
{
    return Records().mSpray;
}
GrassBitParams& GrassParams()
{
    return Records().mGrass;
}
SparkParams& SparkSettings()
{
    return Records().mSpark;
}
SparkGlowParams& SparkGlowBigSettings()
{
    return Records().mGlowBig;
}
SparkGlowParams& SparkGlowSmallSettings()
{
    return Records().mGlowSmall;
}
RainParams& RainSettings()
{
    return Records().mRain;
}
