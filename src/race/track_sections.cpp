#include "race/track_sections.h"

#include "storage/files/handles.h"

#include <algorithm>

namespace
{

constexpr uint32_t kMapMagic = 161;
constexpr uint32_t kMapVersion = 2;
constexpr uint32_t kRecordBytes = 12;

} // namespace

bool cTrackSections::Read(Loader& loader, int32_t splineCount, bool reversed)
{
    mSections.clear();
    if (loader.ReadU32() != kMapMagic || loader.ReadU32() != kMapVersion)
        return false;
    loader.ReadU32(); // the node count the map was made for; the nodes are checked against the spline
    const int32_t count = static_cast<int32_t>(loader.ReadU32());
    if (loader.Error() != VesError::OK || count < 0 || count > kMaxMapSections ||
        static_cast<uint32_t>(count) > loader.Remaining() / kRecordBytes)
        return false;
    std::vector<sTagSection> records(static_cast<size_t>(count));
    for (sTagSection& record : records)
    {
        record.mFirst = static_cast<int32_t>(loader.ReadU32());
        record.mLast = static_cast<int32_t>(loader.ReadU32());
        record.mName = static_cast<int32_t>(loader.ReadU32());
        const auto inSpline = [splineCount](int32_t node) { return node >= 0 && node < splineCount; };
        if (!inSpline(record.mFirst) || !inSpline(record.mLast))
            return false;
    }
    if (loader.Error() != VesError::OK)
        return false;
    if (records.empty())
        return true;

    // The last record runs over the line: its part after the line comes first, its part before last.
    const sTagSection& over = records.back();
    mSections.push_back({0, over.mLast, over.mName});
    mSections.insert(mSections.end(), records.begin(), records.end() - 1);
    mSections.push_back({over.mFirst, 0, over.mName});
    if (reversed)
        std::reverse(mSections.begin(), mSections.end());
    return true;
}

int cTrackSections::SectionAt(int32_t node) const
{
    for (size_t i = 0; i < mSections.size(); ++i)
    {
        if (mSections[i].Contains(node))
            return static_cast<int>(i);
    }
    return -1;
}

void cTrackSections::ClearOwners()
{
    for (sTagSection& section : mSections)
    {
        section.mOwner = -1;
        section.mBestTime = -1;
    }
}

void StepSections(sSectionProgress& progress, cTrackSections& sections, int32_t node, int32_t frame, int32_t gridIndex)
{
    const int count = sections.Count();
    const int at = sections.SectionAt(node);
    if (at < 0 || at == progress.mCurrent)
        return;
    // Only a section left for the next one in the race's order is timed, and not the one the bike
    // was first seen in (it did not ride all of it). A move back, a cut or a reposition times nothing.
    const int left = progress.mCurrent;
    if (left >= 0 && progress.mTimed && at == (left + 1) % count &&
        (progress.mLap.mSectionFlags[left] & sTelemetryLap::kFlagReset) == 0)
    {
        const int32_t time = frame - progress.mEnterFrame;
        progress.mLap.mSectionTime[left] = time;
        sTagSection& section = sections.Section(left);
        if (gridIndex != kNoSectionOwner && (section.mBestTime < 0 || time < section.mBestTime))
        {
            section.mBestTime = time;
            section.mOwner = gridIndex;
        }
    }
    progress.mTimed = left >= 0 && at == (left + 1) % count;
    progress.mCurrent = at;
    progress.mEnterFrame = frame;
}

void CloseSectionLap(sSectionProgress& progress, int32_t lapTime)
{
    progress.mLap.mLapTime = lapTime;
    progress.mLaps.push_back(progress.mLap);
    progress.mLastLap = progress.mLap;
    if (lapTime >= 0 && (progress.mBestLap.mLapTime < 0 || lapTime < progress.mBestLap.mLapTime))
        progress.mBestLap = progress.mLap;
    progress.mLap = sTelemetryLap{};
}

void MarkResetSection(sSectionProgress& progress)
{
    MarkSection(progress, sTelemetryLap::kFlagReset);
}

void MarkSection(sSectionProgress& progress, uint8_t flag)
{
    if (progress.mCurrent >= 0 && progress.mCurrent < kMaxTrackSections)
        progress.mLap.mSectionFlags[progress.mCurrent] |= flag;
}
