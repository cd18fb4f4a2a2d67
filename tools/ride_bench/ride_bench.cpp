#include "ride_bench.h"

#include "physics/bike/bike_readback.h"
#include "physics/bike/handling_vars.h"
#include "ride_measures.h"
#include "ride_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace RideBench
{
namespace
{

std::string Format(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// The bands of digital steering and straight braking, as the handling notes give them.
constexpr float kTapTurn[2] = {0.3f, 2.0f};    ///< Degrees of heading from one 0.2 s tap
constexpr float kTapSpread = 0.5f;             ///< Degrees between the largest and smallest of three taps
constexpr float kHoldLean[2] = {15.0f, 45.0f}; ///< Degrees of lean after a 1 s hold, and at its peak
constexpr float kUprightSeconds = 1.2f;
constexpr float kStraightHeading = 3.0f; ///< Degrees of heading change under a held brake

/// Digital steering at a steady speed, through the bike control as the arrow keys drive it: three taps
/// of 0.2 s, then a hold of 1 s and its release.
struct sKeySteer
{
    float mTaps[3] = {};    ///< Heading change of each tap once the bike has settled, degrees
    float mHoldLean = 0.0f; ///< Lean at the end of the hold, degrees
    float mPeakLean = 0.0f; ///< The largest lean of the hold and the second after it
    float mHoldTurn = 0.0f; ///< Heading change of the hold, degrees
    float mUpright = 0.0f;  ///< Seconds from the release to within 3 degrees of upright
    bool mCrashed = false;
};

constexpr int8_t kKeyLeft = -127; ///< The steer byte of a held steering key

sKeySteer KeySteer(float mph)
{
    sKeySteer out;
    cRideScene scene;
    KvBike& bike = scene.Bike();
    auto cruise = [&](int ticks, int8_t steer) {
        for (int tick = 0; tick < ticks; ++tick)
        {
            scene.DriveAt(mph, steer);
            out.mCrashed |= bike.mCrashed != 0;
        }
    };
    cruise(10 * kSeconds, 0);
    for (float& tap : out.mTaps)
    {
        const float before = scene.HeadingDegrees();
        cruise(kSeconds / 5, kKeyLeft);
        cruise(3 * kSeconds, 0);
        tap = std::fabs(scene.HeadingDegrees() - before);
    }
    const float before = scene.HeadingDegrees();
    cruise(kSeconds, kKeyLeft);
    out.mHoldLean = std::fabs(bike.mLean);
    int ticks = 0;
    for (; ticks < 5 * kSeconds; ++ticks)
    {
        out.mPeakLean = std::max(out.mPeakLean, std::fabs(bike.mLean));
        if (std::fabs(bike.mLean) <= 3.0f && out.mUpright == 0.0f)
            out.mUpright = static_cast<float>(ticks) * kTick;
        if (ticks >= kSeconds && out.mUpright > 0.0f)
            break;
        cruise(1, 0);
    }
    out.mHoldTurn = std::fabs(scene.HeadingDegrees() - before);
    if (out.mUpright == 0.0f)
        out.mUpright = 5.0f;
    return out;
}

/// A brake held from mph to a standstill on a straight, through the bike control: the largest change of
/// heading, the distance and the time.
struct sStraightStop
{
    float mHeading = 0.0f; ///< Degrees
    float mDistance = 0.0f;
    float mSeconds = 0.0f;
    bool mCrashed = false;
};

sStraightStop StraightStop(float mph, uint8_t brake, uint8_t backBrake, bool wet)
{
    sStraightStop out;
    cRideScene scene(eSurface::Track, eControllerKind::Human, 0.0f, wet);
    KvBike& bike = scene.Bike();
    for (int tick = 0; scene.Mph() < mph && tick < 40 * kSeconds; ++tick)
        scene.Drive(255, 0, 0);
    const float heading = scene.HeadingDegrees();
    const Vector3 start = bike.mPosition;
    int ticks = 0;
    for (; scene.Mph() > 0.5f && ticks < 20 * kSeconds; ++ticks)
    {
        scene.Drive(0, brake, 0, 0, backBrake);
        out.mHeading = std::max(out.mHeading, std::fabs(scene.HeadingDegrees() - heading));
        out.mCrashed |= bike.mCrashed != 0;
    }
    out.mDistance = Vector3Length(bike.mPosition - start);
    out.mSeconds = static_cast<float>(ticks) * kTick;
    return out;
}

/// The back brake alone, held for two seconds from 100 mph and let go: the largest change of heading
/// while it is held, and the yaw rate and lean a second after the release.
struct sRearBrake
{
    float mHeading = 0.0f; ///< Degrees
    float mYawRate = 0.0f; ///< Degrees per second, after the release
    float mLean = 0.0f;    ///< Degrees, after the release
    bool mCrashed = false;
};

sRearBrake RearBrake()
{
    sRearBrake out;
    cRideScene scene;
    KvBike& bike = scene.Bike();
    for (int tick = 0; scene.Mph() < 100.0f && tick < 40 * kSeconds; ++tick)
        scene.Drive(255, 0, 0);
    const float heading = scene.HeadingDegrees();
    for (int tick = 0; tick < 2 * kSeconds && scene.Mph() > 5.0f; ++tick)
    {
        scene.Drive(0, 0, 0, 0, 255);
        out.mHeading = std::max(out.mHeading, std::fabs(scene.HeadingDegrees() - heading));
        out.mCrashed |= bike.mCrashed != 0;
    }
    for (int tick = 0; tick < kSeconds; ++tick)
    {
        scene.Drive(0, 0, 0);
        out.mCrashed |= bike.mCrashed != 0;
    }
    out.mYawRate = std::fabs(bike.mGroundSpin.y) * 57.29578f;
    out.mLean = std::fabs(bike.mLean);
    return out;
}

/// The steepest pitch in four seconds of full throttle from rest in a rider position.
float Pitch(float riderPos, bool& crashed)
{
    cRideScene scene;
    float pitch = 0.0f;
    for (int tick = 0; tick < 4 * kSeconds; ++tick)
    {
        scene.Step(1.0f, 0.0f, 0.0f, riderPos);
        pitch = std::max(pitch, scene.PitchDegrees());
        crashed |= scene.Bike().mCrashed != 0;
    }
    return pitch;
}

/// Speed after half a minute of full throttle on a surface.
float Terminal(eSurface surface, bool& crashed)
{
    cRideScene scene(surface);
    for (int tick = 0; tick < 30 * kSeconds; ++tick)
    {
        scene.Step(1.0f, 0.0f, 0.0f, 1.0f);
        crashed |= scene.Bike().mCrashed != 0;
    }
    return scene.Mph();
}

float Reverse()
{
    cRideScene scene;
    for (int tick = 0; tick < 10 * kSeconds; ++tick)
    {
        scene.Bike().mGearbox.SetMode(eGearboxMode::Reverse);
        scene.Step(0.0f, 1.0f, 0.0f, 1.0f);
    }
    return scene.Mph();
}

class cTable
{
public:
    void Add(std::string measure, std::string model, std::string band, std::string measured, bool pass)
    {
        mRows.push_back({std::move(measure), std::move(model), std::move(band), std::move(measured), pass});
    }
    std::vector<sBenchRow> mRows;
};

} // namespace

bool InBand(float value, float lo, float hi)
{
    return std::isfinite(value) && value >= lo && value <= hi;
}

std::vector<sBenchRow> RunRideBench()
{
    cTable table;

    {
        cRideScene scene;
        const Vector3 start = scene.Bike().mPosition;
        for (int tick = 0; tick < 5 * kSeconds; ++tick)
            scene.Step(0.0f, 0.0f, 0.0f, 0.0f);
        const Vector3 end = scene.Bike().mPosition;
        const float drift = std::hypot(end.x - start.x, end.z - start.z);
        table.Add("5 s at rest: height / drift", "0.50 m, none", "0.47-0.53 m, < 1 cm",
                  Format("%.3f m, %.2f cm", end.y, drift * 100.0f),
                  InBand(end.y, 0.47f, 0.53f) && InBand(drift, 0.0f, 0.01f) && scene.Bike().mCrashed == 0);
    }

    const sAcceleration a = Accelerate();
    table.Add("0-60 / 0-100 / 0-150 mph", "2.6 / 4.05 / 7.2 s", "2.2-3.2 / 3.5-5 / 6.3-9 s",
              Format("%.2f / %.2f / %.2f s", a.mTimes[0], a.mTimes[1], a.mTimes[2]),
              InBand(a.mTimes[0], 2.2f, 3.2f) && InBand(a.mTimes[1], 3.5f, 5.0f) && InBand(a.mTimes[2], 6.3f, 9.0f) &&
                  !a.mCrashed);
    {
        static constexpr float kShifts[5] = {86.0f, 109.0f, 126.0f, 143.0f, 161.0f};
        std::string text;
        bool pass = a.mShifts.size() == 5;
        for (size_t i = 0; i < a.mShifts.size(); ++i)
        {
            text += Format(i == 0 ? "%.0f" : ", %.0f", a.mShifts[i]);
            pass = pass && i < 5 && InBand(a.mShifts[i], kShifts[i] - 8.0f, kShifts[i] + 8.0f) &&
                   (i == 0 || a.mShifts[i] > a.mShifts[i - 1]);
        }
        table.Add("up-shifts (mph)", "86, 109, 126, 143, 161", "five, rising, +-8", text.empty() ? "none" : text, pass);
    }

    {
        // Half the rider's throttle experience: 5 x 0.729 km/h on the top speed.
        float expected[3] = {};
        const float riderPos[3] = {1.0f, 0.0f, -1.0f};
        float kmh[3] = {}, speedometer[3] = {};
        bool pass = true;
        for (int i = 0; i < 3; ++i)
        {
            kmh[i] = TopSpeed(riderPos[i], 50.0f, expected[i], speedometer[i]);
            pass = pass && InBand(kmh[i], expected[i] * 0.99f, expected[i] * 1.01f);
        }
        table.Add("top speed tucked / neutral / back (km/h)", "293.6 / 264.1 / 234.9 (speedometer 338)",
                  Format("+-1 %% of %.1f / %.1f / %.1f", expected[0], expected[1], expected[2]),
                  Format("%.1f / %.1f / %.1f (speedometer %.0f)", kmh[0], kmh[1], kmh[2], speedometer[0]), pass);
    }

    {
        const sStop s100 = Stop(100.0f, eControllerKind::Human), s170 = Stop(170.0f, eControllerKind::Human);
        table.Add(
            "stop from 100 / 170 mph, combined brake", "62 m, 2.8 s / 158 m", "52-75 / 135-185 m",
            Format("%.1f m, %.2f s / %.1f m, %.2f s", s100.mDistance, s100.mSeconds, s170.mDistance, s170.mSeconds),
            InBand(s100.mDistance, 52.0f, 75.0f) && InBand(s170.mDistance, 135.0f, 185.0f) && !s100.mCrashed &&
                !s170.mCrashed);
        const sStop ai100 = Stop(100.0f, eControllerKind::Ai), ai170 = Stop(170.0f, eControllerKind::Ai);
        const float mean100 = ai100.mSeconds > 0.0f ? ai100.mSpeed / ai100.mSeconds : 0.0f;
        const float mean170 = ai170.mSeconds > 0.0f ? ai170.mSpeed / ai170.mSeconds : 0.0f;
        table.Add("the same, computer rider", "41 / 106 m", "mean >= 23 m/s2",
                  Format("%.1f m, %.1f m/s2 / %.1f m, %.1f m/s2", ai100.mDistance, mean100, ai170.mDistance, mean170),
                  mean100 >= 23.0f && mean170 >= 23.0f && !ai100.mCrashed && !ai170.mCrashed);
    }

    {
        static constexpr float kSpeeds[4] = {30.0f, 60.0f, 100.0f, 140.0f};
        static constexpr float kRadii[4] = {16.0f, 36.0f, 73.0f, 129.0f};
        sCorner c[4];
        for (int i = 0; i < 4; ++i)
            c[i] = Corner(kSpeeds[i]);
        bool leanPass = true, radiusPass = true;
        for (int i = 0; i < 4; ++i)
        {
            if (i > 0)
                leanPass = leanPass && InBand(std::fabs(c[i].mLean), 52.0f, 58.0f);
            radiusPass = radiusPass && InBand(c[i].mRadius, kRadii[i] * 0.8f, kRadii[i] * 1.2f) &&
                         InBand(c[i].mSlip, 0.0f, 4.0f);
            leanPass = leanPass && !c[i].mCrashed;
        }
        table.Add("full lean at 30 / 60 / 100 / 140 mph", "35 / 54 / 56 / 55 deg", "52-58 from 60 mph",
                  Format("%.1f / %.1f / %.1f / %.1f deg", std::fabs(c[0].mLean), std::fabs(c[1].mLean),
                         std::fabs(c[2].mLean), std::fabs(c[3].mLean)),
                  leanPass);
        table.Add("radius (side slip) at those speeds", "16 / 36 / 73 / 129 m", "+-20 %, slip < 4 mph",
                  Format("%.0f (%.1f) / %.0f (%.1f) / %.0f (%.1f) / %.0f (%.1f) m (mph)", c[0].mRadius, c[0].mSlip,
                         c[1].mRadius, c[1].mSlip, c[2].mRadius, c[2].mSlip, c[3].mRadius, c[3].mSlip),
                  radiusPass);
        const sCorner& r = c[1];
        table.Add("at 60 mph: to 90 % lean / side to side / upright", "1.25 / 1.4 / 0.5 s", "< 1.5 / < 1.7 / < 0.9 s",
                  Format("%.2f / %.2f / %.2f s", r.mToLean, r.mSideToSide, r.mUpright),
                  r.mToLean < 1.5f && r.mSideToSide < 1.7f && r.mUpright < 0.9f && !r.mCrashed);
    }

    {
        static constexpr float kSpeeds[3] = {60.0f, 100.0f, 140.0f};
        sKeySteer k[3];
        for (int i = 0; i < 3; ++i)
            k[i] = KeySteer(kSpeeds[i]);
        std::string taps, holds, releases;
        bool tapPass = true, holdPass = true, releasePass = true;
        for (int i = 0; i < 3; ++i)
        {
            const float lo = std::min({k[i].mTaps[0], k[i].mTaps[1], k[i].mTaps[2]});
            const float hi = std::max({k[i].mTaps[0], k[i].mTaps[1], k[i].mTaps[2]});
            taps += Format(i == 0 ? "%.1f-%.1f" : " / %.1f-%.1f", lo, hi);
            holds += Format(i == 0 ? "%.0f (%.0f), %.0f" : " / %.0f (%.0f), %.0f", k[i].mHoldLean, k[i].mPeakLean,
                            k[i].mHoldTurn);
            releases += Format(i == 0 ? "%.2f" : " / %.2f", k[i].mUpright);
            tapPass = tapPass && InBand(lo, kTapTurn[0], kTapTurn[1]) && InBand(hi, kTapTurn[0], kTapTurn[1]) &&
                      hi - lo <= kTapSpread;
            holdPass = holdPass && InBand(k[i].mHoldLean, kHoldLean[0], kHoldLean[1]) &&
                       InBand(k[i].mPeakLean, kHoldLean[0], kHoldLean[1]) && !k[i].mCrashed;
            releasePass = releasePass && InBand(k[i].mUpright, 0.0f, kUprightSeconds) && !k[i].mCrashed;
        }
        table.Add("key tap 0.2 s at 60 / 100 / 140 mph: heading", "0.8 / 0.7 / 0.5 deg",
                  Format("%.1f-%.1f deg, spread < %.1f", kTapTurn[0], kTapTurn[1], kTapSpread), taps + " deg", tapPass);
        table.Add("key held 1 s: lean (peak), turn", "38 (40), 22 / 38 (40), 18 / 37 (39), 14 deg",
                  Format("lean %.0f-%.0f deg, no crash", kHoldLean[0], kHoldLean[1]), holds + " deg", holdPass);
        table.Add("key let go: to within 3 deg of upright", "0.45 s", Format("< %.1f s", kUprightSeconds),
                  releases + " s", releasePass);
    }

    {
        static constexpr float kSpeeds[3] = {60.0f, 100.0f, 140.0f};
        static constexpr float kDistances[3] = {23.0f, 63.0f, 123.0f};
        std::string text;
        bool pass = true;
        for (int i = 0; i < 3; ++i)
        {
            const sStraightStop s = StraightStop(kSpeeds[i], 255, 0, false);
            text += Format(i == 0 ? "%.1f deg, %.0f m" : " / %.1f deg, %.0f m", s.mHeading, s.mDistance);
            pass = pass && s.mHeading <= kStraightHeading &&
                   InBand(s.mDistance, kDistances[i] * 0.8f, kDistances[i] * 1.2f) && !s.mCrashed;
        }
        table.Add("key brake held from 60 / 100 / 140 mph", "0 deg, 23 / 63 / 123 m",
                  Format("< %.0f deg, +-20 %%", kStraightHeading), text, pass);
        // A wet tyre holds only the rain's share of the brakes' force, so a stop in rain is longer.
        const sStraightStop pad = StraightStop(100.0f, 180, 0, false);
        const sStraightStop wet = StraightStop(100.0f, 255, 0, true);
        const sStraightStop dry = StraightStop(100.0f, 255, 0, false);
        table.Add(
            "from 100 mph: pad brake 70 % / key brake in rain", "0 deg, 81 m / 0 deg, 69 m",
            Format("< %.0f deg; pad longer, rain 5-50 %% longer", kStraightHeading),
            Format("%.1f deg, %.0f m / %.1f deg, %.0f m", pad.mHeading, pad.mDistance, wet.mHeading, wet.mDistance),
            pad.mHeading <= kStraightHeading && wet.mHeading <= kStraightHeading &&
                InBand(pad.mDistance, dry.mDistance * 1.1f, dry.mDistance * 2.0f) &&
                InBand(wet.mDistance, dry.mDistance * 1.05f, dry.mDistance * 1.5f) && !pad.mCrashed && !wet.mCrashed);
        const sRearBrake rear = RearBrake();
        table.Add("back brake alone 2 s from 100 mph, let go", "tail slides, then straight",
                  "no crash; 1 s after: yaw < 5 deg/s, lean < 5 deg",
                  Format("%.1f deg held; %.1f deg/s, %.1f deg", rear.mHeading, rear.mYawRate, rear.mLean),
                  !rear.mCrashed && rear.mYawRate < 5.0f && rear.mLean < 5.0f);
    }

    {
        bool crashed = a.mCrashed;
        const float back = Pitch(-1.0f, crashed);
        table.Add("pitch at full throttle, tucked / back", "3 / 18 deg", "< 6 / 10-35, no crash",
                  Format("%.1f / %.1f deg", a.mMaxPitch, back),
                  a.mMaxPitch < 6.0f && InBand(back, 10.0f, 35.0f) && !crashed);
    }

    {
        bool crashed = false;
        const float track = Terminal(eSurface::Track, crashed);
        const float grass = Terminal(eSurface::Grass, crashed);
        const float gravel = Terminal(eSurface::Gravel, crashed);
        table.Add("terminal speed on grass / gravel (mph)", "101 / 45", "falling in that order",
                  Format("%.1f / %.1f (track %.1f)", grass, gravel, track),
                  track > grass && grass > gravel && gravel > 0.0f && !crashed);
    }

    {
        const float mph = Reverse();
        table.Add("reverse (mph)", "4.0", "+-0.3", Format("%.2f", -mph), InBand(-mph, 3.7f, 4.3f));
    }

    {
        int crashes = 0;
        bool broken = false;
        RandomInput(crashes, broken);
        table.Add("100 x 60 s of random digital input", "0 crashes, no NaN", "no NaN, < 10 crashes",
                  Format("%d crashes, %s", crashes, broken ? "NaN or fell through" : "no NaN"),
                  !broken && crashes < 10);
    }
    return table.mRows;
}

std::string FormatTable(const std::vector<sBenchRow>& rows)
{
    size_t widths[4] = {7, 16, 6, 8};
    for (const sBenchRow& r : rows)
    {
        widths[0] = std::max(widths[0], r.mMeasure.size());
        widths[1] = std::max(widths[1], r.mModel.size());
        widths[2] = std::max(widths[2], r.mBand.size());
        widths[3] = std::max(widths[3], r.mMeasured.size());
    }
    auto line = [&](const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                    const char* verdict) {
        return Format("%-*s | %-*s | %-*s | %-*s | %s\n", static_cast<int>(widths[0]), a.c_str(),
                      static_cast<int>(widths[1]), b.c_str(), static_cast<int>(widths[2]), c.c_str(),
                      static_cast<int>(widths[3]), d.c_str(), verdict);
    };
    std::string out = line("measure", "simplified model", "accept", "measured", "");
    for (const sBenchRow& r : rows)
        out += line(r.mMeasure, r.mModel, r.mBand, r.mMeasured, r.mPass ? "ok" : "OUT");
    return out;
}

bool AllPass(const std::vector<sBenchRow>& rows)
{
    return !rows.empty() && std::all_of(rows.begin(), rows.end(), [](const sBenchRow& r) { return r.mPass; });
}

} // namespace RideBench
