// What stands beside the track: on circuits the pit building, grandstands, the start gantry, braking boards
// before the big stops, hoardings along the walls, marshal posts and the boulders of rocky land; on street
// courses rows of buildings behind the walls.

#include "trackart/noise.h"
#include "trackart/paint.h"
#include "trackart/shapes.h"
#include "trackart/track_art.h"
#include "trackart/trackside_panels.h"
#include "tracks/collision_writer.h"
#include "tracks/pit_garages.h"

#include <algorithm>
#include <cmath>

namespace TrackArt
{

namespace
{
using RenderFiles::eRenderableFlag::kCastsShadows;
using RenderFiles::eRenderableFlag::kDoubleSided;

constexpr float kMarshalSpacing = 350.0f; ///< Metres of lap between marshal posts

Vector3 Level(const Vector3& v)
{
    return Unit(Vector3(v.x, 0, v.z));
}

Vector3 Behind(const cArtBuilder& art, int node, bool right, float distance)
{
    return BehindWall(art.Track(), node, right, distance);
}

class cTrackside
{
public:
    explicit cTrackside(cArtBuilder& art) : mArt(art), mTrack(art.Track()), mTheme(art.Theme()) {}

    /// The pits along the start straight, on the left, and the gantry over the line.
    void StartArea()
    {
        const int half = PitGarages::kPitNodes / 2;
        const int first = -half, last = half;
        const float spacing = PitGarages::NodeSpacing(mTrack);
        const float pitch = PitGarages::Pitch(mTrack);
        // The pit building follows the straight in blocks of one node.
        for (int i = first; i < last; ++i)
        {
            const int node = mTrack.Wrap(i);
            const Vector3 a = Behind(mArt, node, false, PitGarages::kPitSetBack),
                          b = Behind(mArt, mTrack.Wrap(i + 1), false, PitGarages::kPitSetBack);
            const Vector3 right = Level(mTrack.Node(node).mRight);
            const Vector3 base = (a + b) * 0.5f - right * 7.5f;
            RenderFiles::sMeshGroup& walls = mArt.Group(mArt.ChunkOfNode(node), "pits", kCastsShadows);
            RenderFiles::sMeshGroup& roof = mArt.Group(mArt.ChunkOfNode(node), "roof", kCastsShadows);
            const float length = Length3(b - a) + 0.05f;
            // Each garage's door shows its own number, where the garage scenes put that garage.
            const float u0 = PitGarages::FrontU(float(i) * spacing, pitch);
            const float u1 = PitGarages::FrontU(float(i + 1) * spacing, pitch);
            sBox box;
            box.mBase = base;
            box.mRight = Level(b - a);
            box.mWidth = length;
            box.mDepth = 15.0f;
            box.mHeight = 9.0f;
            box.mSideMin = {u0, 0.0f};
            box.mSideMax = {u1, 1.0f};
            box.mTopMin = {0, 0};
            box.mTopMax = {length / 8.0f, 2.0f};
            Box(walls, &roof, box);
            mArt.Occupy(base.x, base.z, 12.0f);
        }
        PitApron();
        Gantries();
    }

    /// The pit lane's concrete behind the wall, where the bikes ride to and from the garages: the ground the
    /// collision mesh gives them there, drawn over the land.
    void PitApron()
    {
        constexpr float kRepeat = 12.0f; ///< Metres of ground per repeat of the texture, as the run-off's
        const auto uv = [](const Vector3& p) { return sUv{p.x / kRepeat, p.z / kRepeat}; };
        const Vector3 up(0, 1, 0);
        // A few centimetres up: the land beneath comes within a centimetre of it in places.
        const Vector3 lift(0, 0.04f, 0);
        for (int i = PitGarages::ApronFirstNode(mTrack); i < PitGarages::ApronEndNode(mTrack); ++i)
        {
            Vector3 inner0, outer0, inner1, outer1;
            PitApronEdges(mTrack, mTrack.Wrap(i), inner0, outer0);
            PitApronEdges(mTrack, mTrack.Wrap(i + 1), inner1, outer1);
            const Vector3 q[4] = {inner0 + lift, inner1 + lift, outer1 + lift, outer0 + lift};
            Face(mArt.Group(mArt.ChunkOfNode(mTrack.Wrap(i)), "concrete"), q, {uv(q[0]), uv(q[1]), uv(q[2]), uv(q[3])},
                 0xFFFFFFFF, up);
            mArt.Occupy((inner0.x + outer0.x) * 0.5f, (inner0.z + outer0.z) * 0.5f, 5.0f);
        }
    }

