#include "fx/effects/race_effects.h"

#include "fx/particles/particle_manager.h"
#include "fx/rain/rooster_tails.h"

#include "physics/bike/kv_bike.h"
#include "race/race_bike.h"
#include "race/race_bike_list.h"
#include "tweak/tweak.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t kAllWeathers = 0xFF;
constexpr int32_t kRainyOnly = 1 << 2;
constexpr int32_t kDry = (1 << 0) | (1 << 1);
constexpr int32_t kRainy = 2;
constexpr int32_t kUnseenSortIndex = 666;

struct sEmitterRow
{
    eEffectKind mKind;
    int32_t mWeatherMask;
    bool mNeedsSwitch; ///< Runs only with "dx/gouraud_alpha" on
    int32_t mMaxParticles;
    int32_t mMaxDistance; ///< Metres from the nearest camera
};

constexpr sEmitterRow kEmitters[] = {
    {eEffectKind::Grass, kAllWeathers, false, 256, 50}, {eEffectKind::Gravel, kAllWeathers, false, 128, 50},
    {eEffectKind::Smoke, kAllWeathers, false, 128, 50}, {eEffectKind::Spark, kAllWeathers, false, 64, 35},
    {eEffectKind::Spray, kRainyOnly, true, 384, 150},   {eEffectKind::Dust, kDry, true, 1024, 100},
};

struct sSkidTweaks
{
    FloatTweakVariable mMinVelTrails{0.5f, "skids/skid_minvel_leavetrails", 0.0f, 2.0f};
    FloatTweakVariable mMinVelCrash{1.0f, "skids/skid_mivel_leavecrashskids", 0.0f, 5.0f};
    FloatTweakVariable mVDistance{0.1f, "skids/skid_v_distance_multipler", 0.0f, 1.0f};
    FloatTweakVariable mMinSpin{0.25f, "skids/min_spin", 0.0f, 1.0f};
    FloatTweakVariable mMinLock{0.39f, "skids/min_lock", 0.0f, 1.0f};
    FloatTweakVariable mMinJitter{0.1f, "skids/min_jitter", 0.0f, 1.0f};
    BoolTweakVariable mDebug{false, "skids/debug"};
    float mTrack[3] = {0.04f, 0.04f, 0.04f};
    float mGrass[3] = {0.3882f, 0.21f, 0.08f};
    float mGravel[3] = {0.5f, 0.42f, 0.42f};
    ColourTweakVariable mTrackColour{"particles/skidmarks/TrackColour", mTrack};
    ColourTweakVariable mGrassColour{"particles/skidmarks/GrassColour", mGrass};
    ColourTweakVariable mGravelColour{"particles/skidmarks/GravelColour", mGravel};
};
sSkidTweaks gSkids;

BoolTweakVariable gGouraudAlpha{true, "dx/gouraud_alpha"};

enum class eSurfaceClass : uint8_t
{
    None,
    Track,
    Grass,
    Gravel,
    Other,
};

eSurfaceClass Classify(int32_t surface)
{
    switch (surface)
    {
    case 0: return eSurfaceClass::None;
    case 2:
    case 3:
    case 4:
    case 7:
    case 11: return eSurfaceClass::Track;
    case 5: return eSurfaceClass::Grass;
    case 8: return eSurfaceClass::Gravel;
    default: return eSurfaceClass::Other;
    }
}

float Length(const Vector3& v)
{
    return std::sqrt(v.LengthSq());
}

Vector3 Cross(const Vector3& a, const Vector3& b)
{
    Vector3 out;
    Vector3Cross(out, a, b);
    return out;
}

Vector3 Normalised(const Vector3& v)
{
    const float length = Length(v);
    return length > 0.0f ? v * (1.0f / length) : v;
}

