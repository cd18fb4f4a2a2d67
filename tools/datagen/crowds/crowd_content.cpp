#include "crowds/crowd_content.h"

#include "crowds/crowd_clips.h"
#include "crowds/crowd_people.h"

#include <algorithm>
#include <cstdio>

namespace CrowdContent
{

namespace
{
using CrowdPeople::ePart;
using CrowdPeople::eQuadrant;

std::string Attr(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + value + "\"";
}

std::string Num(float v)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", double(v));
    return text;
}

std::string Part(ePart p)
{
    return CrowdPeople::PartName(p);
}

/// Percent chance of an optional part being added at random; the body, torsos and legs come from the gender.
int Frequency(ePart p)
{
    switch (p)
    {
    case ePart::Cap: return 20;
    case ePart::SunHat: return 10;
    case ePart::WoollyHat: return 8;
    case ePart::Scarf: return 12;
    case ePart::Camera: return 4;
    default: return 0;
    }
}

std::string Texture(const std::string& quadrant, int tile)
{
    return "<Texture" + Attr("Name", quadrant + "_" + std::to_string(tile)) + Attr("Quadrant", quadrant) + "/>";
}

/// A small fixed generator: the file is the same on every build.
struct sPick
{
    uint32_t mSeed = 7;
    int Next(int n)
    {
        mSeed = mSeed * 1103515245u + 12345u;
        return int((mSeed >> 16) % uint32_t(n));
    }
};

std::string Outfit(const std::string& parts, const std::vector<std::pair<std::string, int>>& tiles)
{
    std::string s = "    <Outfit" + Attr("Parts", parts) + ">";
    for (const auto& [q, t] : tiles)
        s += Texture(q, t);
    return s + "</Outfit>\n";
}
} // namespace

std::string SpectatorParts(int i)
{
    const char* heads[] = {"", " cap", " sun_hat", " woolly_hat", " hood", "", " cap"};
    std::string parts = i % 2 ? "body_female" : "body_male";
    parts += (i / 2) % 3 == 1 ? " jacket" : " tee";
    parts += " trousers";
    parts += heads[i % 7];
    if (i % 9 == 4)
        parts += " scarf";
    if (i % 6 == 5)
        parts += " flag";
    else if (i % 8 == 3)
        parts += " umbrella";
    else if (i % 11 == 7)
        parts += " camera";
    return parts;
}

std::vector<int> WeatherOutfits()
{
    std::vector<int> umbrellas, sunHats;
    for (int i = 0; i < std::min(kSpectatorOutfits, kSlottedSpectatorOutfits); ++i)
    {
        const std::string parts = SpectatorParts(i) + " ";
        if (parts.find(" umbrella ") != std::string::npos)
            umbrellas.push_back(i);
        else if (parts.find(" sun_hat ") != std::string::npos)
            sunHats.push_back(i);
    }
    // Umbrellas and sun hats in turn, so that each weather shows its gear on half of the dressed people.
    std::vector<int> outfits;
    const size_t n = std::max(umbrellas.size(), sunHats.size());
    for (size_t k = 0; k < n && !umbrellas.empty() && !sunHats.empty(); ++k)
    {
        outfits.push_back(umbrellas[k % umbrellas.size()]);
        outfits.push_back(sunHats[k % sunHats.size()]);
    }
    return outfits;
}

