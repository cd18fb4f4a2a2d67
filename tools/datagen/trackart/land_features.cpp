// What the land holds by its landscape, in the infield and out beyond the walls: farmsteads (a barn under a
// pitched roof beside a silo) in parkland, cacti in the desert, sand dunes along the coast's shore.

#include "trackart/noise.h"
#include "trackart/paint.h"
#include "trackart/shapes.h"
#include "trackart/track_art.h"

#include <algorithm>
#include <cmath>

namespace TrackArt
{

namespace
{
using RenderFiles::sMeshGroup;
using RenderFiles::eRenderableFlag::kCastsShadows;

constexpr float kPi = 3.14159265f;

class cLandFeatures
{
public:
    explicit cLandFeatures(cArtBuilder& art)
        : mArt(art), mTrack(art.Track()), mTheme(art.Theme()), mRandom(Hash(uint32_t(art.Track().Count()), 9191))
    {
    }

    void Build()
    {
        switch (mTheme.mFeature)
        {
        case eLandFeature::Farms:
            Scatter(int(mTrack.Length() / 900.0f) + 2, 35.0f, 160.0f, 14.0f, &cLandFeatures::Farm);
            break;
        case eLandFeature::Cacti:
            Scatter(int(mTrack.Length() / 120.0f), 6.0f, 110.0f, 1.5f, &cLandFeatures::Cactus);
            break;
        case eLandFeature::Dunes:
            Scatter(int(mTrack.Length() / 70.0f), 12.0f, 120.0f, 9.0f, &cLandFeatures::Dune);
            break;
        case eLandFeature::None: break;
        }
    }

private:
    using Make = void (cLandFeatures::*)(const Vector3&, int);

    /// Whether a plan point lies inside the lap.
    bool Infield(float x, float z) const
    {
        bool inside = false;
        const int n = mTrack.Count();
        for (int i = 0, j = n - 1; i < n; j = i++)
        {
            const Vector3 &a = mTrack.Node(i).mPosition, &b = mTrack.Node(j).mPosition;
            if ((a.z > z) != (b.z > z) && x < (b.x - a.x) * (z - a.z) / (b.z - a.z) + a.x)
                inside = !inside;
        }
        return inside;
    }

    /// Places features on free, dry ground between two distances from the walls, the first half of them
    /// in the infield where it has room.
    void Scatter(int count, float nearest, float furthest, float radius, Make make)
    {
        for (int k = 0, tries = 0; k < count && tries < count * 8; ++tries)
        {
            const int node = int(mRandom.Next() % uint32_t(mTrack.Count()));
            const sTrackNode& n = mTrack.Node(node);
            const float beyond = mRandom.Range(nearest, furthest);
            const float side = (mRandom.Next() & 1) ? 1.0f : -1.0f;
            Vector3 p = n.mPosition + Unit(Vector3(n.mRight.x, 0, n.mRight.z)) * (side * (beyond + 8.0f));
            if (k < count / 2 && !Infield(p.x, p.z))
                continue;
            if (mArt.FromTrack(p.x, p.z) < nearest || !mArt.Free(p.x, p.z, radius))
                continue;
            if (mTheme.mFeature != eLandFeature::Dunes && mTheme.mWater && p.x > mArt.ShoreX(p.z) - radius)
                continue;
            mArt.Occupy(p.x, p.z, radius);
            p.y = mArt.LandHeight(p.x, p.z);
            (this->*make)(p, mArt.ChunkOfPoint(p.x, p.z, 4, 300.0f));
            ++k;
        }
    }

