#include "rider/rider_rules.h"

#include "anim/rider/rider_file_writer.h"
#include "bikes/bike_rules.h"
#include "frame/build_context.h"
#include "race/race_rider_postures.h"
#include "rider/rider_mesh.h"
#include "rider/rider_riding_grid.h"
#include "rider_anim/rider_collision.h"
#include "rider_anim/rider_files.h"
#include "rider_anim/rider_skeleton.h"

#include <cstdio>
#include <map>
#include <memory>
#include <regex>

namespace
{
constexpr const char* kModelArchive = "riders/riders_main/kv.ark";
constexpr const char* kStreetArchive = "riders/riders_extreme/ex.ark";
constexpr const char* kAnimArchive = "riders/generic.ark";
constexpr const char* kColours = kTeamColoursSource;

constexpr const char* kRiders = "scripts/riders.lua";
/// Built-in riders "rider_01" to "rider_NN" each get leathers with their number.
constexpr int kBuiltInRiders = 42;

/// A built-in rider's team and race number as the riders script gives them; false when the script has no
/// such rider.
bool FindRider(const std::string& riders, const std::string& key, std::string& team, int& number)
{
    const std::regex block("\\b" + key + R"(\s*=\s*\{([^}]*)\})");
    static const std::regex teamField(R"re(\bteam\s*=\s*"(\w+)")re"), numberField(R"(\bnumber\s*=\s*(\d+))");
    std::smatch found, t, n;
    if (!std::regex_search(riders, found, block))
        return false;
    const std::string body = found[1];
    team = std::regex_search(body, t, teamField) ? std::string(t[1]) : std::string();
    number = std::regex_search(body, n, numberField) ? std::stoi(n[1]) : 0;
    return true;
}

/// The leathers of a rider of no team.
const sTeamColours kPlain{{0.9f, 0.9f, 0.92f}, {0.12f, 0.12f, 0.14f}};

/// The file name after the mount's bar.
std::string Entry(const char* path)
{
    const std::string p = path;
    return p.substr(p.find('|') + 1);
}

std::vector<uint8_t> SkeletonFile()
{
    sRiderSkeletonRecord s;
    for (const RiderAnim::sJointDef& joint : RiderAnim::JointTable())
    {
        s.mParents.push_back(joint.mParent);
        Matrix43 bind;
        bind.mTranslation = joint.mBindPosition;
        s.mBind.push_back(bind);
        s.mMirrors.push_back(joint.mMirror);
    }
    return WriteRiderSkeleton(s);
}

void AddMember(cArchivePlan& archives, const char* archive, const std::string& name, std::vector<std::string> inputs,
               std::function<bool(cBuildContext&, std::vector<uint8_t>&)> make)
{
    sArchiveMember member;
    member.mName = name;
    member.mInputs = std::move(inputs);
    member.mMake = std::move(make);
    archives.Add(archive, std::move(member));
}

using LeathersMaker = std::vector<uint8_t> (*)(const float base[3], const float stripe[3], int number);

cShared<RiderMesh::sRiderArt>& Art(RiderMesh::eRiderCut cut = RiderMesh::eRiderCut::Racing)
{
    using RiderMesh::eRiderCut;
    const auto build = [](eRiderCut c) {
        return [c](cBuildContext&, RiderMesh::sRiderArt& out) {
            out = RiderMesh::BuildRiderArt(c);
            return true;
        };
    };
    static cShared<RiderMesh::sRiderArt> arts[] = {cShared<RiderMesh::sRiderArt>(build(eRiderCut::Racing)),
                                                   cShared<RiderMesh::sRiderArt>(build(eRiderCut::StreetRacer)),
                                                   cShared<RiderMesh::sRiderArt>(build(eRiderCut::StreetFighter))};
    return arts[size_t(cut)];
}

cShared<std::map<std::string, sTeamColours>>& Teams()
{
    static cShared<std::map<std::string, sTeamColours>> teams(
        [](cBuildContext& context, std::map<std::string, sTeamColours>& out) { return ReadTeamColours(context, out); });
    return teams;
}
/// A cut's model under its name ("NAME.caff"), its materials and the plain leathers.
void AddCutModel(cArchivePlan& archives, const char* archive, const std::string& name, RiderMesh::eRiderCut cut,
                 LeathersMaker leathers)
{
    AddMember(archives, archive, name + ".caff", {}, [cut](cBuildContext& context, std::vector<uint8_t>& bytes) {
        const RiderMesh::sRiderArt* art = Art(cut).Get(context);
        if (art)
            bytes = RenderFiles::WriteModel(art->mModel);
        return art != nullptr;
    });
    AddMember(archives, archive, name + ".shaderinst", {}, [cut](cBuildContext& context, std::vector<uint8_t>& bytes) {
        const RiderMesh::sRiderArt* art = Art(cut).Get(context);
        if (art)
            bytes = RenderFiles::WriteMaterialSet(art->mMaterials);
        return art != nullptr;
    });
    AddMember(archives, archive, name + ".textures", {}, [leathers](cBuildContext&, std::vector<uint8_t>& bytes) {
        bytes = leathers(kPlain.mBase, kPlain.mStripe, 0);
        return true;
    });
}

/// A riders' archive: the model, its materials, the plain leathers, each team's and each built-in rider's
/// (the team's with the rider's number on the back), all painted by leathers.
void AddModelArchive(cArchivePlan& archives, const char* archive, LeathersMaker leathers)
{
    AddCutModel(archives, archive, "rider", RiderMesh::eRiderCut::Racing, leathers);
    for (const char* team : TeamNames())
    {
        const std::string name = team;
        AddMember(archives, archive, "livery_" + name + ".textures", {kColours},
                  [name, leathers](cBuildContext& context, std::vector<uint8_t>& bytes) {
                      const auto* teams = Teams().Get(context);
                      if (!teams)
                          return false;
                      const auto it = teams->find(name);
                      if (it == teams->end())
                      {
                          context.Fault(kColours, 0, "no colours for the team '" + name + "'");
                          return false;
                      }
                      bytes = leathers(it->second.mBase, it->second.mStripe, 0);
                      return true;
                  });
    }
    // Each built-in rider's own leathers: the team's, with the rider's number on the back.
    for (int r = 1; r <= kBuiltInRiders; ++r)
    {
        char key[16];
        std::snprintf(key, sizeof(key), "rider_%02d", r);
        const std::string rider = key;
        AddMember(archives, archive, "livery_" + rider + ".textures", {kColours, kRiders},
                  [rider, leathers](cBuildContext& context, std::vector<uint8_t>& bytes) {
                      const auto* teams = Teams().Get(context);
                      const std::string* riders = context.Read(kRiders);
                      if (!teams || !riders)
                          return false;
                      std::string team;
                      int number = 0;
                      if (!FindRider(*riders, rider, team, number))
                      {
                          context.Fault(kRiders, 0, "no rider '" + rider + "'");
                          return false;
                      }
                      const auto it = teams->find(team);
                      const sTeamColours& colours = it != teams->end() ? it->second : kPlain;
                      bytes = leathers(colours.mBase, colours.mStripe, number);
                      return true;
                  });
    }
}
} // namespace

void AddRiderRules(cArchivePlan& archives)
{
    const auto animFile = [&](const char* path, std::function<std::vector<uint8_t>()> write) {
        AddMember(archives, kAnimArchive, Entry(path), {}, [write](cBuildContext&, std::vector<uint8_t>& bytes) {
            bytes = write();
            return true;
        });
    };
    animFile(RiderFiles::kSkeleton, SkeletonFile);
    animFile(RiderFiles::kRidingGrid, [] { return RiderAnim::WriteRiderPoseTable(RiderAnim::RidingGrid()); });
    animFile(RiderFiles::kCollision, RiderAnim::WriteRiderCollision);

    AddModelArchive(archives, kModelArchive, RiderMesh::LeathersTextures);
    AddModelArchive(archives, kStreetArchive, RiderMesh::StreetLeathersTextures);
    // The menus seat the street riders in their own cuts, which wear the same leathers.
    AddCutModel(archives, kStreetArchive, "racer", RiderMesh::eRiderCut::StreetRacer,
                RiderMesh::StreetLeathersTextures);
    AddCutModel(archives, kStreetArchive, "fighter", RiderMesh::eRiderCut::StreetFighter,
                RiderMesh::StreetLeathersTextures);
}
