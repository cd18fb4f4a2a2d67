#include "tracks/track_object_rules.h"

#include "render_files/file_bytes.h"
#include "render_files/material_set.h"
#include "render_files/mesh_builder.h"
#include "render_files/model_writer.h"
#include "render_files/texture_file.h"
#include "trackart/shapes.h"
#include "tracks/track_rules.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace
{
using RenderFiles::sMeshGroup;
using TrackArt::sUv;

/// The circuits whose training sets out objects.
const char* const kTrainingTracks[] = {"ashford"};
constexpr const char* kArchive = "tracks/instances.ark";
constexpr const char* kShader = "lit_object";
constexpr float kPi = 3.14159265f;
/// The objects' tint: their paint is drawn in its own colours.
constexpr float kTint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
/// Bytes of a kind name in the placement file.
constexpr size_t kNameBytes = 128;

struct sSphere
{
    float x, y, z, r;
};

/// One kind: its body settings and its spheres in the object's frame (origin on the ground, y up).
struct sKind
{
    const char* mName;
    const char* mParams;
    std::vector<sSphere> mGround; ///< Rest on the track
    std::vector<sSphere> mBody;   ///< Touched by bikes and other objects
    sMeshGroup (*mMesh)();
    uint32_t mFlags;
};

void Put(RenderFiles::sRgbaImage& image, uint32_t x, uint32_t y, uint32_t rgb)
{
    uint8_t* p = image.At(x, y);
    p[0] = uint8_t(rgb >> 16);
    p[1] = uint8_t(rgb >> 8);
    p[2] = uint8_t(rgb);
    p[3] = 255;
}

/// The left half paints a cone from its tip (v 0) to its foot: orange with a white reflective band; the
/// right half an A-board's face: white with red chevrons. The bottom rows are the dark rubber foot.
RenderFiles::sRgbaImage ObjectTexture()
{
    constexpr uint32_t kSize = 64;
    RenderFiles::sRgbaImage image(kSize, kSize);
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x)
        {
            uint32_t rgb = 0;
            if (y >= 56)
                rgb = 0x202020;
            else if (x < kSize / 2)
                rgb = (y >= 22 && y < 34) ? 0xF0F0F0 : 0xF06010;
            else
            {
                const int band = (int(x) - int(y / 2)) & 15;
                rgb = band < 7 ? 0xC81818 : 0xF4F4F4;
            }
            Put(image, x, y, rgb);
        }
    return image;
}

Vector3 Around(float angle, float radius, float height)
{
    return Vector3(std::cos(angle) * radius, height, std::sin(angle) * radius);
}

/// A 16-sided cone 0.5 m tall on a square foot 0.38 m wide.
sMeshGroup ConeMesh()
{
    sMeshGroup mesh;
    constexpr int kSides = 16;
    constexpr float kFoot = 0.04f, kBase = 0.14f, kTip = 0.025f, kHeight = 0.5f;
    for (int i = 0; i < kSides; ++i)
    {
        const float a0 = 2.0f * kPi * float(i) / kSides, a1 = 2.0f * kPi * float(i + 1) / kSides;
        const Vector3 p[4] = {Around(a0, kBase, kFoot), Around(a1, kBase, kFoot), Around(a1, kTip, kHeight),
                              Around(a0, kTip, kHeight)};
        const float mid = (a0 + a1) * 0.5f;
        TrackArt::Face(mesh, p, {{0.2f, 0.87f}, {0.3f, 0.87f}, {0.3f, 0.0f}, {0.2f, 0.0f}}, 0xFFFFFFFF,
                       Vector3(std::cos(mid), 0.3f, std::sin(mid)));
    }
    TrackArt::sBox foot;
    foot.mWidth = foot.mDepth = 0.38f;
    foot.mHeight = kFoot;
    foot.mSideMin = foot.mTopMin = {0.1f, 0.9f};
    foot.mSideMax = foot.mTopMax = {0.4f, 0.98f};
    TrackArt::Box(mesh, &mesh, foot);
    return mesh;
}

/// An A-board 1 m wide and 0.9 m tall, its two faces leaning together, printed on both sides.
sMeshGroup BoardMesh()
{
    sMeshGroup mesh;
    constexpr float kHalfWidth = 0.5f, kHeight = 0.9f, kSpread = 0.25f;
    for (const float side : {-1.0f, 1.0f})
    {
        const Vector3 p[4] = {Vector3(-kHalfWidth, 0.0f, side * kSpread), Vector3(kHalfWidth, 0.0f, side * kSpread),
                              Vector3(kHalfWidth, kHeight, 0.0f), Vector3(-kHalfWidth, kHeight, 0.0f)};
        const sUv uv[4] = {{0.5f, 0.87f}, {1.0f, 0.87f}, {1.0f, 0.0f}, {0.5f, 0.0f}};
        const Vector3 out(0.0f, kSpread / kHeight, side);
        TrackArt::Face(mesh, p, uv, 0xFFFFFFFF, out);
    }
    return mesh;
}