std::string AssetDatabaseXml()
{
    std::string x = "<?xml version=\"1.0\"?>\n<Root FileVersion=\"1.0\">\n";
    x += "  <Models>\n    <Model Name=\"crowds/person_lod0\" Skeleton=\"crowds/person.skel\"/>\n"
         "    <Model Name=\"crowds/person_lod1\" Skeleton=\"crowds/person.skel\"/>\n  </Models>\n";
    x += "  <Parts>\n";
    for (int i = 0; i < CrowdPeople::kPartCount; ++i)
    {
        const ePart p = ePart(i);
        const bool prop = p == ePart::Flag || p == ePart::Umbrella;
        x += "    <Part" + Attr("Name", Part(p)) + Attr("Flag", std::to_string(1 << i)) +
             Attr("Frequency", std::to_string(Frequency(p))) + Attr("Node_Names", Part(p) + " " + Part(p) + "_low") +
             Attr("Anim_Prop", prop ? "true" : "false") + "/>\n";
    }
    x += "  </Parts>\n  <Genders>\n";
    const std::string common = "tee jacket trousers cap sun_hat woolly_hat hood scarf flag umbrella camera";
    x += "    <Gender Name=\"male\"" + Attr("Part_Names", "body_male " + common) + Attr("Body_Name", "body_male") +
         Attr("Torso_Names", "tee jacket tee") + Attr("Leg_Names", "trousers") + "/>\n";
    x += "    <Gender Name=\"female\"" + Attr("Part_Names", "body_female " + common) +
         Attr("Body_Name", "body_female") + Attr("Torso_Names", "tee jacket tee") + Attr("Leg_Names", "trousers") +
         "/>\n";
    x += "  </Genders>\n";
    x += "  <Quadrants" + Attr("Texture_Width", std::to_string(CrowdPeople::kAtlasSide)) +
         Attr("Texture_Height", std::to_string(CrowdPeople::kAtlasSide)) + Attr("Scale_Factor", "1") + ">\n";
    for (const CrowdPeople::sQuadrantDef& q : CrowdPeople::Quadrants())
        x += "    <Quadrant" + Attr("Name", q.mName) + Attr("x", std::to_string(q.mX)) +
             Attr("y", std::to_string(q.mY)) + Attr("width", std::to_string(q.mColumns * CrowdPeople::kTile)) +
             Attr("height", std::to_string(q.mRows * CrowdPeople::kTile)) + Attr("rows", std::to_string(q.mRows)) +
             Attr("columns", std::to_string(q.mColumns)) + "/>\n";
    x += "  </Quadrants>\n  <Textures>\n";
    for (const CrowdPeople::sQuadrantDef& q : CrowdPeople::Quadrants())
        for (int t = 0; t < q.mRows * q.mColumns; ++t)
        {
            // The crews' and marshals' jackets and the umbrellas' canopies are worn only where an outfit names
            // them; the flags' cloths stay in the random choice.
            const bool jackets = std::string(q.mName) == "jackets" && t >= CrowdPeople::kTeamJacketTile;
            x += "    <Texture" + Attr("Name", std::string(q.mName) + "_" + std::to_string(t)) +
                 Attr("Quadrant", q.mName) + Attr("Tile", std::to_string(t)) +
                 Attr("Exclude_Random", jackets ? "true" : "false") + "/>\n";
        }
    x += "  </Textures>\n";

    // Spectators: heads and hats vary; some carry a flag, a camera or (in the wet) an umbrella.
    sPick pick;
    x += "  <Outfits" + Attr("Max_Outfits", std::to_string(kMaxOutfits)) + ">\n";
    for (int i = 0; i < kSpectatorOutfits; ++i)
    {
        x += Outfit(SpectatorParts(i), {{"skin", pick.Next(48)},
                                        {"hair", pick.Next(16)},
                                        {"tops", pick.Next(16)},
                                        {"jackets", pick.Next(CrowdPeople::kTeamJacketTile)},
                                        {"trousers", pick.Next(16)},
                                        {"hats", pick.Next(16)},
                                        {"props", i % 8 == 3 ? 48 + pick.Next(16) : pick.Next(48)}});
    }
    x += "  </Outfits>\n";
    x += "  <CrewOutfits" + Attr("Max_Outfits", std::to_string(kCrewOutfits)) + ">\n";
    for (int i = 0; i < kCrewOutfits; ++i)
    {
        int jacket = CrowdPeople::kTeamJacketTile + i;
        if (i == kMarshalCrewOutfit)
            jacket = CrowdPeople::kCustomJacketTile + 1;
        else if (i > kMarshalCrewOutfit)
            jacket = CrowdPeople::kCustomJacketTile;
        const std::string cap = i == kMarshalCrewOutfit ? "" : " cap";
        x += Outfit(std::string(i % 3 == 2 ? "body_female" : "body_male") + " jacket trousers" + cap,
                    {{"skin", (i * 7) % 48}, {"hair", i % 16}, {"jackets", jacket}, {"trousers", 1}, {"hats", 3}});
    }
    x += "  </CrewOutfits>\n";
    // Marshals, photographers and crews, stands, street barriers.
    x += "  <Placements>\n";
    const int counts[4] = {4, 4, 12, 12};
    for (int p = 0; p < 4; ++p)
        x += "    <Placement" + Attr("ID", std::to_string(p)) + Attr("Count", std::to_string(counts[p])) + "/>\n";
    x += "  </Placements>\n</Root>\n";
    return x;
}

