#include "overlays/debug_overlays.h"

#include "core/format.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/text/text_layout.h"
#include "overlays/arcade_points.h"
#include "race/race_bike.h"
#include "race/race_bike_list.h"
#include "tweak/enum_tweak_variable.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>

namespace
{

BoolTweakVariable gShow{false, "overlays/debug_panel/show"};
BoolTweakVariable gBikeInfo{false, "overlays/debug_panel/bikeinfo"};
BoolTweakVariable gBandwidth{false, "overlays/debug_panel/bandwidth"};
BoolTweakVariable gLean{false, "overlays/debug_panel/lean"};
BoolTweakVariable gBikeStuff{false, "overlays/debug_panel/bikestuff"};
BoolTweakVariable gRaceStats{false, "overlays/debug_panel/racestats"};
BoolTweakVariable gTurns{false, "overlays/debug_panel/turns"};
BoolTweakVariable gSections{false, "overlays/debug_panel/sections"};
BoolTweakVariable gStunt{false, "overlays/debug_panel/stunt"};
BoolTweakVariable gChallenge{false, "overlays/debug_panel/challenge"};
BoolTweakVariable gAi{false, "overlays/debug_panel/ai"};
BoolTweakVariable gCameras{false, "overlays/debug_panel/cameras"};
BoolTweakVariable gPosShow{false, "overlays/pos_tester/show"};
FloatTweakVariable gPosTlx{0.3f, "overlays/pos_tester/tlx", -1.0f, 2.0f};
FloatTweakVariable gPosTly{0.3f, "overlays/pos_tester/tly", -1.0f, 2.0f};
FloatTweakVariable gPosBrx{0.3f, "overlays/pos_tester/brx", -1.0f, 2.0f};
FloatTweakVariable gPosBry{0.3f, "overlays/pos_tester/bry", -1.0f, 2.0f};

sDebugValue gValues[kMaxDebugValues];
int32_t gValueCount = 0;

const char* KindName(eBikeType type)
{
    switch (type)
    {
    case eBikeType::Human: return "human local";
    case eBikeType::HumanNet: return "human net";
    case eBikeType::Ai: return "ai local";
    case eBikeType::AiNet: return "ai net";
    case eBikeType::Ghost: return "ghost";
    default: return "off";
    }
}

/// Lines of the panel, one below the other.
class cPanelWriter
{
public:
    cPanelWriter(MenuPoint at, TextStyle style) : mAt(at), mStyle(style) {}
    void Line(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        char text[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        DrawText(mAt, mStyle, text, 0);
        mAt.y += mStyle.LineHeight();
    }
    void SetStyle(TextStyle style) { mStyle = style; }
    TextStyle Style() const { return mStyle; }

private:
    MenuPoint mAt;
    TextStyle mStyle;
};

class cDebugPanel : public Overlay
{
public:
    void Draw(const sHudView* view, MenuPoint tl, MenuPoint) override
    {
        if (!gShow.Value() || !UIBatch::IsSprite())
            return;
        UIBatch& batch = UIBatch::Get();
        const float saved = batch.globalAlpha;
        batch.globalAlpha = 1.0f;
        const TextStyle base = TextStyle::InitDefault();
        cPanelWriter out({tl.x, tl.y + 3.0f * base.LineHeight()}, TextStyle::Init(25.0f, Colour(101, 1, 1, 255)));
        for (int32_t i = 0; i < gValueCount; ++i)
            out.Line("%s = %f", gValues[i].name ? gValues[i].name : "", double(gValues[i].value));
        out.SetStyle(base);
        const sHudFrame& f = Hud().frame;
        const cRaceBike* bike = view ? view->bike : nullptr;
        if (gBikeInfo.Value())
        {
            if (bike)
                out.Line("camera bike: %d", bike->mProgress.mGridIndex);
            else
                out.Line("camera bike: none");
            for (int i = 0; f.bikes && i < f.bikes->Count(); ++i)
                out.Line("bike %d: %s", f.bikes->Bike(i).mProgress.mGridIndex, KindName(f.bikes->Bike(i).Type()));
        }
        if (gBandwidth.Value())
            out.Line("BANDWIDTH NOT DISPLAYABLE IN RELEASE AS THESE ARE PURE DEBUG VARIABLES");
        if (bike)
            DrawBikePages(out, *bike);
        if (gStunt.Value())
        {
            const IArcadePoints* points = view ? HudArcadePoints(int(view - f.views)) : nullptr;
            out.Line("Total: %d  Clean: %d", points ? points->RealTotal() : 0, points ? points->ShownTotal() : 0);
        }
        if (gAi.Value() && bike)
        {
            out.Line("CurrentVel, DesiredVel and DiffVel NOT DISPLAYABLE IN RELEASE AS THESE ARE PURE DEBUG VARIABLES");
            const Input& in = bike->mControls.mInput;
            out.Line("A=%01.2f", double(in.mRightTrigger) / 255.0);
            out.Line("B=%01.2f", double(in.mLeftTrigger) / 255.0);
            out.Line("T=%01.2f", double(bike->mControls.mSteering) / 128.0);
            out.Line("L=%01.2f", double(bike->mControls.mLeanForward) / 128.0);
        }
        if (gCameras.Value() && view)
            out.Line("Cam: mode %d", view->cameraMode);
        batch.globalAlpha = saved;
    }

private:
    void DrawBikePages(cPanelWriter& out, const cRaceBike& bike)
    {
        const sRaceProgress& p = bike.mProgress;
        if (gLean.Value())
        {
            // The peak is the largest lean seen since the panel was last shown.
            mPeakLean = std::max(mPeakLean, std::fabs(bike.mPose.mLean));
            out.Line("lean %02d   peak %02d", int(std::lround(bike.mPose.mLean)), int(std::lround(mPeakLean)));
        }
        else
            mPeakLean = 0.0f;
        if (gBikeStuff.Value())
        {
            out.Line("SPIN   %4.4f    %4.4f", (bike.mWheels.mTractionLoss & 2) ? 1.0 : 0.0,
                     (bike.mWheels.mTractionLoss & 4) ? 1.0 : 0.0);
            out.Line("LOCK   %4.4f    %4.4f", bike.mWheels.mWasSkidding[0] ? 1.0 : 0.0,
                     bike.mWheels.mWasSkidding[1] ? 1.0 : 0.0);
            out.Line("JITTER   %4.4f", double(bike.mDamage.mStrongestImpact));
        }
        if (gRaceStats.Value())
            out.Line("%4.4d %4.4x   :  %4.4d   :  %4.4d %4.4d    %d  %d", p.mPosition, p.mLapPosition, p.mLap,
                     p.mOffTrackSteps, p.mBackwardSteps, bike.mCrash.mRecoveries, int(p.mWrongWay));
        if (gTurns.Value())
        {
            const TrackSpline& spline = bike.mTracker.Spline();
            const int node = bike.mTracker.Node();
            const int32_t turn = node >= 0 && node < spline.Count() ? spline.Point(node).mTurnId : -1;
            const int32_t type =
                turn >= 0 && size_t(turn) < spline.Turns().size() ? spline.Turns()[size_t(turn)].mType : 0;
            out.Line("%d %d  : %d %s", node, turn, type, turn >= 0 ? "turn" : "straight");
        }
        if (gSections.Value())
        {
            const sLapRecord& l = p.mLaps;
            out.Line("currentLap: %d    lap: %d    finallap: %d", p.mLap, p.mLap - p.mStartLap,
                     bike.Rules().mLapTarget);
            out.Line("last: %d   best: %d   timestarted: %d", l.mLastLap, l.mBestLap, l.mLapStartFrame);
            out.Line("CurSection: %d|%d (%d) %d  (%d %d)", bike.mSections.mCurrent, int(bike.mSections.mTimed),
                     bike.mSections.mEnterFrame, int(bike.mSections.mLaps.size()), l.mPenaltySteps, int(l.mLapInvalid));
            out.Line("Split: %d %d %d %d  /  %d", p.mSplits.mTime[0], p.mSplits.mTime[1], p.mSplits.mTime[2],
                     p.mSplits.mTime[3], p.mSplits.mLastPassed);
        }
    }

