#include "fx/rain/lightning.h"

#include "core/maths/vector4.h"
#include "render/lighting/environment_lighting.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/shader_register_data.h"

#include <algorithm>

namespace
{
sLightningTweaks gLightningTweaks;

constexpr double kStepMilliseconds = 1000.0 / 60.0;
/// A flash whose peak is drawn lies between these.
constexpr float kLeastDrawnPeak = 0.55f;
/// A full flash adds this cold white to the sky and turns the ambient light to it times kFlashAmbient: as
/// bright as the sun, so that it shows through the eye's adaptation to the dark of the storm.
constexpr Vector4 kFlashColour{0.80f, 0.86f, 1.0f, 1.0f};
constexpr float kFlashAmbient = 1.6f;

enum eDraw : uint32_t
{
    kGroupStart,
    kFollowUp,
    kPeak,
};

uint64_t Mix(uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
} // namespace

sLightningTweaks& LightningTweaks()
{
    return gLightningTweaks;
}

sLightningRules LightningRules(bool rainy, bool trackHasLightning)
{
    const sLightningTweaks& t = gLightningTweaks;
    sLightningRules rules;
    rules.mForce = t.mForce.Value();
    rules.mStorm = t.mDraw.Value() && (rules.mForce > 0 || (rainy && trackHasLightning));
    rules.mGroupFreq = std::max(t.mGroupFreq.Value(), 1);
    rules.mFlashFreq = std::max(t.mFlashFreq.Value(), 1);
    rules.mFade = std::max(t.mFade.Value(), 1);
    return rules;
}

double cLightningSchedule::Draw(int32_t frame, uint32_t kind) const
{
    const uint64_t bits = Mix(mSeed ^ Mix((uint64_t(uint32_t(frame)) << 2 | kind) + 0x9e3779b97f4a7c15ull));
    return double(bits >> 11) * (1.0 / 9007199254740992.0);
}

void cLightningSchedule::Step(int32_t frame, const sLightningRules& rules)
{
    mFrame = frame;
    mFlash = eLightningFlash::None;
    mLight = std::max(0.0f, mLight - float(rules.mFade) / 255.0f);
    if (Draw(frame, kGroupStart) < kStepMilliseconds / double(rules.mFlashFreq))
    {
        mGroupStepsLeft = kLightningGroupSteps;
        mFlash = eLightningFlash::GroupStart;
    }
    else if (mGroupStepsLeft > 0)
    {
        --mGroupStepsLeft;
        if (Draw(frame, kFollowUp) * double(rules.mGroupFreq) < 1.0)
            mFlash = eLightningFlash::FollowUp;
    }
    if (mFlash == eLightningFlash::None)
        return;
    const float peak = rules.mForce > 0 ? float(rules.mForce) / 255.0f
                                        : kLeastDrawnPeak + (1.0f - kLeastDrawnPeak) * float(Draw(frame, kPeak));
    mLight = std::max(mLight, peak);
}

float cLightningSchedule::LightAt(int32_t frame, const sLightningRules& rules)
{
    if (!rules.mStorm || frame < 0)
    {
        *this = cLightningSchedule(mSeed);
        return 0.0f;
    }
    // A flash of a group started further back has faded out by now: every flash falls by at least 1/255
    // a step. So the light after a jump is found from that far back alone, and is the light a race run
    // straight through has.
    constexpr int32_t kReach = kLightningGroupSteps + 256;
    if (frame < mFrame || frame - mFrame > kReach)
    {
        *this = cLightningSchedule(mSeed);
        mFrame = std::max(frame - kReach, 0) - 1;
    }
    while (mFrame < frame)
        Step(mFrame + 1, rules);
    return mLight;
}

cRaceLightning::cRaceLightning(uint64_t seed, bool rainy, bool trackHasLightning)
    : mSchedule(seed ^ 0x6c69676874ull), mRainy(rainy), mTrackHasLightning(trackHasLightning)
{
    if (cGlobalShaderRegisters* globals = GlobalShaderRegisters())
        mSkyFlash = globals->FindConstant("lightning_Flash", true);
    if (mSkyFlash && mSkyFlash->Count() > 0)
        mSkyFlash->SetVector4(Vector4(kFlashColour.x, kFlashColour.y, kFlashColour.z, 0.0f));
}

cRaceLightning::~cRaceLightning()
{
    if (mShown > 0.0f)
        Light(0.0f);
}

float cRaceLightning::Show(int32_t raceFrame)
{
    const float light = mSchedule.LightAt(raceFrame, LightningRules(mRainy, mTrackHasLightning));
    // Nothing is written while no flash shows, so that whatever else sets the ambient light keeps it.
    if (light > 0.0f || mShown > 0.0f)
        Light(light);
    return light;
}

void cRaceLightning::Light(float light)
{
    mShown = light;
    if (cEnvironmentLighting* lighting = cEnvironmentLighting::Get())
        lighting->ApplyAmbientTowards(Vector4(kFlashColour.x * kFlashAmbient, kFlashColour.y * kFlashAmbient,
                                              kFlashColour.z * kFlashAmbient, 1.0f),
                                      light);
    if (mSkyFlash && mSkyFlash->Count() > 0)
        mSkyFlash->SetVector4(Vector4(kFlashColour.x, kFlashColour.y, kFlashColour.z, light));
}
