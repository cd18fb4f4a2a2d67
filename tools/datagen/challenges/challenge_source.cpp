#include "challenges/challenge_source.h"

#include "game/challenge/challenge_files.h"
#include "trackart/shapes.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace
{

constexpr float kBoxHalfHeight = 3.0f;
constexpr float kBoxWidthMargin = 1.5f; ///< Metres past the road's edge that a default box reaches
constexpr size_t kKindNameBytes = 128;  ///< A kind name in the trackside objects' placement file
constexpr float kKerbInset = 1.0f;      ///< Metres inside the road's edge of a box at a kerb

struct sRoadPoint
{
    Vector3 mCentre;
    Vector3 mForward; ///< Unit, level
    Vector3 mRight;   ///< Unit, level
    float mHalfWidth = 0.0f;
};

float LapLength(const cTrackGeometry& track)
{
    const sTrackNode& last = track.Node(track.Count() - 1);
    const sTrackNode& first = track.Node(0);
    return last.mDistance + TrackArt::Length3(first.mPosition - last.mPosition);
}

sRoadPoint RoadAt(const cTrackGeometry& track, float distance)
{
    const float lap = LapLength(track);
    distance = std::fmod(std::fmod(distance, lap) + lap, lap);
    int i = 0;
    while (i + 1 < track.Count() && track.Node(i + 1).mDistance < distance)
        ++i;
    const sTrackNode& a = track.Node(i);
    const sTrackNode& b = track.Node(i + 1);
    const float end = i + 1 < track.Count() ? b.mDistance : lap;
    const float span = end > a.mDistance ? end - a.mDistance : 1.0f;
    const float t = std::fmin(std::fmax((distance - a.mDistance) / span, 0.0f), 1.0f);
    sRoadPoint p;
    p.mCentre = a.mPosition + (b.mPosition - a.mPosition) * t;
    p.mForward = TrackArt::Unit(Vector3(a.mForward.x, 0.0f, a.mForward.z));
    p.mRight = TrackArt::Unit(Vector3(a.mRight.x, 0.0f, a.mRight.z));
    p.mHalfWidth = std::fmin(a.mLeftWidth, a.mRightWidth);
    return p;
}

/// The corner that ends the longest straight between two corners of the lap, counted from 1.
int LongestStraightEnd(const sTrackBuild& track)
{
    int best = 1;
    float longest = -1.0f;
    for (size_t k = 1; k < track.mCorners.size(); ++k)
    {
        const float gap = track.mGeometry.Node(track.mCorners[k].mStart).mDistance -
                          track.mGeometry.Node(track.mCorners[k - 1].mEnd).mDistance;
        if (gap > longest)
            longest = gap, best = int(k) + 1;
    }
    return best;
}

/// The tightest corner of the lap, counted from 1.
int TightestCorner(const sTrackBuild& track)
{
    int best = 1;
    for (size_t k = 0; k < track.mCorners.size(); ++k)
        if (std::fabs(track.mCorners[k].mTurn) > std::fabs(track.mCorners[size_t(best - 1)].mTurn))
            best = int(k) + 1;
    return best;
}

/// "120", "c3.apex", "c2.end+15"; "s.start" and "s.end" are the ends of the longest straight, "h.apex" and
/// the like the tightest corner's. corner: the corner the position names, 0 for none.
bool ResolvePosition(const std::string& word, const sTrackBuild& track, float& at, int& corner, std::string& reason)
{
    corner = 0;
    if (word.empty())
    {
        reason = "a position is missing";
        return false;
    }
    if (word[0] != 'c' && word[0] != 's' && word[0] != 'h')
    {
        char* end = nullptr;
        at = std::strtof(word.c_str(), &end);
        if (*end != '\0')
        {
            reason = "'" + word + "' is not a position";
            return false;
        }
        return true;
    }
    const size_t dot = word.find('.');
    if (dot == std::string::npos || track.mCorners.size() < 2)
    {
        reason = "'" + word + "' is not a position";
        return false;
    }
    std::string rest = word.substr(dot + 1);
    float offset = 0.0f;
    if (const size_t sign = rest.find_first_of("+-"); sign != std::string::npos)
    {
        offset = std::strtof(rest.c_str() + sign, nullptr);
        rest = rest.substr(0, sign);
    }
    if (word[0] == 's')
    {
        const int next = LongestStraightEnd(track);
        if (rest != "start" && rest != "end")
        {
            reason = "'" + word + "': a straight has a start and an end";
            return false;
        }
        const sTrackCorner& c = track.mCorners[size_t(rest == "start" ? next - 2 : next - 1)];
        at = track.mGeometry.Node(rest == "start" ? c.mEnd : c.mStart).mDistance + offset;
        return true;
    }
    corner = word[0] == 'h' ? TightestCorner(track) : std::atoi(word.substr(1, dot - 1).c_str());
    if (corner < 1 || size_t(corner) > track.mCorners.size())
    {
        reason = "'" + word + "' names no corner of the lap (it has " + std::to_string(track.mCorners.size()) + ")";
        return false;
    }
    const sTrackCorner& c = track.mCorners[size_t(corner - 1)];
    int node = 0;
    if (rest == "start")
        node = c.mStart;
    else if (rest == "apex")
        node = c.mApex;
    else if (rest == "end")
        node = c.mEnd;
    else
    {
        reason = "'" + word + "': a corner has a start, an apex and an end";
        return false;
    }
    at = track.mGeometry.Node(node).mDistance + offset;
    return true;
}

bool Fail(sChallengeFault& fault, int line, const std::string& reason)
{
    fault = {line, reason};
    return false;
}

void PutFloat(cByteWriter& out, float v)
{
    out.Float(v);
}

void PutText(cByteWriter& out, const std::string& text)
{
    out.Text(text);
    out.Bytes().push_back(0);
}

void PutPlace(cByteWriter& out, const Vector3& position, const Vector3& forward)
{
    out.Vector(position);
    out.Vector(forward);
}

} // namespace

