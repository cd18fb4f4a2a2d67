#pragma once
// The people of the stands, the pit lane and the marshals' posts: one skeleton, a model of thirteen parts in
// two levels of detail, and the atlas their outfits pick tiles from. Every part is boxes, each box following
// one bone rigidly; the vertices carry their atlas coordinates inside the first tile of their quadrant, and
// the quadrant itself, so that an outfit moves them to its own tiles.
#include "render_files/material_set.h"
#include "render_files/model_writer.h"
#include "render_files/texture_file.h"
#include "rider_anim/anim_writers.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace CrowdPeople
{

enum class eBone : int16_t
{
    Pelvis,
    Spine,
    Neck,
    Head,
    LeftUpperArm,
    LeftForearm,
    LeftHand,
    RightUpperArm,
    RightForearm,
    RightHand,
    LeftThigh,
    LeftShin,
    RightThigh,
    RightShin,
    Count
};
constexpr int kBoneCount = int(eBone::Count);

struct sBoneDef
{
    const char* mName;
    eBone mParent;     ///< Pelvis for the pelvis itself
    Vector3 mPosition; ///< Model space at rest, metres; the person faces +z
};
const std::array<sBoneDef, kBoneCount>& Bones();

/// The parts, in the order of their flag bits (part i is 1 << i). The weather rules lean on four of them:
/// the sun hat is bit 3, the flag bit 5, the umbrella bit 6 and the camera bit 11.
enum class ePart : uint32_t
{
    BodyMale,
    BodyFemale,
    Tee,
    SunHat,
    Trousers,
    Flag,
    Umbrella,
    Jacket,
    Cap,
    WoollyHat,
    Hood,
    Camera,
    Scarf,
    Count
};
constexpr int kPartCount = int(ePart::Count);
const char* PartName(ePart part);

/// The atlas's quadrants, each a grid of square tiles.
struct sQuadrantDef
{
    const char* mName;
    int mX, mY; ///< Texels
    int mRows, mColumns;
};
constexpr int kAtlasSide = 256;
constexpr int kTile = 16; ///< Texels a tile side
enum class eQuadrant
{
    Skin,
    Hair,
    Tops,
    Jackets,
    Trousers,
    Hats,
    Props,
    Count
};
const std::array<sQuadrantDef, int(eQuadrant::Count)>& Quadrants();
/// Jacket tiles from this one on wear the six teams' colours, and the next one the custom rider's white.
constexpr int kTeamJacketTile = 8;
constexpr int kCustomJacketTile = 14;

/// Bytes a vertex of the model: position, normal, four blend weights, four blend indices (as floats), and the
/// atlas coordinates with the quadrant.
constexpr uint32_t kVertexStride = 72; ///< SkinnedModel::kCrowdVertexStride
std::vector<sVertexElementDesc> VertexElements();

struct sPeopleArt
{
    std::array<RenderFiles::sModelRecord, 2> mModels; ///< LOD 0 and LOD 1
    std::array<std::array<size_t, kPartCount>, 2> mTriangles{};
    std::vector<RenderFiles::sMaterialDesc> mMaterials;
};
sPeopleArt BuildPeopleArt();

/// One level of detail wearing the parts whose bits are set, its renderables in part order, drawn with the
/// shader; triangles (optional) takes each part's count.
RenderFiles::sModelRecord BuildPeopleModel(uint32_t partMask, int lod, const char* shader,
                                           std::array<size_t, kPartCount>* triangles = nullptr);
/// Kit that the cut scenes' crews carry or stand beside, painted from the props' tiles.
enum class eCrewGear
{
    None,
    Laptop,     ///< Held open before the chest
    Generator,  ///< On the ground beside the wearer (or alone)
    Microphone, ///< In the right hand
    Toolbox,    ///< Hanging from the right hand
};
/// The first level of detail of BuildPeopleModel with the gear, scaled by gearScale, as one more
/// renderable; a mask of 0 gives the gear alone, resting on the first bone.
RenderFiles::sModelRecord BuildCrewModel(uint32_t partMask, eCrewGear gear, float gearScale, const char* shader);
/// Metres across between the podium's steps.
constexpr float kPodiumStepSpacing = 4.5f;
/// Metres from the road to the tops of the first, second and third steps, where the bikes and their crews stand.
constexpr float kPodiumStepHeights[3] = {0.45f, 0.32f, 0.22f};
/// Half the depth of a step along the bikes: room for the bike and its crew behind it.
constexpr float kPodiumStepHalfDepth = 2.2f;
/// The podium set of the race's end: three steps and a backdrop, one renderable that rests on the first bone.
RenderFiles::sModelRecord BuildPodiumModel(const char* shader);
/// The people's material for the shader, whose sampler and tint take the shader's name.
RenderFiles::sMaterialDesc PeopleMaterial(const std::string& shader);

std::vector<uint8_t> SkeletonFile();

/// The atlas, painted; the team jackets in the given colours (base, stripe), six of them.
std::vector<uint8_t> AtlasTextures(const std::vector<std::array<float, 6>>& teams);

constexpr const char* kMaterial = "crowd_person";
constexpr const char* kAtlasTexture = "crowd_atlas";

} // namespace CrowdPeople
