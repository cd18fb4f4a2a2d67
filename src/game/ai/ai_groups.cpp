#include "game/ai/ai_groups.h"

#include "core/maths/random.h"
#include "game/ai/ai_rider.h"
#include "game/ai/ai_traffic.h"
#include "game/ai/ai_tuning.h"
#include "game/settings/game_settings.h"
#include "race/race_bike_list.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr int32_t kPushPeriod = 600; ///< Steps between the push windows of successive riders
constexpr int32_t kPushLength = 900; ///< Steps a push lasts

bool IsComputer(const cRaceBike& bike)
{
    return bike.Type() == eBikeType::Ai || bike.Type() == eBikeType::AiNet;
}

bool IsHuman(const cRaceBike& bike)
{
    return bike.Type() == eBikeType::Human || bike.Type() == eBikeType::HumanNet;
}

int32_t RacePosition(const cRaceBike& bike)
{
    return bike.mProgress.mLap * 65536 + bike.mProgress.mLapPosition;
}

/// Easy and normal riders hold back when they are ahead of the humans; hard and legend ones never do.
bool HoldsBackForHumans()
{
    const eAiDifficulty d = gGameSettings.mAiDifficulty.Get();
    return d == eAiDifficulty::Off || d == eAiDifficulty::Easy || d == eAiDifficulty::Normal;
}

float Curve(float x)
{
    const float c = 2.0f * x - 0.95f;
    return 1.5f * x + c * c * c;
}

float DifficultyLevel()
{
    if (gAIGroups.mForceDifficulty.Value() > -0.5f)
        return gAIGroups.mForceDifficulty.Value();
    switch (gGameSettings.mAiDifficulty.Get())
    {
    case eAiDifficulty::Easy: return 0.0f;
    case eAiDifficulty::Normal: return 1.0f;
    case eAiDifficulty::Legend: return 3.0f;
    default: return 2.0f;
    }
}

/// A distance setting used as a divisor; at 0 the smallest step keeps the rule defined.
float Divisor(float value)
{
    return std::max(value, 1.0f);
}

/// Rain slows every group's pace by the same share.
float RainPace()
{
    return gGameSettings.IsRainy() ? 0.9f : 1.0f;
}

} // namespace

float AIGroupCurve(float x)
{
    return std::clamp((Curve(x) - Curve(0.0f)) / (Curve(1.0f) - Curve(0.0f)), 0.0f, 1.0f);
}

cAIGroupManager::cAIGroupManager(const RaceBikeList& bikes, sAIRace& race) : mBikes(&bikes), mRace(&race) {}

void cAIGroupManager::Reset(int32_t stepCounter, bool watchingReplay)
{
    RandomState += static_cast<uint64_t>(static_cast<int64_t>(stepCounter));
    if (watchingReplay)
        RandomState = mSeed;
    else
        mSeed = RandomState;
    Build();
    // A delay of 0 steps would leave the draw without a modulus: the shortest delay is one step.
    const uint32_t maxStart = static_cast<uint32_t>(std::max(gAIGroups.mMaxStartTime.Value(), 1));
    for (cAIRider* rider : mRace->mRiders)
        if (rider != nullptr)
            rider->mStartFrame = static_cast<int32_t>(RandomNext() % maxStart) + 1;
}

