#include "game/ai/ai_tuning.h"

#include "game/settings/game_settings.h"

#include <algorithm>
#include <string>

namespace
{

const char* Name(const std::string& text)
{
    return TweakVar::KeepName(text);
}

std::string OverridePath(int slot, const char* leaf)
{
    return "ai/speed/override/" + std::to_string(slot) + "/" + leaf;
}

// The damping defaults follow the frame skip as it stands when they are registered; nothing changes it later.
float Damping(const sAIControlTuning& t, float perFrame)
{
    return std::min(1.0f, static_cast<float>(t.mNumFramesToSkip.Value() + 1) * perFrame);
}

constexpr float kEasy[] = {0.65f, 0.37f, 0.025f, 0.0125f, 0.05f, 0.1f, 0.2f, 0.2f, 0.4f, 0.4f, 0.0f};
constexpr float kMedium[] = {0.73f, 0.55f, 0.05f, 0.025f, 0.025f, 0.05f, 0.4f, 0.4f, 0.3f, 0.4f, 0.2f};
constexpr float kHard[] = {0.85f, 0.8f, 0.05f, 0.1f, 0.05f, 0.1f, 0.9f, 0.9f, 0.2f, 0.2f, 0.4f};
constexpr float kLegend[] = {0.95f, 0.85f, 0.05f, 0.1f, 0.05f, 0.1f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f};

constexpr const char* kRowLeaves[sAIDifficultyRow::kValues] = {
    "/a1;max_speed",           "/a2;min_speed",           "/b1;max_speedup",  "/b2;min_speedup",
    "/c1;min_slowdown",        "/c2;max_slowdown",        "/d1;max_accel",    "/d2;min_accel",
    "/e1;min_player_slowdown", "/e2;max_player_slowdown", "/f;player_speedup"};

} // namespace

sAIControlTuning::sAIControlTuning()
    : mAccelDamp(Damping(*this, 0.15f), "/ai/controls/accel_damp", 0.001f, 1.0f),
      mBrakeDamp(Damping(*this, 0.5f), "/ai/controls/brake_damp", 0.001f, 1.0f),
      mTurnDamp(Damping(*this, 1.0f), "/ai/controls/turn_damp", 0.001f, 1.0f),
      mLeanDamp(Damping(*this, 0.7f), "/ai/controls/lean_damp", 0.001f, 1.0f)
{
}

sAIOverrideSlot::sAIOverrideSlot(int slot)
    : mPoint(-1, Name(OverridePath(slot, "point")), -1, 1000), mRange(0, Name(OverridePath(slot, "range")), 0, 1000),
      mSpeed(0.0f, Name(OverridePath(slot, "speed")), 0.0f, 200.0f),
      mReversed(false, Name(OverridePath(slot, "reversed")))
{
}

sAIDifficultyRow::sAIDifficultyRow(const char* path, const float (&defaults)[kValues])
    : mValues{
          {defaults[0], Name(std::string(path) + kRowLeaves[0]), 0.0f, 1.0f},
          {defaults[1], Name(std::string(path) + kRowLeaves[1]), 0.0f, 1.0f},
          {defaults[2], Name(std::string(path) + kRowLeaves[2]), 0.0f, 1.0f},
          {defaults[3], Name(std::string(path) + kRowLeaves[3]), 0.0f, 1.0f},
          {defaults[4], Name(std::string(path) + kRowLeaves[4]), 0.0f, 1.0f},
          {defaults[5], Name(std::string(path) + kRowLeaves[5]), 0.0f, 1.0f},
          {defaults[6], Name(std::string(path) + kRowLeaves[6]), 0.0f, 1.0f},
          {defaults[7], Name(std::string(path) + kRowLeaves[7]), 0.0f, 1.0f},
          {defaults[8], Name(std::string(path) + kRowLeaves[8]), 0.0f, 1.0f},
          {defaults[9], Name(std::string(path) + kRowLeaves[9]), 0.0f, 1.0f},
          {defaults[10], Name(std::string(path) + kRowLeaves[10]), 0.0f, 1.0f},
      }
{
}

sAIGroupTuning::sAIGroupTuning()
    : mRows{sAIDifficultyRow("/ai/grouping/1;easy", kEasy), sAIDifficultyRow("/ai/grouping/2;medium", kMedium),
            sAIDifficultyRow("/ai/grouping/3;hard", kHard), sAIDifficultyRow("/ai/grouping/4;legend", kLegend)}
{
}

sAIControlTuning gAIControl;
sAILineTuning gAILine;
sAITrafficTuning gAITraffic;
sAIGroupTuning gAIGroups;

// Braking planned at the dry figure in rain left the back of a full field running into the riders ahead on
// the first lap (five crashes at Kestrel at legend); at 16 m/s2 a full field on every circuit in rain keeps
// under 0.2 crashes a bike, at 15 the pile-up moves to Brenmoor.
constexpr float kWetBrakingAccel = -16.0f;

float AIBrakingAccel()
{
    const float braking = gAIControl.mBrakingAccel.Value();
    return gGameSettings.IsRainy() ? std::max(braking, kWetBrakingAccel) : braking;
}
