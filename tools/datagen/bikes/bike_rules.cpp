#include "bikes/bike_rules.h"

#include "bikes/bike_models.h"
#include "bikes/bike_pivots.h"
#include "bikes/cockpit_models.h"
#include "bikes/studio_cube.h"
#include "frame/build_context.h"

#include <map>
#include <memory>
#include <regex>
#include <sstream>

namespace
{

struct sBikeClass
{
    const char* mName;           ///< Shape folder and description name
    const char* mArchive;        ///< In the data folder
    const char* mGenericArchive; ///< The class's generic texture set, "Generic/Generic" under its mount
};
const sBikeClass kClasses[] = {{"kv", "bikes_main/kv.ark", "bikes_main/Generic.ark"},
                               {"ex", "bikes_extreme/ex.ark", "bikes_extreme/Generic.ark"}};

/// The teams of the team script, each with its colours in kColours.
const char* const kTeams[] = {"amberline", "brightwater", "corvane", "duskfire", "halvard", "zephyr"};

constexpr const char* kColours = kTeamColoursSource;
constexpr const char* kRiders = "scripts/riders.lua";

struct sClassBuild
{
    Bikes::sBikeShape mShape;
    Bikes::sBikeArt mArt;
    Bikes::sCockpitArt mCockpit;
    std::vector<sBikeLivery> mLiveries;
    std::map<std::string, sTeamColours> mTeams;
};

} // namespace

std::span<const char* const> TeamNames()
{
    return kTeams;
}

bool ReadTeamColours(cBuildContext& context, std::map<std::string, sTeamColours>& teams)
{
    const std::string* text = context.Read(kColours);
    if (!text)
        return false;
    std::istringstream lines(*text);
    std::string row;
    int line = 0;
    while (std::getline(lines, row))
    {
        ++line;
        std::istringstream in(row);
        std::string team;
        if (!(in >> team) || team[0] == '#')
            continue;
        sTeamColours c;
        if (!(in >> c.mBase[0] >> c.mBase[1] >> c.mBase[2] >> c.mStripe[0] >> c.mStripe[1] >> c.mStripe[2]))
        {
            context.Fault(kColours, line, "a team needs six colour values");
            return false;
        }
        teams[team] = c;
    }
    return true;
}

namespace
{

std::vector<std::unique_ptr<cShared<sClassBuild>>>& Builds()
{
    static std::vector<std::unique_ptr<cShared<sClassBuild>>> builds;
    return builds;
}

} // namespace

std::vector<sBikeLivery> RiderLiveries(const std::string& riders, const std::string& bikeClass)
{
    std::vector<sBikeLivery> out;
    static const std::regex block(R"(rider_\w+\s*=\s*\{([^}]*)\})");
    static const std::regex team(R"re(\bteam\s*=\s*"(\w+)")re"), mesh(R"re(\bbike_mesh\s*=\s*"(\w+)")re"),
        number(R"(\bnumber\s*=\s*(\d+))");
    for (std::sregex_iterator it(riders.begin(), riders.end(), block), end; it != end; ++it)
    {
        const std::string body = (*it)[1];
        std::smatch t, m, n;
        if (!std::regex_search(body, t, team) || !std::regex_search(body, m, mesh))
            continue;
        sBikeLivery livery;
        livery.mTeam = t[1];
        livery.mBike = m[1];
        if (livery.mBike.rfind(bikeClass + "_", 0) != 0)
            continue;
        livery.mKey = livery.mTeam + "_" + livery.mBike;
        livery.mNumber = std::regex_search(body, n, number) ? std::stoi(n[1]) : 0;
        bool known = false;
        for (const sBikeLivery& l : out)
            known = known || l.mKey == livery.mKey;
        if (!known)
            out.push_back(livery);
    }
    return out;
}

