#include "tracks/track_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace
{

constexpr float kPi = 3.14159265f;
constexpr float kMinCircuitLength = 2500.0f;
constexpr float kMinStreetLength = 1500.0f;
constexpr float kMaxLength = 5000.0f;
constexpr float kMaxGrade = 0.14f; ///< Rise per metre along the lap
constexpr float kMaxBankingDegrees = 15.0f;
constexpr float kSelfClearance = 8.0f; ///< Metres between the kerbs of two passes of the lap
constexpr float kSameStretch = 80.0f;  ///< Metres along the lap within which nodes are neighbours
constexpr int kRadiusReach = 3;        ///< Nodes each way over which a corner's radius is measured
constexpr float kStraightRadius = 1.0e5f;
constexpr float kKerbRadius = 220.0f; ///< Corners tighter than this get kerbs
constexpr float kLandBlend = 110.0f;  ///< Metres beyond the walls over which the land takes over
constexpr float kLandReach = 190.0f;  ///< Metres from a node beyond which it no longer shapes the land

Vector3 Normalised(Vector3 v)
{
    v.NormaliseSafe();
    return v;
}

Vector3 Cross(const Vector3& a, const Vector3& b)
{
    Vector3 out;
    Vector3Cross(out, a, b);
    return out;
}

float Smooth(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

bool ParseFloat(const std::string& word, float& value)
{
    char* end = nullptr;
    value = std::strtof(word.c_str(), &end);
    return !word.empty() && end && *end == '\0' && std::isfinite(value);
}

/// A point of a centripetal Catmull-Rom segment from p1 to p2 at t in 0..1.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t)
{
    const auto knot = [](const Vector3& a, const Vector3& b) {
        return std::max(std::sqrt(Vector3Length(b - a)), 1.0e-3f);
    };
    const float t0 = 0.0f;
    const float t1 = t0 + knot(p0, p1);
    const float t2 = t1 + knot(p1, p2);
    const float t3 = t2 + knot(p2, p3);
    const float u = t1 + (t2 - t1) * t;
    const Vector3 a1 = p0 * ((t1 - u) / (t1 - t0)) + p1 * ((u - t0) / (t1 - t0));
    const Vector3 a2 = p1 * ((t2 - u) / (t2 - t1)) + p2 * ((u - t1) / (t2 - t1));
    const Vector3 a3 = p2 * ((t3 - u) / (t3 - t2)) + p3 * ((u - t2) / (t3 - t2));
    const Vector3 b1 = a1 * ((t2 - u) / (t2 - t0)) + a2 * ((u - t0) / (t2 - t0));
    const Vector3 b2 = a2 * ((t3 - u) / (t3 - t1)) + a3 * ((u - t1) / (t3 - t1));
    return b1 * ((t2 - u) / (t2 - t1)) + b2 * ((u - t1) / (t2 - t1));
}

/// Rolling land of a theme: a few long waves, the same for every call with the same position.
float LandWaves(const std::string& theme, float x, float z)
{
    float amplitude = 6.0f;
    if (theme == "alpine")
        amplitude = 40.0f;
    else if (theme == "desert")
        amplitude = 10.0f;
    else if (theme == "coastal")
        amplitude = 8.0f;
    else if (theme == "forest")
        amplitude = 14.0f;
    else if (theme == "city" || theme == "harbour" || theme == "oldtown")
        amplitude = 1.5f;
    const float a = std::sin(x * 0.0041f + 0.7f) * std::cos(z * 0.0037f - 1.1f);
    const float b = std::sin((x + z) * 0.0093f + 2.3f) * 0.45f;
    const float c = std::cos((x - 0.6f * z) * 0.0171f) * 0.2f;
    return amplitude * (a + b + c);
}

} // namespace

float sTrackDescription::Hint(const std::string& name, float fallback) const
{
    for (const sSceneryHint& hint : mScenery)
        if (hint.mName == name)
            return hint.mValue;
    return fallback;
}

const std::vector<std::string>& SceneryKinds()
{
    static const std::vector<std::string> kinds = {"trees", "stands", "buildings", "runoff", "gravel"};
    return kinds;
}

const std::vector<std::string>& TrackThemes()
{
    static const std::vector<std::string> themes = {"parkland", "desert", "alpine",  "coastal",
                                                    "forest",   "city",   "harbour", "oldtown"};
    return themes;
}

bool ReadTrackDescription(const std::string& source, const std::string& text, sTrackDescription& description,
                          sTrackFault& fault)
{
    description = sTrackDescription{};
    description.mSource = source;
    const size_t slash = source.find_last_of('/');
    const std::string file = slash == std::string::npos ? source : source.substr(slash + 1);
    description.mFolder = file.substr(0, file.find('.'));
    float width = 14.0f;
    bool sawTheme = false;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    const auto fail = [&](const std::string& reason) {
        fault = {number, reason};
        return false;
    };
    while (std::getline(lines, line))
    {
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword))
            continue;
        std::vector<std::string> args;
        for (std::string word; words >> word;)
            args.push_back(word);
        if (keyword == "name")
        {
            if (args.empty())
                return fail("'name' needs the track's name");
            description.mName = args[0];
            for (size_t i = 1; i < args.size(); ++i)
                description.mName += " " + args[i];
        }
        else if (keyword == "kind")
        {
            if (args.size() != 1 || (args[0] != "circuit" && args[0] != "street"))
                return fail("'kind' is 'circuit' or 'street'");
            description.mKind = args[0] == "street" ? eTrackKind::Street : eTrackKind::Circuit;
        }
        else if (keyword == "theme")
        {
            const auto& themes = TrackThemes();
            if (args.size() != 1 || std::find(themes.begin(), themes.end(), args[0]) == themes.end())
                return fail("unknown theme '" + (args.empty() ? std::string() : args[0]) + "'");
            description.mTheme = args[0];
            sawTheme = true;
        }
        else if (keyword == "width")
        {
            if (args.size() != 1 || !ParseFloat(args[0], width) || width < 10.0f || width > 24.0f)
                return fail("'width' needs metres from 10 to 24");
        }
        else if (keyword == "start")
        {
            float value = 0.0f;
            if (args.size() != 1 || !ParseFloat(args[0], value) || value < 0.0f || value != std::floor(value))
                return fail("'start' needs the number of a control point");
            description.mStartPoint = static_cast<int>(value);
        }
        else if (keyword == "scenery")
        {
            sSceneryHint hint;
            if (args.size() != 2 || !ParseFloat(args[1], hint.mValue))
                return fail("'scenery' needs a name and a number");
            const auto& kinds = SceneryKinds();
            if (std::find(kinds.begin(), kinds.end(), args[0]) == kinds.end())
                return fail("unknown scenery '" + args[0] + "'");
            hint.mName = args[0];
            description.mScenery.push_back(hint);
        }
        else if (keyword == "point")
        {
            sControlPoint point;
            point.mWidth = width;
            point.mLine = number;
            float* fields[] = {&point.mX, &point.mZ, &point.mHeight, &point.mWidth, &point.mBanking};
            if (args.size() < 3 || args.size() > 5)
                return fail("'point' needs x, z and height, then optionally width and banking");
            for (size_t i = 0; i < args.size(); ++i)
                if (!ParseFloat(args[i], *fields[i]))
                    return fail("'" + args[i] + "' is not a number");
            if (point.mWidth < 10.0f || point.mWidth > 24.0f)
                return fail("a point's width must be 10 to 24 metres");
            if (std::fabs(point.mBanking) > kMaxBankingDegrees)
                return fail("banking beyond 15 degrees");
            description.mPoints.push_back(point);
        }
        else
            return fail("unknown word '" + keyword + "'");
    }
    number = 0;
    if (!sawTheme)
        return fail("no 'theme'");
    if (description.mPoints.size() < 4)
        return fail("a track needs at least 4 control points");
    if (description.mStartPoint >= static_cast<int>(description.mPoints.size()))
        return fail("'start' names a control point that does not exist");
    if (description.mName.empty())
        description.mName = description.mFolder;
    return true;
}

