#pragma once
// The rule that builds the tracks. Every track has a description "tracks/FOLDER.track" in the assets and
// an archive "tracks/FOLDER.ark" in the data folder, whose entries the game reads as
// "track_archive|FOLDER/FOLDER.EXT"; circuits raced in rain also get "tracks/FOLDER_rainy.ark" with the
// same race files under the "_rainy" folder name.
//
// Another rule adds its own entries to a track's archive with AddTrackArchiveEntry, and reads the
// track's shape through TrackSet().Build, which makes it once per run however many entries ask.

#include "frame/build_context.h"
#include "rules/archive_plan.h"
#include "tracks/track_file_writers.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct sTrackEntry
{
    std::string mFolder; ///< As the track scripts' "filename"
    bool mRain = false;  ///< Also a "_rainy" folder
    std::string Source() const { return "tracks/" + mFolder + ".track"; }
};

class cTrackSet
{
public:
    cTrackSet();
    /// The tracks in the order of the track scripts: the circuits, then the street courses.
    const std::vector<sTrackEntry>& Tracks() const { return mTracks; }
    /// The track built from its description and checked; null after a fault against the description.
    const sTrackBuild* Build(cBuildContext& context, const std::string& folder) const;

private:
    std::vector<sTrackEntry> mTracks;
    std::vector<std::unique_ptr<cShared<sTrackBuild>>> mBuilds;
};
const cTrackSet& TrackSet();

/// "tracks/FOLDER.ark".
std::string TrackArchive(const std::string& folder);
/// Adds an entry to the archive of a track folder ("ashford" or "harwick_rainy"); the member's inputs
/// should name the track's description when the entry is made from its shape.
void AddTrackArchiveEntry(cArchivePlan& archives, const std::string& folder, sArchiveMember member);

/// Adds to the archive of every track folder, rain folders included, the entry "FOLDER" + suffix that write
/// makes from the track's shape.
void AddEntryForEveryTrackFolder(cArchivePlan& archives, const std::string& suffix,
                                 std::function<std::vector<uint8_t>(const sTrackBuild&)> write);

/// Makes and checks one track from its description text: the common path of the rule and the tests.
bool BuildTrack(const std::string& source, const std::string& text, sTrackBuild& track, sTrackFault& fault);

/// The race files of every track and rain variant.
void AddTrackRules(cArchivePlan& archives);
