#pragma once
// How a computer rider reads the track ahead: the lookahead tables from the spline, the per-track speed
// curve and overrides, the target speed that lets the bike brake in time for every node of the window, the
// racing line each rider follows, the two aim points and the steering demand toward them.
#include "core/maths/vector3.h"

#include <span>
#include <string>

class cAIRider;
class TrackSpline;
struct sAIRace;
struct sSplinePoint;

/// Resets the per-track speed overrides and the speed list, applies the track's ".aiparams" settings file
/// when there is one, and builds the speed curve.
void LoadAIParams(const std::string& trackName);
/// Rebuilds the speed curve from "/ai/speed/curvature_to_speed" and switches "/ai/speed/update" off.
void BuildAISpeedCurve();
/// The speed curve in mph at a curvature.
float AICurveSpeed(float curvature);
/// The speed curve in m/s at each node of the race's spline, by node.
std::span<const float> AICurveSpeeds(sAIRace& race);

/// +1 when the race rides the spline in node order, -1 when it rides it backwards.
int AIDirection(const cAIRider& rider);
/// The node the bike has last passed in its riding direction.
int AIRiddenNode(const cAIRider& rider);
/// The bike's share of the way from AIRiddenNode to the next node in its riding direction.
float AIRiddenFraction(const cAIRider& rider);
/// A forward direction turned flat to the side that a positive steering value turns the bike toward.
Vector3 AIFlatSide(const Vector3& forward);
/// +1 when a node's lateral axis points to that side, -1 when it points away.
float AILateralSign(const sSplinePoint& node);
/// The point at lateral a of node i: -1 and +1 are the track's edges.
Vector3 NodeLateralPoint(const TrackSpline& spline, int node, float lateral);
/// Each rider's factor on the racing-line offsets, by its index in the bike list.
float AILineOffsetScale(int index);
/// The racing-line offset interpolated at the bike, before the rider's scale.
float AIRacingLineAtBike(const cAIRider& rider);
/// The racing line plus the rider's offset, clamped to "ai/turning/spline_clamp".
float AIDesiredLateral(const cAIRider& rider);

/// Fills the work block's look-ahead tables from the rider's node, kept with the rider while it stays there.
void BuildAILookahead(cAIRider& rider);
void ComputeAILookaheadDistance(const cAIRider& rider);
void ComputeAITargetSpeed(cAIRider& rider);
/// A world point on the rider's line, distance metres ahead of its node, at a lateral offset from the line.
Vector3 AILinePointAhead(const cAIRider& rider, float distance, float offset);
void ComputeAIAimPoints(const cAIRider& rider);
void ComputeAISteerDemand(const cAIRider& rider);