bool cTrackGeometry::Build(const sTrackDescription& description, sTrackFault& fault)
{
    mDescription = description;
    mNodes.clear();
    const auto& points = mDescription.mPoints;
    const size_t n = points.size();
    if (n < 4)
    {
        fault = {0, "a track needs at least 4 control points"};
        return false;
    }
    for (size_t i = 0; i < n; ++i)
    {
        const sControlPoint& a = points[i];
        const sControlPoint& b = points[(i + 1) % n];
        if (std::hypot(a.mX - b.mX, a.mZ - b.mZ) < 5.0f)
        {
            fault = {b.mLine, "control point within 5 m of the one before"};
            return false;
        }
    }
    SampleCentreline();
    BuildFrames();
    PlaceKerbsAndRunOff();
    return true;
}

void cTrackGeometry::SampleCentreline()
{
    const auto& points = mDescription.mPoints;
    const int n = static_cast<int>(points.size());
    const int start = mDescription.mStartPoint;
    const auto at = [&](int i) -> const sControlPoint& { return points[static_cast<size_t>(((i % n) + n) % n)]; };
    const auto position = [&](int i) { return Vector3(at(i).mX, at(i).mHeight, at(i).mZ); };

    // A fine polyline first, with the width and banking carried along, then even steps over its length.
    struct sFine
    {
        Vector3 mPosition;
        float mWidth, mBanking, mDistance;
    };
    constexpr int kFineSteps = 96;
    std::vector<sFine> fine;
    fine.reserve(static_cast<size_t>(n * kFineSteps + 1));
    for (int s = 0; s < n; ++s)
    {
        const int i = start + s;
        for (int k = 0; k < kFineSteps; ++k)
        {
            const float t = static_cast<float>(k) / kFineSteps;
            const float blend = Smooth(t);
            sFine f;
            f.mPosition = CatmullRom(position(i - 1), position(i), position(i + 1), position(i + 2), t);
            f.mWidth = at(i).mWidth + (at(i + 1).mWidth - at(i).mWidth) * blend;
            f.mBanking = at(i).mBanking + (at(i + 1).mBanking - at(i).mBanking) * blend;
            f.mDistance =
                fine.empty() ? 0.0f : fine.back().mDistance + Vector3Length(f.mPosition - fine.back().mPosition);
            fine.push_back(f);
        }
    }
    sFine closing = fine.front();
    closing.mDistance = fine.back().mDistance + Vector3Length(fine.front().mPosition - fine.back().mPosition);
    fine.push_back(closing);

    mLength = closing.mDistance;
    const int count = std::max(8, static_cast<int>(std::lround(mLength / kNodeSpacing)));
    const float step = mLength / static_cast<float>(count);
    mNodes.resize(static_cast<size_t>(count));
    size_t j = 0;
    for (int i = 0; i < count; ++i)
    {
        const float d = step * static_cast<float>(i);
        while (j + 2 < fine.size() && fine[j + 1].mDistance < d)
            ++j;
        const sFine& a = fine[j];
        const sFine& b = fine[j + 1];
        const float span = b.mDistance - a.mDistance;
        const float t = span > 0.0f ? std::clamp((d - a.mDistance) / span, 0.0f, 1.0f) : 0.0f;
        sTrackNode& node = mNodes[static_cast<size_t>(i)];
        node.mPosition = a.mPosition + (b.mPosition - a.mPosition) * t;
        node.mLeftWidth = node.mRightWidth = 0.5f * (a.mWidth + (b.mWidth - a.mWidth) * t);
        node.mBanking = (a.mBanking + (b.mBanking - a.mBanking) * t) * kPi / 180.0f;
        node.mDistance = d;
    }
    // The resampled nodes are not quite evenly spaced in 3D; measure the lap along them.
    mLength = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        mNodes[static_cast<size_t>(i)].mDistance = mLength;
        mLength += Vector3Length(Node(i + 1).mPosition - Node(i).mPosition);
    }
}