    /// A barn under a pitched roof, its gable ends closed, and a round silo beside it.
    void Farm(const Vector3& p, int chunk)
    {
        const float turn = mRandom.Range(0.0f, kPi);
        const Vector3 right(std::cos(turn), 0, std::sin(turn)), depth(-std::sin(turn), 0, std::cos(turn));
        const float w = mRandom.Range(14.0f, 20.0f), d = mRandom.Range(8.0f, 10.0f), h = 4.5f, ridge = 3.0f;
        sMeshGroup& plain = mArt.Group(chunk, "plain", kCastsShadows);
        const sColour walls = (mRandom.Next() & 1) ? sColour{0.55f, 0.16f, 0.12f} : sColour{0.78f, 0.74f, 0.66f};
        sBox barn;
        barn.mBase = p - Vector3(0, 0.4f, 0);
        barn.mRight = right;
        barn.mWidth = w, barn.mDepth = d, barn.mHeight = h + 0.4f;
        barn.mTop = false;
        barn.mColour = Argb(walls);
        Box(plain, nullptr, barn);
        const Vector3 eave(0, h, 0), top(0, h + ridge, 0);
        const Vector3 x = right * (w * 0.5f + 0.3f), z = depth * (d * 0.5f + 0.4f);
        sMeshGroup& roof = mArt.Group(chunk, "roof", kCastsShadows);
        const uint32_t tiles = Argb(mTheme.mRoof);
        const sUv uv[4] = {{0, 0}, {w / 8.0f, 0}, {w / 8.0f, 0.7f}, {0, 0.7f}};
        Face(roof, {p + top - x, p + top + x, p + eave + x - z, p + eave - x - z}, uv, tiles,
             Unit(depth * -ridge + Vector3(0, d * 0.5f, 0)));
        Face(roof, {p + top + x, p + top - x, p + eave - x + z, p + eave + x + z}, uv, tiles,
             Unit(depth * ridge + Vector3(0, d * 0.5f, 0)));
        const Vector3 gx = right * (w * 0.5f), gz = depth * (d * 0.5f);
        for (float s : {-1.0f, 1.0f})
            Face(plain, {p + gx * s + top, p + gx * s + top, p + gx * s + eave - gz * s, p + gx * s + eave + gz * s},
                 {{0.5f, 0}, {0.5f, 0}, {1, 1}, {0, 1}}, Argb(Scale(walls, 0.9f)), right * s);
        // The silo: eight staves round a column, a cone of four faces on top.
        const Vector3 silo = p + right * (w * 0.5f + 4.0f) + depth * 1.0f;
        const float radius = 2.2f, tall = 12.0f;
        const uint32_t metal = Argb({0.72f, 0.74f, 0.76f});
        for (int k = 0; k < 8; ++k)
        {
            const float a0 = 2.0f * kPi * float(k) / 8.0f, a1 = 2.0f * kPi * float(k + 1) / 8.0f;
            const Vector3 e0(std::cos(a0) * radius, 0, std::sin(a0) * radius),
                e1(std::cos(a1) * radius, 0, std::sin(a1) * radius);
            const Vector3 lo = silo - Vector3(0, 0.4f, 0), hi = silo + Vector3(0, tall, 0);
            Face(plain, {hi + e0, hi + e1, lo + e1, lo + e0}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, metal, Unit(e0 + e1));
            if (k % 2 == 0)
            {
                const Vector3 e2(std::cos(a0 + 2.0f * kPi / 4.0f) * radius, 0,
                                 std::sin(a0 + 2.0f * kPi / 4.0f) * radius);
                Face(plain, {hi + Vector3(0, 1.8f, 0), hi + Vector3(0, 1.8f, 0), hi + e2, hi + e0},
                     {{0.5f, 0}, {0.5f, 0}, {1, 1}, {0, 1}}, Argb({0.6f, 0.62f, 0.64f}),
                     Unit(e0 + e2 + Vector3(0, radius, 0)));
            }
        }
    }