    /// The start gantries: one just past the line for each direction of the race, its light box facing
    /// that direction's grid; a race shows only its own.
    void Gantries()
    {
        Gantry(false);
        Gantry(true);
    }

    void Gantry(bool reversed)
    {
        const int node = mTrack.Wrap(reversed ? -2 : 2);
        const sTrackNode& n = mTrack.Node(node);
        const Vector3 towardsGrid = n.mForward * (reversed ? 1.0f : -1.0f);
        const Vector3 right = Level(n.mRight);
        const Vector3 left = mTrack.WallFootLeft(node) + right * 0.8f;
        const Vector3 rightFoot = mTrack.WallFootRight(node) - right * 0.8f;
        const uint32_t direction =
            reversed ? RenderFiles::eRenderableFlag::kReversedRaceOnly : RenderFiles::eRenderableFlag::kForwardRaceOnly;
        RenderFiles::sMeshGroup& steel =
            mArt.Group(mArt.ChunkOfNode(node), "gantry", kCastsShadows | kDoubleSided | direction);
        const float beam = 7.5f;
        for (const Vector3& foot : {left, rightFoot})
        {
            sBox post;
            post.mBase = foot;
            post.mRight = right;
            post.mWidth = 0.6f;
            post.mDepth = 0.6f;
            post.mHeight = beam + 1.6f;
            post.mSideMin = {0.0f, 0.0f};
            post.mSideMax = {0.48f, 1.0f};
            post.mTop = false;
            Box(steel, nullptr, post);
        }
        // The truss across, and the light box facing the grid in the middle.
        const float span = Length3(rightFoot - left);
        const Vector3 y0(0, beam, 0), y1(0, beam + 1.6f, 0);
        for (const Vector3& facing : {n.mForward * -1.0f, n.mForward})
            Face(steel, {left + y1, rightFoot + y1, rightFoot + y0, left + y0},
                 {{0, 0}, {span / 4.0f * 0.48f, 0}, {span / 4.0f * 0.48f, 1}, {0, 1}}, 0xFFFFFFFF, facing);
        // Left to right as the grid sees it, so that the picture is not mirrored.
        const Vector3 across = right * (reversed ? -1.0f : 1.0f);
        const Vector3 mid = (left + rightFoot) * 0.5f + towardsGrid * 0.4f;
        const Vector3 box0 = mid - across * 2.0f + Vector3(0, beam - 1.8f, 0);
        const Vector3 box1 = mid + across * 2.0f + Vector3(0, beam - 1.8f, 0);
        Face(steel, {box0 + Vector3(0, 1.9f, 0), box1 + Vector3(0, 1.9f, 0), box1, box0},
             {{0.52f, 0.02f}, {0.98f, 0.02f}, {0.98f, 0.48f}, {0.52f, 0.48f}}, 0xFFFFFFFF, towardsGrid);
    }