void cTrackGeometry::BuildFrames()
{
    const int count = Count();
    float turning = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        sTrackNode& node = mNodes[static_cast<size_t>(i)];
        node.mForward = Normalised(Node(i + 1).mPosition - Node(i - 1).mPosition);
        // As the engine's frames have it: side = up x forward, level side (forward.z, 0, -forward.x).
        const Vector3 flatRight = Normalised(Vector3(node.mForward.z, 0.0f, -node.mForward.x));
        const Vector3 up = Normalised(Cross(node.mForward, flatRight));
        const float c = std::cos(node.mBanking), s = std::sin(node.mBanking);
        node.mRight = flatRight * c - up * s;
        node.mUp = up * c + flatRight * s;
    }
    for (int i = 0; i < count; ++i)
    {
        // Signed heading change in plan over the reach, per metre: positive turning right.
        const Vector3& a = Node(i - kRadiusReach).mForward;
        const Vector3& b = Node(i + kRadiusReach).mForward;
        const float cross = a.z * b.x - a.x * b.z;
        const float dot = a.x * b.x + a.z * b.z;
        const float angle = std::atan2(cross, dot);
        const float span = kNodeSpacing * 2.0f * kRadiusReach;
        mNodes[static_cast<size_t>(i)].mCurvature = angle / span;
        turning +=
            std::atan2(Node(i).mForward.z * Node(i + 1).mForward.x - Node(i).mForward.x * Node(i + 1).mForward.z,
                       Node(i).mForward.x * Node(i + 1).mForward.x + Node(i).mForward.z * Node(i + 1).mForward.z);
    }
    mDescription.mClockwise = turning > 0.0f;
    mBaseHeight = 0.0f;
    for (const sTrackNode& node : mNodes)
        mBaseHeight += node.mPosition.y;
    mBaseHeight /= static_cast<float>(count);
}

