#pragma once
// The wet track's mirror. In the rain each view renders the scene once more through its camera mirrored
// in the ground under the view's bike, and the track reflection manager lays that picture over the
// road. This decides when reflections run, finds the ground, builds the mirrored camera and works out
// the quad of the mirrored picture and how strongly it shows.
#include "core/maths/vector3.h"
#include "tweak/tweak.h"

#include <array>
#include <cstdint>
#include <optional>

class cCollSkinKDTree;

struct sReflectionTweaks
{
    BoolTweakVariable mDraw{true, "display/reflection/draw"};
    FloatTweakVariable mVOffset{0.01f, "display/reflection/voffset", 0.0f, 2.0f};  ///< Added to the horizon
    FloatTweakVariable mRVOffset{0.0f, "display/reflection/rvoffset", 0.0f, 2.0f}; ///< Removed per radian of roll
    FloatTweakVariable mSkyTint{0.0f, "display/reflection/skytint01", -2000.0f, 2000.0f}; ///< Not read
};
sReflectionTweaks& ReflectionTweaks();

/// Race set-up: reflections run when "display/reflection/draw" is on and the race is in rain.
bool UpdateReflectionSwitch(bool rainy);
bool ReflectionsOn();

/// What the quad reads of the view's camera.
struct sReflectionView
{
    Vector3 mForward{0.0f, 0.0f, 1.0f}; ///< Unit
    Vector3 mUp{0.0f, 1.0f, 0.0f};      ///< Unit
    float mFov = 1.0f;                  ///< Radians
    float mAspect = 1.0f;
    float mViewportX = 0.0f, mViewportY = 0.0f, mViewportW = 1.0f, mViewportH = 1.0f; ///< Screen fractions
};

/// What it reads of the view's bike: a direction and three bytes as 0..255.
struct sReflectionBike
{
    Vector3 mDirection{0.0f, 0.0f, 1.0f};
    float mLeft = 255.0f, mRight = 255.0f; ///< Side intensities
    float mFade = 0.0f;                    ///< 255: the bike is faded out
};

struct sReflectionQuad
{
    std::array<float, 8> mCorners{}; ///< Four (x, y) screen points
    float mIntensity = 0.0f;         ///< 0..1
    float mHorizonOffset = 0.0f;
    float mRoll = 0.0f;
};

/// The quad and intensity of one view; mirrorTrack is the mirrored-track cheat.
sReflectionQuad ReflectionQuad(const sReflectionView& view, const sReflectionBike& bike, bool mirrorTrack,
                               float voffset, float rvoffset);

/// The height of the track under a bike: a line from 1 m above the bike 20 m down; none without a hit.
std::optional<float> GroundUnderBike(const cCollSkinKDTree* track, const Vector3& bike);
/// The track's height under a point: a line from 10 m above to 10 m below; none without a hit.
std::optional<float> GroundNear(const cCollSkinKDTree* track, const Vector3& point);
