// The smaller things beside the track: advertising boards of several shapes on the land behind a circuit's
// walls (a billboard on legs, an A-frame on the grass, a three-sided column), and on street courses the
// lamp posts, bins, benches and bollards of the pavements.

#include "trackart/noise.h"
#include "trackart/paint.h"
#include "trackart/shapes.h"
#include "trackart/track_art.h"
#include "trackart/trackside_panels.h"

#include <cmath>

namespace TrackArt
{

namespace
{
using RenderFiles::sMeshGroup;
using RenderFiles::eRenderableFlag::kCastsShadows;

constexpr float kLampSpacing = 80.0f; ///< Metres between a street's lamp posts on each side

Vector3 Level(const Vector3& v)
{
    return Unit(Vector3(v.x, 0, v.z));
}

/// A box standing on a base, turned to a level axis, without a top unless asked.
void Post(sMeshGroup& group, const Vector3& base, const Vector3& right, float width, float depth, float height,
          uint32_t colour, bool top = false)
{
    sBox box;
    box.mBase = base;
    box.mRight = right;
    box.mWidth = width, box.mDepth = depth, box.mHeight = height;
    box.mTop = top;
    box.mColour = colour;
    Box(group, top ? &group : nullptr, box);
}

class cProps
{
public:
    explicit cProps(cArtBuilder& art) : mArt(art), mTrack(art.Track()), mTheme(art.Theme()) {}

    /// The boards at the places shared with the cameras, each where its ground is free and not too near another
    /// stretch of the track.
    void Boards()
    {
        for (const sBoardPlace& place : AdvertisingBoardPlaces(mTrack))
        {
            if (mArt.FromTrack(place.mBase.x, place.mBase.z) < place.mBehind * 0.7f ||
                !Free(place.mBase, place.mRadius))
                continue;
            mArt.Occupy(place.mBase.x, place.mBase.z, place.mRadius);
            const int chunk = mArt.ChunkOfNode(place.mNode);
            const std::vector<sTracksidePanel> prints = BoardPrints(place);
            for (const sTracksidePanel& print : prints)
                Print(chunk, print, place.mShape == eBoardShape::Billboard);
            switch (place.mShape)
            {
            case eBoardShape::Billboard: BillboardFrame(chunk, place); break;
            case eBoardShape::AFrame: break;
            case eBoardShape::Column: ColumnPlinth(chunk, place, prints); break;
            }
        }
    }

    void StreetFurniture()
    {
        const int every = int(kLampSpacing / kNodeSpacing);
        for (int side = 0; side < 2; ++side)
        {
            const bool right = side == 1;
            for (int i = side * every / 2; i < mTrack.Count(); i += every)
            {
                Lamp(i, right);
                // Between two lamps, now and then, a bin, a bench or a row of bollards.
                const uint32_t h = Hash(uint32_t(i), uint32_t(side), 515);
                const int middle = mTrack.Wrap(i + every / 2);
                switch (h % 6)
                {
                case 0: Bin(middle, right); break;
                case 1: Bench(middle, right); break;
                case 2: Bollards(middle, right); break;
                default: break;
                }
            }
        }
    }

private:
    /// The place of a prop behind a side's wall, level axes along the lap and towards the road; false where
    /// the ground is taken, too near the track or in the sea.
    bool Spot(int node, bool right, float behind, float radius, Vector3& base, Vector3& along, Vector3& toRoad) const
    {
        base = BehindWall(mTrack, node, right, behind);
        if (mArt.FromTrack(base.x, base.z) < behind * 0.7f || !Free(base, radius))
            return false;
        toRoad = Level(mTrack.Node(node).mRight) * (right ? -1.0f : 1.0f);
        // Seen from the road, left to right.
        along = Cross3(Vector3(0, 1, 0), toRoad) * -1.0f;
        return true;
    }

    /// Whether the ground round a point is untaken and out of the sea.
    bool Free(const Vector3& base, float radius) const
    {
        return mArt.Free(base.x, base.z, radius) && !(mTheme.mWater && base.x > mArt.ShoreX(base.z));
    }