float cTrackGeometry::Radius(int i) const
{
    const float curvature = std::fabs(Node(i).mCurvature);
    return curvature > 1.0f / kStraightRadius ? 1.0f / curvature : kStraightRadius;
}

void cTrackGeometry::PlaceKerbsAndRunOff()
{
    const int count = Count();
    const bool street = mDescription.mKind == eTrackKind::Street;
    const float baseRunOff = mDescription.Hint("runoff", street ? 2.5f : 12.0f);
    const float trapRunOff = mDescription.Hint("gravel", street ? 2.5f : 24.0f);
    // Kerbs, spread a little before and after each corner.
    std::vector<bool> corner(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        corner[static_cast<size_t>(i)] = Radius(i) < kKerbRadius;
    constexpr int kKerbSpread = 5;
    for (int i = 0; i < count; ++i)
    {
        bool near = false;
        for (int k = -kKerbSpread; k <= kKerbSpread && !near; ++k)
            near = corner[static_cast<size_t>(Wrap(i + k))];
        sTrackNode& node = mNodes[static_cast<size_t>(i)];
        node.mKerbLeft = node.mKerbRight = near;
    }
    // Run-off: wide gravel on the outside of corners where a rider would run wide, grass elsewhere; a
    // pavement on street courses. Widths are then smoothed so the walls run without steps.
    std::vector<float> left(static_cast<size_t>(count)), right(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        sTrackNode& node = mNodes[static_cast<size_t>(i)];
        const bool tight = Radius(i) < 160.0f;
        const bool outsideLeft = node.mCurvature > 0.0f; // turning right: the left is outside
        left[static_cast<size_t>(i)] = tight && outsideLeft ? trapRunOff : baseRunOff;
        right[static_cast<size_t>(i)] = tight && !outsideLeft ? trapRunOff : baseRunOff;
    }
    const auto widen = [&](std::vector<float>& widths) {
        // Largest over a window ahead and behind, then a moving average: traps start before the corner.
        constexpr int kReach = 12;
        std::vector<float> spread(widths.size());
        for (int i = 0; i < count; ++i)
        {
            float w = 0.0f;
            for (int k = -kReach; k <= kReach; ++k)
                w = std::max(w, widths[static_cast<size_t>(Wrap(i + k))]);
            spread[static_cast<size_t>(i)] = w;
        }
        for (int i = 0; i < count; ++i)
        {
            float sum = 0.0f;
            for (int k = -kReach; k <= kReach; ++k)
                sum += spread[static_cast<size_t>(Wrap(i + k))];
            widths[static_cast<size_t>(i)] = sum / (2 * kReach + 1);
        }
    };
    widen(left);
    widen(right);
    for (int i = 0; i < count; ++i)
    {
        sTrackNode& node = mNodes[static_cast<size_t>(i)];
        node.mRunOffLeft = left[static_cast<size_t>(i)];
        node.mRunOffRight = right[static_cast<size_t>(i)];
        const bool trapLeft = node.mRunOffLeft > baseRunOff + 2.0f;
        const bool trapRight = node.mRunOffRight > baseRunOff + 2.0f;
        node.mRunOffSurfaceLeft = street ? eSurface::Concrete : (trapLeft ? eSurface::Gravel : eSurface::Grass);
        node.mRunOffSurfaceRight = street ? eSurface::Concrete : (trapRight ? eSurface::Gravel : eSurface::Grass);
    }
    BuildNodeGrid();
    // Walls must not fold over on the inside of a corner nor meet those of another pass of the lap.
    std::vector<float> limitLeft(static_cast<size_t>(count), 1.0e9f), limitRight(static_cast<size_t>(count), 1.0e9f);
    for (int i = 0; i < count; ++i)
    {
        const sTrackNode& node = Node(i);
        const float kerbs = (node.mKerbLeft ? kKerbWidth : 0.0f);
        const float inner = Radius(i) - kerbs - 0.5f * (node.mLeftWidth + node.mRightWidth) - 4.0f;
        if (node.mCurvature > 0.0f)
            limitRight[static_cast<size_t>(i)] = std::max(1.0f, inner * 0.8f);
        else if (node.mCurvature < 0.0f)
            limitLeft[static_cast<size_t>(i)] = std::max(1.0f, inner * 0.8f);
        const float reach = 2.0f * (trapRunOff + 30.0f);
        const int cx0 = static_cast<int>((node.mPosition.x - reach - mMinX) / mGridCell);
        const int cx1 = static_cast<int>((node.mPosition.x + reach - mMinX) / mGridCell);
        const int cz0 = static_cast<int>((node.mPosition.z - reach - mMinZ) / mGridCell);
        const int cz1 = static_cast<int>((node.mPosition.z + reach - mMinZ) / mGridCell);
        for (int cz = std::max(0, cz0); cz <= std::min(mGridDepth - 1, cz1); ++cz)
            for (int cx = std::max(0, cx0); cx <= std::min(mGridWidth - 1, cx1); ++cx)
                for (int j : mGrid[static_cast<size_t>(cz * mGridWidth + cx)])
                {
                    float along = std::fabs(Node(j).mDistance - node.mDistance);
                    along = std::min(along, mLength - along);
                    if (along < kSameStretch + reach)
                        continue;
                    const Vector3 d = Node(j).mPosition - node.mPosition;
                    const float flat = std::hypot(d.x, d.z);
                    const float gap = flat - Node(j).mLeftWidth - node.mLeftWidth - 4.0f * kKerbWidth;
                    const float share = std::max(1.0f, 0.5f * gap - kWallThickness - 1.0f);
                    const float side = d.x * node.mRight.x + d.z * node.mRight.z;
                    float& limit = side > 0.0f ? limitRight[static_cast<size_t>(i)] : limitLeft[static_cast<size_t>(i)];
                    limit = std::min(limit, share);
                }
    }
    // The limits are smoothed as minima, so a wall bends in before the narrow place and not at it.
    const auto narrow = [&](std::vector<float>& limits, bool rightSide) {
        constexpr int kReach = 8;
        for (int i = 0; i < count; ++i)
        {
            float w = 1.0e9f;
            for (int k = -kReach; k <= kReach; ++k)
                w = std::min(w, limits[static_cast<size_t>(Wrap(i + k))] + 0.6f * std::abs(k));
            sTrackNode& node = mNodes[static_cast<size_t>(i)];
            float& runOff = rightSide ? node.mRunOffRight : node.mRunOffLeft;
            runOff = std::min(runOff, w);
        }
    };
    narrow(limitLeft, false);
    narrow(limitRight, true);
    BuildNodeGrid();
}

void cTrackGeometry::BuildNodeGrid()
{
    mMinX = mMinZ = 1.0e30f;
    mMaxX = mMaxZ = -1.0e30f;
    for (int i = 0; i < Count(); ++i)
        for (const Vector3& p : {WallFootLeft(i), WallFootRight(i)})
        {
            mMinX = std::min(mMinX, p.x);
            mMaxX = std::max(mMaxX, p.x);
            mMinZ = std::min(mMinZ, p.z);
            mMaxZ = std::max(mMaxZ, p.z);
        }
    mGridWidth = static_cast<int>((mMaxX - mMinX) / mGridCell) + 1;
    mGridDepth = static_cast<int>((mMaxZ - mMinZ) / mGridCell) + 1;
    mGrid.assign(static_cast<size_t>(mGridWidth * mGridDepth), {});
    for (int i = 0; i < Count(); ++i)
    {
        const Vector3& p = Node(i).mPosition;
        const int cx = static_cast<int>((p.x - mMinX) / mGridCell);
        const int cz = static_cast<int>((p.z - mMinZ) / mGridCell);
        mGrid[static_cast<size_t>(cz * mGridWidth + cx)].push_back(i);
    }
}

Vector3 cTrackGeometry::WallFootLeft(int i) const
{
    const sTrackNode& node = Node(i);
    const float kerb = node.mKerbLeft ? kKerbWidth : 0.0f;
    Vector3 edge = node.Across(-node.mLeftWidth);
    const Vector3 flat = Normalised(Vector3(node.mRight.x, 0.0f, node.mRight.z));
    return edge - flat * (kerb + node.mRunOffLeft);
}

Vector3 cTrackGeometry::WallFootRight(int i) const
{
    const sTrackNode& node = Node(i);
    const float kerb = node.mKerbRight ? kKerbWidth : 0.0f;
    Vector3 edge = node.Across(node.mRightWidth);
    const Vector3 flat = Normalised(Vector3(node.mRight.x, 0.0f, node.mRight.z));
    return edge + flat * (kerb + node.mRunOffRight);
}

int cTrackGeometry::NearestNode(float x, float z, float* lateral) const
{
    int best = -1;
    float bestDistance = 0.0f;
    const auto consider = [&](int i) {
        const Vector3& p = Node(i).mPosition;
        const float d = (p.x - x) * (p.x - x) + (p.z - z) * (p.z - z);
        if (best < 0 || d < bestDistance)
            best = i, bestDistance = d;
    };
    const int cx = static_cast<int>(std::floor((x - mMinX) / mGridCell));
    const int cz = static_cast<int>(std::floor((z - mMinZ) / mGridCell));
    const auto visit = [&](int gx, int gz) {
        if (gx >= 0 && gz >= 0 && gx < mGridWidth && gz < mGridDepth)
            for (int i : mGrid[static_cast<size_t>(gz * mGridWidth + gx)])
                consider(i);
    };
    // Rings of cells outwards from the first that reaches the grid; a node found may still be beaten
    // by one in the next ring, whose cells lie at least a ring's width further out.
    const int outside = std::max({0, -cx, cx - (mGridWidth - 1), -cz, cz - (mGridDepth - 1)});
    for (int ring = outside; ring <= outside + std::max(mGridWidth, mGridDepth); ++ring)
    {
        for (int gz = std::max(cz - ring, 0); gz <= std::min(cz + ring, mGridDepth - 1); ++gz)
        {
            if (gz == cz - ring || gz == cz + ring)
                for (int gx = std::max(cx - ring, 0); gx <= std::min(cx + ring, mGridWidth - 1); ++gx)
                    visit(gx, gz);
            else
            {
                visit(cx - ring, gz);
                if (ring > 0)
                    visit(cx + ring, gz);
            }
        }
        if (best >= 0 && std::sqrt(bestDistance) < static_cast<float>(ring) * mGridCell)
            break;
    }
    if (best < 0)
        best = 0;
    if (lateral)
    {
        const sTrackNode& node = Node(best);
        const Vector3 flat = Normalised(Vector3(node.mRight.x, 0.0f, node.mRight.z));
        *lateral = (x - node.mPosition.x) * flat.x + (z - node.mPosition.z) * flat.z;
    }
    return best;
}

float cTrackGeometry::TerrainHeight(float x, float z) const
{
    const float land = mBaseHeight + LandWaves(mDescription.mTheme, x, z) - 1.0f;
    // Each node near the point pulls the ground towards its own edge height, fully inside its walls.
    float weightSum = 0.0f, heightSum = 0.0f, strongest = 0.0f;
    const int cx0 = static_cast<int>(std::floor((x - kLandReach - mMinX) / mGridCell));
    const int cx1 = static_cast<int>(std::floor((x + kLandReach - mMinX) / mGridCell));
    const int cz0 = static_cast<int>(std::floor((z - kLandReach - mMinZ) / mGridCell));
    const int cz1 = static_cast<int>(std::floor((z + kLandReach - mMinZ) / mGridCell));
    for (int cz = std::max(0, cz0); cz <= std::min(mGridDepth - 1, cz1); ++cz)
        for (int cx = std::max(0, cx0); cx <= std::min(mGridWidth - 1, cx1); ++cx)
            for (int i : mGrid[static_cast<size_t>(cz * mGridWidth + cx)])
            {
                const sTrackNode& node = Node(i);
                const float dx = x - node.mPosition.x, dz = z - node.mPosition.z;
                const float along = dx * node.mForward.x + dz * node.mForward.z;
                if (std::fabs(along) > 3.0f * kNodeSpacing)
                    continue;
                const Vector3 flat = Normalised(Vector3(node.mRight.x, 0.0f, node.mRight.z));
                const float lateral = dx * flat.x + dz * flat.z;
                const bool right = lateral > 0.0f;
                const float edge = right ? node.mRightWidth : node.mLeftWidth;
                const float kerb = (right ? node.mKerbRight : node.mKerbLeft) ? kKerbWidth : 0.0f;
                const float wall = edge + kerb + (right ? node.mRunOffRight : node.mRunOffLeft);
                const float beyond = std::fabs(lateral) - wall - kWallThickness;
                if (beyond > kLandBlend)
                    continue;
                const float edgeHeight = node.Across(right ? edge : -edge).y;
                const float weight = 1.0f - Smooth(beyond / kLandBlend);
                const float closeness = 1.0f / (1.0f + std::fabs(along) + std::max(0.0f, beyond));
                weightSum += closeness * weight;
                heightSum += closeness * weight * edgeHeight;
                strongest = std::max(strongest, weight);
            }
    if (weightSum <= 0.0f)
        return land;
    const float road = heightSum / weightSum;
    return land + (road - land) * strongest;
}

bool cTrackGeometry::Validate(sTrackFault& fault) const
{
    const auto& points = mDescription.mPoints;
    // The control point nearest a node, to name its line in a fault.
    const auto lineNear = [&](int i) {
        const Vector3& p = Node(i).mPosition;
        int best = 0;
        float bestDistance = 1.0e30f;
        for (const sControlPoint& c : points)
        {
            const float d = std::hypot(c.mX - p.x, c.mZ - p.z);
            if (d < bestDistance)
                bestDistance = d, best = c.mLine;
        }
        return best;
    };
    const bool street = mDescription.mKind == eTrackKind::Street;
    const float minLength = street ? kMinStreetLength : kMinCircuitLength;
    char text[160];
    if (mLength < minLength || mLength > kMaxLength)
    {
        std::snprintf(text, sizeof(text), "lap of %.0f m; a %s must be %.0f to %.0f m", mLength,
                      street ? "street course" : "circuit", minLength, kMaxLength);
        fault = {0, text};
        return false;
    }
    for (int i = 0; i < Count(); ++i)
        if (Radius(i) < kMinRadius)
        {
            std::snprintf(text, sizeof(text), "corner of radius %.1f m is too tight (at least %.0f m)", Radius(i),
                          kMinRadius);
            fault = {lineNear(i), text};
            return false;
        }
    for (int i = 0; i < Count(); ++i)
    {
        const float rise = Node(i + 1).mPosition.y - Node(i).mPosition.y;
        const float run =
            std::hypot(Node(i + 1).mPosition.x - Node(i).mPosition.x, Node(i + 1).mPosition.z - Node(i).mPosition.z);
        if (run <= 0.0f || std::fabs(rise / run) > kMaxGrade)
        {
            std::snprintf(text, sizeof(text), "grade of %.0f%% is too steep (at most %.0f%%)",
                          run > 0.0f ? 100.0f * std::fabs(rise / run) : 100.0f, 100.0f * kMaxGrade);
            fault = {lineNear(i), text};
            return false;
        }
    }
    // Every pair of nodes far apart along the lap must be clear of each other in plan.
    const auto crosses = [&](int i, int j) {
        const Vector3 &a = Node(i).mPosition, &b = Node(i + 1).mPosition;
        const Vector3 &c = Node(j).mPosition, &d = Node(j + 1).mPosition;
        const auto side = [](const Vector3& p, const Vector3& q, const Vector3& r) {
            return (q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x);
        };
        return side(a, b, c) * side(a, b, d) <= 0.0f && side(c, d, a) * side(c, d, b) <= 0.0f;
    };
    // A crossing is reported as such, before any near pass, wherever the two lie round the lap.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < Count(); ++i)
        {
            const sTrackNode& a = Node(i);
            // Only nodes in the cells round this one can be near enough to matter (cells of 32 m,
            // clearances under 40 m).
            const int cx = static_cast<int>((a.mPosition.x - mMinX) / mGridCell);
            const int cz = static_cast<int>((a.mPosition.z - mMinZ) / mGridCell);
            std::vector<int> near;
            for (int gz = std::max(0, cz - 2); gz <= std::min(mGridDepth - 1, cz + 2); ++gz)
                for (int gx = std::max(0, cx - 2); gx <= std::min(mGridWidth - 1, cx + 2); ++gx)
                    for (int j : mGrid[static_cast<size_t>(gz * mGridWidth + gx)])
                        if (j > i)
                            near.push_back(j);
            std::sort(near.begin(), near.end());
            for (int j : near)
            {
                const sTrackNode& b = Node(j);
                float along = b.mDistance - a.mDistance;
                along = std::min(along, mLength - along);
                if (along < kSameStretch)
                    continue;
                const float flat = std::hypot(a.mPosition.x - b.mPosition.x, a.mPosition.z - b.mPosition.z);
                if (pass == 0 && flat < 3.0f * kNodeSpacing && crosses(i, j))
                {
                    std::snprintf(text, sizeof(text), "the track crosses itself (%.0f m and %.0f m round the lap)",
                                  a.mDistance, b.mDistance);
                    fault = {lineNear(i), text};
                    return false;
                }
                const float needed = a.mLeftWidth + b.mLeftWidth + 2.0f * kKerbWidth + kSelfClearance;
                if (pass == 1 && flat < needed)
                {
                    std::snprintf(text, sizeof(text), "the track runs within %.1f m of itself", flat);
                    fault = {lineNear(i), text};
                    return false;
                }
            }
        }
    return true;
}

bool MakeTrackGeometry(const std::string& source, const std::string& text, cTrackGeometry& geometry, sTrackFault& fault)
{
    sTrackDescription description;
    if (!ReadTrackDescription(source, text, description, fault))
        return false;
    return geometry.Build(description, fault) && geometry.Validate(fault);
}
