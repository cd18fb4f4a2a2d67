#pragma once
// How a computer rider deals with the other bikes: it lists those near it along the track, orders them by
// the time it would take to reach them, splits the track width into eight lanes and moves its line offset
// toward the freest one, wanders slowly about its racing line when nothing is near, and slows behind a bike
// it cannot pass.
#include <cstdint>

class cAIRider;

/// Signed lap fraction from a lap position to another, both 0..65535 from the start line: the shorter way.
float AILapFractionDelta(uint16_t from, uint16_t to);

void ScanAIObstacles(const cAIRider& rider);
void ChooseAILane(cAIRider& rider);