    /// Stepped stands of seats facing the track, with a roof on posts.
    void Stand(const sStandSite& site)
    {
        const int node = site.mNode;
        const bool right = site.mRight;
        const float length = site.mLength;
        const sStandGround ground = StandGround(mTrack, site);
        const Vector3& across = ground.mAcross;
        const Vector3& along = ground.mAlong;
        const Vector3& front = ground.mFront;
        const Vector3 centre = front + across * 9.0f;
        if (!mArt.Free(centre.x, centre.z, length * 0.5f) || mArt.FromTrack(centre.x, centre.z) < 6.0f)
            return;
        mArt.Occupy(centre.x, centre.z, length * 0.5f + 4.0f);
        mArt.AddStand({node, right, length, front, along, across, mArt.Street()});
        const int chunk = mArt.ChunkOfNode(node);
        RenderFiles::sMeshGroup& seats = mArt.Group(chunk, "stand", kCastsShadows);
        RenderFiles::sMeshGroup& concrete = mArt.Group(chunk, "plain", kCastsShadows);
        RenderFiles::sMeshGroup& roof = mArt.Group(chunk, "roof", kCastsShadows | kDoubleSided);
        const float depth = kStandDepth, height = 10.0f, wallHeight = 1.6f;
        const Vector3 half = along * (length * 0.5f);
        const Vector3 up(0, 1, 0);
        const Vector3 f0 = front - half, f1 = front + half;
        const Vector3 b0 = f0 + across * depth, b1 = f1 + across * depth;
        const Vector3 w(0, wallHeight, 0), top(0, height, 0);
        const uint32_t grey = Argb({0.85f, 0.85f, 0.82f});
        const float u = length / 40.0f;
        // The raked seating: front wall top to back top, the texture's rows of seats and spectators.
        const Vector3 slope = Unit(across * -height + up * depth);
        Face(seats, {f0 + w, f1 + w, b1 + top, b0 + top}, {{0, 0.92f}, {u, 0.92f}, {u, 0.0f}, {0, 0.0f}}, 0xFFFFFFFF,
             slope);
        // Front wall, with the texture's advertising band.
        Face(seats, {f0 + w, f1 + w, f1, f0}, {{0, 0.92f}, {u, 0.92f}, {u, 1.0f}, {0, 1.0f}}, 0xFFFFFFFF,
             across * -1.0f);
        // Back and ends in plain concrete.
        Face(concrete, {b1 + top, b0 + top, b0, b1}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, grey, across);
        Face(concrete, {f0 + w, b0 + top, b0, f0}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, grey, along * -1.0f);
        Face(concrete, {b1 + top, f1 + w, f1, b1}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, grey, along);
        // Roof on posts at the back, reaching over the seats.
        const Vector3 r0 = b0 + top + Vector3(0, 4.0f, 0), r1 = b1 + top + Vector3(0, 4.0f, 0);
        const Vector3 rf0 = f0 + across * 3.0f + Vector3(0, height + 2.5f, 0);
        const Vector3 rf1 = f1 + across * 3.0f + Vector3(0, height + 2.5f, 0);
        Face(roof, {rf0, rf1, r1, r0}, {{0, 0}, {length / 8.0f, 0}, {length / 8.0f, 2}, {0, 2}}, 0xFFFFFFFF, up);
        for (float t = 0.0f; t <= 1.001f; t += 0.25f)
        {
            sBox post;
            post.mBase = b0 + (b1 - b0) * t;
            post.mRight = along;
            post.mWidth = post.mDepth = 0.4f;
            post.mHeight = kStandTop;
            post.mTop = false;
            post.mColour = grey;
            Box(concrete, nullptr, post);
        }
    }

    /// Stands by the start and on the outside of the tightest corners.
    void Stands()
    {
        for (const sStandSite& site : StandSites(mTrack))
            Stand(site);
    }

    /// The braking boards and the hoardings, printed on their fronts.
    void Panels()
    {
        for (const sTracksidePanel& panel : TracksidePanels(mTrack))
        {
            const bool board = panel.mKind == ePanelKind::BrakingBoard;
            PrintedPanel(mArt.ChunkOfNode(panel.mNode), board ? "boards" : "hoardings", board ? kCastsShadows : 0,
                         panel.mCorners, panel.mUv, panel.mFront);
        }
    }

    /// Street courses: a row of buildings behind each wall, past a pavement.
    void Buildings()
    {
        for (int side = 0; side < 2; ++side)
        {
            const bool right = side == 1;
            float carry = 0.0f;
            for (int i = 0; i < mTrack.Count(); ++i)
            {
                carry += kNodeSpacing;
                const uint32_t h = Hash(uint32_t(i), uint32_t(side), 17);
                const int modules = 1 + int(h % 2);
                const float width = 12.0f * float(modules);
                if (carry < width + 1.0f)
                    continue;
                const int startNode = mTrack.Wrap(i - int(width / kNodeSpacing));
                Vector3 a = Behind(mArt, startNode, right, 4.0f), b = Behind(mArt, i, right, 4.0f);
                if (Length3(b - a) < width * 0.6f)
                    continue;
                // The front reads left to right from the road, as the hoardings do.
                if (!right)
                    std::swap(a, b);
                carry = 0.0f;
                Building(a, b, right, width, modules, h, mTrack.Node(i));
            }
        }
    }

