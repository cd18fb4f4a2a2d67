#include "game/race/slipstream.h"

#include "physics/bike/handling_vars.h"
#include "physics/bike/kv_bike.h"

#include <cmath>
#include <vector>

namespace
{

constexpr float kStepsPerSecond = 60.0f;

bool Receives(eBikeType type)
{
    return type == eBikeType::Human || type == eBikeType::HumanNet || type == eBikeType::Off;
}

float LengthSquared(const Vector3& v)
{
    return Vector3Dot(v, v);
}

Vector3 Unit(const Vector3& v)
{
    const float length = std::sqrt(LengthSquared(v));
    return length > 0.0f ? v * (1.0f / length) : v;
}

} // namespace

sSlipstreamShape SlipstreamShape()
{
    const sSlipStreamHandling& slip = gPhysBikeTweakVars.mSlipStream;
    return {slip.mLength.Value(), slip.mWidth.Value(), slip.mMinWidth.Value(), slip.mFactor.Value()};
}

void ComputeSlipstreams(std::span<const sSlipstreamBike> bikes, std::span<sSlipstream> out,
                        const sSlipstreamShape& shape)
{
    for (size_t r = 0; r < bikes.size() && r < out.size(); ++r)
    {
        const sSlipstreamBike& receiver = bikes[r];
        sSlipstream& result = out[r];
        result.mDraft = Vector3(0.0f, 0.0f, 0.0f);
        if (!Receives(receiver.mType))
            continue;
        for (size_t l = 0; l < bikes.size(); ++l)
        {
            const sSlipstreamBike& leader = bikes[l];
            if (l == r || leader.mType == eBikeType::Ghost)
                continue;
            const Vector3 d = leader.mPosition - receiver.mPosition;
            const float a = Vector3Dot(d, receiver.mForward);
            if (a < 0.0f)
                continue;
            const float range = std::sqrt(LengthSquared(leader.mVelocity)) * shape.mLength * kStepsPerSecond;
            result.mRange = range;
            if (!(a < range))
                continue;
            const float width = shape.mMinWidth + (shape.mWidth - shape.mMinWidth) * a / range;
            if (!(width > 0.0f))
                continue;
            const float strength = (1.0f - (LengthSquared(d) - a * a) / width) * (1.0f - a / range);
            if (strength < 0.0f)
                continue;
            const Vector3 draft = leader.mVelocity * (strength * shape.mFactor * kStepsPerSecond);
            if (!(LengthSquared(draft) > LengthSquared(result.mDraft)))
                continue;
            result.mDraft = draft;
            Vector3 side;
            Vector3Cross(side, receiver.mForward, receiver.mUp);
            result.mLeaderRight = Vector3Dot(side, d) > 0.0f;
            result.mAlignment = 1.0f - Vector3Dot(Unit(receiver.mForward), Unit(d));
            result.mSource = int(l);
        }
    }
}

void UpdateSlipstreams(cRace& race)
{
    const int count = race.mBikes.Count();
    std::vector<sSlipstreamBike> bikes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const cRaceBike& bike = race.mBikes.Bike(i);
        bikes[size_t(i)] = {bike.mPose.mPosition, bike.mPose.mVelocity, bike.mPose.mForward, bike.mPose.mUp,
                            bike.Type()};
    }
    race.mSlipstreams.resize(size_t(count));
    ComputeSlipstreams(bikes, race.mSlipstreams, SlipstreamShape());
    // The physics turns the draft into less air drag on the next tick.
    for (int i = 0; i < count; ++i)
        if (KvBike* body = race.mBikes.Bike(i).mPhysicalBike.Body())
            body->mSlipstreamWind = race.mSlipstreams[size_t(i)].mDraft;
}