    /// One brand strip of the hoardings' print on a board's face, the back plain grey.
    void Print(int chunk, const sTracksidePanel& print, bool back)
    {
        Face(mArt.Group(chunk, "hoardings", kCastsShadows), print.mCorners,
             {print.mUv[0], print.mUv[1], print.mUv[2], print.mUv[3]}, 0xFFFFFFFF, print.mFront);
        if (back)
            Face(mArt.Group(chunk, "plain", kCastsShadows), print.mCorners, {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                 Argb({0.55f, 0.56f, 0.58f}), print.mFront * -1.0f);
    }

    /// The billboard's two legs and the walkway under its print.
    void BillboardFrame(int chunk, const sBoardPlace& place)
    {
        const Vector3 &base = place.mBase, &along = place.mAlong, &toRoad = place.mToRoad;
        const float half = 4.5f, low = 3.4f;
        const uint32_t steel = Argb({0.35f, 0.36f, 0.38f});
        sMeshGroup& plain = mArt.Group(chunk, "plain", kCastsShadows);
        for (float s : {-0.6f, 0.6f})
            Post(plain, base + along * (s * half) - toRoad * 0.15f - Vector3(0, 0.3f, 0), along, 0.22f, 0.22f,
                 low + 0.5f, steel);
        Post(plain, base + Vector3(0, low - 0.12f, 0) + toRoad * 0.2f, along, half * 2.0f, 0.6f, 0.1f, steel, true);
    }

    /// The column's plinth and the lid over its three faces.
    void ColumnPlinth(int chunk, const sBoardPlace& place, const std::vector<sTracksidePanel>& prints)
    {
        const float low = 0.6f;
        Post(mArt.Group(chunk, "plain", kCastsShadows), place.mBase - Vector3(0, 0.3f, 0), place.mAlong, 1.6f, 1.6f,
             low + 0.3f, Argb({0.6f, 0.6f, 0.6f}), true);
        // Each face's top left corner is the next face's top right: the three make the lid's triangle.
        const Vector3 a = prints[0].mCorners[1], b = prints[0].mCorners[0], c = prints[1].mCorners[0];
        Face(mArt.Group(chunk, "plain", kCastsShadows), {a, b, c, c}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
             Argb({0.3f, 0.3f, 0.32f}), Vector3(0, 1, 0));
    }

    /// Old town streets have lanterns on short posts; the others tall posts whose arm reaches over the road.
    void Lamp(int node, bool right)
    {
        Vector3 base, along, toRoad;
        if (!Spot(node, right, 0.8f, 0.4f, base, along, toRoad))
            return;
        const int chunk = mArt.ChunkOfNode(node);
        sMeshGroup& plain = mArt.Group(chunk, "plain", kCastsShadows);
        const bool lantern = mTheme.mName == "oldtown";
        const uint32_t paint = lantern ? Argb({0.12f, 0.13f, 0.12f}) : Argb({0.42f, 0.45f, 0.44f});
        const uint32_t glass = Argb({1.0f, 0.93f, 0.72f});
        const Vector3 foot = base - Vector3(0, 0.2f, 0);
        if (lantern)
        {
            Post(plain, foot, along, 0.14f, 0.14f, 4.2f, paint);
            Post(plain, foot + Vector3(0, 4.0f, 0), along, 0.42f, 0.42f, 0.55f, glass);
            Post(plain, foot + Vector3(0, 4.55f, 0), along, 0.55f, 0.55f, 0.12f, paint, true);
            return;
        }
        const float height = 7.5f, reach = 1.8f;
        Post(plain, foot, along, 0.16f, 0.16f, height, paint);
        // The arm and its lamp in one: a slim box out over the road, its far end the lamp's glass.
        Post(plain, foot + Vector3(0, height - 0.2f, 0) + toRoad * (reach * 0.5f), toRoad, reach + 0.1f, 0.12f, 0.12f,
             paint, true);
        Post(plain, foot + Vector3(0, height - 0.32f, 0) + toRoad * (reach - 0.1f), toRoad, 0.7f, 0.3f, 0.12f, glass);
    }

    void Bin(int node, bool right)
    {
        Vector3 base, along, toRoad;
        if (!Spot(node, right, 1.6f, 0.4f, base, along, toRoad))
            return;
        Post(mArt.Group(mArt.ChunkOfNode(node), "plain", kCastsShadows), base - Vector3(0, 0.1f, 0), along, 0.5f, 0.5f,
             1.0f, Argb({0.15f, 0.3f, 0.2f}), true);
    }

    void Bench(int node, bool right)
    {
        Vector3 base, along, toRoad;
        if (!Spot(node, right, 2.2f, 1.0f, base, along, toRoad))
            return;
        sMeshGroup& plain = mArt.Group(mArt.ChunkOfNode(node), "plain", kCastsShadows);
        const uint32_t wood = Argb({0.45f, 0.3f, 0.18f}), iron = Argb({0.1f, 0.1f, 0.1f});
        Post(plain, base - Vector3(0, 0.1f, 0), along, 1.4f, 0.3f, 0.52f, iron);
        Post(plain, base + Vector3(0, 0.42f, 0), along, 1.8f, 0.45f, 0.06f, wood, true);
        Post(plain, base + Vector3(0, 0.5f, 0) - toRoad * 0.22f, along, 1.8f, 0.05f, 0.4f, wood, true);
    }

    void Bollards(int node, bool right)
    {
        for (int k = -1; k <= 1; ++k)
        {
            Vector3 base, along, toRoad;
            if (!Spot(mTrack.Wrap(node + k), right, 1.2f, 0.2f, base, along, toRoad))
                continue;
            Post(mArt.Group(mArt.ChunkOfNode(node), "plain", kCastsShadows), base - Vector3(0, 0.1f, 0), along, 0.18f,
                 0.18f, 1.0f, k == 0 ? Argb({0.85f, 0.85f, 0.8f}) : Argb({0.2f, 0.2f, 0.22f}));
        }
    }

    cArtBuilder& mArt;
    const cTrackGeometry& mTrack;
    const sTheme& mTheme;
};
} // namespace

void BuildTracksideProps(cArtBuilder& art)
{
    cProps props(art);
    if (art.Street())
        props.StreetFurniture();
    else
        props.Boards();
}

} // namespace TrackArt