const std::vector<sKind>& Kinds()
{
    static const std::vector<sKind> kinds = {
        {"cone",
         "instance/type = cone\ninstance/mass = 0.5\ninstance/cuboidx = 0.3\ninstance/cuboidy = 0.5\n"
         "instance/cuboidz = 0.3\n",
         // A tripod of foot spheres keeps it upright; knocked over it lies on a foot and its tip.
         {{0.15f, 0.05f, 0.0f, 0.05f},
          {-0.075f, 0.05f, 0.13f, 0.05f},
          {-0.075f, 0.05f, -0.13f, 0.05f},
          {0.0f, 0.46f, 0.0f, 0.04f}},
         // Struck high, above the tripod, so that a knock tips it over rather than pushing it along.
         {{0.0f, 0.3f, 0.0f, 0.15f}, {0.0f, 0.43f, 0.0f, 0.08f}},
         ConeMesh,
         RenderFiles::eRenderableFlag::kCastsShadows},
        {"aboard",
         "instance/type = aboard\ninstance/mass = 1\ninstance/cuboidx = 1\ninstance/cuboidy = 0.9\n"
         "instance/cuboidz = 0.5\n",
         {{-0.45f, 0.05f, 0.22f, 0.05f},
          {0.45f, 0.05f, 0.22f, 0.05f},
          {-0.45f, 0.05f, -0.22f, 0.05f},
          {0.45f, 0.05f, -0.22f, 0.05f},
          {-0.45f, 0.85f, 0.0f, 0.05f},
          {0.45f, 0.85f, 0.0f, 0.05f}},
         {{-0.3f, 0.45f, 0.0f, 0.3f}, {0.0f, 0.45f, 0.0f, 0.3f}, {0.3f, 0.45f, 0.0f, 0.3f}},
         BoardMesh,
         RenderFiles::eRenderableFlag::kCastsShadows | RenderFiles::eRenderableFlag::kDoubleSided},
    };
    return kinds;
}

std::vector<uint8_t> CollisionPoints(const sKind& kind)
{
    RenderFiles::cFileBytes out;
    out.U32(uint32_t(kind.mGround.size()));
    out.U32(uint32_t(kind.mBody.size()));
    for (const std::vector<sSphere>* set : {&kind.mGround, &kind.mBody})
        for (const sSphere& s : *set)
            for (const float v : {s.x, s.y, s.z, s.r})
                out.F32(v);
    return std::move(out.mData);
}

std::vector<uint8_t> KindModel(const sKind& kind)
{
    RenderFiles::cModelBuilder model;
    const sMeshGroup mesh = kind.mMesh();
    // Nothing is cut out of an object: with its tint, paint and vertices whole, no alpha test need run.
    const bool whole = kTint[3] >= 1.0f && ObjectTexture().AlphaWhole() && mesh.VertexAlphaWhole();
    model.AddGroup(mesh, {"opaque", kShader, RenderFiles::MaterialKeyOf(kind.mName)},
                   kind.mFlags | (whole ? RenderFiles::eRenderableFlag::kOpaqueAlpha : 0u));
    return RenderFiles::WriteModel(model.Finish());
}

std::vector<uint8_t> KindTextures(const sKind& kind)
{
    RenderFiles::sTextureSource texture;
    texture.mName = std::string(kind.mName) + "_paint";
    texture.mId = RenderFiles::TextureIdOf(texture.mName);
    texture.mStore = RenderFiles::eTextureStore::Argb;
    texture.mImage = ObjectTexture();
    return RenderFiles::WriteTextureFile({RenderFiles::WriteTextureRecord(texture)});
}

std::vector<uint8_t> KindMaterials(const sKind& kind)
{
    RenderFiles::sMaterialDesc m;
    m.mName = kind.mName;
    m.mShader = kShader;
    const std::string shader = kShader;
    m.mTextures.push_back({shader + "_diffuse", std::string(kind.mName) + "_paint", true});
    m.mConstants.push_back({shader + "_tint", {kTint[0], kTint[1], kTint[2], kTint[3]}});
    m.mConstants.push_back({shader + "_params", {0.3f, 16.0f, 0.0f, 0.0f}});
    return RenderFiles::WriteMaterialSet({m});
}

