// Trackside objects' sound groups: numbered moving groups with a bounded table, static groups at their
// stands, and names the database does not know.

#include "audio/manager/asset_sounds.h"
#include "audio/manager/sound_database.h"

#include <gtest/gtest.h>

using namespace Audio;

TEST(AssetSounds, MovingGroupsAreNumberedBoundedAndMovedOnlyByTheirIndex)
{
    cSoundDatabase database;
    std::string error;
    ASSERT_TRUE(database.LoadText(R"(<Root FileVersion="1.0"><Ambient>
        <MovingAssets><Truck><Engine Name="assets/truck" /><Horn Name="assets/horn" /></Truck></MovingAssets>
        <StaticAssets><Stand><Crowd Name="ambience/crowd" /></Stand></StaticAssets></Ambient></Root>)",
                                  error))
        << error;
    cAudioObject parent;
    {
        cAssetSounds assets(parent, database);
        EXPECT_EQ(assets.AddMoving(""), -1);
        EXPECT_EQ(assets.AddMoving("Truck"), 0);
        EXPECT_EQ(assets.AddMoving("Unknown"), 1) << "an unknown name plays the list's first entry";
        assets.AddStatic("Stand", Vector3(5.0f, 0.0f, 5.0f));
        assets.AddStatic("", Vector3());
        EXPECT_EQ(assets.GroupCount(), 3);
        EXPECT_EQ(assets.MovingCount(), 2);
        EXPECT_EQ(parent.Children().Count(), 5) << "two events for each truck, one for the stand";

        assets.SetGroupPosition(1, Vector3(1.0f, 2.0f, 3.0f));
        assets.SetGroupPosition(2, Vector3(9.0f, 9.0f, 9.0f)); // the stand is not a moving group
        assets.SetGroupPosition(-1, Vector3(9.0f, 9.0f, 9.0f));
        EXPECT_FLOAT_EQ(assets.GroupPosition(1).z, 3.0f);
        EXPECT_FLOAT_EQ(assets.GroupPosition(2).x, 5.0f);
        EXPECT_FLOAT_EQ(assets.GroupPosition(0).x, 0.0f);

        while (assets.MovingCount() < cAssetSounds::kMaxMovingGroups)
            assets.AddMoving("Truck");
        EXPECT_EQ(assets.AddMoving("Truck"), -1) << "the table is full";
    }
    EXPECT_EQ(parent.Children().Count(), 0) << "the groups take their events with them";

    cSoundDatabase empty;
    cAssetSounds none(parent, empty);
    EXPECT_EQ(none.AddMoving("Truck"), 0) << "an empty list gives a silent group";
    EXPECT_EQ(parent.Children().Count(), 0);
}
