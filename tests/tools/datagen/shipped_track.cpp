#include "shipped_track.h"

#include "datagen_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

sTrackBuild ShippedTrack(const std::string& folder)
{
    std::ifstream in(ProjectAssets() / ("tracks/" + folder + ".track"));
    std::stringstream text;
    text << in.rdbuf();
    sTrackBuild track;
    sTrackFault fault;
    EXPECT_TRUE(BuildTrack("tracks/" + folder + ".track", text.str(), track, fault)) << fault.mReason;
    return track;
}
