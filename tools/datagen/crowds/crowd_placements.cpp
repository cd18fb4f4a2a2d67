#include "crowds/crowd_placements.h"

#include "crowds/crowd_content.h"
#include "trackart/trackside_panels.h"
#include "tracks/track_file_writers.h"
#include "tracks/track_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace CrowdPlacements
{

namespace
{
constexpr float kStandDepth = 16.0f, kStandHeight = 10.0f, kWallHeight = 1.6f;
/// Rows begin a metre behind the wall's top and end short of the back.
constexpr float kFirstRow = 1.0f;
constexpr int kRows = 18;
/// Per mille of seats left empty, so the rows do not look planted.
constexpr uint32_t kEmptySeats = 180;

/// One stand person in this many wears weather gear. The game drops most stored outfits as it loads (those it
/// keeps are some three in ten), so half are dressed for every stand to show umbrellas in the wet and sun hats
/// in the dry, near and far, while most still wear the game's own choice of clothes.
constexpr int kWeatherShare = 2;

struct sSeats
{
    uint32_t mSeed = 99;
    int mSeated = 0;
    std::vector<int> mWeatherOutfits = CrowdContent::WeatherOutfits();
    bool Taken()
    {
        mSeed = mSeed * 1103515245u + 12345u;
        return (mSeed >> 16) % 1000u >= kEmptySeats;
    }
    /// The outfit of the next person seated: in turn one of the weather outfits, or the game's choice.
    int32_t NextOutfit()
    {
        const int n = mSeated++;
        if (mWeatherOutfits.empty() || n % kWeatherShare != 0)
            return -1;
        return mWeatherOutfits[size_t(n / kWeatherShare) % mWeatherOutfits.size()];
    }
};

float YawFacing(const Vector3& direction)
{
    return std::atan2(direction.x, direction.z);
}

void PlaceStand(const TrackArt::sStandPlace& stand, std::vector<sPlacedGroup>& out, sSeats& seats)
{
    const float yaw = YawFacing(stand.mAcross * -1.0f);
    const int perRow = std::max(1, int((stand.mLength - 1.0f) / kPersonSpacing));
    for (int start = 0; start < perRow; start += kGroupWidth)
    {
        const int end = std::min(perRow, start + kGroupWidth);
        sPlacedGroup near, far;
        far.mImposters = true;
        for (int row = 0; row < kRows; ++row)
        {
            const float depth = kFirstRow + float(row) * kRowSpacing;
            const float height = kWallHeight + (kStandHeight - kWallHeight) * depth / kStandDepth;
            for (int i = start; i < end; ++i)
            {
                if (!seats.Taken())
                    continue;
                const float along = (float(i) + 0.5f) * kPersonSpacing - float(perRow) * kPersonSpacing * 0.5f;
                sPerson p;
                p.mPosition = stand.mFront + stand.mAcross * depth + stand.mAlong * along + Vector3(0, height, 0);
                p.mYaw = yaw;
                p.mOutfit = seats.NextOutfit();
                p.mPlacement = p.mOutfit < 0 ? ePlacement::Stand : ePlacement::Dressed;
                (row < kNearRows ? near : far).mPeople.push_back(p);
            }
        }
        if (!near.mPeople.empty())
            out.push_back(std::move(near));
        if (!far.mPeople.empty())
            out.push_back(std::move(far));
    }
}

/// A few people standing behind the wall at a node, facing the track.
sPlacedGroup Beside(const cTrackGeometry& track, int node, bool right, int count, ePlacement placement, float back)
{
    sPlacedGroup g;
    const sTrackNode& n = track.Node(node);
    Vector3 across = n.mRight * (right ? -1.0f : 1.0f);
    across.y = 0.0f;
    const Vector3 base = TrackArt::BehindWall(track, node, right, back);
    for (int i = 0; i < count; ++i)
    {
        sPerson p;
        p.mPosition = base + n.mForward * (float(i) * 1.2f - float(count - 1) * 0.6f);
        p.mYaw = YawFacing(across);
        p.mPlacement = placement;
        g.mPeople.push_back(p);
    }
    return g;
}

void PutString(cByteWriter& out, const char* text)
{
    const int32_t length = int32_t(std::strlen(text)) + 1;
    out.I32(length);
    for (int32_t i = 0; i < length; ++i)
        out.Bytes().push_back(uint8_t(text[i]));
    for (int32_t i = 0; i < length % 4; ++i)
        out.Bytes().push_back(0);
}

void PutSphere(cByteWriter& out, const std::vector<sPerson>& people)
{
    Vector3 centre(0, 0, 0);
    for (const sPerson& p : people)
        centre = centre + p.mPosition;
    centre = centre * (1.0f / float(people.size()));
    float radius = 0.0f;
    for (const sPerson& p : people)
    {
        const Vector3 d = p.mPosition - centre;
        radius = std::max(radius, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
    }
    // Room for a person standing at the edge.
    for (float f : {centre.x, centre.y + 0.9f, centre.z, radius + 1.2f})
        out.Float(f);
}

void PutPose(cByteWriter& out, const sPerson& p)
{
    for (float f : {p.mPosition.x, p.mPosition.y, p.mPosition.z})
        out.Float(f);
    for (float f : {0.0f, std::sin(p.mYaw * 0.5f), 0.0f, std::cos(p.mYaw * 0.5f)})
        out.Float(f);
}
} // namespace

std::vector<sPlacedGroup> PlaceCrowd(const cTrackGeometry& track, const std::vector<TrackArt::sStandPlace>& stands,
                                     bool street)
{
    std::vector<sPlacedGroup> groups;
    sSeats seats;
    for (const TrackArt::sStandPlace& stand : stands)
        PlaceStand(stand, groups, seats);
    const int count = track.Count();
    if (count < 16)
        return groups;
    // Marshals at a quarter, half and three quarters of the lap, on the outside.
    for (int k = 1; k <= 3; ++k)
    {
        const int node = track.Wrap(count * k / 4);
        groups.push_back(Beside(track, node, track.Node(node).mCurvature < 0.0f, 2, ePlacement::Marshal, 1.5f));
    }
    if (street)
    {
        // Spectators behind the barriers at the start and at two more places round the lap.
        for (int k : {0, 1, 2})
        {
            const int node = track.Wrap(6 + count * k / 3);
            sPlacedGroup g = Beside(track, node, true, 24, ePlacement::Barrier, 1.2f);
            groups.push_back(std::move(g));
        }
    }
    else
        groups.push_back(Beside(track, track.Wrap(8), false, 5, ePlacement::Crew, 0.8f));
    return groups;
}

std::vector<uint8_t> WriteSmartFile(const std::vector<sPlacedGroup>& groups)
{
    cByteWriter out;
    for (char c : {'S', 'C', 'D', '3'})
        out.Bytes().push_back(uint8_t(c));
    int32_t near = 0, far = 0;
    for (const sPlacedGroup& g : groups)
        (g.mImposters ? far : near) += 1;
    out.I32(near);
    out.I32(far);
    for (bool imposters : {false, true})
        for (const sPlacedGroup& g : groups)
        {
            if (g.mImposters != imposters)
                continue;
            out.I32(int32_t(g.mPeople.size()));
            PutSphere(out, g.mPeople);
            for (const sPerson& p : g.mPeople)
            {
                if (!imposters)
                {
                    PutString(out, "crowds/person_lod0");
                    PutString(out, "person");
                    out.I32(p.mOutfit);
                    out.I32(int32_t(p.mPlacement));
                    PutPose(out, p);
                }
                else
                {
                    PutPose(out, p);
                    out.I32(p.mOutfit);
                    out.I32(int32_t(p.mPlacement));
                }
            }
        }
    for (char c : {'E', 'C', 'D', '3'})
        out.Bytes().push_back(uint8_t(c));
    return out.Bytes();
}

} // namespace CrowdPlacements