    void Building(const Vector3& a, const Vector3& b, bool right, float width, int modules, uint32_t h,
                  const sTrackNode& n)
    {
        const Vector3 along = Level(b - a);
        Vector3 back = Level(n.mRight) * (right ? 1.0f : -1.0f);
        const float depth = 14.0f;
        const Vector3 centre = (a + b) * 0.5f + back * (depth * 0.5f);
        if (!mArt.Free(centre.x, centre.z, width * 0.35f) || mArt.FromTrack(centre.x, centre.z) < depth * 0.5f + 2.0f)
            return;
        // Each corner must stay clear of the track too.
        for (const Vector3& c : {a, b, a + back * depth, b + back * depth})
            if (mArt.FromTrack(c.x, c.z) < 1.5f)
                return;
        mArt.Occupy(centre.x, centre.z, width * 0.45f);
        const int storeys = 2 + int((h >> 3) % 3);
        const float storey = 3.4f;
        const float height = storey * float(storeys);
        const sColour wall = mTheme.mFacades[(h >> 6) % mTheme.mFacades.size()];
        const uint32_t colour = Argb(wall);
        const int chunk = mArt.ChunkOfNode(mTrack.NearestNode(centre.x, centre.z));
        RenderFiles::sMeshGroup& facade = mArt.Group(chunk, "facade", kCastsShadows);
        RenderFiles::sMeshGroup& roof = mArt.Group(chunk, "roof", kCastsShadows);
        const float style = float((h >> 9) & 1) * 0.5f;
        const float ground = std::min(a.y, b.y) - 0.3f;
        const Vector3 base0(a.x, ground, a.z);
        const Vector3 front0 = base0 - along * 0.0f;
        // Front: the ground floor then the upper storeys, one texture module per 12 m.
        const float upper = float(storeys - 1) * 0.25f;
        for (int m = 0; m < modules; ++m)
        {
            const Vector3 p0 = front0 + along * (12.0f * float(m));
            const Vector3 p1 = p0 + along * 12.0f;
            const Vector3 g(0, storey + 0.3f, 0), t(0, height + 0.3f, 0);
            Face(facade, {p0 + g, p1 + g, p1, p0},
                 {{style, 0.75f}, {style + 0.5f, 0.75f}, {style + 0.5f, 1}, {style, 1}}, colour, back * -1.0f);
            Face(facade, {p0 + t, p1 + t, p1 + g, p0 + g},
                 {{style, 0.75f - upper}, {style + 0.5f, 0.75f - upper}, {style + 0.5f, 0.75f}, {style, 0.75f}}, colour,
                 back * -1.0f);
            ShopFront(chunk, p0, p1, back * -1.0f, storey, Hash(h, uint32_t(m), 29));
        }
        // Sides and back: windows only, darker.
        const Vector3 end = front0 + along * width;
        const Vector3 t(0, height + 0.3f, 0);
        const uint32_t shaded = Argb(Scale(wall, 0.85f));
        const float du = depth / 24.0f;
        Face(facade, {front0 + back * depth + t, front0 + t, front0, front0 + back * depth},
             {{style, 0.0f}, {style + du, 0.0f}, {style + du, upper}, {style, upper}}, shaded, along * -1.0f);
        Face(facade, {end + t, end + back * depth + t, end + back * depth, end},
             {{style, 0.0f}, {style + du, 0.0f}, {style + du, upper}, {style, upper}}, shaded, along);
        Face(facade, {end + back * depth + t, front0 + back * depth + t, front0 + back * depth, end + back * depth},
             {{style, 0.0f}, {style + 0.5f, 0.0f}, {style + 0.5f, upper}, {style, upper}}, shaded, back);
        Face(roof, {front0 + t, end + t, end + back * depth + t, front0 + back * depth + t},
             {{0, 0}, {width / 8.0f, 0}, {width / 8.0f, depth / 8.0f}, {0, depth / 8.0f}}, Argb(mTheme.mRoof),
             Vector3(0, 1, 0));
        // The pavement in front, down to the wall.
        RenderFiles::sMeshGroup& pavement = mArt.Group(chunk, "concrete");
        const Vector3 wa = a - back * 4.2f, wb = end - back * 4.2f;
        const Vector3 up(0, 1, 0);
        const float lift = 0.05f;
        Face(pavement, {wa + up * lift, front0 + up * lift, end + up * lift, wb + up * lift},
             {{wa.x / 6, wa.z / 6}, {front0.x / 6, front0.z / 6}, {end.x / 6, end.z / 6}, {wb.x / 6, wb.z / 6}},
             0xFFFFFFFF, up);
    }