// The physics locks a rear wheel only when its brake input passes the wheel's lock curve, which the
// keyboard's brake (it asks for the curve's own level) and the AI never do. A rear tyre braked this hard while
// the bike's braking classifier reports a stop under way is at the edge of its grip all the same: it scrubs
// the road and smokes as a locked one would, by as much as the brake asks of it.
constexpr float kScrubbingRearBrake = 0.5f;
constexpr int32_t kNotBraking = 3;
constexpr int32_t kNoBrakingSeverity = 9;

float RearLock(const KvBike& body)
{
    const float lock = body.Wheel(1).mLockAmount;
    const sBrakingClassifier& braking = body.mEffects.mBraking;
    const bool stopping = braking.mSpeedClass != kNotBraking && braking.mSeverity != kNoBrakingSeverity;
    if (!stopping || body.mCrashed != 0 || body.mBackBrakeInput < kScrubbingRearBrake)
        return lock;
    return std::max(lock, body.mBackBrakeInput);
}

// The bikes' velocities are per race step, the particles' per second.
constexpr float kStepsPerSecond = 60.0f;

/// What a puff starts with, in metres per second relative to the world, from a velocity per step (the
/// bike's, with what the effect adds to it): the share of it that the puff's record passes on.
Vector3 PuffVelocity(const Vector3& perStep, const ParticlePuffParams& params)
{
    return perStep * (kStepsPerSecond * params.mInheritVelocity);
}

const ParticlePuffParams& PuffFor(eSurfaceClass surface)
{
    if (surface == eSurfaceClass::Track)
        return TyreSmokeParams();
    if (surface == eSurfaceClass::Gravel)
        return GravelParams();
    return DirtParams();
}
} // namespace

sSkidSettings SkidSettings()
{
    sSkidSettings s{gSkids.mMinSpin.Value(),
                    gSkids.mMinLock.Value(),
                    gSkids.mMinJitter.Value(),
                    gSkids.mMinVelCrash.Value(),
                    gSkids.mDebug.Value(),
                    {},
                    {},
                    {}};
    for (int i = 0; i < 3; ++i)
    {
        s.mTrackColour[i] = gSkids.mTrack[i];
        s.mGrassColour[i] = gSkids.mGrass[i];
        s.mGravelColour[i] = gSkids.mGravel[i];
    }
    s.mTrackColour[3] = s.mGrassColour[3] = s.mGravelColour[3] = 1.0f;
    return s;
}

/// One bike as the effects read it in one step.
struct cRaceEffects::sContext
{
    const cRaceBike& mBike;
    const KvBike& mBody;
    cParticleManager& mParticles;
    const sSeen& mSeen;
    int32_t mWeather;
    int32_t mRaceFrame;
    Vector3 mVelocity; ///< The bike's, world units per step: where it will be a step on
    float mSpeed;      ///< |velocity|

    const cWheel& Wheel(int i) const { return mBody.Wheel(i); }
    bool OnGround(int i) const { return Wheel(i).mOnGround != 0; }
    eSurfaceClass Surface(int i) const { return OnGround(i) ? Classify(Wheel(i).mSurface) : eSurfaceClass::None; }
    /// a on a track surface, b on grass, c on gravel, else 0.
    float SurfaceValue(int i, float a, float b, float c) const
    {
        switch (Surface(i))
        {
        case eSurfaceClass::Track: return a;
        case eSurfaceClass::Grass: return b;
        case eSurfaceClass::Gravel: return c;
        default: return 0.0f;
        }
    }
    bool Crashed() const { return mBody.mCrashed != 0 || mBike.mCrash.mCrashed; }
    /// How much the crashed bike slides along the ground.
    float CrashSlide() const { return Crashed() && mBody.mContactCount > 0 ? 1.0f : 0.0f; }
    eSurfaceClass CrashSurface() const { return Classify(mBike.mWheels.mSurface); }
    float Spin(int i) const { return Wheel(i).mSpinAmount; }
    float Lock(int i) const { return i == 1 ? RearLock(mBody) : Wheel(i).mLockAmount; }
    /// The rear wheel spins or locks, or the bike shakes: what the traction-loss word's rear bit says.
    bool RearTractionLoss() const
    {
        return std::fabs(Spin(1)) > 0.01f || std::fabs(Lock(1)) > 0.01f || std::fabs(mBody.mJitter) > 0.001f;
    }
};

