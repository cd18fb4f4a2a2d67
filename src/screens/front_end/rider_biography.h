#pragma once
// The biographies of the first championship riders, which the rider picker shows: read once from the game
// folder's "strings/RiderBio.xml", else the front end's, and kept for the process. A rider without an entry,
// or every rider when the file is missing or damaged, has none.

#include <array>
#include <cstdint>

struct BuiltInRiderData;

/// The riders that may have a biography: the first of the championship class, in the riders' table order.
inline constexpr int32_t kBiographyRiders = 21;
/// The year of the game's season, from which the riders' ages are told.
inline constexpr int32_t kSeasonYear = 2026;

/// One rider's entry; -1 marks a value the file leaves out. The texts are text ids.
struct sRiderBiography
{
    bool mPresent = false;
    int32_t mName = -1;
    int32_t mNationality = -1;
    int32_t mTeam = -1;
    int32_t mPlaceOfBirth = -1;
    int32_t mNumber = -1;
    int32_t mYearOfBirth = -1;
    int32_t mPodiums = -1;
    int32_t mWins = -1;
    int32_t mPoles = -1;
};
using tRiderBiographies = std::array<sRiderBiography, kBiographyRiders>;

/// Entry ID n fills slot n - 1; other ids are ignored. False, with one line naming the file, when it is
/// missing or is no biography file: the table is then empty.
bool ReadRiderBiographies(const char* path, tRiderBiographies& out);

/// The rider's biography, or null: only championship riders among the first have one.
const sRiderBiography* RiderBiographyOf(const BuiltInRiderData& rider);
/// The age in the season's year; -1 without a year of birth.
int32_t RiderAge(const sRiderBiography& bio);
