#pragma once
// The sections of the lap, read from the head of the track's ".map" file: ranges of spline nodes, in
// the order the race meets them. Each section keeps the bike that went through it fastest (its owner
// in a tag race) and that time. Lap records keep a bike's time through each section (telemetry laps).
#include <cstddef>
#include <cstdint>
#include <vector>

class Loader;

inline constexpr int kMaxMapSections = 44;   ///< Section records a map file may hold (as the HUD's map)
inline constexpr int kMaxTrackSections = 46; ///< The last record is split at the line
inline constexpr int32_t kNoSectionOwner = -1;

struct sTagSection
{
    int32_t mFirst = 0; ///< Spline nodes, inclusive, in node order; first > last runs over node 0
    int32_t mLast = 0;
    int32_t mName = 0;      ///< The map's third value: the name and map piece of the section
    int32_t mOwner = -1;    ///< Grid index of the fastest bike through it; -1 for none
    int32_t mBestTime = -1; ///< Race steps; -1 while nobody has one

    bool Contains(int32_t node) const
    {
        return mFirst <= mLast ? node >= mFirst && node <= mLast : node >= mFirst || node <= mLast;
    }
};

class cTrackSections
{
public:
    /// Reads the section records from an open map file. False, with no sections, for a magic or
    /// version other than 161 and 2, more than kMaxMapSections records, a node outside the spline or a
    /// file shorter than its records. The last record spans the line and is split there; on a reversed
    /// track the sections are met in the opposite order.
    bool Read(Loader& loader, int32_t splineCount, bool reversed);
    void Clear() { mSections.clear(); }

    int Count() const { return static_cast<int>(mSections.size()); }
    const sTagSection& Section(int i) const { return mSections[static_cast<size_t>(i)]; }
    sTagSection& Section(int i) { return mSections[static_cast<size_t>(i)]; }
    /// The first section holding the node, -1 when none does.
    int SectionAt(int32_t node) const;
    /// A new run: no section has an owner or a best time.
    void ClearOwners();

private:
    std::vector<sTagSection> mSections;
};

/// One lap of a bike through the sections.
struct sTelemetryLap
{
    int32_t mLapTime = -1;                        ///< Race steps; -1 when the lap did not count
    int32_t mSectionTime[kMaxTrackSections] = {}; ///< Race steps; 0 for a section not timed
    uint8_t mSectionFlags[kMaxTrackSections] = {};

    static constexpr uint8_t kFlagOffTrack = 1; ///< The rider left the track in this section
    static constexpr uint8_t kFlagCrashed = 2;  ///< The rider crashed in this section
    static constexpr uint8_t kFlagReset = 4;    ///< The bike was put back in this section: no time
};

/// A bike's way through the sections: the running lap and the last and best complete ones.
struct sSectionProgress
{
    int32_t mCurrent = -1;   ///< The section the bike is in; -1 before the first
    int32_t mEnterFrame = 0; ///< When it entered it
    bool mTimed = false;     ///< It entered at the section's start, from the one before
    sTelemetryLap mLap;      ///< The running lap
    sTelemetryLap mLastLap;
    sTelemetryLap mBestLap;
    std::vector<sTelemetryLap> mLaps; ///< Every finished lap, in order
};

/// One race step of a bike at a spline node: a section passed in the race's order is timed (unless
/// the bike was put back in it) and may change its owner. A bike given kNoSectionOwner for its grid index
/// keeps its own times but neither owns a section nor sets its best time.
void StepSections(sSectionProgress& progress, cTrackSections& sections, int32_t node, int32_t frame, int32_t gridIndex);
/// At the line: the running lap joins the finished ones with its time (-1 when it did not count).
void CloseSectionLap(sSectionProgress& progress, int32_t lapTime);
/// A reset marks the section the bike is in.
void MarkResetSection(sSectionProgress& progress);
/// Marks the section the bike is in with a flag of sTelemetryLap (a crash, a ride off the track).
void MarkSection(sSectionProgress& progress, uint8_t flag);
