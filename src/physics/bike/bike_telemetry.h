#pragma once
// Performance telemetry for tuning the handling: the speed at which each gear was left and the time
// from standstill to each of sixteen speeds, kept in the telemetry tweak variables. True speeds, not the
// speedometer's.
class KvBike;

/// One physics sub-step of the recording bike (the race bike of grid slot 0).
void RecordBikePerformance(const KvBike& bike);

/// True for the bike that records: grid slot 0.
bool RecordsBikePerformance(const KvBike& bike);