void cAIGroupManager::Build()
{
    const int minGroups = gAIGroups.mMinGroups.Value(), maxGroups = gAIGroups.mMaxGroups.Value();
    const uint32_t spread = static_cast<uint32_t>(std::max(maxGroups - minGroups, 1));
    mGroupCount = std::clamp(minGroups + static_cast<int>(RandomNext() % spread), 2, kMaxGroups);
    for (sAIGroup& group : mGroups)
        group.mCount = 0;
    for (cAIRider* rider : mRace->mRiders)
        if (rider != nullptr)
            rider->mGroup = -1;

    const int n = mRace->BikeCount();
    for (int i = 0; i < n; ++i)
    {
        for (cAIRider* rider : mRace->mRiders)
        {
            if (rider == nullptr || rider->Bike().GameData().mWantedFinishPos.Value() != i)
                continue;
            const int g = std::min(static_cast<int>(AIGroupCurve(static_cast<float>(i) / static_cast<float>(n)) *
                                                    static_cast<float>(mGroupCount)),
                                   mGroupCount - 1);
            rider->mGroup = g;
            ++mGroups[g].mCount;
            break;
        }
    }
    for (cAIRider* rider : mRace->mRiders)
        if (rider != nullptr && rider->mGroup < 0)
        {
            rider->mGroup = mGroupCount - 1;
            ++mGroups[mGroupCount - 1].mCount;
        }
    SetDifficulty(DifficultyLevel());
}

void cAIGroupManager::SetDifficulty(float level)
{
    const int r = std::clamp(static_cast<int>(level), 0, 2);
    const float w = std::clamp(level - static_cast<float>(r), 0.0f, 1.0f);
    float v[sAIDifficultyRow::kValues];
    for (int k = 0; k < sAIDifficultyRow::kValues; ++k)
        v[k] = (1.0f - w) * gAIGroups.mRows[r].mValues[k].Value() + w * gAIGroups.mRows[r + 1].mValues[k].Value();
    const float rain = RainPace();
    for (int j = 0; j < mGroupCount; ++j)
    {
        const float t = static_cast<float>(j) / static_cast<float>(mGroupCount - 1);
        sAIGroup& g = mGroups[j];
        const float ratio = v[kMaxSpeed] > 0.0f ? v[kMinSpeed] / v[kMaxSpeed] : 1.0f;
        g.mSpeedMult = v[kMaxSpeed] * std::pow(ratio, t) * rain;
        g.mSpeedup = v[kMaxSpeedup] + (v[kMinSpeedup] - v[kMaxSpeedup]) * t;
        g.mSlowdown = v[kMinSlowdown] + (v[kMaxSlowdown] - v[kMinSlowdown]) * t;
        g.mAccel = v[kMaxAccel] + (v[kMinAccel] - v[kMaxAccel]) * t;
        g.mPlayerSlowdown = v[kMinPlayerSlowdown] + (v[kMaxPlayerSlowdown] - v[kMinPlayerSlowdown]) * t;
        g.mPlayerSpeedup = v[kPlayerSpeedup];
    }
}