bool cRaceEffects::Activate(int32_t weather)
{
    const sParticleSettings& settings = ParticleSettings();
    mActiveKinds = 0;
    for (const sEmitterRow& row : kEmitters)
    {
        const bool allowed = (!row.mNeedsSwitch || gGouraudAlpha.Value()) && ((row.mWeatherMask >> weather) & 1);
        if (allowed && row.mMaxParticles * settings.mDensity / 100 > 0)
            mActiveKinds |= 1 << int(row.mKind);
    }
    mActive = settings.mOn && settings.mDensity > 0 && mActiveKinds != 0;
    Reset();
    return mActive;
}

void cRaceEffects::Reset()
{
    mWasSkidding.fill(false);
    mLastRun.fill(INT32_MIN);
}

bool cRaceEffects::Chance(float amount)
{
    return mRandom.NextFloat(1.0f) < amount;
}

// Each bike's distance to the nearest camera, and its place among the bikes by that distance.
void cRaceEffects::See(const RaceBikeList& bikes, const sEffectStep& step)
{
    const int count = std::min(bikes.Count(), kBikes);
    for (int i = 0; i < count; ++i)
    {
        const cRaceBike& bike = bikes.Bike(i);
        sSeen& seen = mSeen[size_t(i)];
        seen = sSeen{};
        if (step.mCameras.empty() || bike.mView.mHidden || bike.mView.mInactive)
            continue;
        float nearest = 1.0e9f;
        for (const sEffectCamera& camera : step.mCameras)
            nearest = std::min(nearest, Length(bike.mPose.mPosition - camera.mPosition));
        seen.mDistance = int32_t(nearest);
        seen.mCloseUp = step.mCameras.size() == 1 && step.mCameras[0].mTargetBike == bike.Index() &&
                        step.mCameras[0].mMode >= 0 && step.mCameras[0].mMode <= 2;
    }
    for (int i = 0; i < count; ++i)
    {
        if (mSeen[size_t(i)].mDistance == sSeen{}.mDistance)
            continue;
        int32_t nearer = 0;
        for (int j = 0; j < count; ++j)
            nearer += mSeen[size_t(j)].mDistance < mSeen[size_t(i)].mDistance ? 1 : 0;
        mSeen[size_t(i)].mSortIndex = std::min(nearer, kUnseenSortIndex - 1);
    }
}