    float mPeakLean = 0.0f;
};

class cPosTester : public Overlay
{
public:
    void Draw(const sHudView*, MenuPoint, MenuPoint) override
    {
        if (!gPosShow.Value())
            return;
        MarkHudExtent({gPosTlx.Value(), gPosTly.Value()}, {gPosBrx.Value(), gPosBry.Value()});
        DrawRect({gPosTlx.Value(), gPosTly.Value()}, {gPosBrx.Value(), gPosBry.Value()}, Colour(204, 204, 204, 255));
    }
};

class cSpeedTestTarget : public Overlay
{
};

} // namespace

void ClearDebugValues()
{
    gValueCount = 0;
}

void AddDebugValue(const char* name, float value)
{
    if (gValueCount < kMaxDebugValues)
        gValues[gValueCount++] = {name, value};
}

int32_t DebugValueCount()
{
    return gValueCount;
}

const sDebugValue& DebugValue(int32_t index)
{
    static const sDebugValue none;
    return index >= 0 && index < gValueCount ? gValues[index] : none;
}

std::unique_ptr<Overlay> MakeDebugPanel()
{
    return std::make_unique<cDebugPanel>();
}
std::unique_ptr<Overlay> MakePosTester()
{
    return std::make_unique<cPosTester>();
}
std::unique_ptr<Overlay> MakeSpeedTestTarget()
{
    return std::make_unique<cSpeedTestTarget>();
}
