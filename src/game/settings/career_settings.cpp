#include "game/settings/career_settings.h"

#include <algorithm>
#include <cmath>

int32_t gSeason = 1;
sCareerSettings gCareerSettings;

namespace
{

IntTweakVariable gSeasonVariable("game/season", &gSeason);

} // namespace

sEloSettings::sEloSettings()
    : mSeed("game/elo/seed", 1.0f, 100.0f,
            {100, 95, 90, 85, 80, 75, 70, 65, 60, 55, 50, 45, 40, 35, 30, 25, 20, 15, 10, 5, 1})
{
}

sCareerSettings::sCareerSettings()
    : mQualifying{{{0.0f, "game/qualtimes/easy/offset", 0.0f, 1000.0f},
                   {1.1f, "game/qualtimes/easy/scale", 0.0f, 10.0f},
                   {20, "game/qualtimes/easy/random_amount", 1, 10000}},
                  {{0.0f, "game/qualtimes/medium/offset", 0.0f, 1000.0f},
                   {1.05f, "game/qualtimes/medium/scale", 0.0f, 10.0f},
                   {20, "game/qualtimes/medium/random_amount", 1, 10000}},
                  {{0.0f, "game/qualtimes/hard/offset", 0.0f, 1000.0f},
                   {1.02f, "game/qualtimes/hard/scale", 0.0f, 10.0f},
                   {20, "game/qualtimes/hard/random_amount", 1, 10000}},
                  {{0.0f, "game/qualtimes/legend/offset", 0.0f, 1000.0f},
                   {0.99f, "game/qualtimes/legend/scale", 0.0f, 10.0f},
                   {20, "game/qualtimes/legend/random_amount", 1, 10000}}}
{
}

float SeedFromRating(float rating)
{
    const float range = gCareerSettings.mElo.mRange.Value();
    // A range of 0 leaves two classes: no rating and any rating.
    float x = range > 0.0f ? rating / range : (rating > 0.0f ? 1.0f : 0.0f);
    x = std::clamp(x, 0.0f, 1.0f);
    return std::clamp(gCareerSettings.mElo.mSeed.Evaluate(x), 1.0f, 100.0f);
}

int AttributePointsForSeed(int seed)
{
    const sAttributeSettings& a = gCareerSettings.mAttributes;
    int points = 0;
    for (int s = 99; s >= std::max(seed, 1); --s)
    {
        if (s >= 76)
            points += a.mFrom99To76.Value();
        else if (s >= 51)
            points += a.mFrom75To51.Value();
        else if (s >= 26)
            points += a.mFrom50To26.Value();
        else
            points += a.mFrom25To1.Value();
    }
    return points;
}

int AiQualifyingTime(eQualifyingLevel level, int riderIndex, float baseTime, uint32_t draw)
{
    if (riderIndex < 0 || level >= eQualifyingLevel::Count)
        return -1;
    const sQualifyingTimeSettings& q = gCareerSettings.mQualifying[int(level)];
    const uint32_t amount = uint32_t(std::max(q.mRandomAmount.Value(), 1));
    const float time = float(draw % amount) + baseTime * q.mScale.Value() + q.mOffset.Value();
    return int(time);
}

int Ex600RaceReward(int difficulty, int position)
{
    const sMoneySettings& m = gCareerSettings.mMoney;
    const int reward = (difficulty * m.mDifficultyAddition.Value() + m.mRewardEx600.Value()) * (10 - position) / 10;
    return reward > 0 ? reward : 0;
}

int QualifyingReward(int difficulty, int position)
{
    const sMoneySettings& m = gCareerSettings.mMoney;
    const int spread = m.mQualifySpread.Value();
    // A spread of 0 pays no place, so there is nothing to divide.
    if (position >= spread || position < 0)
        return 0;
    const int base = int(float(difficulty) * m.mQualifyDifficultyAddition.Value() + m.mQualifyBase.Value());
    return int(float(base) * float(spread - position) / float(spread));
}

int PartSaleValue(int price)
{
    const sMoneySettings& m = gCareerSettings.mMoney;
    const int value = int(int64_t(price) * m.mSellPercentage.Value() / 100);
    const int step = m.mSellRoundUp.Value();
    // A step of 0 (or 1) leaves the value as it is.
    if (step <= 1 || value % step == 0)
        return value;
    return value + (step - value % step);
}

int SessionLengthForSetting(int setting, int trackRealLaps)
{
    if (gCareerSettings.mDebug.mOverrideNumLaps.Value() > 0)
        return gCareerSettings.mDebug.mOverrideNumLaps.Value();
    static constexpr int kLengths[8] = {1, 2, 3, 4, 5, 10, 15, 20};
    if (setting >= 0 && setting < 8)
        return kLengths[setting];
    if (setting == 8)
        return trackRealLaps;
    return 3;
}

float RealismValue(int difficulty, float amount)
{
    const float base = gCareerSettings.mRealism.mBase[std::clamp(difficulty, 0, 4)].Value();
    return base + (1.0f - base) * amount;
}