void cRaceEffects::Run(const RaceBikeList& bikes, const sEffectStep& step, cParticleManager& particles)
{
    if (!mActive)
        return;
    See(bikes, step);
    const int count = std::min(bikes.Count(), kBikes);
    for (const sEmitterRow& row : kEmitters)
    {
        int32_t& last = mLastRun[size_t(row.mKind)];
        last = step.mRaceFrame;
        if (!(mActiveKinds & (1 << int(row.mKind))))
            continue;
        // Nearest bikes first, as the views sorted them; equal keys keep the bikes' order. Sorted in place:
        // the pass allocates nothing.
        std::array<int, kBikes> order{};
        const auto key = [this](int bike) {
            const int32_t k = mSeen[size_t(bike)].mSortIndex;
            return k < 0 ? kUnseenSortIndex : k;
        };
        for (int i = 0; i < count; ++i)
        {
            int at = i;
            while (at > 0 && key(order[size_t(at - 1)]) > key(i))
            {
                order[size_t(at)] = order[size_t(at - 1)];
                --at;
            }
            order[size_t(at)] = i;
        }
        for (int n = 0; n < count; ++n)
        {
            const int i = order[size_t(n)];
            const cRaceBike& bike = bikes.Bike(i);
            const sSeen& seen = mSeen[size_t(i)];
            const KvBike* body = bike.mPhysicalBike.Body();
            if (!body || seen.mSortIndex < 0 || seen.mDistance >= row.mMaxDistance)
                continue;
            const sContext c{bike,
                             *body,
                             particles,
                             seen,
                             step.mWeather,
                             step.mRaceFrame,
                             bike.mPose.mVelocity,
                             Length(bike.mPose.mVelocity)};
            switch (row.mKind)
            {
            case eEffectKind::Grass: Grass(c, 5); break;
            case eEffectKind::Gravel: Grass(c, 8); break;
            case eEffectKind::Smoke: Smoke(c); break;
            case eEffectKind::Spark: Sparks(c); break;
            case eEffectKind::Spray: Spray(c); break;
            case eEffectKind::Dust: Dust(c); break;
            case eEffectKind::Count: break;
            }
        }
    }
    // The tails follow every bike, seen or not. The pass over the kinds would place them once for each
    // kind, each time the same way: once is enough.
    for (int i = 0; i < count; ++i)
        UpdateRoosterTails(bikes.Bike(i));
    for (int i = 0; i < count; ++i)
        UpdateSkidMarks(bikes.Bike(i), particles);
}

Vector3 cRaceEffects::WheelContactPoint(const cRaceBike& bike, int wheel)
{
    const Matrix43 world = bike.GetMatrix();
    Vector3 centre;
    Matrix43TransformPoint(centre, bike.mPose.mWheelCentre[wheel == 0 ? 0 : 1], world);
    const Vector3 s = Cross(bike.mPose.mForward, bike.mPose.mUp);
    const KvBike* body = bike.mPhysicalBike.Body();
    if (!body)
        return centre;
    const Vector3 t = body->mGroundForward;
    const Vector3 n = body->mGroundNormal;
    const Vector3 u = Normalised(Cross(s, t));
    const cWheel& w = body->Wheel(wheel == 0 ? 0 : 1);
    return centre - u * (w.mRadius - w.mWidth) - n * w.mWidth;
}

void cRaceEffects::Grass(const sContext& c, int32_t kind)
{
    const eSurfaceClass want = Classify(kind);
    const bool front = c.OnGround(0) && c.Surface(0) == want;
    const bool rear = c.OnGround(1) && c.Surface(1) == want;
    const float spin = c.Spin(1);
    int wheel = -1;
    if (rear && spin > 0.0f)
        wheel = 1;
    else if (front)
        wheel = 0;
    else if (rear)
        wheel = 1;
    if (wheel == 1 && c.Surface(1) == eSurfaceClass::Grass && spin > 0.2f)
        c.mParticles.EmitGrassBits(WheelContactPoint(c.mBike, 1) + Vector3(0.0f, 0.1f, 0.0f), spin);
}

void cRaceEffects::Smoke(const sContext& c)
{
    const eBikeType type = c.mBike.Type();
    if (type != eBikeType::Human && type != eBikeType::HumanNet)
        return;
    if (!c.RearTractionLoss() || c.SurfaceValue(1, 1, 1, 1) == 0.0f || c.mWeather == kRainy)
        return;
    const ParticlePuffParams& params = PuffFor(c.Surface(1));
    const Vector3 at = WheelContactPoint(c.mBike, 1);
    const Vector3 drift = c.mVelocity - c.mBike.mPose.mForward * 0.075f;
    if (c.mSpeed * c.Lock(1) > 0.0f)
        c.mParticles.EmitPuff(at, PuffVelocity(drift, params), params, "rear brake slide", true);
    else if (c.Spin(1) > 0.0f)
        c.mParticles.EmitPuff(at, PuffVelocity(drift, params), params, "donut", true);
}

