#pragma once
// Tyres against the track's triangles: each wheel is a torus round its swept centre, turned with the body,
// and every hit becomes a contact of that wheel.
#include <span>

class cBody;
class cWheel;
class cCollSkinKDTree;

/// The wheels' index in the span is their wheel index; answers the contacts made.
int CollideWheelsTrackTree(cBody& body, std::span<cWheel* const> wheels, const cCollSkinKDTree& tree);
