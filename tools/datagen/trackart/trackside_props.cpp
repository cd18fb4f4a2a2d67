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

constexpr float kBoardSpacing = 240.0f; ///< Metres of lap between advertising boards on circuits
constexpr float kLampSpacing = 80.0f;   ///< Metres between a street's lamp posts on each side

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

    void Boards()
    {
        const int every = int(kBoardSpacing / kNodeSpacing);
        for (int i = every / 3, k = 0; i < mTrack.Count(); i += every, ++k)
        {
            const uint32_t h = Hash(uint32_t(i), 313);
            const bool right = (h & 1) != 0;
            switch (k % 3)
            {
            case 0: Billboard(i, right, h); break;
            case 1: AFrame(i, right, h); break;
            default: Column(i, right, h); break;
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
        if (mArt.FromTrack(base.x, base.z) < behind * 0.7f || !mArt.Free(base.x, base.z, radius) ||
            (mTheme.mWater && base.x > mArt.ShoreX(base.z)))
            return false;
        toRoad = Level(mTrack.Node(node).mRight) * (right ? -1.0f : 1.0f);
        // Seen from the road, left to right.
        along = Cross3(Vector3(0, 1, 0), toRoad) * -1.0f;
        return true;
    }

    /// One brand strip of the hoardings' print on a quad, the back plain grey.
    void Print(int chunk, const Vector3 (&corners)[4], uint32_t h, const Vector3& front, bool back = true)
    {
        const float v0 = float(h % 4) * 0.25f;
        Face(mArt.Group(chunk, "hoardings", kCastsShadows), corners,
             {{0, v0}, {1, v0}, {1, v0 + 0.25f}, {0, v0 + 0.25f}}, 0xFFFFFFFF, front);
        if (back)
            Face(mArt.Group(chunk, "plain", kCastsShadows), corners, {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                 Argb({0.55f, 0.56f, 0.58f}), front * -1.0f);
    }

    /// A wide board high on two legs, well back from the wall so that it reads over the fence.
    void Billboard(int node, bool right, uint32_t h)
    {
        Vector3 base, along, toRoad;
        if (!Spot(node, right, 9.0f, 6.0f, base, along, toRoad))
            return;
        mArt.Occupy(base.x, base.z, 6.0f);
        const int chunk = mArt.ChunkOfNode(node);
        const float half = 4.5f, low = 3.4f, high = 6.2f;
        const Vector3 a = base - along * half, b = base + along * half;
        const Vector3 up0(0, low, 0), up1(0, high, 0);
        Print(chunk, {a + up1, b + up1, b + up0, a + up0}, h >> 3, toRoad);
        const uint32_t steel = Argb({0.35f, 0.36f, 0.38f});
        sMeshGroup& plain = mArt.Group(chunk, "plain", kCastsShadows);
        for (float s : {-0.6f, 0.6f})
            Post(plain, base + along * (s * half) - toRoad * 0.15f - Vector3(0, 0.3f, 0), along, 0.22f, 0.22f,
                 low + 0.5f, steel);
        // A walkway under the print.
        Post(plain, base + Vector3(0, low - 0.12f, 0) + toRoad * 0.2f, along, half * 2.0f, 0.6f, 0.1f, steel, true);
    }

    /// Two printed panels leaning together on the grass, a short way behind the barrier.
    void AFrame(int node, bool right, uint32_t h)
    {
        Vector3 base, along, toRoad;
        if (!Spot(node, right, 2.6f, 1.8f, base, along, toRoad))
            return;
        mArt.Occupy(base.x, base.z, 1.8f);
        const int chunk = mArt.ChunkOfNode(node);
        const float half = 1.5f;
        const Vector3 ridge = base + Vector3(0, 1.1f, 0), feetFront = base + toRoad * 0.45f - Vector3(0, 0.1f, 0),
                      feetBack = base - toRoad * 0.45f - Vector3(0, 0.1f, 0);
        const Vector3 front = Unit(toRoad * 1.1f + Vector3(0, 0.45f, 0));
        Print(chunk, {ridge - along * half, ridge + along * half, feetFront + along * half, feetFront - along * half},
              h >> 5, front, false);
        const Vector3 back = Unit(toRoad * -1.1f + Vector3(0, 0.45f, 0));
        Print(chunk, {ridge + along * half, ridge - along * half, feetBack - along * half, feetBack + along * half},
              h >> 7, back, false);
    }

    /// Three printed faces round a triangle on a low plinth, one face to the road.
    void Column(int node, bool right, uint32_t h)
    {
        Vector3 base, along, toRoad;
        if (!Spot(node, right, 5.0f, 2.5f, base, along, toRoad))
            return;
        mArt.Occupy(base.x, base.z, 2.5f);
        const int chunk = mArt.ChunkOfNode(node);
        const float radius = 1.0f, low = 0.6f, high = 4.6f;
        Vector3 corner[3];
        for (int k = 0; k < 3; ++k)
        {
            const float a = 3.14159265f * (0.5f + 2.0f * float(k) / 3.0f);
            corner[k] = base - toRoad * (std::sin(a) * radius) + along * (std::cos(a) * radius);
        }
        const Vector3 up0(0, low, 0), up1(0, high, 0);
        for (int k = 0; k < 3; ++k)
        {
            const Vector3 &p = corner[(k + 1) % 3], &q = corner[k];
            const Vector3 out = Level((p + q) * 0.5f - base);
            Print(chunk, {p + up1, q + up1, q + up0, p + up0}, h >> (3 + 2 * k), out, false);
        }
        Post(mArt.Group(chunk, "plain", kCastsShadows), base - Vector3(0, 0.3f, 0), along, 1.6f, 1.6f, low + 0.3f,
             Argb({0.6f, 0.6f, 0.6f}), true);
        Face(mArt.Group(chunk, "plain", kCastsShadows),
             {corner[0] + up1, corner[1] + up1, corner[2] + up1, corner[2] + up1}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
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
