#pragma once
// The race's effects: per bike and per race step, which puffs of tyre smoke, dirt and gravel, which grass
// bits and, in rain, which spray a bike throws up, and the skid marks of a player's rear tyre. They read the
// bikes and never change them; their random numbers are their own.
#include "core/maths/random.h"
#include "core/maths/vector3.h"

#include <array>
#include <cstdint>
#include <span>

class cRaceBike;
class cParticleManager;
class RaceBikeList;

/// What one view's camera tells the effects.
struct sEffectCamera
{
    Vector3 mPosition;
    int32_t mTargetBike = -1; ///< The bike index it follows, or -1
    int32_t mMode = -1;       ///< Its camera mode; 0 to 2 are the chase cameras
};

struct sEffectStep
{
    int32_t mRaceFrame = 0;
    int32_t mWeather = 0; ///< 0 sunny, 1 cloudy, 2 rainy
    std::span<const sEffectCamera> mCameras;
};

/// The six kinds of effect, in the order the pass runs them.
enum class eEffectKind : uint8_t
{
    Grass,
    Gravel,
    Smoke,
    Spark,
    Spray,
    Dust,
    Count
};

/// The settings of the skid marks.
struct sSkidSettings
{
    float mMinSpin;
    float mMinLock;
    float mMinJitter;
    float mCrashSkidVelocity; ///< With the debug switch: squared speed in world units per step
    bool mDebug;
    float mTrackColour[4];
    float mGrassColour[4];
    float mGravelColour[4];
};
sSkidSettings SkidSettings();

class cRaceEffects
{
public:
    static constexpr int kBikes = 20;

    /// Whether the effects run in this race: the particles are on, the density is above 0 and at least
    /// one kind of effect runs in the weather.
    bool Activate(int32_t weather);
    bool Active() const { return mActive; }
    /// Forgets the strips in progress (a restart or a jump).
    void Reset();
    /// The per-step pass over every bike, then the rain's rooster tails and the skid marks of each.
    void Run(const RaceBikeList& bikes, const sEffectStep& step, cParticleManager& particles);

    /// Where the tyre touches the ground, from a torus model of the tyre: wheel 0 front, 1 rear.
    static Vector3 WheelContactPoint(const cRaceBike& bike, int wheel);

private:
    struct sSeen
    {
        int32_t mSortIndex = -1;
        int32_t mDistance = 666666; ///< Whole metres to the nearest camera
        bool mCloseUp = false;      ///< The one view's chase camera follows the bike
    };
    struct sContext;

    void See(const RaceBikeList& bikes, const sEffectStep& step);
    void UpdateSkidMarks(const cRaceBike& bike, cParticleManager& particles);
    bool Chance(float amount);

    void Grass(const sContext& c, int32_t kind);
    void Smoke(const sContext& c);
    void Sparks(const sContext& c);
    void Spray(const sContext& c);
    void Dust(const sContext& c);

    bool mActive = false;
    int32_t mActiveKinds = 0;
    std::array<int32_t, size_t(eEffectKind::Count)> mLastRun{};
    std::array<sSeen, kBikes> mSeen{};
    std::array<bool, kBikes> mWasSkidding{};
    cRandom mRandom{2718281, 31415821};
};
