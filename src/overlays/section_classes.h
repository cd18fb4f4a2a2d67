#pragma once
// How a rider did in each section of a lap, as the telemetry displays colour it: not raced, faster than
// the reference lap, ridden, off the road or crashed.
#include "frontend/draw/colour.h"
#include "race/track_sections.h"

enum class eSectionClass : int32_t
{
    None,
    NotRaced,
    Perfect, ///< Faster than the reference lap
    Ok,
    OffRoad,
    Crashed,
};

/// The class of a section of a lap; reference is the lap it is compared with (may be null).
eSectionClass ClassifySection(const sTelemetryLap& lap, int section, const sTelemetryLap* reference);
/// The colour of a class: sections not raced alternate by their parity; any other class gives white.
Colour SectionColour(eSectionClass sectionClass, bool evenSection);
