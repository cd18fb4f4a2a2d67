#pragma once
// The replay panel's button grid and camera list, kept apart from its drawing: two rows of six icon
// cells with a cursor, and the race camera modes the panel's camera button steps through.
#include "game/camera/race_camera.h"

#include <cstdint>

enum class ePanelIcon : int32_t
{
    Rider = 0,
    Camera = 1,
    End = 2,
    Forward = 3,
    Pause = 4, ///< Pause, or one step while paused
    Play = 5,
    Rewind = 6,
    Slow = 7,
    Start = 8,
    Stop = 9,
    Save = 10,
    SaveDisabled = 11,
    Hide = 12,
    Restart = 13,
    RestartDisabled = 14,
    Empty = 16, ///< Neither drawn nor selectable
};

/// Disabled icons are drawn faded; they and empty cells never take the cursor.
bool IsPanelIconSelectable(ePanelIcon icon);
bool IsPanelIconDisabled(ePanelIcon icon);

class cReplayPanelGrid
{
public:
    static constexpr int32_t kRows = 2;
    static constexpr int32_t kColumns = 6;

    cReplayPanelGrid() { Reset(); }
    /// The first contents, cursor on the stop cell.
    void Reset();

    ePanelIcon Cell(int32_t row, int32_t column) const { return mCells[row][column]; }
    void SetCell(int32_t row, int32_t column, ePanelIcon icon) { mCells[row][column] = icon; }
    /// The first cell holding icon; play and slow match each other, and so do the enabled and disabled
    /// forms of save and restart. False when none does.
    bool FindCell(ePanelIcon icon, int32_t& row, int32_t& column) const;
    /// Writes icon into the cell that holds it or its twin.
    void ReplaceCell(ePanelIcon icon);
    void PutCursorOn(ePanelIcon icon);

    /// Up and down change row when the cell in the same column takes the cursor; left and right go to the
    /// nearest such cell in that direction within the row. True when the cursor moved.
    bool MoveCursor(bool up, bool down, bool left, bool right);

    int32_t CursorRow() const { return mRow; }
    int32_t CursorColumn() const { return mColumn; }
    ePanelIcon CursorIcon() const { return mCells[mRow][mColumn]; }

private:
    ePanelIcon mCells[kRows][kColumns];
    int32_t mRow = 0;
    int32_t mColumn = 0;
};

/// The panel's cameras, in the order of their names.
inline constexpr int32_t kPanelCameraCount = 17;
eCameraMode PanelCameraMode(int32_t index);
/// The camera's name text.
int32_t PanelCameraText(int32_t index);
/// The index of a mode in the list, 0 when it is not there.
int32_t PanelCameraIndexOf(eCameraMode mode);
/// One step forward (direction 1) or back (-1), wrapping; the helicopter is skipped without the kv look,
/// and the cockpits unless the followed rider is a local human.
int32_t StepPanelCamera(int32_t index, int32_t direction, bool kvLook, bool followsLocalHuman);