std::string AnimationConfigXml()
{
    std::string x = "<?xml version=\"1.0\"?>\n<Root FileVersion=\"1.0\">\n  <AnimRoot>\n    <AnimClips>\n";
    int k = 0;
    for (const CrowdClips::sClipInfo& c : CrowdClips::Clips())
    {
        // Start phases spread, so that neighbours playing the same mood are not in step.
        const float start = float((k * 37) % 100) / 100.0f;
        x += "      <AnimClip" + Attr("Filename", std::string("crowds/anims/") + c.mName + ".anim") +
             Attr("Speed", "1") + Attr("Loop", "true") + Attr("StartTime", Num(start)) + "/>\n";
        ++k;
    }
    x += "    </AnimClips>\n";
    x += "    <ClipSequences" + Attr("Num_Sequences_Per_State", std::to_string(kSequencesPerState)) + ">\n";
    // Two variants of each mood, slot by slot: 0 calm, 1 on the grid, 2 after the race, 3 bikes coming,
    // 4 bikes going, 5 a crash, 6 marshals, 7 photographers and crews.
    const char* const moods[8][2][4] = {
        {{"idle_a", "weight_shift", "look_left", "idle_b"}, {"idle_c", "look_right", "idle_a", "weight_shift"}},
        {{"clap", "wave", "clap", "idle_a"}, {"wave", "clap", "point", "clap"}},
        {{"cheer", "clap", "jump", "wave"}, {"clap", "cheer", "wave", "cheer"}},
        {{"look_left", "point", "clap", "look_left"}, {"point", "look_right", "clap", "point"}},
        {{"cheer", "clap", "cheer", "jump"}, {"clap", "cheer", "wave", "cheer"}},
        {{"hands_on_head", "turn_away", "hands_on_head", "turn_away"},
         {"turn_away", "hands_on_head", "turn_away", "hands_on_head"}},
        {{"marshal_flag", "marshal_flag", "idle_a", "marshal_flag"},
         {"idle_c", "marshal_flag", "marshal_flag", "idle_a"}},
        {{"photographer", "crew_idle", "photographer", "idle_b"},
         {"crew_idle", "photographer", "crew_idle", "look_left"}},
    };
    const auto sequence = [&](const char* prop, const char* const clips[4], const char* transition) {
        x += "      <ClipSequence";
        if (prop)
            x += Attr("Prop", prop);
        for (int i = 0; i < 4; ++i)
            x += Attr(("Clip" + std::to_string(i + 1)).c_str(), clips[i]);
        x += Attr("Transition_Clip", transition) + "/>\n";
    };
    for (const auto& mood : moods)
        for (const auto& variant : mood)
            sequence(nullptr, variant, "transition");
    // The props' own sequences: a flag is waved and an umbrella held whatever the mood.
    const char* const flag[4] = {"flag_wave", "flag_wave", "cheer", "flag_wave"};
    const char* const umbrella[4] = {"umbrella_hold", "umbrella_hold", "umbrella_hold", "umbrella_hold"};
    sequence("flag", flag, "transition");
    sequence("umbrella", umbrella, "transition");
    x += "    </ClipSequences>\n  </AnimRoot>\n</Root>\n";
    return x;
}

} // namespace CrowdContent
