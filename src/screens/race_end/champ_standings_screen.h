#pragma once
// The championship table after a race's points are in: every competitor in points order with his place,
// name, total and what this race added. Accept or start closes it.
#include "screens/framework/screen.h"
#include "screens/race_end/race_results_screen.h"
#include "screens/race_end/results_scroll.h"

#include "data/championship_state.h"
#include "tweak/tweak.h"

#include <cstdint>
#include <memory>

struct sChampStandingsLayout
{
    sResultsScroll mScroll; ///< Bound to the two scroll settings below
    IntTweakVariable mScrollTarget;
    FloatTweakVariable mScrollCurrent;
    IntTweakVariable mScrollSpeed{3, "overlays/screens/champ_standings/scroll/speed", 0, 8};
    FloatTweakVariable mYStart{0.1914f, "overlays/screens/champ_standings/y_start", 0.0f, 1.0f};
    FloatTweakVariable mYEnd{0.5789f, "overlays/screens/champ_standings/y_end", 0.0f, 1.0f};
    FloatTweakVariable mYTopGap{-0.01f, "overlays/screens/champ_standings/y_topgap", -0.1f, 0.1f};
    FloatTweakVariable mYSpacing{0.0356f, "overlays/screens/champ_standings/y_spacing", 0.0f, 0.1f};
    FloatTweakVariable mBoxX{0.1f, "overlays/screens/champ_standings/box/x", 0.0f, 1.0f};
    FloatTweakVariable mBoxW{0.05f, "overlays/screens/champ_standings/box/w", 0.0f, 0.1f};
    FloatTweakVariable mBoxH{0.0505f, "overlays/screens/champ_standings/box/h", 0.0f, 0.1f};
    FloatTweakVariable mNameX{0.17f, "overlays/screens/champ_standings/name/x", 0.0f, 1.0f};
    FloatTweakVariable mNameW{0.317f, "overlays/screens/champ_standings/name/w", 0.0f, 1.0f};
    FloatTweakVariable mXOff{-0.0306f, "overlays/screens/champ_standings/xoff", -0.2f, 0.2f};
    FloatTweakVariable mPointsX{0.58f, "overlays/screens/champ_standings/points_xpos", 0.0f, 1.0f};
    FloatTweakVariable mPointsW{0.1156f, "overlays/screens/champ_standings/points_w", 0.0f, 1.0f};
    FloatTweakVariable mNewPointsX{0.7094f, "overlays/screens/champ_standings/new_points_xpos", 0.0f, 1.0f};
    FloatTweakVariable mPointsH{0.05f, "overlays/screens/champ_standings/points_h", 0.0f, 0.1f};
    FloatTweakVariable mArrowX{0.0469f, "overlays/screens/champ_standings/arrow_xpos", 0.0f, 1.0f};
    FloatTweakVariable mArrowYOff{0.0336f, "overlays/screens/champ_standings/arrow_yoff", 0.0f, 1.0f};
    FloatTweakVariable mNewPointsW{0.14f, "overlays/screens/champ_standings/new_points_w", 0.0f, 1.0f}; ///< Unused

    sChampStandingsLayout();
};
sChampStandingsLayout& ChampStandingsLayout();

/// The places a standings table lists: its competitors, at most 19 on a championship circuit and 16
/// elsewhere, one more for the player's own entry.
int StandingsRowCount(const StandingsEntry (&table)[kStandingsEntries], bool circuit);

class ChampStandingScreen : public BaseScreen
{
public:
    ChampStandingScreen();
    ~ChampStandingScreen() override;

    void Enter(sScreenData& data) override;
    void Update(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;

    /// The rows as shown: entries in points order and each one's points before this round.
    int RowCount() const { return mRowCount; }
    const StandingsEntry& Row(int i) const { return mSorted[i]; }
    int PreviousPoints(int i) const { return mPrevious[i]; }

private:
    void DrawRow(int place, float y, float left) const;

    StandingsEntry mSorted[kStandingsEntries];
    int mPrevious[kStandingsEntries] = {};
    int mRowCount = 0;
    bool mHasTable = false;
    sResultStrips mStrips;
    std::unique_ptr<cTextureRequestList> mTextures;
};

ChampStandingScreen* ChampStandings();
/// Shows the standings of the running season's current round; the callback runs when they are closed.
void ShowChampStandings(ScreenCallback callback);
