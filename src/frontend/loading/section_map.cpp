#include "frontend/loading/section_map.h"

#include "storage/files/handles.h"
#include "storage/files/ves_error.h"

namespace
{

constexpr uint32_t kHeadBytes = 16;
constexpr uint32_t kRecordBytes = 12;

} // namespace

bool ReadTrackSections(Loader& loader, bool reversed, sSectionList& list, std::string* reason)
{
    list.Clear();
    auto fail = [&](const char* why) {
        list.Clear();
        if (reason)
            *reason = why;
        return false;
    };
    if (loader.Remaining() < kHeadBytes)
        return fail("the file is shorter than its head");
    const int32_t magic = int32_t(loader.ReadU32());
    const int32_t version = int32_t(loader.ReadU32());
    if (magic != kSectionMapMagic || version != kSectionMapVersion)
        return fail("it has another magic or version");
    const int32_t nodeCount = int32_t(loader.ReadU32());
    const int32_t count = int32_t(loader.ReadU32());
    if (count < 1 || count > kMaxSectionRecords)
        return fail("its section count is out of range");
    if (nodeCount < 1)
        return fail("it names no track nodes");
    if (loader.Remaining() < uint32_t(count) * kRecordBytes)
        return fail("the file is shorter than its records");

    std::vector<sSectionEntry> work(static_cast<size_t>(count));
    for (int32_t j = 0; j < count; ++j)
    {
        sSectionEntry record;
        record.mFirst = int32_t(loader.ReadU32());
        record.mLast = int32_t(loader.ReadU32());
        record.mThird = int32_t(loader.ReadU32());
        const auto onTrack = [nodeCount](int32_t node) { return node >= 0 && node < nodeCount; };
        if (!onTrack(record.mFirst) || !onTrack(record.mLast))
            return fail("a section names a node outside the track");
        int32_t slot = j;
        if (reversed)
        {
            // Backwards, a section runs from the mirror of its last node to the mirror of its first.
            const int32_t first = nodeCount - record.mLast - 1;
            record.mLast = nodeCount - record.mFirst - 1;
            record.mFirst = first;
            slot = j == count - 1 ? count - 1 : count - j - 2;
        }
        work[size_t(slot)] = record;
    }
    if (loader.Error() != VesError::OK)
        return fail("the file could not be read");

    // The last record runs over the line: its part after the line comes first, its part before it last.
    const sSectionEntry& over = work.back();
    list.mStartIndex = 0;
    list.mEntries.reserve(size_t(count) + 1);
    list.mEntries.push_back({list.mStartIndex, over.mLast, over.mThird});
    list.mEntries.insert(list.mEntries.end(), work.begin(), work.end() - 1);
    list.mEntries.push_back({over.mFirst, list.mStartIndex, over.mThird});
    return true;
}
