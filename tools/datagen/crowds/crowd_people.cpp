#include "crowds/crowd_people.h"

#include "anim/crowd/crowd_vertex.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace CrowdPeople
{

namespace
{
using B = eBone;

const std::array<sBoneDef, kBoneCount> kBones = {{
    {"pelvis", B::Pelvis, {0.0f, 0.95f, 0.0f}},
    {"spine", B::Pelvis, {0.0f, 1.18f, 0.0f}},
    {"neck", B::Spine, {0.0f, 1.44f, 0.0f}},
    {"head", B::Neck, {0.0f, 1.53f, 0.0f}},
    {"l_upperarm", B::Spine, {0.2f, 1.41f, 0.0f}},
    {"l_forearm", B::LeftUpperArm, {0.21f, 1.13f, 0.0f}},
    {"l_hand", B::LeftForearm, {0.21f, 0.88f, 0.0f}},
    {"r_upperarm", B::Spine, {-0.2f, 1.41f, 0.0f}},
    {"r_forearm", B::RightUpperArm, {-0.21f, 1.13f, 0.0f}},
    {"r_hand", B::RightForearm, {-0.21f, 0.88f, 0.0f}},
    {"l_thigh", B::Pelvis, {0.1f, 0.92f, 0.0f}},
    {"l_shin", B::LeftThigh, {0.1f, 0.5f, 0.0f}},
    {"r_thigh", B::Pelvis, {-0.1f, 0.92f, 0.0f}},
    {"r_shin", B::RightThigh, {-0.1f, 0.5f, 0.0f}},
}};

const std::array<sQuadrantDef, int(eQuadrant::Count)> kQuadrants = {{
    {"skin", 0, 0, 4, 12},
    {"hair", 192, 0, 4, 4},
    {"tops", 0, 64, 2, 8},
    {"jackets", 128, 64, 2, 8},
    {"trousers", 0, 96, 2, 8},
    {"hats", 128, 96, 2, 8},
    {"props", 0, 128, 4, 16},
}};

const char* const kPartNames[kPartCount] = {"body_male", "body_female", "tee",    "sun_hat", "trousers",
                                            "flag",      "umbrella",    "jacket", "cap",     "woolly_hat",
                                            "hood",      "camera",      "scarf"};

/// A rectangle of a tile, in fractions of its side.
struct sTileRect
{
    float mU0 = 0.0f, mV0 = 0.0f, mU1 = 1.0f, mV1 = 1.0f;
};
/// The plain skin at the face tile's top left, where no feature is painted.
constexpr sTileRect kPlainSkin{0.0f, 0.0f, 0.25f, 0.25f};
constexpr sTileRect kWhole{};

struct sBox
{
    eBone mBone = B::Pelvis;
    Vector3 mCentre;
    Vector3 mHalf;
    Vector3 mAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    eQuadrant mQuadrant = eQuadrant::Skin;
    sTileRect mFront = kWhole; ///< The +z face
    sTileRect mOther = kWhole;
};

class cPartMesh
{
public:
    void Box(const sBox& b)
    {
        const Vector3 ax = b.mAxes[0] * b.mHalf.x, ay = b.mAxes[1] * b.mHalf.y, az = b.mAxes[2] * b.mHalf.z;
        // Each face: its normal and the two axes across it (right, up as seen from outside).
        const struct
        {
            Vector3 mNormal, mRight, mUp;
            bool mFront;
        } faces[6] = {{az, ax, ay, true},          {az * -1.0f, ax * -1.0f, ay, false}, {ax, az * -1.0f, ay, false},
                      {ax * -1.0f, az, ay, false}, {ay, ax, az * -1.0f, false},         {ay * -1.0f, ax, az, false}};
        for (const auto& f : faces)
        {
            const sTileRect& r = f.mFront ? b.mFront : b.mOther;
            const Vector3 c = b.mCentre + f.mNormal;
            const Vector3 n = Unit(f.mNormal);
            const uint32_t first = uint32_t(mVertexCount);
            Corner(b, c - f.mRight - f.mUp, n, r.mU0, r.mV1);
            Corner(b, c + f.mRight - f.mUp, n, r.mU1, r.mV1);
            Corner(b, c + f.mRight + f.mUp, n, r.mU1, r.mV0);
            Corner(b, c - f.mRight + f.mUp, n, r.mU0, r.mV0);
            // Wound clockwise seen from outside, as the game draws front faces (the road's, seen from above).
            for (uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u})
                mIndices.push_back(uint16_t(first + i));
            mTriangles += 2;
        }
    }

    std::vector<uint8_t> mVertices;
    std::vector<uint16_t> mIndices;
    size_t mVertexCount = 0;
    size_t mTriangles = 0;
    RenderFiles::sBounds mBounds;

private:
    static Vector3 Unit(const Vector3& v)
    {
        const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        return l > 0.0f ? v * (1.0f / l) : v;
    }
    void Put(float f)
    {
        uint8_t b[4];
        std::memcpy(b, &f, 4);
        mVertices.insert(mVertices.end(), b, b + 4);
    }
    void Corner(const sBox& b, const Vector3& p, const Vector3& n, float tu, float tv)
    {
        const sQuadrantDef& q = kQuadrants[size_t(b.mQuadrant)];
        const float u = (float(q.mX) + tu * float(kTile)) / float(kAtlasSide);
        const float v = (float(q.mY) + tv * float(kTile)) / float(kAtlasSide);
        for (float f : {p.x, p.y, p.z, n.x, n.y, n.z, 1.0f, 0.0f, 0.0f, 0.0f, float(b.mBone), 0.0f, 0.0f, 0.0f, u, v,
                        float(b.mQuadrant), 0.0f})
            Put(f);
        mBounds.Add(p);
        ++mVertexCount;
    }
};

Vector3 At(eBone bone)
{
    return kBones[size_t(bone)].mPosition;
}

/// A limb box between a bone and the next point down its length.
sBox Limb(eBone bone, const Vector3& to, float halfWidth, float halfDepth, eQuadrant quadrant, sTileRect rect)
{
    sBox b;
    b.mBone = bone;
    const Vector3 from = At(bone);
    b.mCentre = (from + to) * 0.5f;
    b.mHalf = Vector3(halfWidth, std::abs(from.y - to.y) * 0.5f, halfDepth);
    b.mQuadrant = quadrant;
    b.mFront = b.mOther = rect;
    return b;
}

sBox Block(eBone bone, const Vector3& centre, const Vector3& half, eQuadrant quadrant, sTileRect front, sTileRect other)
{
    sBox b;
    b.mBone = bone;
    b.mCentre = centre;
    b.mHalf = half;
    b.mQuadrant = quadrant;
    b.mFront = front;
    b.mOther = other;
    return b;
}

/// A box along a direction from a point (a prop held in the hand).
sBox Along(eBone bone, const Vector3& from, const Vector3& direction, float length, float halfWidth, float halfDepth,
           eQuadrant quadrant, sTileRect rect)
{
    sBox b;
    b.mBone = bone;
    b.mCentre = from + direction * (length * 0.5f);
    b.mHalf = Vector3(halfWidth, length * 0.5f, halfDepth);
    b.mAxes[1] = direction;
    // Across the direction: x stays x (the props turn about x only), z completes the frame.
    b.mAxes[2] = Vector3(0.0f, -direction.z, direction.y);
    b.mQuadrant = quadrant;
    b.mFront = b.mOther = rect;
    return b;
}

void BuildPart(cPartMesh& m, ePart part, int lod)
{
    const bool low = lod > 0;
    const Vector3 head = At(B::Head);
    const sTileRect face{0.0f, 0.0f, 1.0f, 1.0f};
    switch (part)
    {
    case ePart::BodyMale:
    case ePart::BodyFemale: {
        const bool female = part == ePart::BodyFemale;
        m.Box(Block(B::Head, head + Vector3(0, 0.11f, 0), Vector3(0.09f, 0.11f, 0.1f), eQuadrant::Skin, face,
                    kPlainSkin));
        // Hair: a cap over the crown and the back, longer for the women.
        const float hairDown = female ? 0.17f : 0.06f;
        m.Box(Block(B::Head, head + Vector3(0, 0.2f - hairDown * 0.5f, -0.035f),
                    Vector3(0.097f, 0.03f + hairDown * 0.5f, 0.075f), eQuadrant::Hair, kWhole, kWhole));
        if (!low)
            m.Box(Limb(B::Neck, head, 0.045f, 0.045f, eQuadrant::Skin, kPlainSkin));
        for (const auto& [fore, hand] : {std::pair{B::LeftForearm, B::LeftHand}, {B::RightForearm, B::RightHand}})
        {
            if (low)
            {
                m.Box(Limb(fore, At(hand) - Vector3(0, 0.1f, 0), 0.045f, 0.045f, eQuadrant::Skin, kPlainSkin));
                continue;
            }
            m.Box(Limb(fore, At(hand), 0.04f, 0.04f, eQuadrant::Skin, kPlainSkin));
            m.Box(Limb(hand, At(hand) - Vector3(0, 0.1f, 0), 0.035f, 0.02f, eQuadrant::Skin, kPlainSkin));
        }
        if (!low)
            for (const B shin : {B::LeftShin, B::RightShin})
                m.Box(Block(shin, Vector3(At(shin).x, 0.04f, 0.04f), Vector3(0.05f, 0.04f, 0.12f), eQuadrant::Trousers,
                            {0.9f, 0.9f, 1.0f, 1.0f}, {0.9f, 0.9f, 1.0f, 1.0f}));
        break;
    }
    case ePart::Tee:
    case ePart::Jacket: {
        const bool jacket = part == ePart::Jacket;
        const float grow = jacket ? 0.015f : 0.0f;
        const eQuadrant q = jacket ? eQuadrant::Jackets : eQuadrant::Tops;
        m.Box(Block(B::Spine, Vector3(0, 1.2f, 0), Vector3(0.17f + grow, 0.25f, 0.1f + grow), q, kWhole,
                    {0.0f, 0.0f, 0.5f, 0.5f}));
        for (const auto& [upper, fore] :
             {std::pair{B::LeftUpperArm, B::LeftForearm}, {B::RightUpperArm, B::RightForearm}})
        {
            const Vector3 to = jacket ? At(fore) : (At(upper) + At(fore)) * 0.5f;
            m.Box(Limb(upper, to, 0.05f + grow, 0.05f + grow, q, {0.0f, 0.0f, 0.5f, 0.5f}));
            if (jacket && !low)
                m.Box(Limb(fore, At(fore) + (At(fore) - At(upper)) * 0.8f, 0.05f, 0.05f, q, {0.0f, 0.0f, 0.5f, 0.5f}));
        }
        break;
    }
    case ePart::Trousers:
        m.Box(Block(B::Pelvis, Vector3(0, 0.95f, 0), Vector3(0.17f, 0.07f, 0.1f), eQuadrant::Trousers, kWhole, kWhole));
        for (const auto& [thigh, shin] : {std::pair{B::LeftThigh, B::LeftShin}, {B::RightThigh, B::RightShin}})
        {
            if (low)
            {
                m.Box(Limb(thigh, At(shin), 0.075f, 0.08f, eQuadrant::Trousers, kWhole));
                m.Box(Limb(shin, Vector3(At(shin).x, 0.0f, 0.0f), 0.06f, 0.065f, eQuadrant::Trousers, kWhole));
                continue;
            }
            m.Box(Limb(thigh, At(shin), 0.075f, 0.08f, eQuadrant::Trousers, kWhole));
            m.Box(Limb(shin, Vector3(At(shin).x, 0.08f, 0.0f), 0.06f, 0.065f, eQuadrant::Trousers, kWhole));
        }
        break;
    case ePart::SunHat:
        m.Box(
            Block(B::Head, head + Vector3(0, 0.225f, 0), Vector3(0.2f, 0.012f, 0.2f), eQuadrant::Hats, kWhole, kWhole));
        m.Box(
            Block(B::Head, head + Vector3(0, 0.26f, 0), Vector3(0.1f, 0.045f, 0.1f), eQuadrant::Hats, kWhole, kWhole));
        break;
    case ePart::Cap:
        m.Box(Block(B::Head, head + Vector3(0, 0.22f, -0.005f), Vector3(0.1f, 0.04f, 0.105f), eQuadrant::Hats, kWhole,
                    kWhole));
        m.Box(Block(B::Head, head + Vector3(0, 0.19f, 0.14f), Vector3(0.09f, 0.008f, 0.05f), eQuadrant::Hats, kWhole,
                    kWhole));
        break;
    case ePart::WoollyHat:
        m.Box(Block(B::Head, head + Vector3(0, 0.23f, -0.01f), Vector3(0.1f, 0.06f, 0.105f), eQuadrant::Hats, kWhole,
                    kWhole));
        break;
    case ePart::Hood:
        m.Box(Block(B::Head, head + Vector3(0, 0.12f, -0.03f), Vector3(0.11f, 0.13f, 0.1f), eQuadrant::Jackets,
                    {0.0f, 0.0f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.5f, 0.5f}));
        break;
    case ePart::Scarf:
        m.Box(Block(B::Neck, At(B::Neck) + Vector3(0, 0.02f, 0), Vector3(0.08f, 0.04f, 0.08f), eQuadrant::Hats, kWhole,
                    kWhole));
        if (!low)
            m.Box(Block(B::Spine, Vector3(0.06f, 1.3f, 0.11f), Vector3(0.03f, 0.1f, 0.01f), eQuadrant::Hats, kWhole,
                        kWhole));
        break;
    case ePart::Flag: {
        // Held high in the flag-waving clip: the pole points up once the arm is raised.
        const Vector3 hand = At(B::RightHand) - Vector3(0, 0.06f, 0);
        const Vector3 up(0.0f, -0.866f, 0.5f);
        m.Box(Along(B::RightHand, hand, up, 1.1f, 0.012f, 0.012f, eQuadrant::Props, {0.9f, 0.9f, 1.0f, 1.0f}));
        sBox cloth = Along(B::RightHand, hand + up * 0.6f, up, 0.5f, 0.005f, 0.0f, eQuadrant::Props, kWhole);
        cloth.mCentre = cloth.mCentre + Vector3(-0.35f, 0.0f, 0.0f);
        cloth.mHalf = Vector3(0.35f, 0.25f, 0.005f);
        m.Box(cloth);
        break;
    }
    case ePart::Umbrella: {
        // Held at the chest in the umbrella clip: the pole then stands upright.
        const Vector3 hand = At(B::RightHand) - Vector3(0, 0.06f, 0);
        const Vector3 up(0.0f, -0.5f, 0.866f);
        m.Box(Along(B::RightHand, hand, up, 1.0f, 0.012f, 0.012f, eQuadrant::Props, {0.9f, 0.9f, 1.0f, 1.0f}));
        sBox canopy = Along(B::RightHand, hand + up * 0.95f, up, 0.12f, 0.55f, 0.55f, eQuadrant::Props, kWhole);
        m.Box(canopy);
        break;
    }
    case ePart::Camera:
        m.Box(Block(B::RightHand, At(B::RightHand) + Vector3(0.08f, -0.08f, 0.04f), Vector3(0.08f, 0.05f, 0.045f),
                    eQuadrant::Props, {0.0f, 0.75f, 0.25f, 1.0f}, {0.0f, 0.75f, 0.25f, 1.0f}));
        break;
    case ePart::Count: break;
    }
}

// Painting. Each quadrant's tiles are varied by a small fixed generator so the atlas is the same every build.
struct sPainter
{
    RenderFiles::sRgbaImage& mImage;
    uint32_t mSeed = 20261229;

    float Next()
    {
        mSeed = mSeed * 1664525u + 1013904223u;
        return float(mSeed >> 8) / 16777216.0f;
    }
    void Put(int x, int y, const float c[3])
    {
        uint8_t* p = mImage.At(uint32_t(x), uint32_t(y));
        for (int i = 0; i < 3; ++i)
            p[i] = uint8_t(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
        p[3] = 255;
    }
    void Fill(int x0, int y0, int w, int h, const float c[3])
    {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                Put(x, y, c);
    }
};

void TileOrigin(eQuadrant quadrant, int tile, int& x, int& y)
{
    const sQuadrantDef& q = kQuadrants[size_t(quadrant)];
    x = q.mX + (tile % q.mColumns) * kTile;
    y = q.mY + (tile / q.mColumns) * kTile;
}

void PaintFaces(sPainter& p)
{
    const float tones[6][3] = {{0.96f, 0.8f, 0.68f}, {0.88f, 0.7f, 0.56f}, {0.76f, 0.57f, 0.42f},
                               {0.6f, 0.42f, 0.3f},  {0.45f, 0.3f, 0.2f},  {0.32f, 0.21f, 0.14f}};
    const float dark[3] = {0.12f, 0.08f, 0.07f}, mouth[3] = {0.55f, 0.25f, 0.22f};
    for (int t = 0; t < 48; ++t)
    {
        int x, y;
        TileOrigin(eQuadrant::Skin, t, x, y);
        const float* tone = tones[t % 6];
        p.Fill(x, y, kTile, kTile, tone);
        // Eyes a little lower or wider apart from face to face, a mouth, and sometimes glasses.
        const int eyeY = y + 6 + (t / 6) % 2, gap = 3 + (t / 12) % 2;
        p.Fill(x + 8 - gap - 1, eyeY, 2, 2, dark);
        p.Fill(x + 8 + gap - 1, eyeY, 2, 2, dark);
        p.Fill(x + 6, y + 11 + (t / 24), 4, 1, mouth);
        if (t % 7 == 3)
            p.Fill(x + 3, eyeY - 1, 10, 1, dark);
    }
}

void PaintSolidTiles(sPainter& p, eQuadrant quadrant, const std::vector<std::array<float, 3>>& colours, bool stripes)
{
    const sQuadrantDef& q = kQuadrants[size_t(quadrant)];
    for (int t = 0; t < q.mRows * q.mColumns; ++t)
    {
        int x, y;
        TileOrigin(quadrant, t, x, y);
        const std::array<float, 3>& c = colours[size_t(t) % colours.size()];
        p.Fill(x, y, kTile, kTile, c.data());
        // A little shading noise keeps the cloth from looking flat.
        for (int k = 0; k < 12; ++k)
        {
            const float s = 0.85f + p.Next() * 0.2f;
            const float shade[3] = {c[0] * s, c[1] * s, c[2] * s};
            p.Put(x + int(p.Next() * kTile), y + int(p.Next() * kTile), shade);
        }
        if (stripes && t % 3 != 0)
        {
            const std::array<float, 3>& s = colours[size_t(t * 5 + 3) % colours.size()];
            p.Fill(x + 8, y + (t % 2 ? 2 : 9), 8, 3, s.data());
        }
    }
}

const std::vector<std::array<float, 3>> kClothColours = {
    {0.85f, 0.15f, 0.12f}, {0.12f, 0.3f, 0.75f},  {0.95f, 0.95f, 0.92f}, {0.1f, 0.1f, 0.12f},
    {0.95f, 0.78f, 0.1f},  {0.15f, 0.55f, 0.25f}, {0.55f, 0.55f, 0.58f}, {0.45f, 0.2f, 0.55f},
    {0.95f, 0.5f, 0.1f},   {0.3f, 0.7f, 0.85f},   {0.7f, 0.1f, 0.3f},    {0.35f, 0.25f, 0.15f},
    {0.92f, 0.6f, 0.7f},   {0.2f, 0.2f, 0.4f},    {0.6f, 0.8f, 0.3f},    {0.8f, 0.8f, 0.65f}};

void PaintProps(sPainter& p)
{
    // Flags: two or three bands of invented colours with a chevron, on the first 48 tiles.
    for (int t = 0; t < 48; ++t)
    {
        int x, y;
        TileOrigin(eQuadrant::Props, t, x, y);
        const auto& a = kClothColours[size_t(t) % kClothColours.size()];
        const auto& b = kClothColours[size_t(t * 7 + 2) % kClothColours.size()];
        const auto& c = kClothColours[size_t(t * 3 + 5) % kClothColours.size()];
        const bool vertical = t % 2 == 1;
        for (int j = 0; j < kTile; ++j)
            for (int i = 0; i < kTile; ++i)
            {
                const int along = vertical ? i : j;
                const float* colour = along < 5 ? a.data() : (along < 11 ? b.data() : c.data());
                if (t % 4 == 0 && i < 6 - std::abs(j - 8) / 2)
                    colour = c.data();
                p.Put(x + i, y + j, colour);
            }
    }
    // Umbrellas: segments of two colours.
    for (int t = 48; t < 64; ++t)
    {
        int x, y;
        TileOrigin(eQuadrant::Props, t, x, y);
        const auto& a = kClothColours[size_t(t) % kClothColours.size()];
        const auto& b = kClothColours[size_t(t + 5) % kClothColours.size()];
        for (int j = 0; j < kTile; ++j)
            for (int i = 0; i < kTile; ++i)
                p.Put(x + i, y + j, ((i / 4 + j / 4) % 2) ? a.data() : b.data());
    }
    // The camera and the poles share the bottom left corner of every prop tile: dark grey and metal.
    for (int t = 0; t < 64; ++t)
    {
        int x, y;
        TileOrigin(eQuadrant::Props, t, x, y);
        const float body[3] = {0.15f, 0.15f, 0.17f}, metal[3] = {0.7f, 0.7f, 0.72f};
        p.Fill(x, y + 12, 4, 4, body);
        p.Fill(x + 14, y + 14, 2, 2, metal);
    }
}
} // namespace

const std::array<sBoneDef, kBoneCount>& Bones()
{
    return kBones;
}

const std::array<sQuadrantDef, int(eQuadrant::Count)>& Quadrants()
{
    return kQuadrants;
}

const char* PartName(ePart part)
{
    return kPartNames[size_t(part)];
}

std::vector<sVertexElementDesc> VertexElements()
{
    const auto elements = SkinnedModel::CrowdVertexElements();
    return {elements.begin(), elements.end()};
}

namespace
{
/// Closes one part of a model: the mesh's vertices and indices since the part began become its renderable.
void FinishPart(RenderFiles::sModelRecord& model, cPartMesh& mesh, size_t firstVertex, size_t firstIndex,
                uint32_t index, const char* shader, RenderFiles::sBounds& all)
{
    // Each part's indices count from its own first vertex, which its stream offset names.
    for (size_t i = firstIndex; i < mesh.mIndices.size(); ++i)
        mesh.mIndices[i] = uint16_t(mesh.mIndices[i] - firstVertex);
    RenderFiles::sGeomRenderable r;
    r.mClass = "cRenderableAnim";
    r.mIndex = index;
    r.mItems.push_back(
        {"crowd_bucket", -1, VertexElements(), kVertexStride, shader, RenderFiles::MaterialKeyOf(kMaterial)});
    r.mDraw.mPrimitiveCode = RenderFiles::ePrimitiveCode::kTriangleList;
    r.mDraw.mStride = kVertexStride;
    r.mDraw.mStreamOffset = uint32_t(firstVertex * kVertexStride);
    r.mDraw.mVertexCount = uint32_t(mesh.mVertexCount - firstVertex);
    r.mDraw.mIndexCount = uint32_t(mesh.mIndices.size() - firstIndex);
    r.mDraw.mFirstIndex = uint32_t(firstIndex);
    r.mBounds = mesh.mBounds;
    r.mBounds.FinishSphere();
    all.mBox.Include(mesh.mBounds.mBox);
    model.mRenderables.push_back(r);
}

void FinishModel(RenderFiles::sModelRecord& model, cPartMesh& mesh, RenderFiles::sBounds& all)
{
    RenderFiles::sVertexDataRecord data;
    data.mStride = kVertexStride;
    data.mVertices = std::move(mesh.mVertices);
    data.mIndices = std::move(mesh.mIndices);
    model.mVertexData.push_back(std::move(data));
    all.FinishSphere();
    model.mBounds = all;
}
} // namespace

namespace
{
/// The parts whose bits are set, a renderable each; returns the number of renderables.
uint32_t AddParts(RenderFiles::sModelRecord& model, cPartMesh& mesh, RenderFiles::sBounds& all, uint32_t partMask,
                  int lod, const char* shader, std::array<size_t, kPartCount>* triangles)
{
    uint32_t index = 0;
    for (int part = 0; part < kPartCount; ++part)
    {
        if (!(partMask & (1u << part)))
            continue;
        const size_t firstVertex = mesh.mVertexCount, firstIndex = mesh.mIndices.size(), before = mesh.mTriangles;
        mesh.mBounds = RenderFiles::sBounds();
        BuildPart(mesh, ePart(part), lod);
        FinishPart(model, mesh, firstVertex, firstIndex, index++, shader, all);
        if (triangles)
            (*triangles)[size_t(part)] = mesh.mTriangles - before;
    }
    return index;
}
} // namespace

RenderFiles::sModelRecord BuildPeopleModel(uint32_t partMask, int lod, const char* shader,
                                           std::array<size_t, kPartCount>* triangles)
{
    RenderFiles::sModelRecord model;
    cPartMesh mesh;
    RenderFiles::sBounds all;
    AddParts(model, mesh, all, partMask, lod, shader, triangles);
    FinishModel(model, mesh, all);
    return model;
}

RenderFiles::sModelRecord BuildCrewModel(uint32_t partMask, eCrewGear gear, float gearScale, const char* shader)
{
    RenderFiles::sModelRecord model;
    cPartMesh mesh;
    RenderFiles::sBounds all;
    const uint32_t index = AddParts(model, mesh, all, partMask, 0, shader, nullptr);
    const size_t firstVertex = mesh.mVertexCount, firstIndex = mesh.mIndices.size();
    mesh.mBounds = RenderFiles::sBounds();
    const sTileRect dark{0.0f, 0.75f, 0.25f, 1.0f}, light{0.25f, 0.75f, 0.5f, 1.0f};
    const float k = gearScale;
    const Vector3 hand = At(B::RightHand);
    switch (gear)
    {
    case eCrewGear::Laptop:
        mesh.Box(Block(B::Spine, Vector3(0.0f, 1.08f, 0.3f), Vector3(0.17f, 0.012f, 0.12f) * k, eQuadrant::Props, dark,
                       dark));
        mesh.Box(Block(B::Spine, Vector3(0.0f, 1.19f, 0.2f), Vector3(0.17f, 0.11f, 0.01f) * k, eQuadrant::Props, light,
                       dark));
        break;
    case eCrewGear::Generator: {
        // Beside a wearer's right foot; alone, centred on its place.
        const float x = partMask ? -0.75f : 0.0f;
        mesh.Box(Block(B::Pelvis, Vector3(x, 0.28f * k, 0.15f), Vector3(0.32f, 0.28f, 0.22f) * k, eQuadrant::Props,
                       light, dark));
        mesh.Box(Block(B::Pelvis, Vector3(x, 0.6f * k, 0.15f), Vector3(0.3f, 0.025f, 0.025f) * k, eQuadrant::Props,
                       dark, dark));
        break;
    }
    case eCrewGear::Microphone:
        mesh.Box(Along(B::RightHand, hand - Vector3(0, 0.04f, 0), Vector3(0.0f, -0.5f, 0.866f), 0.2f * k, 0.015f,
                       0.015f, eQuadrant::Props, dark));
        mesh.Box(Block(B::RightHand, hand + Vector3(0.0f, -0.14f, 0.17f) * k, Vector3(0.03f, 0.03f, 0.03f) * k,
                       eQuadrant::Props, light, light));
        break;
    case eCrewGear::Toolbox:
        mesh.Box(Block(B::RightHand, hand - Vector3(0.0f, 0.22f, 0.0f) * k, Vector3(0.08f, 0.1f, 0.22f) * k,
                       eQuadrant::Props, light, dark));
        break;
    case eCrewGear::None: break;
    }
    if (gear != eCrewGear::None)
        FinishPart(model, mesh, firstVertex, firstIndex, index, shader, all);
    FinishModel(model, mesh, all);
    return model;
}

RenderFiles::sModelRecord BuildPodiumModel(const char* shader)
{
    RenderFiles::sModelRecord model;
    cPartMesh mesh;
    RenderFiles::sBounds all;
    mesh.mBounds = RenderFiles::sBounds();
    // The three steps where the bikes stand (the winner in the middle, highest), and the backdrop behind them;
    // the bikes face +z, and the steps are kPodiumStepSpacing apart across x. Each step reaches well below the
    // road, so that its sides stand out of a cambered or kerbed surface instead of meeting it.
    const float across[3] = {0.0f, -kPodiumStepSpacing, kPodiumStepSpacing}, below = 0.3f;
    for (int step = 0; step < 3; ++step)
    {
        const float top = kPodiumStepHeights[step];
        mesh.Box(Block(B::Pelvis, Vector3(across[step], (top - below) * 0.5f, 0.0f),
                       Vector3(1.6f, (top + below) * 0.5f, kPodiumStepHalfDepth), eQuadrant::Tops, kWhole, kWhole));
    }
    const float wide = kPodiumStepSpacing * 1.5f + 1.6f;
    mesh.Box(
        Block(B::Pelvis, Vector3(0.0f, 1.8f, -2.6f), Vector3(wide, 1.8f, 0.12f), eQuadrant::Jackets, kWhole, kWhole));
    for (float x : {-wide, wide})
        mesh.Box(Block(B::Pelvis, Vector3(x, 1.8f, -2.6f), Vector3(0.15f, 1.85f, 0.25f), eQuadrant::Trousers, kWhole,
                       kWhole));
    FinishPart(model, mesh, 0, 0, 0, shader, all);
    FinishModel(model, mesh, all);
    return model;
}

RenderFiles::sMaterialDesc PeopleMaterial(const std::string& shader)
{
    RenderFiles::sMaterialDesc material;
    material.mName = kMaterial;
    material.mShader = shader;
    material.mTextures.push_back({shader + "_diffuse", kAtlasTexture, true});
    material.mConstants = {{shader + "_tint", {1, 1, 1, 1}}};
    return material;
}

sPeopleArt BuildPeopleArt()
{
    sPeopleArt art;
    const uint32_t everyone = (1u << kPartCount) - 1u;
    for (int lod = 0; lod < 2; ++lod)
        art.mModels[size_t(lod)] = BuildPeopleModel(everyone, lod, "crowd_skinned", &art.mTriangles[size_t(lod)]);
    art.mMaterials.push_back(PeopleMaterial("crowd_skinned"));
    return art;
}

std::vector<uint8_t> SkeletonFile()
{
    RiderAnim::sSkeletonDef s;
    for (int i = 0; i < kBoneCount; ++i)
    {
        const sBoneDef& bone = kBones[size_t(i)];
        s.mParents.push_back(i == 0 ? int16_t(-1) : int16_t(bone.mParent));
        s.mNames.push_back(bone.mName);
        // Left and right limbs mirror each other; the spine, neck and head mirror themselves.
        int16_t mirror = int16_t(i);
        if (i >= int(B::LeftUpperArm) && i <= int(B::LeftHand))
            mirror = int16_t(i + 3);
        else if (i >= int(B::RightUpperArm) && i <= int(B::RightHand))
            mirror = int16_t(i - 3);
        else if (i == int(B::LeftThigh) || i == int(B::LeftShin))
            mirror = int16_t(i + 2);
        else if (i == int(B::RightThigh) || i == int(B::RightShin))
            mirror = int16_t(i - 2);
        s.mMirrors.push_back(mirror);
        Matrix44 bindToJoint = Matrix44::Identity;
        bindToJoint[3] = Vector4(-bone.mPosition.x, -bone.mPosition.y, -bone.mPosition.z, 1.0f);
        s.mBindToJoint.push_back(bindToJoint);
    }
    return RiderAnim::WriteSkeleton(s);
}

std::vector<uint8_t> AtlasTextures(const std::vector<std::array<float, 6>>& teams)
{
    RenderFiles::sRgbaImage image(kAtlasSide, kAtlasSide);
    sPainter p{image};
    const float clear[3] = {0.5f, 0.5f, 0.5f};
    p.Fill(0, 0, kAtlasSide, kAtlasSide, clear);
    PaintFaces(p);
    PaintSolidTiles(p, eQuadrant::Hair,
                    {{0.1f, 0.07f, 0.05f},
                     {0.35f, 0.22f, 0.1f},
                     {0.8f, 0.65f, 0.35f},
                     {0.55f, 0.2f, 0.08f},
                     {0.6f, 0.6f, 0.6f},
                     {0.2f, 0.14f, 0.1f},
                     {0.05f, 0.05f, 0.05f},
                     {0.9f, 0.85f, 0.7f}},
                    false);
    PaintSolidTiles(p, eQuadrant::Tops, kClothColours, true);
    PaintSolidTiles(p, eQuadrant::Jackets, kClothColours, true);
    PaintSolidTiles(p, eQuadrant::Trousers,
                    {{0.15f, 0.2f, 0.4f},
                     {0.1f, 0.1f, 0.1f},
                     {0.4f, 0.35f, 0.25f},
                     {0.3f, 0.3f, 0.32f},
                     {0.25f, 0.3f, 0.55f},
                     {0.55f, 0.5f, 0.4f},
                     {0.2f, 0.25f, 0.15f},
                     {0.6f, 0.6f, 0.62f}},
                    false);
    PaintSolidTiles(p, eQuadrant::Hats, kClothColours, false);
    PaintProps(p);
    // The crews' jackets: the teams' colours with their stripe, then the custom rider's white; the marshals'
    // orange follows.
    for (size_t t = 0; t < teams.size() && t < 6; ++t)
    {
        int x, y;
        TileOrigin(eQuadrant::Jackets, kTeamJacketTile + int(t), x, y);
        p.Fill(x, y, kTile, kTile, &teams[t][0]);
        p.Fill(x, y + 6, kTile, 3, &teams[t][3]);
    }
    int x, y;
    const float white[3] = {0.96f, 0.96f, 0.96f}, grey[3] = {0.3f, 0.3f, 0.33f}, orange[3] = {1.0f, 0.45f, 0.05f};
    TileOrigin(eQuadrant::Jackets, kCustomJacketTile, x, y);
    p.Fill(x, y, kTile, kTile, white);
    p.Fill(x, y + 6, kTile, 3, grey);
    TileOrigin(eQuadrant::Jackets, kCustomJacketTile + 1, x, y);
    p.Fill(x, y, kTile, kTile, orange);
    p.Fill(x, y + 10, kTile, 2, white);
    RenderFiles::sTextureSource texture;
    texture.mName = kAtlasTexture;
    texture.mId = RenderFiles::TextureIdOf(texture.mName);
    texture.mStore = RenderFiles::eTextureStore::Argb;
    texture.mImage = std::move(image);
    return RenderFiles::WriteTextureFile({RenderFiles::WriteTextureRecord(texture)});
}

} // namespace CrowdPeople