    /// Over a ground floor's shop: a sign board across its top carrying a name from the hoardings, and on
    /// most shops an awning in a colour of its own sloping out over the pavement.
    void ShopFront(int chunk, const Vector3& p0, const Vector3& p1, const Vector3& out, float storey, uint32_t h)
    {
        static const sColour kAwnings[] = {{0.62f, 0.1f, 0.09f}, {0.1f, 0.36f, 0.2f}, {0.12f, 0.2f, 0.45f},
                                           {0.85f, 0.8f, 0.66f}, {0.2f, 0.2f, 0.22f}, {0.8f, 0.45f, 0.1f}};
        const Vector3 inset = (p1 - p0) * 0.04f, lift = out * 0.06f;
        const Vector3 a = p0 + inset + lift, b = p1 - inset + lift;
        const Vector3 sign0(0, storey - 0.35f, 0), sign1(0, storey + 0.25f, 0);
        const float v0 = float(h % 4) * 0.25f;
        Face(mArt.Group(chunk, "hoardings"), {a + sign1, b + sign1, b + sign0, a + sign0},
             {{0, v0}, {1, v0}, {1, v0 + 0.25f}, {0, v0 + 0.25f}}, 0xFFFFFFFF, out);
        if ((h >> 2) % 5 == 0)
            return;
        const uint32_t cloth = Argb(kAwnings[(h >> 5) % 6]);
        const Vector3 root = Vector3(0, storey - 0.45f, 0), tip = out * 1.6f + Vector3(0, storey - 1.05f, 0);
        RenderFiles::sMeshGroup& plain = mArt.Group(chunk, "plain", kCastsShadows | kDoubleSided);
        Face(plain, {a + root, b + root, b + tip, a + tip}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, cloth,
             Unit(out + Vector3(0, 2.5f, 0)));
    }

    /// Marshal posts on alternate sides every few hundred metres, just behind the wall: a white hut under a
    /// flat roof, with the orange signal board on its post beside it.
    void MarshalPosts()
    {
        const int every = int(kMarshalSpacing / kNodeSpacing);
        for (int i = every / 2, k = 0; i + every / 2 < mTrack.Count(); i += every, ++k)
            MarshalPost(i, (k & 1) != 0);
    }

    void MarshalPost(int node, bool right)
    {
        const sTrackNode& n = mTrack.Node(node);
        const Vector3 across = Level(n.mRight) * (right ? 1.0f : -1.0f);
        const Vector3 along = Level(n.mForward);
        const Vector3 base = Behind(mArt, node, right, 3.0f);
        if (!mArt.Free(base.x, base.z, 2.5f) || mArt.FromTrack(base.x, base.z) < 2.0f)
            return;
        mArt.Occupy(base.x, base.z, 3.0f);
        const int chunk = mArt.ChunkOfNode(node);
        RenderFiles::sMeshGroup& plain = mArt.Group(chunk, "plain", kCastsShadows);
        sBox hut;
        hut.mBase = base + Vector3(0, -0.2f, 0);
        hut.mRight = along;
        hut.mWidth = 2.2f, hut.mDepth = 1.8f, hut.mHeight = 2.5f;
        hut.mTop = false;
        hut.mColour = Argb({0.9f, 0.9f, 0.88f});
        Box(plain, nullptr, hut);
        const Vector3 eaves = base + Vector3(0, 2.3f, 0);
        const Vector3 w = along * 1.45f, d = across * 1.2f;
        Face(mArt.Group(chunk, "roof", kCastsShadows | kDoubleSided),
             {eaves - w - d, eaves + w - d, eaves + w + d, eaves - w + d}, {{0, 0}, {0.4f, 0}, {0.4f, 0.3f}, {0, 0.3f}},
             Argb(mTheme.mRoof), Vector3(0, 1, 0));
        sBox post;
        post.mBase = base - across * 1.3f - along * 1.4f + Vector3(0, -0.2f, 0);
        post.mRight = along;
        post.mWidth = post.mDepth = 0.1f;
        post.mHeight = 2.3f;
        post.mTop = false;
        post.mColour = Argb({0.5f, 0.5f, 0.52f});
        Box(plain, nullptr, post);
        sBox board = post;
        board.mBase = post.mBase + Vector3(0, 1.8f, 0);
        board.mRight = across;
        board.mWidth = 0.9f, board.mDepth = 0.05f, board.mHeight = 0.65f;
        board.mTop = true;
        board.mColour = Argb({1.0f, 0.42f, 0.05f});
        Box(plain, &plain, board);
    }