void cRaceEffects::Sparks(const sContext& c)
{
    const sParticleSettings& settings = ParticleSettings();
    const int32_t sinceCrash = c.mBike.mCrash.mCrashTicks;
    const float slide = c.CrashSlide();
    if (slide > 0.0f && sinceCrash > 30)
    {
        const eSurfaceClass under = c.CrashSurface();
        const float amount = under == eSurfaceClass::Track ? slide * c.mSpeed : 0.0f;
        if (amount > 0.025f && c.mBike.mPose.mSpeedMph > 50.0f && Chance(0.006f))
            c.mParticles.EmitSparks(c.mBike.mPose.mPosition, c.mVelocity * kStepsPerSecond, 1);
        return;
    }
    if (sinceCrash != 0 || c.Surface(0) != eSurfaceClass::Track || c.Surface(1) != eSurfaceClass::Track)
        return;
    if (std::fabs(c.mBody.mLean) >= settings.mSparkLeanAngle && c.mSpeed * 0.1f >= 0.025f)
    {
        const uint32_t index = uint32_t(c.mBike.Index());
        uint64_t state = uint64_t(int64_t(c.mRaceFrame + int32_t(index)));
        const uint32_t h1 = RandomNext(&state);
        state = uint64_t(int64_t((7 * int32_t(index) + c.mRaceFrame + int32_t(h1 & 3)) / 4));
        const uint32_t h2 = RandomNext(&state);
        if ((h2 & 3) == 0 && Chance(0.1f))
            c.mParticles.EmitSparks(c.mBike.mPose.mPosition, c.mVelocity * kStepsPerSecond, 0);
    }
}

void cRaceEffects::Spray(const sContext& c)
{
    if (c.mWeather != kRainy || c.mBike.Type() == eBikeType::Ghost)
        return;
    const ParticlePuffParams& spray = WetWeatherSprayParams();
    if (c.Crashed())
    {
        const float amount = c.mSpeed * 5.0f;
        if (Chance(amount))
            c.mParticles.EmitPuff(c.mBike.mPose.mPosition + c.mVelocity, PuffVelocity(c.mVelocity, spray), spray,
                                  "spray from crashing", true);
        return;
    }
    const float s = c.Spin(1);
    if (s > 0.0f && c.OnGround(1))
    {
        const Vector3 moving = c.mVelocity - c.mBike.mPose.mForward * (0.1f * s);
        if (Chance(s))
            c.mParticles.EmitPuff(WheelContactPoint(c.mBike, 1) + moving, PuffVelocity(moving, spray), spray,
                                  "spray from wheel spinning", true);
        return;
    }
    if (c.SurfaceValue(0, c.mSeen.mCloseUp ? 0.0f : 1.0f, 1, 1) == 0.0f)
        return;
    const float amount = c.mSpeed * std::min(3.0f * (1.0f - float(c.mSeen.mDistance) / 150.0f), 1.0f);
    const sParticleSettings& settings = ParticleSettings();
    const float r1 = mRandom.NextFloat(1.0f);
    const float r2 = mRandom.NextFloat(1.0f);
    if (r1 > settings.mSprayLowerLimit && r1 < settings.mSprayUpperLimit && r2 < amount)
        c.mParticles.EmitPuff(WheelContactPoint(c.mBike, 0) + c.mVelocity, PuffVelocity(c.mVelocity, spray), spray,
                              "spray from driving over wet things", true);
}

