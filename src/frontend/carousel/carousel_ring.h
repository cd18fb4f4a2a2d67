#pragma once
// Where the bikes stand on the turning ring of the pickers: item indices wrap round the ring, the ring's
// position eases after the selection, and each stand's angle and a bike's turn on it follow the position.
// All angles are radians about the vertical axis; positions are in item units.

#include "core/maths/vector3.h"

#include <cstdint>

/// The index wrapped into 0..count-1; 0 for an empty ring.
int32_t WrapCarouselIndex(int32_t index, int32_t count);
/// The signed number of places from a to b the short way round a ring of count items (0 when empty).
int32_t CarouselDistance(int32_t a, int32_t b, int32_t count);
/// b - a reduced to -pi..pi, so that a turn takes the shorter way.
float CarouselAngleDifference(float a, float b);

/// One frame of the ring's easing toward the selection: the remaining distance over the transition's
/// frames, no faster than maxStep. A duration of 0 arrives at once; the step never overshoots.
float StepCarouselPosition(float position, float target, float durationSeconds, float maxStep);

/// The item at the front for a ring position: a position counts as the next item once it is within
/// tolerance (0..1) of it, on either side of zero.
int32_t CarouselFrontIndex(float position, float tolerance);

/// 0..1 weight of a stand at an angle from the front, rising from near1 to near2 and falling from far1 to
/// far2 (the bounds in radians, in that order); a zero-width ramp is a step.
float CarouselAngleFade(float angle, float near1, float near2, float far1, float far2);

/// The carousel's tuning, the names as the pickers' settings show them.
struct sCarouselRing
{
    Vector3 mCentre{7.78f, 0.56f, 2.73f}; ///< Metres, the ring's middle
    int32_t mStands = 8;
    float mBikeRadius = 7.781f; ///< Metres from the middle to a bike
    float mRotationOffset = -0.049f;
    float mYawSelected = 0.51f; ///< A bike's turn on its stand at the front
    float mYawFarOut = -0.373f; ///< ... and two places away
    float mTransitionSeconds = 0.106f;
    float mMaxStep = 0.05f; ///< Items a frame
    float mStartTolerance = 0.8f;

    /// The ring angle of the stand of item index at ring position.
    float StandAngle(int32_t index, float position) const;
    /// Where the bike of item index stands (its stand's middle, on the floor).
    Vector3 StandPoint(int32_t index, float position) const;
    /// The bike's own turn on its stand: it faces the viewer more the nearer it is to the front.
    float BikeYaw(int32_t index, float position) const;
};

/// The ring as the settings of "newfrontend/rider_select/carousel" hold it now.
sCarouselRing CarouselRingSettings();