    /// Boulders, alone and in small heaps, on the ground behind the walls, as the theme's land has them.
    void Rocks()
    {
        const float density = mTheme.mRockDensity;
        if (density <= 0.0f)
            return;
        cRandomStream random(Hash(uint32_t(mTrack.Count()), 7177));
        const int count = int(density * mTrack.Length() / 8.0f);

        for (int r = 0; r < count; ++r)
        {
            const int node = int(random.Next() % uint32_t(mTrack.Count()));
            const bool right = (random.Next() & 1) != 0;
            Vector3 p = Behind(mArt, node, right, random.Range(2.0f, 22.0f));
            p = p + Level(mTrack.Node(node).mForward) * random.Range(-2.0f, 2.0f);
            const float size = random.Range(0.6f, 2.0f) * (random.Unit() < 0.15f ? 1.8f : 1.0f);
            if (mArt.FromTrack(p.x, p.z) < 2.0f || !mArt.Free(p.x, p.z, size) ||
                (mTheme.mWater && p.x > mArt.ShoreX(p.z)))
                continue;
            mArt.Occupy(p.x, p.z, size * 0.8f);
            p.y = mArt.LandHeight(p.x, p.z) - 0.15f * size;
            Boulder(mArt.Group(mArt.ChunkOfNode(node), "plain", kCastsShadows), p, size, random);
        }
    }

    /// A rough block: four sides leaning in to a tilted, smaller top, each face flat shaded.
    void Boulder(RenderFiles::sMeshGroup& group, const Vector3& base, float size, cRandomStream& random)
    {
        const float turn = random.Range(0.0f, 3.14159f);
        const Vector3 x(std::cos(turn), 0, std::sin(turn)), z(-std::sin(turn), 0, std::cos(turn));
        const float height = size * random.Range(0.45f, 0.8f);
        Vector3 low[4], high[4];
        for (int k = 0; k < 4; ++k)
        {
            const float sx = (k == 1 || k == 2) ? 1.0f : -1.0f, sz = k < 2 ? -1.0f : 1.0f;
            const float reach = size * random.Range(0.4f, 0.6f);
            low[k] = base + x * (sx * reach) + z * (sz * reach * random.Range(0.7f, 1.0f));
            high[k] = base + x * (sx * reach * random.Range(0.35f, 0.65f)) +
                      z * (sz * reach * random.Range(0.35f, 0.65f)) + Vector3(0, height * random.Range(0.8f, 1.1f), 0);
        }
        const float shade = random.Range(0.8f, 1.05f);
        const sColour rock{mTheme.mRock.r * shade, mTheme.mRock.g * shade, mTheme.mRock.b * shade};
        const sUv uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k)
        {
            const int j = (k + 1) % 4;
            const Vector3 mid = (low[k] + low[j] + high[k] + high[j]) * 0.25f - base;
            Face(group, {low[k], low[j], high[j], high[k]}, uv, Argb(rock), Level(mid));
        }
        // The top catches the sky: a little lighter.
        const sColour lit{std::min(1.0f, rock.r * 1.15f), std::min(1.0f, rock.g * 1.15f),
                          std::min(1.0f, rock.b * 1.15f)};
        Face(group, {high[0], high[1], high[2], high[3]}, uv, Argb(lit), Vector3(0, 1, 0));
    }

private:
    /// A panel printed on its front only: from behind it shows a plain grey back, not its print mirrored.
    void PrintedPanel(int chunk, const char* material, uint32_t flags, const Vector3 (&corners)[4], const sUv (&uv)[4],
                      const Vector3& front)
    {
        Face(mArt.Group(chunk, material, flags), corners, uv, 0xFFFFFFFF, front);
        Face(mArt.Group(chunk, "plain", flags), corners, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, Argb({0.55f, 0.56f, 0.58f}),
             front * -1.0f);
    }

    cArtBuilder& mArt;
    const cTrackGeometry& mTrack;
    const sTheme& mTheme;
};
} // namespace

void BuildTrackside(cArtBuilder& art)
{
    cTrackside side(art);
    if (art.Street())
    {
        side.Gantries();
        side.Stands();
        side.Buildings();
    }
    else
    {
        side.StartArea();
        side.Stands();
        side.MarshalPosts();
    }
    side.Panels();
    side.Rocks();
}

} // namespace TrackArt
