#include "ride_bench.h"
#include "ride_measures.h"
#include "ride_scene.h"

#include "race/custom_livery/parts_catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace RideBench
{
namespace
{

constexpr int32_t kStreet = 1; ///< The catalogue's game type of the street class

/// The figures a part can move: one for each of the garage's four bars.
struct sPartFigures
{
    float mTo100 = 0.0f;    ///< Seconds from rest to 100 mph
    float mPull = 0.0f;     ///< Seconds from 100 to 150 mph, where the engine and not the grip sets the pace
    float mTurnIn = 0.0f;   ///< Seconds from upright to 90 % of the full lean at 60 mph
    float mTopKmh = 0.0f;   ///< After a minute flat out, tucked
    float mStop100 = 0.0f;  ///< Metres from 100 mph
    float mRadius60 = 0.0f; ///< Metres at full lean, 60 mph
    float mRadius100 = 0.0f;
};

sRideUpgrades UpgradesOf(const PartModifiers& sums)
{
    const auto at = [&sums](ePartModifier m) { return std::clamp(sums[size_t(m)], -100, 100); };
    sRideUpgrades u;
    // Top speed drives the throttle and acceleration the transmission, as the race hands them over.
    u.mThrottle = at(ePartModifier::Speed);
    u.mTransmission = at(ePartModifier::Acceleration);
    u.mCornering = at(ePartModifier::Cornering);
    u.mBraking = at(ePartModifier::Braking);
    u.mWheelie = at(ePartModifier::Wheelie);
    u.mExitWiggle = at(ePartModifier::ExitWiggle);
    u.mPowerSlide = at(ePartModifier::PowerSlide);
    u.mFishTail = at(ePartModifier::BrakeFishtail);
    return u;
}

sPartFigures MeasureAll()
{
    sPartFigures f;
    const sAcceleration a = Accelerate();
    f.mTo100 = a.mTimes[1];
    f.mPull = a.mTimes[2] - a.mTimes[1];
    float expected = 0.0f, speedometer = 0.0f;
    f.mTopKmh = TopSpeed(1.0f, 0.0f, expected, speedometer);
    f.mStop100 = Stop(100.0f, eControllerKind::Human).mDistance;
    const sCorner at60 = Corner(60.0f);
    f.mRadius60 = at60.mRadius;
    f.mTurnIn = at60.mToLean;
    f.mRadius100 = Corner(100.0f).mRadius;
    return f;
}

/// The figure of the bar a modifier moves. Off the line the bike is held by its grip and its wheelies, so
/// acceleration shows in the pull above 100 mph; cornering shows in the radius at full lean.
float OwnFigureOf(const sPartFigures& f, ePartModifier m)
{
    switch (m)
    {
    case ePartModifier::Acceleration: return f.mPull;
    case ePartModifier::Speed: return f.mTopKmh;
    case ePartModifier::Braking: return f.mStop100;
    default: return f.mRadius60;
    }
}

/// The one of the four bars' modifiers that a part raises most: the figure it is bought for.
ePartModifier OwnFigure(const PartModifiers& modifiers)
{
    ePartModifier best = ePartModifier::Acceleration;
    for (ePartModifier m : {ePartModifier::Braking, ePartModifier::Cornering, ePartModifier::Speed})
        if (modifiers[size_t(m)] > modifiers[size_t(best)])
            best = m;
    return best;
}

/// How much better a figure got, as a share of the stock one: times, distances and radii shrink.
float Gain(ePartModifier m, float stock, float upgraded)
{
    if (!(stock > 0.0f))
        return 0.0f;
    return m == ePartModifier::Speed ? upgraded / stock - 1.0f : 1.0f - upgraded / stock;
}

const char* FigureName(ePartModifier m)
{
    switch (m)
    {
    case ePartModifier::Acceleration: return "100-150 mph (s)";
    case ePartModifier::Speed: return "top speed (km/h)";
    case ePartModifier::Braking: return "stop from 100 mph (m)";
    default: return "radius at full lean at 60 mph (m)";
    }
}

/// Per modifier, the best (or worst) part of every category added up: the bound the data builder keeps.
PartModifiers FullSet(const cPartsCatalogue& catalogue, bool best)
{
    PartModifiers sums{};
    for (int32_t category : catalogue.Node(catalogue.Root(kStreet)).mChildren)
    {
        PartModifiers pick{};
        for (int32_t child : catalogue.Node(category).mChildren)
            for (size_t m = 0; m < kPartModifiers; ++m)
                pick[m] = best ? std::max(pick[m], catalogue.Node(child).mModifiers[m])
                               : std::min(pick[m], catalogue.Node(child).mModifiers[m]);
        for (size_t m = 0; m < kPartModifiers; ++m)
            sums[m] += pick[m];
    }
    return sums;
}

/// A category's dearest part: its strongest upgrade.
int32_t BestPart(const cPartsCatalogue& catalogue, int32_t category)
{
    int32_t best = -1;
    for (int32_t child : catalogue.Node(category).mChildren)
        if (catalogue.Node(child).mIsPart && (best < 0 || catalogue.Node(child).mCost > catalogue.Node(best).mCost))
            best = child;
    return best;
}

void AddFullSetRow(std::vector<sBenchRow>& rows, const char* name, const sPartFigures& stock, const PartModifiers& sums)
{
    SetRideUpgrades(UpgradesOf(sums));
    const sPartFigures f = MeasureAll();
    int crashes = 0;
    bool broken = false;
    RandomInput(crashes, broken);
    SetRideUpgrades({});
    const auto within = [](float value, float stockValue, float share) {
        return InBand(value, stockValue * (1.0f - share), stockValue * (1.0f + share));
    };
    const bool pass = f.mTopKmh <= stock.mTopKmh * 1.15f && InBand(f.mStop100, 45.0f, 80.0f) &&
                      within(f.mRadius60, stock.mRadius60, 0.25f) && within(f.mRadius100, stock.mRadius100, 0.25f) &&
                      !broken && crashes == 0;
    char measured[200];
    std::snprintf(measured, sizeof measured, "%.1f km/h, %.1f m, %.1f / %.1f m, %d crashes%s (0-100 %.2f s)", f.mTopKmh,
                  f.mStop100, f.mRadius60, f.mRadius100, crashes, broken ? ", NaN" : "", f.mTo100);
    char model[64];
    std::snprintf(model, sizeof model, "sums %d %d %d %d", sums[0], sums[1], sums[2], sums[3]);
    rows.push_back({std::string("parts: ") + name + ": top, stop 100, radius 60 / 100, random input", model,
                    "<= +15 %, 45-80 m, +-25 %, no NaN, no crash", measured, pass});
}

} // namespace

bool AddPartRows(const std::string& catalogueFile, std::vector<sBenchRow>& rows, std::string& error)
{
    std::ifstream in(catalogueFile, std::ios::binary);
    if (!in)
    {
        error = catalogueFile + ": cannot be opened";
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    cPartsCatalogue catalogue;
    int line = 0;
    std::string reason;
    if (!catalogue.Parse(text, line, reason) || catalogue.Root(kStreet) < 0)
    {
        error = catalogueFile + ":" + std::to_string(line) + ": " + (reason.empty() ? "no street parts" : reason);
        return false;
    }

    SetRideUpgrades({});
    const sPartFigures stock = MeasureAll();
    char text0[160];
    std::snprintf(text0, sizeof text0, "%.2f / %.2f s, %.1f km/h, %.1f m, %.2f s, %.1f / %.1f m", stock.mTo100,
                  stock.mPull, stock.mTopKmh, stock.mStop100, stock.mTurnIn, stock.mRadius60, stock.mRadius100);
    rows.push_back({"parts: stock street bike: 0-100 / 100-150, top, stop 100, to lean, radius 60 / 100",
                    "the bench's own", "measured", text0, stock.mTo100 > 0.0f && stock.mPull > 0.0f});

    for (int32_t category : catalogue.Node(catalogue.Root(kStreet)).mChildren)
    {
        const int32_t part = BestPart(catalogue, category);
        if (part < 0)
            continue;
        const sPartNode& node = catalogue.Node(part);
        const ePartModifier own = OwnFigure(node.mModifiers);
        SetRideUpgrades(UpgradesOf(node.mModifiers));
        const float figure = OwnFigureOf(MeasureAll(), own);
        SetRideUpgrades({});
        const float gain = Gain(own, OwnFigureOf(stock, own), figure);
        char measured[120];
        std::snprintf(measured, sizeof measured, "%.2f (%+.1f %%)", figure, gain * 100.0f);
        rows.push_back({"parts: " + node.mName + " alone: " + FigureName(own),
                        std::to_string(node.mModifiers[size_t(own)]) + " % of the headroom", "better by >= 1 %",
                        measured, gain >= 0.01f});
    }

    AddFullSetRow(rows, "every best part", stock, FullSet(catalogue, true));
    AddFullSetRow(rows, "every worst part", stock, FullSet(catalogue, false));
    return true;
}

} // namespace RideBench
