#pragma once
// What the network layer reads and sets of a running race. The race installs it while it runs
// (cNetGame::SetRace); participant i of the session races bike i.

#include <cstdint>

#include "net/game/bike_state.h"
#include "net/game/bike_value_table.h"

namespace NetGame
{
struct sBikeReport
{
    sBikeState mState;
    bool mCrashed = false;
    bool mMirror = false;
    int32_t mGridIndex = 0;
};

/// The race's placing of a bike that another machine simulates.
struct sBikePlacement
{
    sBikeState mState;
    bool mCrashed = false;
    bool mMirror = false;
};

class INetRace
{
public:
    virtual ~INetRace() = default;
    virtual int32_t RaceTick() const = 0;
    virtual int32_t BikeCount() const = 0;
    virtual void ReadBike(int32_t bike, sBikeReport& report) const = 0;
    virtual float InverseMass(int32_t bike) const = 0;
    /// Places a remote bike: body, momenta, controls, wheels and crash state.
    virtual void PlaceBike(int32_t bike, const sBikePlacement& placement) = 0;
    virtual cBikeValueTable& ValueTable(int32_t bike) = 0;
    /// The result this machine measured for a bike it simulates, by the race's scoring; -1 none yet.
    virtual int32_t MeasuredResult(int32_t bike) const = 0;
    /// Called when control of a participant moves to this machine (true) or away from it (false).
    virtual void SetLocallySimulated(int32_t bike, bool local) = 0;
    /// A race against the clock: its time limit in seconds, else -1.
    virtual int32_t TimeLimitSeconds() const = 0;
    /// The furthest human bike as laps x 100 (finished bikes count laps x 100), and the lap count.
    virtual int32_t LeaderProgress() const = 0;
    virtual int32_t LapCount() const = 0;
};
} // namespace NetGame
