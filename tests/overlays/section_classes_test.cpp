// The telemetry's section classes and their colours, on laps set by hand.
#include "overlays/section_classes.h"

#include <gtest/gtest.h>

namespace
{

TEST(SectionClasses, ACrashOutranksTheRoadAndATimeMustBeatTheReference)
{
    sTelemetryLap lap, reference;
    const struct
    {
        uint8_t flags;
        int32_t time, referenceTime;
        eSectionClass expected;
    } cases[] = {
        {sTelemetryLap::kFlagCrashed | sTelemetryLap::kFlagOffTrack, 300, 400, eSectionClass::Crashed},
        {sTelemetryLap::kFlagOffTrack, 300, 400, eSectionClass::OffRoad},
        {0, 0, 400, eSectionClass::NotRaced},
        {0, 300, 400, eSectionClass::Perfect},
        {0, 400, 400, eSectionClass::Ok}, // equal is not faster
        {0, 300, 0, eSectionClass::Ok},   // a reference that did not ride the section is beaten by nothing
        {sTelemetryLap::kFlagReset, 500, 400, eSectionClass::Ok},
    };
    for (const auto& c : cases)
    {
        lap.mSectionFlags[3] = c.flags;
        lap.mSectionTime[3] = c.time;
        reference.mSectionTime[3] = c.referenceTime;
        EXPECT_EQ(ClassifySection(lap, 3, &reference), c.expected) << int(c.flags) << " " << c.time;
    }
    EXPECT_EQ(ClassifySection(lap, 3, nullptr), eSectionClass::Ok) << "without a reference nothing is perfect";
}

TEST(SectionClasses, SectionsNotRacedAlternateAndEachClassHasItsColour)
{
    EXPECT_EQ(SectionColour(eSectionClass::NotRaced, true), Colour(90, 90, 90, 255));
    EXPECT_EQ(SectionColour(eSectionClass::NotRaced, false), Colour(128, 128, 128, 255));
    EXPECT_EQ(SectionColour(eSectionClass::Crashed, false), Colour(128, 0, 0, 255));
    EXPECT_EQ(SectionColour(eSectionClass::OffRoad, true), Colour(0, 0, 128, 255));
    EXPECT_EQ(SectionColour(eSectionClass::Perfect, true), Colour(0, 128, 0, 255));
    EXPECT_EQ(SectionColour(eSectionClass::Ok, true), Colour(128, 128, 0, 255));
}

} // namespace