    /// A column cactus with one or two arms that bend up, each a dark green box.
    void Cactus(const Vector3& p, int chunk)
    {
        sMeshGroup& plain = mArt.Group(chunk, "plain", kCastsShadows);
        const float turn = mRandom.Range(0.0f, kPi);
        const Vector3 right(std::cos(turn), 0, std::sin(turn));
        const float tall = mRandom.Range(2.2f, 5.5f), thick = 0.28f + tall * 0.04f;
        const float shade = mRandom.Range(0.85f, 1.1f);
        const uint32_t green = Argb({0.22f * shade, 0.36f * shade, 0.18f * shade});
        sBox stem;
        stem.mBase = p - Vector3(0, 0.2f, 0);
        stem.mRight = right;
        stem.mWidth = stem.mDepth = thick;
        stem.mHeight = tall;
        stem.mColour = green;
        Box(plain, &plain, stem);
        const int arms = 1 + int(mRandom.Next() % 2);
        for (int a = 0; a < arms; ++a)
        {
            const float s = (a % 2 == 0) ? 1.0f : -1.0f;
            const float at = tall * mRandom.Range(0.35f, 0.6f), out = mRandom.Range(0.45f, 0.8f);
            const Vector3 axis = a < 2 ? right : Cross3(Vector3(0, 1, 0), right);
            sBox reach = stem;
            reach.mBase = p + axis * (s * out * 0.5f) + Vector3(0, at - thick * 0.35f, 0);
            reach.mRight = axis;
            reach.mWidth = out, reach.mDepth = reach.mHeight = thick * 0.7f;
            reach.mTop = false;
            Box(plain, nullptr, reach);
            sBox up = stem;
            up.mBase = p + axis * (s * out) + Vector3(0, at - thick * 0.35f, 0);
            up.mWidth = up.mDepth = thick * 0.75f;
            up.mHeight = mRandom.Range(0.8f, 1.6f);
            up.mTop = true;
            Box(plain, &plain, up);
        }
    }

    /// A long, low mound of sand, steeper on its lee side: a ridge of five points over an oval footing.
    void Dune(const Vector3& p, int chunk)
    {
        sMeshGroup& sand = mArt.Group(chunk, "sand");
        const float turn = mRandom.Range(-0.4f, 0.4f);
        const Vector3 along(std::sin(turn), 0, std::cos(turn)), across(std::cos(turn), 0, -std::sin(turn));
        const float length = mRandom.Range(14.0f, 30.0f), width = mRandom.Range(7.0f, 12.0f),
                    height = mRandom.Range(1.5f, 3.5f);
        constexpr int kSteps = 5;
        Vector3 ridge[kSteps + 1], windward[kSteps + 1], lee[kSteps + 1];
        for (int k = 0; k <= kSteps; ++k)
        {
            const float t = float(k) / float(kSteps), s = std::sin(t * kPi);
            const Vector3 c = p + along * ((t - 0.5f) * length);
            const auto ground = [&](const Vector3& q) {
                return Vector3(q.x, mTrack.TerrainHeight(q.x, q.z) - 0.2f, q.z);
            };
            windward[k] = ground(c - across * (width * 0.6f * std::max(s, 0.2f)));
            lee[k] = ground(c + across * (width * 0.4f * std::max(s, 0.2f)));
            ridge[k] = ground(c + across * (width * 0.1f)) + Vector3(0, height * s, 0);
        }
        const auto uv = [](const Vector3& q) { return sUv{q.x / 12.0f, q.z / 12.0f}; };
        for (int k = 0; k < kSteps; ++k)
        {
            const Vector3 up(0, 1, 0);
            const Vector3 w[4] = {ridge[k], ridge[k + 1], windward[k + 1], windward[k]};
            const Vector3 l[4] = {lee[k], lee[k + 1], ridge[k + 1], ridge[k]};
            Face(sand, w, {uv(w[0]), uv(w[1]), uv(w[2]), uv(w[3])}, 0xFFFFFFFF, Unit(up - across * 0.4f));
            Face(sand, l, {uv(l[0]), uv(l[1]), uv(l[2]), uv(l[3])}, Argb({0.9f, 0.9f, 0.9f}), Unit(up + across * 0.6f));
        }
    }

    cArtBuilder& mArt;
    const cTrackGeometry& mTrack;
    const sTheme& mTheme;
    cRandomStream mRandom;
};
} // namespace

void BuildLandFeatures(cArtBuilder& art)
{
    cLandFeatures(art).Build();
}

} // namespace TrackArt
