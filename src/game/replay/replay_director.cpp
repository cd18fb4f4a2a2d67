#include "game/replay/replay_director.h"

#include "game/race/race_state.h"
#include "game/replay/replay_buffer.h"

#include "tweak/tweak.h"

#include <algorithm>
#include <array>
#include <string>

namespace
{

struct sDirectorTuning
{
    FloatTweakVariable mFinish{1.0f, "replay/actionweighting/finish", 0.0f, 1.0f};
    FloatTweakVariable mCrash{0.99f, "replay/actionweighting/crash", 0.0f, 1.0f};
    FloatTweakVariable mOvertake{0.95f, "replay/actionweighting/overtake", 0.0f, 1.0f};
    FloatTweakVariable mCollision{0.8f, "replay/actionweighting/collision", 0.0f, 1.0f};
    FloatTweakVariable mWheelie{0.4f, "replay/actionweighting/wheelie", 0.0f, 1.0f};
    FloatTweakVariable mPosition{0.2f, "replay/actionweighting/position", 0.0f, 1.0f};
    FloatTweakVariable mVictory{0.1f, "replay/actionweighting/victory", 0.0f, 1.0f};
    IntTweakVariable mLag{2, "replay/frame/lag", 0, 10};
    BoolTweakVariable mFrameDebug{false, "replay/frame/debug"};
    BoolTweakVariable mDebug{false, "debug/replay"};
};
sDirectorTuning gDirector;

constexpr float kPlaceWeights[kReplayMaxBikes] = {1.0f, 0.9f, 0.9f, 0.8f, 0.8f, 0.7f, 0.7f, 0.6f, 0.6f, 0.5f,
                                                  0.5f, 0.4f, 0.4f, 0.3f, 0.3f, 0.2f, 0.2f, 0.1f, 0.1f, 0.0f};

struct sPlaceWeights
{
    sPlaceWeights()
    {
        for (int i = 0; i < kReplayMaxBikes; ++i)
            mWeights[size_t(i)] = std::make_unique<FloatTweakVariable>(
                kPlaceWeights[i], TweakVar::KeepName("replay/raceorder/" + std::to_string(i)), 0.0f, 1.0f);
    }
    std::array<std::unique_ptr<FloatTweakVariable>, kReplayMaxBikes> mWeights;
};
sPlaceWeights gPlaceWeights;

std::array<float, kReplayMaxBikes> gScores = {};

float EventWeight(int event)
{
    switch (event)
    {
    case sBikeEvents::Finish: return gDirector.mFinish.Value();
    case sBikeEvents::Crash: return gDirector.mCrash.Value();
    case sBikeEvents::Overtake: return gDirector.mOvertake.Value();
    case sBikeEvents::Collision: return gDirector.mCollision.Value();
    case sBikeEvents::Wheelie: return gDirector.mWheelie.Value();
    case sBikeEvents::Position: return gDirector.mPosition.Value();
    case sBikeEvents::Victory: return gDirector.mVictory.Value();
    default: return 0.0f;
    }
}

} // namespace

int32_t ChooseFocusBike(cRace& race)
{
    const int count = std::min(race.mBikes.Count(), kReplayMaxBikes);
    for (int i = 0; i < count; ++i)
    {
        const sBikeEvents& events = race.mBikes.Bike(i).mEvents;
        for (int e = 0; e < sBikeEvents::Count; ++e)
            if (events.mDirector[e] == 1)
                gScores[size_t(i)] = std::max(gScores[size_t(i)], EventWeight(e));
    }
    int32_t best = 0;
    float bestValue = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const int32_t place = std::clamp(race.mBikes.Bike(i).mProgress.mPosition, 0, kReplayMaxBikes - 1);
        // The riders' replay seeding would weigh computer riders here; race bikes carry no rider record.
        const float value = gPlaceWeights.mWeights[size_t(place)]->Value() * gScores[size_t(i)];
        if (value > bestValue)
        {
            bestValue = value;
            best = i;
        }
    }
    for (int i = 0; i < race.mBikes.Count(); ++i)
    {
        sBikeEvents& events = race.mBikes.Bike(i).mEvents;
        std::fill(std::begin(events.mDirector), std::end(events.mDirector), uint8_t(0));
        events.mDirector[sBikeEvents::Position] = 1;
    }
    return best;
}

void ResetDirectorScores()
{
    gScores.fill(0.0f);
}

int32_t DirectorLagMask()
{
    return gDirector.mLag.Value();
}
