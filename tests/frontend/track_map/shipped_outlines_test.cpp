// Every track's outline as the data builder ships it, read through the front end's archive: each loads, and
// the thinning leaves few enough points for one ribbon.

#include "../shipped_front_end.h"
#include "frontend/track_map/spline_ribbon.h"
#include "frontend/track_map/track_outlines.h"

#include "data/game_tables.h"
#include "storage/files/archive/ark_loader.h"
#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"
#include "storage/files/ves_error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
TEST(ShippedOutlines, EveryTrackLoadsWithinOneRibbon)
{
    cShippedFrontEnd shipped;
    if (!shipped.Mount())
        GTEST_SKIP() << "no game data built in " << cShippedFrontEnd::Folder();
    for (int32_t id = 0; id < kNoTrack; ++id)
    {
        const std::string path = std::string("root_archive|frontend/") + TrackKey(id) + ".spline";
        cLoadedOutline loaded;
        ASSERT_TRUE(loaded.LoadOptimised(path.c_str(), kOutlineCosThreshold)) << path;
        EXPECT_GE(loaded.Outline().count, 8) << path;
        EXPECT_LE(loaded.Outline().count, c3DSpline::kMaxPoints) << path;
    }
}
} // namespace
