#pragma once
// The effect parameter records that the puffs and grass bits are thrown with. Each is a global bound to
// track tweak variables under "/Zozar/Track/", set from the track's effect settings when the race loads;
// ResetEffectDefaults writes the built-in part of them first.
#include <cstdint>

/// One kind of puff: tyre smoke, dirt, gravel, and the wet-weather spray.
struct ParticlePuffParams
{
    bool mEnabled = false;
    int32_t mCount = 0;        ///< Particles per puff
    float mSpread = 0.0f;      ///< Radius of the random offset, metres
    float mSizeBase = 0.0f;    ///< Half-size of the quad, metres
    float mSizeRandom = 0.0f;  ///< Range added to the size
    float mAlpha = 0.0f;       ///< Opacity at birth
    float mLifeBase = 0.0f;    ///< Seconds
    float mColours[4][4] = {}; ///< Four colours r, g, b, a (a not used); one is picked per puff
    float mGravityBase = 0.0f; ///< Multiplies -9.81
    float mGravityRandom = 0.0f;
    float mGrowth = 0.0f;        ///< Size change per second
    float mDustIntensity = 0.0f; ///< Read from the tyre-smoke record only
    float mDarkening = 0.0f;     ///< Read from the tyre-smoke record only
    /// Share of the velocity the race effects give a puff (the bike's, where it takes it) that the puff
    /// starts with; only the spray's is a setting. Smoke and dust keep none and hang where they are made:
    /// puffs feel no air drag, so any share of a braking bike's speed would carry them out ahead of it.
    float mInheritVelocity = 0.0f;
};

struct GrassBitParams
{
    bool mActive = false;
    float mSpinRange = 0.0f;    ///< Radians per update at most
    float mSpeedScale = 0.0f;   ///< Scales the throw
    float mGravityScale = 0.0f; ///< Multiplies -9.81
    float mSize = 0.0f;         ///< Half-extent of a bit, metres
    float mColours[4][4] = {};
};

ParticlePuffParams& TyreSmokeParams();
ParticlePuffParams& DirtParams();
ParticlePuffParams& GravelParams();
ParticlePuffParams& WetWeatherSprayParams();
GrassBitParams& GrassParams();

/// The spark settings (under "/Zozar/Track/Spark/"); the sparks read them when they are emitted.
struct SparkParams
{
    int32_t mNumberSparkParticles = 1;
    float mGravY = -9.82f;
    float mMassBase = 3.0f;
    float mMassRandomness = 3.0f;
    float mBounciness = 0.1f;
    float mStreakLength = 1.0f;
    float mStartColour[3] = {1.556f, 0.794f, 0.027f};
    float mEndColour[3] = {1.0f, 0.2f, 0.2f};
    float mHitPos = 0.0f;
    float mStartVel[3] = {5.0f, 15.0f, 5.0f};
    float mVelMultiplier = 10.0f;
    float mGlowSize = 0.2f;
    float mGlowColour = 1.0f;
    float mGlowAlpha = 0.3f;
};

/// A ribbon's settings block (SparkGlowBig, SparkGlowSmall).
struct SparkGlowParams
{
    float mStartColour[3] = {1.759f, 1.519f, 0.239f};
    float mEndColour[3] = {1.73f, 0.1f, 0.338f};
    float mScale = 0.2f;    ///< Half-width, metres
    float mDuration = 2.0f; ///< Seconds
    float mAlpha = 0.3f;
    float mLength = 0.1f; ///< Least distance between two connected segments, metres
};

SparkParams& SparkSettings();
SparkGlowParams& SparkGlowBigSettings();
SparkGlowParams& SparkGlowSmallSettings();

/// The settings of the falling rain (under "/Zozar/Track/Rain/"), which only the rain pool reads.
struct RainParams
{
    float mStartXRange = 15.0f;  ///< Drops start up to this far either side of the camera, metres
    float mStartZRange = 25.0f;  ///< And up to twice this far ahead of it
    float mStartHeight = 5.0f;   ///< Metres above the camera: the top of the box that drops start in
    float mStartVelocity = 8.0f; ///< Metres per second downwards at the start
    float mMaxDuration = 2.0f;   ///< Seconds a drop lives at most
    int32_t mNumberRainParticlesCreatedEachFrame = 40;
    float mGravY = -9.81f;
    float mMassBase = 10.0f; ///< The wind moves a drop by its velocity over the mass
    float mMassRandomness = 5.0f;
    float mBounciness = 0.2f;   ///< Share of the fall speed kept by a bounce
    float mStreakLength = 0.6f; ///< Metres from the head back to the tail
    float mHyperSpace = 0.0f;   ///< Drops nearer the camera than this take the hyper colour, metres
    float mTerminalVelocity = 10.0f;
    bool mRemoveRainBehindCamera = true;
    float mColour[3] = {0.5f, 0.55f, 0.6f};
    float mHyperColour[3] = {0.8f, 0.85f, 0.9f};
    float mHitPos = 0.0f;          ///< Drops bounce this high above the track under them (above 0 off it)
    float mSplashFrequency = 0.3f; ///< Chance that a bounce throws a splash
    float mSplashIntensity = 1.0f;
    float mSplashSize = 0.12f; ///< Metres
    float mSplashAlpha = 0.5f;
    bool mDrawDebugLines = false; ///< Read by nothing: no debug lines are drawn for the rain
    float mSpeedMultiplier = 1.0f;
};

RainParams& RainSettings();
