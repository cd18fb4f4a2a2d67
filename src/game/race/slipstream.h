#pragma once
// The slipstream pass, once per race step after the bikes' update: every human bike finds the strongest
// draft from a bike ahead of it, in a cone that narrows toward the leader and reaches as far as the
// leader travels in "SlipStream/Length" seconds.
#include "game/race/race_state.h"
#include "game/settings/player_blocks.h"

#include "core/maths/vector3.h"

#include <span>

/// What the pass reads of a bike.
struct sSlipstreamBike
{
    Vector3 mPosition;
    Vector3 mVelocity; ///< World units per step
    Vector3 mForward{0.0f, 0.0f, 1.0f};
    Vector3 mUp{0.0f, 1.0f, 0.0f};
    eBikeType mType = eBikeType::Off;
};

/// What a receiving bike gets: the draft for its physics, and where it comes from.
struct sSlipstream
{
    Vector3 mDraft;            ///< World units per second
    float mRange = 0.0f;       ///< The last examined leader's reach
    bool mLeaderRight = false; ///< The side flag: the leader lies on the right of the forward axis
    float mAlignment = 0.0f;   ///< 1 - cosine between the forward axis and the way to the leader
    int mSource = -1;          ///< The leader's index, -1 for none
};

struct sSlipstreamShape
{
    float mLength = 1.0f; ///< Seconds of the leader's travel
    float mWidth = 2.0f;
    float mMinWidth = 0.1f; ///< At the leader
    float mFactor = 1.0f;
};

/// The handling block's slipstream settings.
sSlipstreamShape SlipstreamShape();

/// One pass over bikes, in index order; out has one entry per bike.
void ComputeSlipstreams(std::span<const sSlipstreamBike> bikes, std::span<sSlipstream> out,
                        const sSlipstreamShape& shape);
/// The pass over the race's bikes, into the race's slipstream table.
void UpdateSlipstreams(cRace& race);