void cRaceEffects::Dust(const sContext& c)
{
    const Vector3 at = c.mBike.mPose.mPosition;
    if (c.CrashSlide() > 0.0f)
    {
        const eSurfaceClass under = c.CrashSurface();
        const float factor = under == eSurfaceClass::Track    ? 2.0f
                             : under == eSurfaceClass::Grass  ? 4.0f
                             : under == eSurfaceClass::Gravel ? 8.0f
                                                              : 0.0f;
        if (factor > 0.0f)
        {
            const ParticlePuffParams& params = PuffFor(under);
            if (Chance(factor * c.mSpeed))
                c.mParticles.EmitPuff(at + c.mVelocity, PuffVelocity(c.mVelocity, params), params, "dust from crashing",
                                      true);
            return;
        }
    }
    const float s = c.Spin(1);
    if (s > 0.0f)
    {
        const float w = c.SurfaceValue(1, 1.0f, 0.5f, 1.0f);
        if (s * w > 0.0f)
        {
            const Vector3 moving = c.mVelocity - c.mBike.mPose.mForward * (0.1f * s);
            const ParticlePuffParams& params = PuffFor(c.Surface(1));
            if (Chance(s * w))
                c.mParticles.EmitPuff(WheelContactPoint(c.mBike, 1) + moving, PuffVelocity(moving, params), params,
                                      "dust from wheelspinning", true);
            return;
        }
    }
    const float v = c.SurfaceValue(0, 0.0f, 1.0f, 4.0f);
    const ParticlePuffParams& params = PuffFor(c.Surface(0));
    if (v > 0.0f && Chance(v * c.mSpeed))
        c.mParticles.EmitPuff(WheelContactPoint(c.mBike, 0) + c.mVelocity, PuffVelocity(c.mVelocity, params), params,
                              "dust from driving offroad", true);
}

void cRaceEffects::UpdateSkidMarks(const cRaceBike& bike, cParticleManager& particles)
{
    const size_t index = size_t(bike.Index());
    const KvBike* body = bike.mPhysicalBike.Body();
    if (index >= mWasSkidding.size() || !body)
        return;
    if (bike.Type() == eBikeType::Ghost)
    {
        mWasSkidding[index] = false;
        return;
    }
    const cWheel& rear = body->Wheel(1);
    const sSkidSettings settings = SkidSettings();
    const float slide = body->mPowerslideActive ? body->mPowerslideSeverity : 0.0f;
    bool skid = rear.mSpinAmount > settings.mMinSpin || RearLock(*body) > settings.mMinLock ||
                std::fabs(body->mJitter) > settings.mMinJitter ||
                (body->mCrashed == 0 && bike.mPose.mSpeedMph > 5.0f && std::fabs(slide) > 0.001f);
    if (!rear.mOnGround || rear.mSurface == 0)
        skid = false;
    if (settings.mDebug)
        skid = rear.mOnGround && bike.mPose.mVelocity.LengthSq() > settings.mCrashSkidVelocity;
    // The tyre's contact point is worked out for a bike on its wheels: for one lying on its side it lies
    // beside the wheel, in the air, and a mark would rise off the ground.
    if (body->mCrashed != 0)
        skid = false;
    if (!skid || bike.Type() != eBikeType::Human)
    {
        mWasSkidding[index] = false;
        return;
    }
    SkidSegmentInput segment;
    segment.mNormal = rear.mGroundNormal;
    segment.mPosition = WheelContactPoint(bike, 1) + rear.mGroundNormal * 0.06f + bike.mPose.mVelocity;
    const Vector3 direction = Normalised(body->mGroundForward);
    segment.mSide = Cross(rear.mGroundNormal, direction);
    const eSurfaceClass surface = Classify(rear.mSurface);
    const float* colour = surface == eSurfaceClass::Gravel  ? settings.mGravelColour
                          : surface == eSurfaceClass::Grass ? settings.mGrassColour
                                                            : settings.mTrackColour;
    std::copy(colour, colour + 4, segment.mColour);
    segment.mConnect = mWasSkidding[index];
    mWasSkidding[index] = true;
    const int port = bike.GameData().PlayerPort();
    cParticleSkidmark* pool = particles.GetSkidmarkPool(port < 0 ? 0 : port);
    if (!pool)
        pool = particles.GetSkidmarkPool(0);
    if (pool)
        pool->AddSegment(segment);
}
