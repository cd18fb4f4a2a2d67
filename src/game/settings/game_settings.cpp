#include "game/settings/game_settings.h"

namespace
{

const char* const kWeatherNames[] = {"sunny", "cloudy", "rainy", "real", "random", "max", nullptr};
const char* const kGameModeNames[] = {"none",     "quick_race", "kv_qualify", "kv_race",   "ex_qualify",  "ex_race",
                                      "practice", "preview",    "training",   "timetrial", "splitscreen", "lan",
                                      "live",     "demo",       "replay",     nullptr};
const char* const kDifficultyNames[] = {"off", "easy", "normal", "hard", "legend", nullptr};
const char* const kScoringNames[] = {
    "championship_fixed_length", "championship", "tag", "stunt", "qualify", "none", nullptr};
const char* const kTagModeNames[] = {"ownership", "kingofthehill", "monopoly", nullptr};
const char* const kRaceEndNames[] = {"lapcount", "distance", "timelimit", "event", "never", nullptr};
const char* const kMessageNames[] = {"never", "always", "humans", "local", "remote", "airemote", nullptr};

void SwitchOff(BoolTweakVariable& phase)
{
    phase.ApplyAllowed(false);
}

} // namespace

sGameSettings gGameSettings;

void sPhaseSettings::SkipOpeningPhases()
{
    SwitchOff(mSpinCamera);
    SwitchOff(mStartingGrid);
    SwitchOff(mPreRaceCutScene);
    SwitchOff(mScenery);
}

sMessageSettings::sMessageSettings()
    : mLeader(eMessageOption::Always, "overlays/messages/leader", kMessageNames),
      mCrash(eMessageOption::Remote, "overlays/messages/crash", kMessageNames),
      mSplit(eMessageOption::Local, "overlays/messages/split", kMessageNames),
      mSection(eMessageOption::Never, "overlays/messages/section", kMessageNames),
      mFastestLap(eMessageOption::Humans, "overlays/messages/fastest_lap", kMessageNames),
      mWinner(eMessageOption::Always, "overlays/messages/winner", kMessageNames)
{
}

int sStuntSettings::PointsFor(int kind) const
{
    const IntTweakVariable* const table[kKinds] = {nullptr,   &mCleanSection, &mWheelie, &mEndo, &mPowerslide,
                                                   &mBurnout, &mOvertake,     &mJump,    &mKill, nullptr};
    if (kind < 0 || kind >= kKinds || !table[kind])
        return 0;
    return table[kind]->Value();
}

bool sAutotestSettings::MayRace(int track, int weather)
{
    return track >= 0 && track < kTracks && weather >= 0 && weather < kWeathers;
}

sGameSettings::sGameSettings()
    : mWeather(eWeather::Sunny, "game/weather", kWeatherNames), mMode(eGameMode::None, "game/mode", kGameModeNames),
      mAiDifficulty(eAiDifficulty::Easy, "game/ai_difficulty", kDifficultyNames),
      mScoringMode(eScoringMode::ChampionshipFixedLength, "game/scoring_mode", kScoringNames),
      mTagMode(eTagMode::Ownership, "game/tag/mode", kTagModeNames),
      mRaceEnd(eRaceEnd::LapCount, "game/race_end", kRaceEndNames)
{
}

bool sGameSettings::IsMultiplayerMode() const
{
    const eGameMode mode = Mode();
    return mode == eGameMode::SplitScreen || mode == eGameMode::Lan || mode == eGameMode::Live;
}