/// The centre of the road at a distance after the line, with the unit vector across it to the right, and the
/// racing line's offset from the centre there.
void AlongTrack(const sTrackBuild& build, float distance, Vector3& centre, Vector3& right, float& line)
{
    const cTrackGeometry& track = build.mGeometry;
    int i = 0;
    while (i + 1 < track.Count() && track.Node(i + 1).mDistance < distance)
        ++i;
    const sTrackNode& a = track.Node(i);
    const sTrackNode& b = track.Node(i + 1);
    const float span = b.mDistance > a.mDistance ? b.mDistance - a.mDistance : 1.0f;
    const float t = std::fmin(std::fmax((distance - a.mDistance) / span, 0.0f), 1.0f);
    centre = a.mPosition + (b.mPosition - a.mPosition) * t;
    right = TrackArt::Unit(Vector3(a.mRight.x, 0.0f, a.mRight.z));
    const size_t n = build.mRacingLine.size();
    line = n > 0 ? build.mRacingLine[size_t(track.Wrap(i)) % n] : 0.0f;
}

} // namespace

std::vector<uint8_t> WriteTrackObjectPlacement(const sTrackBuild& track)
{
    struct sPlaced
    {
        uint32_t mKind;           ///< Index into Kinds()
        float mDistance, mAcross; ///< Metres after the line; metres right of the centre
        bool mOnLine = false;     ///< Across from the racing line rather than the centre
    };
    std::vector<sPlaced> placed;
    // A slalom of cones down the road after the grid, then a gate of two boards either side of it.
    for (int i = 0; i < 10; ++i)
        placed.push_back({0, 90.0f + 12.0f * float(i), (i % 2 ? 1.0f : -1.0f) * 2.5f});
    for (int i = 0; i < 5; ++i)
        placed.push_back({0, 220.0f, -4.0f + 2.0f * float(i)});
    placed.push_back({1, 240.0f, -5.0f});
    placed.push_back({1, 240.0f, 5.0f});
    // A close row about the racing line that no line through it misses.
    for (int i = 0; i < 7; ++i)
        placed.push_back({0, 280.0f, 0.8f * float(i - 3), true});

    RenderFiles::cFileBytes out;
    out.U32(uint32_t(Kinds().size()));
    for (const sKind& kind : Kinds())
    {
        char name[kNameBytes] = {};
        std::strncpy(name, kind.mName, kNameBytes - 1);
        for (const char c : name)
            out.U8(uint8_t(c));
    }
    out.U32(uint32_t(placed.size()));
    for (const sPlaced& p : placed)
    {
        Vector3 centre, right;
        float line = 0.0f;
        AlongTrack(track, p.mDistance, centre, right, line);
        const Vector3 at = centre + right * (p.mAcross + (p.mOnLine ? line : 0.0f)) + Vector3(0.0f, 0.2f, 0.0f);
        // Turned about y to face along the road: the quaternion of a rotation taking +x to the road's right.
        const float yaw = std::atan2(-right.z, right.x);
        out.U32(p.mKind);
        for (const float v : {at.x, at.y, at.z, 0.0f, 0.0f, std::sin(yaw * 0.5f), 0.0f, std::cos(yaw * 0.5f)})
            out.F32(v);
    }
    return std::move(out.mData);
}

void AddTrackObjectRules(std::vector<sProduct>& products, cArchivePlan& archives)
{
    for (const sKind& kind : Kinds())
    {
        const std::string name = kind.mName;
        const sKind* k = &kind;
        using tKindWriter = std::vector<uint8_t> (*)(const sKind&);
        const std::pair<const char*, tKindWriter> files[] = {{".collpoints", CollisionPoints},
                                                             {".caff", KindModel},
                                                             {".textures", KindTextures},
                                                             {".shaderinst", KindMaterials}};
        for (const auto& [suffix, write] : files)
            archives.Add(kArchive, {name + suffix, {}, [k, write](cBuildContext&, std::vector<uint8_t>& bytes) {
                                        bytes = write(*k);
                                        return true;
                                    }});
        products.push_back({"instances/" + name + ".params", {}, [k](cBuildContext&, std::vector<uint8_t>& bytes) {
                                const std::string text = k->mParams;
                                bytes.assign(text.begin(), text.end());
                                return true;
                            }});
    }
    for (const char* folder : kTrainingTracks)
    {
        sArchiveMember member;
        member.mName = std::string(folder) + ".instances";
        const std::string track = folder;
        member.mInputs = {"tracks/" + track + ".track"};
        member.mMake = [track](cBuildContext& context, std::vector<uint8_t>& bytes) {
            const sTrackBuild* built = TrackSet().Build(context, track);
            if (!built)
                return false;
            bytes = WriteTrackObjectPlacement(*built);
            return true;
        };
        AddTrackArchiveEntry(archives, track, std::move(member));
    }
}
