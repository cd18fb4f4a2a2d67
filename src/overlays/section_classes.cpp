#include "overlays/section_classes.h"

#include "tweak/numeric_tweak_variable.h"
#include "tweak/tweak_variable.h"

#include <string>

namespace
{

// One class's colour: three settings "overlays/telemetry/colours/<name> section R", " G" and " B".
struct sClassColour
{
    IntTweakVariable mR, mG, mB;

    sClassColour(const char* name, int r, int g, int b)
        : mR(r, Path(name, 'R'), 0, kMaxChannel), mG(g, Path(name, 'G'), 0, kMaxChannel),
          mB(b, Path(name, 'B'), 0, kMaxChannel)
    {
    }
    Colour Value() const { return Colour(uint8_t(mR.Value()), uint8_t(mG.Value()), uint8_t(mB.Value()), 255); }

    // Channels run 0..128, as the telemetry screens' colours are given.
    static constexpr int kMaxChannel = 128;
    static const char* Path(const char* name, char channel)
    {
        return TweakVar::KeepName(std::string("overlays/telemetry/colours/") + name + " section " + channel);
    }
};

struct sSectionColours
{
    sClassColour mCrashed{"Crashed", 128, 0, 0};
    sClassColour mOffRoad{"OffRoad", 0, 0, 128};
    sClassColour mOk{"OK", 128, 128, 0};
    sClassColour mNotRaced{"NotRaced", 128, 128, 128};
    sClassColour mNotRaced2{"NotRaced2", 90, 90, 90};
    sClassColour mPerfect{"Perfect", 0, 128, 0};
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
