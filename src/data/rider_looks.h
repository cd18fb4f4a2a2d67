#pragma once
// The look and helmet tables as a custom rider reads them: entries by index, checked against the tables,
// since the indexes come from saved profiles.
#include "data/livery_records.h"
#include "scripting/records/records.h"

/// The look table of a class: "extreme_riders" for the street class (gameType 1), else "kv_riders".
int32_t CountLooks(int32_t gameType);
const RiderLiveryData* LookEntry(int32_t index, int32_t gameType); ///< Null past the table
/// The look kind an entry's type names; an unknown type reads from the street-fighter flag and the table.
eLookKind LookKindOf(const RiderLiveryData& look, int32_t gameType);

/// The helmet table a look kind wears: "sf_helmets" for a street fighter, else "racer_helmets". Entry 0 of
/// each is the helmet the player paints.
int32_t CountHelmets(eLookKind kind);
const HelmetData* HelmetEntry(int32_t index, eLookKind kind); ///< Null past the table
