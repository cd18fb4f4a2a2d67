#pragma once
// The section map at the head of a track's ".map" file, as the loading screens read it when a race load
// begins: the lap's sections as ranges of track nodes, the record that runs over the line split at node 0.
//
// File layout, 32-bit little-endian integers: magic 161, version 2, node count, record count, then per
// record its first node, last node and a third value (the section's piece of the map); the track map
// follows.

#include <cstdint>
#include <string>
#include <vector>

class Loader;

inline constexpr int32_t kSectionMapMagic = 161;
inline constexpr int32_t kSectionMapVersion = 2;
/// A lap record has a slot per section, and the record over the line becomes two sections.
inline constexpr int32_t kMaxSectionRecords = 44;

struct sSectionEntry
{
    int32_t mFirst = 0; ///< Track nodes
    int32_t mLast = 0;
    int32_t mThird = 0; ///< The record's third value: its piece of the map
    int32_t mZero = 0;
    int32_t mOwner = -1;
};

struct sSectionList
{
    std::vector<sSectionEntry> mEntries; ///< Records + 1 entries; empty when the map is unusable
    int32_t mStartIndex = 0;

    void Clear() { *this = sSectionList{}; }
};

/// Reads the section map from the stream's position into `list`, which is emptied first. False, with
/// the list empty and a reason, for another magic or version, no records or more than
/// kMaxSectionRecords, a file shorter than its records or a node outside the track. With `reversed` the
/// track is ridden backwards: the records come in the other order (the one over the line stays last) and
/// their nodes are mirrored.
bool ReadTrackSections(Loader& loader, bool reversed, sSectionList& list, std::string* reason);
