#pragma once
// The season's tables, read from the "season" script: the field sizes, the riders' form, the simulated
// sessions' spreads, the experience-credit rates, the street prize and the level unlock.
#include <cstdint>
#include <string>

inline constexpr int kGradePlaces = 10;
inline constexpr int kPrizePlaces = 10;
inline constexpr int kSeasonLevels = 4;

struct sSeasonRules
{
    int mFieldCareerKv = 19;
    int mFieldCareerEx = 15;
    int mFieldChampionship = 18;
    int mFormSpread = 60;            ///< Rating points either way
    float mQualifyingStep = 0.0025f; ///< Share of the reference lap per rank
    float mRaceShuffle = 3.0f;       ///< Places a simulated finish may move back
    float mGapMin = 0.3f;            ///< Seconds
    float mGapMax = 2.0f;            ///< Seconds
    int mCreditsBase = 20;
    int mCreditsPerMedalStep = 2;
    int mCreditsPerRainRace = 4;
    int mGrades[kGradePlaces] = {10, 8, 6, 5, 4, 3, 2, 2, 1, 1};
    int mStreetPrize[kPrizePlaces][kSeasonLevels] = {};
    int mPodiumPlaces = 3;
    uint8_t mUnlockFromLevel[kSeasonLevels] = {0, 1, 1, 0}; ///< Levels whose podium opens mUnlockLevel
    int mUnlockLevel = 2;
    float mReferenceSpeedKmh = 150.0f;
};

/// The rules last loaded; the built-in values until a load succeeds.
const sSeasonRules& SeasonRules();
/// Reads the "season" script through the script lookup hook. A script that cannot be run or a value out
/// of its range keeps the rules as they were, reports the script and what is wrong, and returns false.
bool LoadSeasonRules();
/// The same from script text, for the data builder's check and the tests; what is wrong goes to the report
/// and, when asked for, to error.
bool ParseSeasonRules(const char* source, const char* text, sSeasonRules& out, std::string* error = nullptr);
