#include "overlays/section_classes.h"

#include "tweak/numeric_tweak_variable.h"

namespace
{

struct sClassColour
{
    IntTweakVariable mR, mG, mB;

    Colour Value() const { return Colour(uint8_t(mR.Value()), uint8_t(mG.Value()), uint8_t(mB.Value()), 255); }
};

// Channels run 0..128, as the telemetry screens' colours are given.
struct sSectionColours
{
    sClassColour mCrashed{{128, "overlays/telemetry/colours/Crashed section R", 0, 128},
                          {0, "overlays/telemetry/colours/Crashed section G", 0, 128},
                          {0, "overlays/telemetry/colours/Crashed section B", 0, 128}};
    sClassColour mOffRoad{{0, "overlays/telemetry/colours/OffRoad section R", 0, 128},
                          {0, "overlays/telemetry/colours/OffRoad section G", 0, 128},
                          {128, "overlays/telemetry/colours/OffRoad section B", 0, 128}};
    sClassColour mOk{{128, "overlays/telemetry/colours/OK section R", 0, 128},
                     {128, "overlays/telemetry/colours/OK section G", 0, 128},
                     {0, "overlays/telemetry/colours/OK section B", 0, 128}};
    sClassColour mNotRaced{{128, "overlays/telemetry/colours/NotRaced section R", 0, 128},
                           {128, "overlays/telemetry/colours/NotRaced section G", 0, 128},
                           {128, "overlays/telemetry/colours/NotRaced section B", 0, 128}};
    sClassColour mNotRaced2{{90, "overlays/telemetry/colours/NotRaced2 section R", 0, 128},
                            {90, "overlays/telemetry/colours/NotRaced2 section G", 0, 128},
                            {90, "overlays/telemetry/colours/NotRaced2 section B", 0, 128}};
    sClassColour mPerfect{{0, "overlays/telemetry/colours/Perfect section R", 0, 128},
                          {128, "overlays/telemetry/colours/Perfect section G", 0, 128},
                          {0, "overlays/telemetry/colours/Perfect section B", 0, 128}};
};
sSectionColours gColours;

} // namespace

eSectionClass ClassifySection(const sTelemetryLap& lap, int section, const sTelemetryLap* reference)
{
    if (section < 0 || section >= kMaxTrackSections)
        return eSectionClass::NotRaced;
    const uint8_t flags = lap.mSectionFlags[section];
    if (flags & sTelemetryLap::kFlagCrashed)
        return eSectionClass::Crashed;
    if (flags & sTelemetryLap::kFlagOffTrack)
        return eSectionClass::OffRoad;
    const int32_t time = lap.mSectionTime[section];
    if (time == 0)
        return eSectionClass::NotRaced;
    // Times compare as unsigned: a reference section not raced (0) is beaten by nothing.
    if (reference && uint32_t(time) < uint32_t(reference->mSectionTime[section]))
        return eSectionClass::Perfect;
    return eSectionClass::Ok;
}

Colour SectionColour(eSectionClass sectionClass, bool evenSection)
{
    switch (sectionClass)
    {
    case eSectionClass::NotRaced: return evenSection ? gColours.mNotRaced2.Value() : gColours.mNotRaced.Value();
    case eSectionClass::Perfect: return gColours.mPerfect.Value();
    case eSectionClass::Ok: return gColours.mOk.Value();
    case eSectionClass::OffRoad: return gColours.mOffRoad.Value();
    case eSectionClass::Crashed: return gColours.mCrashed.Value();
    default: return Colour();
    }
}
