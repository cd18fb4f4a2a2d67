#include "crowds/crowd_rules.h"

#include "bikes/bike_rules.h"
#include "crowds/crowd_clips.h"
#include "crowds/crowd_content.h"
#include "crowds/crowd_people.h"
#include "crowds/cut_scene_cast.h"

#include <map>
#include <memory>

namespace
{
cShared<CrowdPeople::sPeopleArt>& Art()
{
    static cShared<CrowdPeople::sPeopleArt> art([](cBuildContext&, CrowdPeople::sPeopleArt& out) {
        out = CrowdPeople::BuildPeopleArt();
        return true;
    });
    return art;
}

std::vector<uint8_t> Text(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

/// The people's atlas with the crews' jackets in the teams' colours.
bool TeamAtlas(cBuildContext& context, std::vector<uint8_t>& bytes)
{
    std::map<std::string, sTeamColours> teams;
    if (!ReadTeamColours(context, teams))
        return false;
    std::vector<std::array<float, 6>> colours;
    for (const char* team : TeamNames())
    {
        const auto it = teams.find(team);
        if (it == teams.end())
            continue;
        const sTeamColours& c = it->second;
        colours.push_back({c.mBase[0], c.mBase[1], c.mBase[2], c.mStripe[0], c.mStripe[1], c.mStripe[2]});
    }
    bytes = CrowdPeople::AtlasTextures(colours);
    return true;
}

/// cutscenes/<name>/<name> with its skeleton and clips for each member, and the crew texture set they share.
void AddCutSceneCastProducts(std::vector<sProduct>& products)
{
    const auto add = [&](const std::string& path, std::vector<std::string> inputs,
                         std::function<bool(cBuildContext&, std::vector<uint8_t>&)> make) {
        products.push_back({path, std::move(inputs), std::move(make)});
    };
    const std::string set = CutSceneCast::kTextureSet;
    add(set + ".textures", {kTeamColoursSource}, TeamAtlas);
    add(set + ".shaderinst", {}, [](cBuildContext&, std::vector<uint8_t>& bytes) {
        bytes = RenderFiles::WriteMaterialSet({CrowdPeople::PeopleMaterial(CutSceneCast::kShader)});
        return true;
    });
    for (const CutSceneCast::sMember& member : CutSceneCast::Members())
    {
        const std::string folder = std::string("cutscenes/") + member.mName + "/";
        const std::string base = folder + member.mName;
        const uint32_t parts = member.mParts;
        const bool podium = std::string(member.mName) == CutSceneCast::kPodium;
        const CrowdPeople::eCrewGear gear = member.mGear;
        const float gearScale = member.mGearScale;
        add(base + ".caff", {}, [parts, podium, gear, gearScale](cBuildContext&, std::vector<uint8_t>& bytes) {
            bytes = RenderFiles::WriteModel(
                podium ? CrowdPeople::BuildPodiumModel(CutSceneCast::kShader)
                       : CrowdPeople::BuildCrewModel(parts, gear, gearScale, CutSceneCast::kShader));
            return true;
        });
        if (!parts)
            continue;
        add(base + ".skel", {}, [](cBuildContext&, std::vector<uint8_t>& bytes) {
            bytes = CrowdPeople::SkeletonFile();
            return true;
        });
        for (const char* clip : member.mClips)
        {
            const std::string name = clip;
            add(folder + name + ".anim", {}, [name](cBuildContext&, std::vector<uint8_t>& bytes) {
                bytes = CrowdClips::WriteCrowdClip(name);
                return true;
            });
        }
    }
}
} // namespace

void AddCrowdProducts(std::vector<sProduct>& products)
{
    const auto add = [&](const std::string& path, std::vector<std::string> inputs,
                         std::function<bool(cBuildContext&, std::vector<uint8_t>&)> make) {
        products.push_back({"crowds/" + path, std::move(inputs), std::move(make)});
    };
    add("person.skel", {}, [](cBuildContext&, std::vector<uint8_t>& bytes) {
        bytes = CrowdPeople::SkeletonFile();
        return true;
    });
    for (int lod = 0; lod < 2; ++lod)
    {
        const std::string base = "person_lod" + std::to_string(lod);
        add(base + ".caff", {}, [lod](cBuildContext& context, std::vector<uint8_t>& bytes) {
            const CrowdPeople::sPeopleArt* art = Art().Get(context);
            if (art)
                bytes = RenderFiles::WriteModel(art->mModels[size_t(lod)]);
            return art != nullptr;
        });
    }
    add("person.shaderinst", {}, [](cBuildContext& context, std::vector<uint8_t>& bytes) {
        const CrowdPeople::sPeopleArt* art = Art().Get(context);
        if (art)
            bytes = RenderFiles::WriteMaterialSet(art->mMaterials);
        return art != nullptr;
    });
    add("person.textures", {kTeamColoursSource}, TeamAtlas);
    for (const CrowdClips::sClipInfo& clip : CrowdClips::Clips())
    {
        const std::string name = clip.mName;
        add("anims/" + name + ".anim", {}, [name](cBuildContext&, std::vector<uint8_t>& bytes) {
            bytes = CrowdClips::WriteCrowdClip(name);
            return true;
        });
    }
    add("crowd_asset_db.xml", {}, [](cBuildContext&, std::vector<uint8_t>& bytes) {
        bytes = Text(CrowdContent::AssetDatabaseXml());
        return true;
    });
    add("animations/crowd_anim_clips.xml", {}, [](cBuildContext&, std::vector<uint8_t>& bytes) {
        bytes = Text(CrowdContent::AnimationConfigXml());
        return true;
    });
    AddCutSceneCastProducts(products);
}
