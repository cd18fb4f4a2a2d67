#include "screens/replay/replay_panel_grid.h"

#include "gen/text_ids.h"

namespace
{

constexpr ePanelIcon kFirstCells[cReplayPanelGrid::kRows][cReplayPanelGrid::kColumns] = {
    {ePanelIcon::Start, ePanelIcon::Rewind, ePanelIcon::Forward, ePanelIcon::End, ePanelIcon::Camera,
     ePanelIcon::Restart},
    {ePanelIcon::Stop, ePanelIcon::Pause, ePanelIcon::Play, ePanelIcon::Save, ePanelIcon::Rider, ePanelIcon::Hide},
};

constexpr eCameraMode kCameras[kPanelCameraCount] = {
    eCameraMode::TvCam,      eCameraMode::TrackCam,  eCameraMode::Helicopter, eCameraMode::Chase1,
    eCameraMode::Chase2,     eCameraMode::Chase3,    eCameraMode::Cockpit1,   eCameraMode::Cockpit2,
    eCameraMode::FrontWheel, eCameraMode::RearWheel, eCameraMode::Mounted1,   eCameraMode::Mounted2,
    eCameraMode::Mounted3,   eCameraMode::Mounted4,  eCameraMode::Mounted5,   eCameraMode::Mounted6,
    eCameraMode::Crash};

// Play and slow share a cell, and so do each button's enabled and disabled forms.
ePanelIcon Twin(ePanelIcon icon)
{
    switch (icon)
    {
    case ePanelIcon::Play: return ePanelIcon::Slow;
    case ePanelIcon::Slow: return ePanelIcon::Play;
    case ePanelIcon::Save: return ePanelIcon::SaveDisabled;
    case ePanelIcon::SaveDisabled: return ePanelIcon::Save;
    case ePanelIcon::Restart: return ePanelIcon::RestartDisabled;
    case ePanelIcon::RestartDisabled: return ePanelIcon::Restart;
    default: return icon;
    }
}

} // namespace

bool IsPanelIconDisabled(ePanelIcon icon)
{
    return icon == ePanelIcon::SaveDisabled || icon == ePanelIcon::RestartDisabled;
}

bool IsPanelIconSelectable(ePanelIcon icon)
{
    return !IsPanelIconDisabled(icon) && icon != ePanelIcon::Empty;
}

void cReplayPanelGrid::Reset()
{
    for (int32_t r = 0; r < kRows; ++r)
        for (int32_t c = 0; c < kColumns; ++c)
            mCells[r][c] = kFirstCells[r][c];
    PutCursorOn(ePanelIcon::Stop);
}

bool cReplayPanelGrid::FindCell(ePanelIcon icon, int32_t& row, int32_t& column) const
{
    for (int32_t r = 0; r < kRows; ++r)
        for (int32_t c = 0; c < kColumns; ++c)
            if (mCells[r][c] == icon || mCells[r][c] == Twin(icon))
            {
                row = r;
                column = c;
                return true;
            }
    return false;
}

void cReplayPanelGrid::ReplaceCell(ePanelIcon icon)
{
    int32_t r = 0, c = 0;
    if (FindCell(icon, r, c))
        mCells[r][c] = icon;
}

void cReplayPanelGrid::PutCursorOn(ePanelIcon icon)
{
    int32_t r = 0, c = 0;
    if (FindCell(icon, r, c))
    {
        mRow = r;
        mColumn = c;
    }
}

bool cReplayPanelGrid::MoveCursor(bool up, bool down, bool left, bool right)
{
    if (up && mRow > 0 && IsPanelIconSelectable(mCells[mRow - 1][mColumn]))
    {
        --mRow;
        return true;
    }
    if (down && mRow + 1 < kRows && IsPanelIconSelectable(mCells[mRow + 1][mColumn]))
    {
        ++mRow;
        return true;
    }
    const int32_t step = left ? -1 : right ? 1 : 0;
    if (step == 0)
        return false;
    for (int32_t c = mColumn + step; c >= 0 && c < kColumns; c += step)
        if (IsPanelIconSelectable(mCells[mRow][c]))
        {
            mColumn = c;
            return true;
        }
    return false;
}

eCameraMode PanelCameraMode(int32_t index)
{
    return index >= 0 && index < kPanelCameraCount ? kCameras[index] : kCameras[0];
}

int32_t PanelCameraText(int32_t index)
{
    return TextId::kCameraTrackside1 + (index >= 0 && index < kPanelCameraCount ? index : 0);
}

int32_t PanelCameraIndexOf(eCameraMode mode)
{
    for (int32_t i = 0; i < kPanelCameraCount; ++i)
        if (kCameras[i] == mode)
            return i;
    return 0;
}

int32_t StepPanelCamera(int32_t index, int32_t direction, bool kvLook, bool followsLocalHuman)
{
    const int32_t step = direction < 0 ? -1 : 1;
    int32_t next = index;
    for (int32_t tries = 0; tries < kPanelCameraCount; ++tries)
    {
        next = (next + step + kPanelCameraCount) % kPanelCameraCount;
        const eCameraMode mode = kCameras[next];
        if (mode == eCameraMode::Helicopter && !kvLook)
            continue;
        if ((mode == eCameraMode::Cockpit1 || mode == eCameraMode::Cockpit2) && !followsLocalHuman)
            continue;
        return next;
    }
    return index;
}