void cAIGroupManager::Update()
{
    // The computer on a human's bike (the debug switch, a finished player, a rolling start) rides at the
    // leading group's pace, slowed in rain like the rest: it has no target of its own to chase.
    for (cAIRider* rider : mRace->mRiders)
        if (rider != nullptr && !IsComputer(rider->Bike()))
        {
            rider->mSpeedMult = mGroups[0].mSpeedMult;
            rider->mAccelMult = mGroups[0].mAccel;
        }
    if (gAIGroups.mRerandomize.Value())
    {
        gAIGroups.mRerandomize.Set(false);
        Build();
    }
    if (!gGameSettings.mAiCatchUp.Value())
    {
        for (cAIRider* rider : mRace->mRiders)
            if (rider != nullptr && rider->mGroup >= 0)
            {
                rider->mSpeedMult = mGroups[rider->mGroup].mSpeedMult;
                rider->mAccelMult = mGroups[rider->mGroup].mAccel;
            }
        return;
    }

    const std::vector<cRaceBike*>& order = mBikes->CurrentRaceOrder();
    int32_t position[kMaxGroups] = {};
    int seen[kMaxGroups] = {};
    std::vector<int32_t> humans;
    for (const cRaceBike* bike : order)
    {
        // The pack waits for players who ride; a player's bike that the computer rides needs no waiting for.
        if (IsHuman(*bike) && !gAILine.mAIControlHuman.Value())
            humans.push_back(RacePosition(*bike));
        if (!IsComputer(*bike))
            continue;
        const cAIRider* rider = mRace->mRiders[static_cast<size_t>(bike->Index())];
        const int g = rider != nullptr ? rider->mGroup : -1;
        if (g < 0)
            continue;
        if (++seen[g] == (mGroups[g].mCount + 1) / 2)
            position[g] = RacePosition(*bike);
    }

    const float length = mRace->mSpline != nullptr ? mRace->mSpline->Length() : 0.0f;
    const int32_t c = length > 0.0f ? static_cast<int32_t>(gAIGroups.mCatchupDist.Value() / length * 65536.0f) : 0;
    mTarget[0] = position[1] + c;
    for (int g = 1; g < mGroupCount; ++g)
        mTarget[g] = position[g - 1] - c;

    const int h = static_cast<int>(humans.size());
    for (int g = 0; g < mGroupCount; ++g)
    {
        mWorkingAccel[g] = mGroups[g].mAccel;
        mHasReference[g] = h > 0;
        if (h == 0)
            continue;
        const int k = static_cast<int>(static_cast<float>(g * (h - 1)) / (static_cast<float>(mGroupCount) - 0.5f));
        mReferenceHuman[g] = humans[static_cast<size_t>(std::clamp(k, 0, h - 1))];
        if (HoldsBackForHumans() && mReferenceHuman[g] < position[g])
        {
            const float f = std::min(
                static_cast<float>(position[g] - mReferenceHuman[g]) / Divisor(gAIGroups.mAccelMaxDist.Value()), 1.0f);
            mWorkingAccel[g] *= 1.0f - 0.5f * f;
        }
    }

    for (auto it = order.rbegin(); it != order.rend(); ++it)
    {
        if (!IsComputer(**it))
            continue;
        cAIRider* rider = mRace->mRiders[static_cast<size_t>((*it)->Index())];
        if (rider != nullptr && rider->mGroup >= 0)
            ApplyCatchUp(*rider);
    }
}

void cAIGroupManager::ApplyCatchUp(cAIRider& rider)
{
    const int g = rider.mGroup;
    const sAIGroup& group = mGroups[g];
    const cRaceBike& bike = rider.Bike();
    const float length = mRace->mSpline != nullptr ? mRace->mSpline->Length() : 0.0f;
    const uint16_t own = bike.mProgress.mLapPosition;
    const float b = AILapFractionDelta(own, static_cast<uint16_t>(mTarget[g] & 0xFFFF)) * length;

    float e = group.mSpeedMult;
    if (b >= 8.0f)
        e += group.mSpeedup * std::min(b, 80.0f) * 0.0125f;
    else if (b <= -8.0f)
        e += group.mSlowdown * std::max(b, -80.0f) * 0.0125f;

    const float d = mHasReference[g] ? static_cast<float>(RacePosition(bike) - mReferenceHuman[g]) : 0.0f;
    const float maxDist = gAIGroups.mSpeedMaxDist.Value();
    if (HoldsBackForHumans() && d > maxDist)
        e *= 1.0f - std::min((d - maxDist) / Divisor(maxDist), 1.0f) * group.mPlayerSlowdown;

    float a = mWorkingAccel[g];
    if (d < 0.0f)
    {
        e += (1.0f - e) * group.mPlayerSpeedup;
        a += group.mPlayerSpeedup * (1.0f - a);
    }

    const int64_t n = mRace->BikeCount();
    const int64_t window = n * kPushPeriod;
    if (window > 0)
    {
        int64_t phase = ((n - bike.Index()) * kPushPeriod + static_cast<int64_t>(mRace->mFrame)) % window;
        if (phase < 0)
            phase += window;
        if (phase < kPushLength)
            e *= 1.1f;
    }
    // The ceiling is a pace too: in rain it comes down with the groups' own, or a rider catching up
    // would reach the dry pace on the wet road.
    rider.mSpeedMult = std::min(e, gAIGroups.mMaxSpeed.Value() * RainPace());
    rider.mAccelMult = a;
}
