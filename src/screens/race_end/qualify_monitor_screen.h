#pragma once
// The timing monitor of a qualifying session: every rider in running order with his best lap (the
// leader's time, the others' gaps), the session's time left, and the way back to the track or out of
// the session. The human riders wait in the pits while it shows; the computer riders lap on behind it.
#include "screens/framework/screen.h"
#include "screens/race_end/race_results_screen.h"
#include "screens/race_end/results_scroll.h"

#include "tweak/tweak.h"

#include <cstdint>
#include <memory>

enum class eQualifyMonitorResult : int32_t
{
    RideAgain = 0,
    EndSession = 1,
};

struct sQualifyMonitorLayout
{
    sResultsScroll mScroll; ///< Bound to the two scroll settings below
    IntTweakVariable mScrollTarget;
    FloatTweakVariable mScrollCurrent;
    IntTweakVariable mScrollSpeed{3, "overlays/screens/qualify_monitor/scroll/speed", 0, 8};
    FloatTweakVariable mYSpacing{0.0428f, "overlays/screens/qualify_monitor/y_spacing", 0.0f, 0.1f};
    FloatTweakVariable mArrowX{0.0285f, "overlays/screens/qualify_monitor/arrow_xpos", 0.0f, 1.0f};
    FloatTweakVariable mYStart{0.182f, "ui/qualify_monitor/y_start", 0.0f, 1.0f};
    FloatTweakVariable mYEnd{0.5695f, "ui/qualify_monitor/y_end", 0.0f, 1.0f};
    FloatTweakVariable mYTopGap{0.0f, "ui/qualify_monitor/y_topgap", 0.0f, 0.1f};
    FloatTweakVariable mArrowGapY{0.0377f, "ui/qualify_monitor/arrow_gap_y", 0.0f, 0.1f};
    FloatTweakVariable mBoxX{0.0505f, "ui/qualify_monitor/box/x", 0.0f, 1.0f};
    FloatTweakVariable mBoxW{0.05f, "ui/qualify_monitor/box/w", 0.0f, 0.1f};
    FloatTweakVariable mBoxH{0.0503f, "ui/qualify_monitor/box/h", 0.0f, 0.1f};
    FloatTweakVariable mNameX{0.1133f, "ui/qualify_monitor/name/x", 0.0f, 1.0f};
    FloatTweakVariable mNameW{0.3031f, "ui/qualify_monitor/name/w", 0.0f, 1.0f};
    FloatTweakVariable mNameWOffset{0.0f, "ui/qualify_monitor/name/w offset", -0.3f, 0.3f};
    FloatTweakVariable mNameGfxX{-0.0095f, "ui/qualify_monitor/name/gfx offx", -0.1f, 0.1f};
    FloatTweakVariable mNameGfxY{0.0004f, "ui/qualify_monitor/name/gfx offy", -0.1f, 0.1f};
    FloatTweakVariable mHelmetX{0.4093f, "ui/qualify_monitor/helmet_x", 0.0f, 1.0f};
    FloatTweakVariable mHelmetSize{0.0393f, "ui/qualify_monitor/helmet_size", 0.0f, 1.0f};
    FloatTweakVariable mHelmetGap{0.0084f, "ui/qualify_monitor/helmet_gap", 0.0f, 1.0f};
    FloatTweakVariable mMaxSize{0.0533f, "ui/qualify_monitor/max_size", 0.0f, 1.0f};
    IntTweakVariable mPeriod{10, "ui/qualify_monitor/period", 0, 300};
    FloatTweakVariable mLastTimeW{0.1513f, "ui/qualify_monitor/lasttime_w", 0.0f, 1.0f};
    FloatTweakVariable mTimeX{-0.0228f, "ui/qualify_monitor/time/x", -1.0f, 0.0f};
    FloatTweakVariable mTimeW{0.19f, "ui/qualify_monitor/time/w", 0.0f, 0.3f};
    FloatTweakVariable mTimeH{0.05f, "ui/qualify_monitor/time/h", 0.0f, 0.1f};
    FloatTweakVariable mHighlightX{0.055f, "ui/qualify_monitor/highlight_x", -1.0f, 1.0f};
    FloatTweakVariable mHighlightY{0.011f, "ui/qualify_monitor/highlight_y", -1.0f, 1.0f};
    FloatTweakVariable mHighlightW{0.5984f, "ui/qualify_monitor/highlight_w", 0.0f, 1.0f};
    FloatTweakVariable mHighlightH{0.0289f, "ui/qualify_monitor/highlight_h", 0.0f, 1.0f};
    FloatTweakVariable mTimeMargin{0.01f, "ui/qualify_monitor/time/margin", 0.0f, 0.1f};   ///< Unused
    FloatTweakVariable mRemainingX{0.0328f, "ui/qualify_monitor/remaining_x", 0.0f, 1.0f}; ///< Unused
    FloatTweakVariable mRemainingW{0.5f, "ui/qualify_monitor/remaining_w", 0.0f, 1.0f};    ///< Unused

    sQualifyMonitorLayout();
};
sQualifyMonitorLayout& QualifyMonitorLayout();

class QualifyMonitorScreen : public BaseScreen
{
public:
    QualifyMonitorScreen();
    ~QualifyMonitorScreen() override;

    void Enter(sScreenData& data) override;
    void Update(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;

private:
    void DrawRow(int place, const cRaceBike& bike, const cRaceBike& leader, float left, float right, float y) const;

    bool mPending = false;
    sResultStrips mStrips;
    std::unique_ptr<cTextureRequestList> mTextures;
};

QualifyMonitorScreen* QualifyMonitor();
/// Shows the monitor; closing it rides again or ends the session.
void ShowQualifyMonitor();
/// The human riders set off on a new run from where the monitor put them; the monitor closes.
void ResumeQualifying();