bool ParseChallengeSource(const std::string& text, sChallengeSource& source,
                          const sTrackBuild* (*trackOf)(const std::string& key, void* context), void* context,
                          sChallengeFault& fault)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    const sTrackBuild* track = nullptr;
    while (std::getline(lines, line))
    {
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb))
            continue;
        std::string reason;
        if (verb == "track")
        {
            words >> source.mTrack;
            track = trackOf(source.mTrack, context);
            if (!track)
                return Fail(fault, number, "no circuit '" + source.mTrack + "'");
            continue;
        }
        if (verb == "set")
        {
            std::string rest;
            std::getline(words, rest);
            const size_t start = rest.find_first_not_of(' ');
            if (start == std::string::npos || rest.find('=') == std::string::npos)
                return Fail(fault, number, "a setting is 'set PATH = VALUE'");
            source.mSettings.push_back(rest.substr(start));
            continue;
        }
        if (!track)
            return Fail(fault, number, "the track comes before any position");
        if (verb == "start" || verb == "cone")
        {
            std::string at;
            sChallengeSourceSpot spot;
            words >> at >> spot.mAcross;
            int corner = 0;
            if (!ResolvePosition(at, *track, spot.mAt, corner, reason))
                return Fail(fault, number, reason);
            (verb == "start" ? source.mStarts : source.mCones).push_back(spot);
            continue;
        }
        if (verb != "box")
            return Fail(fault, number, "unknown statement '" + verb + "'");
        sChallengeSourceBox box;
        box.mLine = number;
        std::string at;
        words >> box.mKind >> at;
        eBoxKind kind;
        if (!BoxKindFromName(box.mKind, kind))
            return Fail(fault, number, "unknown box kind '" + box.mKind + "'");
        int corner = 0;
        if (!ResolvePosition(at, *track, box.mAt, corner, reason))
            return Fail(fault, number, reason);
        std::string word;
        while (words >> word)
        {
            // The kerb on the inside or the outside of the corner the box is placed by, just on the road.
            if (word == "inside" || word == "outside")
            {
                if (corner == 0)
                    return Fail(fault, number, "'" + word + "' needs a box placed by a corner");
                const sTrackCorner& c = track->mCorners[size_t(corner - 1)];
                const sRoadPoint road = RoadAt(track->mGeometry, box.mAt);
                const float side = (c.mTurn > 0.0f) == (word == "inside") ? 1.0f : -1.0f;
                box.mAcross = side * (road.mHalfWidth - kKerbInset);
                continue;
            }
            if (word == "across" || word == "len" || word == "width")
            {
                float value = 0.0f;
                if (!(words >> value))
                    return Fail(fault, number, "'" + word + "' needs a number");
                (word == "across" ? box.mAcross : word == "len" ? box.mHalfLength : box.mHalfWidth) = value;
                continue;
            }
            const size_t equals = word.find('=');
            if (equals == std::string::npos)
                return Fail(fault, number, "'" + word + "' is neither an option nor KEY=VALUE");
            std::string key = word.substr(0, equals), value = word.substr(equals + 1);
            if (key.size() > kMaxBoxPropertyLength || value.size() > kMaxBoxPropertyLength)
                return Fail(fault, number, "property '" + key + "' is over 15 characters");
            box.mProperties.emplace_back(std::move(key), std::move(value));
        }
        // Every box shows the arrow of its own index.
        box.mProperties.emplace_back("arrow", std::to_string(source.mBoxes.size()));
        if (box.mProperties.size() > size_t(kMaxBoxProperties))
            return Fail(fault, number, "more than 16 properties");
        source.mBoxes.push_back(std::move(box));
    }
    if (!track)
        return Fail(fault, number, "no track");
    if (source.mStarts.empty())
        return Fail(fault, number, "no start point");
    return true;
}

