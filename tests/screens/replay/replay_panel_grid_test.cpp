// The replay panel's button grid and camera list: where the cursor goes and which cameras are offered.
#include "screens/replay/replay_panel_grid.h"

#include "gen/text_ids.h"

#include <gtest/gtest.h>

namespace
{

struct sMove
{
    const char* mName;
    ePanelIcon mFrom;
    bool mUp, mDown, mLeft, mRight;
    bool mSaveEmpty; ///< The save cell holds nothing
    ePanelIcon mTo;
};

TEST(ReplayPanelGrid, TheCursorMovesToTheNearestCellThatTakesIt)
{
    const sMove moves[] = {
        {"right from stop", ePanelIcon::Stop, false, false, false, true, false, ePanelIcon::Pause},
        {"left from stop stays", ePanelIcon::Stop, false, false, true, false, false, ePanelIcon::Stop},
        {"up from stop", ePanelIcon::Stop, true, false, false, false, false, ePanelIcon::Start},
        {"down from the camera", ePanelIcon::Camera, false, true, false, false, false, ePanelIcon::Rider},
        {"right from play over an empty save", ePanelIcon::Play, false, false, false, true, true, ePanelIcon::Rider},
        {"right from hide stays", ePanelIcon::Hide, false, false, false, true, false, ePanelIcon::Hide},
        {"down onto an empty save stays", ePanelIcon::End, false, true, false, false, true, ePanelIcon::End},
    };
    for (const sMove& move : moves)
    {
        cReplayPanelGrid grid;
        if (move.mSaveEmpty)
        {
            int32_t row = 0, column = 0;
            ASSERT_TRUE(grid.FindCell(ePanelIcon::Save, row, column));
            grid.SetCell(row, column, ePanelIcon::Empty);
        }
        grid.PutCursorOn(move.mFrom);
        grid.MoveCursor(move.mUp, move.mDown, move.mLeft, move.mRight);
        EXPECT_EQ(grid.CursorIcon(), move.mTo) << move.mName;
    }
}

TEST(ReplayPanelGrid, DisabledCellsAreSkippedAndTwinsShareACell)
{
    cReplayPanelGrid grid;
    EXPECT_EQ(grid.CursorIcon(), ePanelIcon::Stop) << "a new grid starts on stop";
    grid.ReplaceCell(ePanelIcon::RestartDisabled);
    grid.PutCursorOn(ePanelIcon::Camera);
    EXPECT_FALSE(grid.MoveCursor(false, false, false, true)) << "the disabled restart cell takes no cursor";
    EXPECT_EQ(grid.CursorIcon(), ePanelIcon::Camera);

    grid.ReplaceCell(ePanelIcon::Slow);
    int32_t row = -1, column = -1;
    ASSERT_TRUE(grid.FindCell(ePanelIcon::Play, row, column)) << "play finds the slow-motion cell";
    EXPECT_EQ(grid.Cell(row, column), ePanelIcon::Slow);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 2);
}

TEST(ReplayPanelCameras, TheListWrapsAndSkipsWhatDoesNotApply)
{
    const int32_t crash = PanelCameraIndexOf(eCameraMode::Crash);
    const int32_t first = PanelCameraIndexOf(eCameraMode::TvCam);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(crash, kPanelCameraCount - 1);
    EXPECT_EQ(StepPanelCamera(crash, 1, true, true), first);
    EXPECT_EQ(StepPanelCamera(first, -1, true, true), crash);

    // Following a computer rider without the kv look: no helicopter, no cockpits.
    int32_t index = first;
    for (int32_t i = 0; i < kPanelCameraCount; ++i)
    {
        index = StepPanelCamera(index, 1, false, false);
        const eCameraMode mode = PanelCameraMode(index);
        EXPECT_NE(mode, eCameraMode::Helicopter);
        EXPECT_NE(mode, eCameraMode::Cockpit1);
        EXPECT_NE(mode, eCameraMode::Cockpit2);
    }
    const int32_t chase3 = PanelCameraIndexOf(eCameraMode::Chase3);
    EXPECT_EQ(PanelCameraMode(StepPanelCamera(chase3, 1, true, false)), eCameraMode::FrontWheel);
    EXPECT_EQ(PanelCameraMode(StepPanelCamera(chase3, 1, true, true)), eCameraMode::Cockpit1);
    EXPECT_EQ(PanelCameraText(crash), TextId::kCameraCrash);
    EXPECT_EQ(PanelCameraText(PanelCameraIndexOf(eCameraMode::Helicopter)), TextId::kCameraHelicopter);
}

} // namespace
