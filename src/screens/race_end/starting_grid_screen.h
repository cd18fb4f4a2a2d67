#pragma once
// The starting grid before a race: a slowly scrolling picture of the grid, three riders to a staggered row,
// each with his grid number, name and qualifying time (the pole sitter's time, the others' gaps to it). The
// views watch from the trackside cameras while it is shown. It closes by itself once the whole grid has
// scrolled past, or at once on accept or start, and the race then moves on to its next phase.
#include "screens/framework/screen.h"
#include "screens/race_end/race_results_screen.h"

#include <cstdint>
#include <memory>

class cTextureRequestList;

/// The block of one showing.
struct sStartingGridData : tScreenData<sStartingGridData>
{
    int32_t mTicks = 0;           ///< Input steps since the screen was entered
    float mScrollY = 0.0f;        ///< Menu-space y of the first row; falls as the grid scrolls up
    bool mCamerasPending = false; ///< The views' cameras are still to be switched
};

/// The scroll clock: still for `start` steps, then per row `delay` still steps and the rest of `period`
/// scrolling by `speed` a step.
struct sGridScrollClock
{
    int32_t start = 0;
    int32_t period = 490;
    int32_t delay = 100;
    float speed = 0.001f;
};

/// One input step of the clock over `rows` rows; true once the last row has scrolled past.
bool StepGridScroll(sStartingGridData& data, int32_t rows, const sGridScrollClock& clock);
/// How visible a menu-space y is in the band from top to bottom with fades of `fade` at both edges.
float StartingGridAlpha(float y, float top, float bottom, float fade);
/// Rows of a grid of `bikes` riders, three to a row.
int32_t StartingGridRows(int32_t bikes);
/// The text of a row's label: rows 1 to 8 by number, the last row as the back row.
int32_t StartingGridRowText(int32_t row, int32_t rows);

class StartingGridScreen : public BaseScreen
{
public:
    StartingGridScreen();
    ~StartingGridScreen() override;

    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override;
    void Enter(sScreenData& data) override;
    void Update(sScreenData& data) override;
    /// Accept or start closes the grid; so does the end of its scroll.
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;

private:
    void DrawRowLabel(int32_t row, int32_t rows, float x, float y) const;
    void DrawCell(int32_t slot, float x, float y) const;

    sStripSet mGrey;
    sStripSet mDarkGrey;
    sStripSet mMagenta;
    sStripSet mRowLabel;
    sStripSet mNameLine;
    std::unique_ptr<cTextureRequestList> mTextures;
    bool mPicturesRead = false;
};

StartingGridScreen* StartingGrid();
/// Shows the grid; once it closes the race moves on to its next phase.
void ShowStartingGrid();
