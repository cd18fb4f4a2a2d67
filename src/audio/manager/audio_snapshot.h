#pragma once
// What the game hands the audio thread once per game step: the bikes as the sound reads them and the views
// that listen. The audio thread works only on its own copy, so it never reads the game's objects.

#include "core/maths/vector3.h"

#include <array>
#include <cstdint>

namespace Audio
{

constexpr int kMaxAudioBikes = 20;
constexpr int kMaxAudioViews = 4;

enum class eTyreSurface : int32_t
{
    None = 0, ///< In the air, or a surface that makes no tyre sound
    Road = 1,
    Grass = 2,
    Gravel = 3,
};

enum class eEngineClass : int32_t
{
    Kv = 0,
    Ex = 1,
};

struct sAudioBike
{
    Vector3 mPosition;      ///< Metres, world axes
    Vector3 mVelocity;      ///< Metres per second
    float mRevs = 0.0f;     ///< Revolutions per minute
    float mLoad = 0.0f;     ///< Throttle, 0..1
    int32_t mGear = 0;      ///< 0 neutral
    float mSpeed = 0.0f;    ///< Metres per second over the ground
    float mSkid = 0.0f;     ///< 0 rolling .. 1 a wheel sliding
    float mImpact = 0.0f;   ///< Strongest impact of the last step, 0..1
    bool mScraping = false; ///< Down and sliding along the ground
    eTyreSurface mSurface = eTyreSurface::Road;
    eEngineClass mClass = eEngineClass::Kv;
};

struct sAudioView
{
    Vector3 mPosition; ///< The camera
    Vector3 mVelocity;
    Vector3 mForward{0.0f, 0.0f, 1.0f};
    Vector3 mUp{0.0f, 1.0f, 0.0f};
    int32_t mSubject = -1; ///< Bike the view follows, -1 for none
};

/// How the crowd feels about the race, from the bike that the first view follows.
struct sAudioAmbience
{
    float mExcitement = 0.0f;   ///< 0..1, the level the crowd swings toward
    float mResponseTime = 5.0f; ///< Seconds for a full swing of the crowd's level
};

struct sAudioSnapshot
{
    int32_t mBikeCount = 0;
    std::array<sAudioBike, kMaxAudioBikes> mBikes{};
    int32_t mViewCount = 1;
    std::array<sAudioView, kMaxAudioViews> mViews{};
    sAudioAmbience mAmbience;
    bool mPaused = false; ///< The race is held (pause menu): the race sounds pause with it
};

} // namespace Audio