bool WriteChallengeFiles(const sChallengeSource& source, const sTrackBuild& track, sChallengeFiles& files,
                         sChallengeFault& fault)
{
    const cTrackGeometry& geometry = track.mGeometry;
    std::string cfg = "# Made by the data builder from the challenge's source.\n";
    for (const std::string& line : source.mSettings)
        cfg += line + "\n";
    files.mGameCfg.assign(cfg.begin(), cfg.end());

    struct sPlaced
    {
        Vector3 mCentre, mForward;
    };
    std::vector<sPlaced> placed;
    cByteWriter boxes;
    boxes.U32(0);
    boxes.U32(0);
    boxes.U32(uint32_t(source.mBoxes.size()));
    float previous = -1.0e9f;
    for (const sChallengeSourceBox& box : source.mBoxes)
    {
        if (box.mAt <= previous)
            return Fail(fault, box.mLine, "the box comes before the one above it along the lap");
        previous = box.mAt;
        const sRoadPoint road = RoadAt(geometry, box.mAt);
        if (std::fabs(box.mAcross) > road.mHalfWidth)
            return Fail(fault, box.mLine, "the box's centre is off the road");
        const Vector3 centre = road.mCentre + road.mRight * box.mAcross;
        const float halfWidth = box.mHalfWidth > 0.0f ? box.mHalfWidth : road.mHalfWidth + kBoxWidthMargin;
        PutText(boxes, box.mKind);
        boxes.U32(uint32_t(box.mProperties.size()));
        for (const auto& [key, value] : box.mProperties)
        {
            PutText(boxes, key);
            PutText(boxes, value);
        }
        for (const Vector3& v : {centre, Vector3(halfWidth, kBoxHalfHeight, box.mHalfLength), road.mForward})
        {
            boxes.Vector(v);
            PutFloat(boxes, 0.0f);
        }
        boxes.U32(0);
        placed.push_back({centre, road.mForward});
    }
    files.mBoxes = std::move(boxes.Bytes());

    // One arrow over each box, pointing down at it; a U-turn where the course turns back after it.
    cByteWriter arrows;
    arrows.U32(uint32_t(placed.size()));
    for (size_t i = 0; i < placed.size(); ++i)
    {
        const char* picture = "down";
        if (i + 1 < placed.size() && Vector3Dot(placed[i + 1].mForward, placed[i].mForward) < -0.3f)
            picture = "uturn";
        arrows.Vector(placed[i].mCentre);
        PutFloat(arrows, 0.0f);
        PutText(arrows, picture);
        arrows.U32(uint32_t(i));
    }
    files.mArrows = std::move(arrows.Bytes());

    // The start points, the same both ways round, and the first one again for the pit-lane starts.
    cByteWriter start;
    for (int pass = 0; pass < 2; ++pass)
    {
        start.I32(int32_t(source.mStarts.size()));
        for (const sChallengeSourceSpot& spot : source.mStarts)
        {
            const sRoadPoint road = RoadAt(geometry, spot.mAt);
            PutPlace(start, road.mCentre + road.mRight * spot.mAcross, road.mForward);
        }
    }
    const sRoadPoint first = RoadAt(geometry, source.mStarts[0].mAt);
    PutPlace(start, first.mCentre, first.mForward);
    PutPlace(start, first.mCentre, first.mForward);
    files.mStart = std::move(start.Bytes());

    // The challenge's own trackside objects; without cones, none.
    cByteWriter instances;
    instances.U32(1);
    char name[kKindNameBytes] = {};
    std::strncpy(name, "cone", sizeof name - 1);
    for (const char c : name)
        instances.Bytes().push_back(uint8_t(c));
    instances.U32(uint32_t(source.mCones.size()));
    for (const sChallengeSourceSpot& cone : source.mCones)
    {
        const sRoadPoint road = RoadAt(geometry, cone.mAt);
        const Vector3 at = road.mCentre + road.mRight * cone.mAcross + Vector3(0.0f, 0.2f, 0.0f);
        const float yaw = std::atan2(-road.mRight.z, road.mRight.x);
        instances.U32(0);
        for (const float v : {at.x, at.y, at.z, 0.0f, 0.0f, std::sin(yaw * 0.5f), 0.0f, std::cos(yaw * 0.5f)})
            PutFloat(instances, v);
    }
    files.mInstances = std::move(instances.Bytes());
    return true;
}