void AddBikeRules(cArchivePlan& archives)
{
    for (const sBikeClass& bikeClass : kClasses)
    {
        const std::string name = bikeClass.mName;
        const std::string source = "bikes/" + name + ".bike";
        sArchiveMember generic;
        generic.mName = "Generic.textures";
        generic.mMake = [street = name == "ex"](cBuildContext&, std::vector<uint8_t>& bytes) {
            bytes = Bikes::GenericClassTextures(street);
            return true;
        };
        archives.Add(bikeClass.mGenericArchive, std::move(generic));
        Builds().push_back(
            std::make_unique<cShared<sClassBuild>>([name, source](cBuildContext& context, sClassBuild& out) {
                const std::string* text = context.Read(source);
                const std::string* riders = context.Read(kRiders);
                if (!text || !riders || !ReadTeamColours(context, out.mTeams))
                    return false;
                int line = 0;
                std::string reason;
                if (!Bikes::ParseBikeShape(*text, out.mShape, line, reason))
                {
                    context.Fault(source, line, reason);
                    return false;
                }
                out.mArt = Bikes::BuildBikeArt(out.mShape);
                out.mCockpit = Bikes::BuildCockpitArt(out.mShape);
                out.mLiveries = RiderLiveries(*riders, name);
                for (const char* team : kTeams)
                    if (!out.mTeams.count(team))
                    {
                        context.Fault(kColours, 0, std::string("no colours for the team '") + team + "'");
                        return false;
                    }
                return true;
            }));
        cShared<sClassBuild>* build = Builds().back().get();
        const std::vector<std::string> inputs = {source, kColours, kRiders};
        const auto add = [&](const std::string& entry, std::function<std::vector<uint8_t>(const sClassBuild&)> write) {
            sArchiveMember member;
            member.mName = entry;
            member.mInputs = inputs;
            member.mMake = [build, write](cBuildContext& context, std::vector<uint8_t>& bytes) {
                const sClassBuild* b = build->Get(context);
                if (!b)
                    return false;
                bytes = write(*b);
                return true;
            };
            archives.Add(bikeClass.mArchive, std::move(member));
        };
        for (size_t p = 0; p < Bikes::kPartCount; ++p)
            add(std::string(Bikes::PartName(Bikes::ePart(p))) + ".caff",
                [p](const sClassBuild& b) { return RenderFiles::WriteModel(b.mArt.mParts[p]); });
        for (size_t k = 0; k < Bikes::kBodyworkCount; ++k)
            add(std::string(Bikes::BodyworkModelName(Bikes::eBodywork(k))) + ".caff",
                [k](const sClassBuild& b) { return RenderFiles::WriteModel(b.mArt.mBodywork[k]); });
        for (size_t e = 0; e < Bikes::kExhaustCount; ++e)
            add(std::string(Bikes::ExhaustModelName(Bikes::eExhaust(e))) + ".caff",
                [e](const sClassBuild& b) { return RenderFiles::WriteModel(b.mArt.mExhausts[e]); });
        for (size_t c = 0; c < Bikes::kScreenCount; ++c)
            add(std::string(Bikes::ScreenModelName(Bikes::eScreen(c))) + ".caff",
                [c](const sClassBuild& b) { return RenderFiles::WriteModel(b.mArt.mScreens[c]); });
        add("cockpit.caff", [](const sClassBuild& b) { return RenderFiles::WriteModel(b.mCockpit.mFixed); });
        add("cockpit_bars.caff", [](const sClassBuild& b) { return RenderFiles::WriteModel(b.mCockpit.mBars); });
        add("cockpit_needle.caff", [](const sClassBuild& b) { return RenderFiles::WriteModel(b.mCockpit.mNeedle); });
        for (size_t r = 0; r < Bikes::kReadoutCount; ++r)
            add(std::string(Bikes::ReadoutName(r)) + ".caff",
                [r](const sClassBuild& b) { return RenderFiles::WriteModel(b.mCockpit.mReadouts[r]); });
        add("stand.caff", [](const sClassBuild&) { return RenderFiles::WriteModel(Bikes::BuildStandModel()); });
        add("stand_single.caff",
            [](const sClassBuild& b) { return RenderFiles::WriteModel(Bikes::BuildSingleSidedStandModel(b.mShape)); });
        add("bike.rig", [](const sClassBuild& b) {
            const std::string rig = b.mArt.mRig + b.mCockpit.mRig;
            return std::vector<uint8_t>(rig.begin(), rig.end());
        });
        // The menus read a shape's pivots from the front end's archive, by the shape's name.
        sArchiveMember pivots;
        pivots.mName = name + ".pivots";
        pivots.mInputs = inputs;
        pivots.mMake = [build](cBuildContext& context, std::vector<uint8_t>& bytes) {
            const sClassBuild* b = build->Get(context);
            if (!b)
                return false;
            bytes = Bikes::PivotsFile(b->mShape);
            return true;
        };
        archives.Add("frontend.ark", std::move(pivots));
        add("bike.textures", [](const sClassBuild& b) { return Bikes::ShapeTextures(b.mShape); });
        add("bike.shaderinst", [](const sClassBuild& b) { return RenderFiles::WriteMaterialSet(b.mArt.mMaterials); });
        // Every bike model of the class has its own cockpit camera tuning.
        for (char maker = 'a'; maker <= 'd'; ++maker)
            for (char model = '1'; model <= '4'; ++model)
            {
                const std::string key = name + "_" + maker + model;
                add(key + "_cockpit.params", [key](const sClassBuild& b) {
                    const std::string text = Bikes::CockpitParams(b.mShape, key);
                    return std::vector<uint8_t>(text.begin(), text.end());
                });
            }
        // A livery for every team on every bike of the class; the rider of that team and bike gives
        // the number, and a pairing no rider has keeps its panels blank.
        for (const char* team : kTeams)
            for (char maker = 'a'; maker <= 'd'; ++maker)
                for (char model = '1'; model <= '4'; ++model)
                {
                    const std::string key = std::string(team) + "_" + name + "_" + maker + model;
                    const std::string teamName = team;
                    add("livery_" + key + ".textures", [key, teamName](const sClassBuild& b) {
                        int number = 0;
                        for (const sBikeLivery& l : b.mLiveries)
                            if (l.mKey == key)
                                number = l.mNumber;
                        const auto colours = b.mTeams.find(teamName);
                        const sTeamColours c = colours != b.mTeams.end() ? colours->second : sTeamColours{};
                        return Bikes::LiveryTextures(c.mBase, c.mStripe, number);
                    });
                }
    }
}
