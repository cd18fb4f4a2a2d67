#include "art/flag_art.h"

#include "art/art_rules.h"
#include "frame/build_context.h"

#include "data/game_tables.h"

#include <cctype>
#include <sstream>

namespace
{

constexpr const char* kSource = "art/flags/flags.txt";
constexpr uint32_t kPictureSize = 128;

// The flag's place in the picture's 64 x 64 units: 60 x 40 across the middle.
constexpr float kLeft = 2.0f, kTop = 12.0f, kWidth = 60.0f, kHeight = 40.0f;

struct sPatternRule
{
    const char* name;
    size_t minColours, maxColours;
};

constexpr sPatternRule kPatterns[] = {
    {"bands_h", 2, 3}, {"bands_v", 2, 3},  {"cross", 2, 2},    {"saltire", 2, 2},
    {"hoist", 3, 3},   {"diagonal", 2, 2}, {"quarters", 2, 2}, {"border", 2, 2},
};

constexpr const char* kEmblems[] = {"star", "disc", "ring", "diamond"};

const sPatternRule* FindPattern(const std::string& name)
{
    for (const sPatternRule& rule : kPatterns)
        if (name == rule.name)
            return &rule;
    return nullptr;
}

bool IsEmblem(const std::string& name)
{
    for (const char* emblem : kEmblems)
        if (name == emblem)
            return true;
    return false;
}

bool IsColour(const std::string& word)
{
    if (word.size() != 7 || word[0] != '#')
        return false;
    for (size_t i = 1; i < word.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(word[i])))
            return false;
    return true;
}

bool IsCode(const std::string& word)
{
    if (word.size() != 3)
        return false;
    for (const char c : word)
        if (c < 'A' || c > 'Z')
            return false;
    return true;
}

bool ParseLine(const std::string& line, std::vector<sFlagDesign>& out, std::string& reason)
{
    std::istringstream words(line);
    sFlagDesign flag;
    if (!(words >> flag.mCode) || flag.mCode[0] == '#')
        return true;
    if (!IsCode(flag.mCode))
        return reason = "a country code is three capital letters", false;
    for (const sFlagDesign& other : out)
        if (other.mCode == flag.mCode)
            return reason = flag.mCode + " has a flag already", false;
    const sPatternRule* rule = (words >> flag.mPattern) ? FindPattern(flag.mPattern) : nullptr;
    if (!rule)
        return reason = "the flag of " + flag.mCode + " names no known pattern", false;
    std::string word;
    bool more = false;
    while ((more = bool(words >> word)) && IsColour(word))
        flag.mColours.push_back(word);
    if (flag.mColours.size() < rule->minColours || flag.mColours.size() > rule->maxColours)
        return reason = "the pattern " + flag.mPattern + " takes " + std::to_string(rule->minColours) + " to " +
                        std::to_string(rule->maxColours) + " colours",
               false;
    if (more)
    {
        flag.mEmblem = word;
        if (!IsEmblem(flag.mEmblem) || !(words >> flag.mEmblemColour) || !IsColour(flag.mEmblemColour))
            return reason = "an emblem is star, disc, ring or diamond with one colour", false;
        if (words >> word)
            return reason = "the line goes on after the emblem", false;
    }
    out.push_back(std::move(flag));
    return true;
}

std::string Number(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string Rect(float x, float y, float w, float h, const std::string& colour)
{
    return "<rect x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" + Number(w) + "\" height=\"" + Number(h) +
           "\" fill=\"" + colour + "\"/>";
}

std::string Polygon(const std::string& points, const std::string& colour)
{
    return "<polygon points=\"" + points + "\" fill=\"" + colour + "\"/>";
}

std::string PatternSvg(const sFlagDesign& flag)
{
    const auto& c = flag.mColours;
    const float right = kLeft + kWidth, bottom = kTop + kHeight;
    const float midX = kLeft + kWidth * 0.5f, midY = kTop + kHeight * 0.5f;
    std::string svg;
    if (flag.mPattern == "bands_h" || flag.mPattern == "bands_v")
    {
        const bool across = flag.mPattern == "bands_h";
        const float step = (across ? kHeight : kWidth) / float(c.size());
        for (size_t i = 0; i < c.size(); ++i)
            svg += across ? Rect(kLeft, kTop + step * float(i), kWidth, step, c[i])
                          : Rect(kLeft + step * float(i), kTop, step, kHeight, c[i]);
    }
    else if (flag.mPattern == "cross")
        svg = Rect(kLeft, kTop, kWidth, kHeight, c[0]) + Rect(midX - 4.0f, kTop, 8.0f, kHeight, c[1]) +
              Rect(kLeft, midY - 4.0f, kWidth, 8.0f, c[1]);
    else if (flag.mPattern == "saltire")
        svg = Rect(kLeft, kTop, kWidth, kHeight, c[0]) + "<g clip-path=\"url(#field)\" stroke=\"" + c[1] +
              "\" stroke-width=\"7\"><path d=\"M" + Number(kLeft) + " " + Number(kTop) + " L" + Number(right) + " " +
              Number(bottom) + " M" + Number(right) + " " + Number(kTop) + " L" + Number(kLeft) + " " + Number(bottom) +
              "\"/></g>";
    else if (flag.mPattern == "hoist")
        svg = Rect(kLeft, kTop, kWidth, kHeight * 0.5f, c[0]) + Rect(kLeft, midY, kWidth, kHeight * 0.5f, c[1]) +
              Polygon(Number(kLeft) + "," + Number(kTop) + " " + Number(kLeft + 24.0f) + "," + Number(midY) + " " +
                          Number(kLeft) + "," + Number(bottom),
                      c[2]);
    else if (flag.mPattern == "diagonal")
        svg = Rect(kLeft, kTop, kWidth, kHeight, c[1]) +
              Polygon(Number(kLeft) + "," + Number(kTop) + " " + Number(right) + "," + Number(kTop) + " " +
                          Number(kLeft) + "," + Number(bottom),
                      c[0]);
    else if (flag.mPattern == "quarters")
        svg = Rect(kLeft, kTop, kWidth, kHeight, c[1]) + Rect(kLeft, kTop, kWidth * 0.5f, kHeight * 0.5f, c[0]) +
              Rect(midX, midY, kWidth * 0.5f, kHeight * 0.5f, c[0]);
    else if (flag.mPattern == "border")
        svg = Rect(kLeft, kTop, kWidth, kHeight, c[1]) +
              Rect(kLeft + 6.0f, kTop + 6.0f, kWidth - 12.0f, kHeight - 12.0f, c[0]);
    return svg;
}

std::string EmblemSvg(const sFlagDesign& flag)
{
    const std::string& colour = flag.mEmblemColour;
    if (flag.mEmblem == "star")
        return Polygon("32,23 34.1,29.1 40.6,29.2 35.4,33.1 37.3,39.3 32,35.6 26.7,39.3 28.6,33.1 23.4,29.2 29.9,29.1",
                       colour);
    if (flag.mEmblem == "disc")
        return "<circle cx=\"32\" cy=\"32\" r=\"7\" fill=\"" + colour + "\"/>";
    if (flag.mEmblem == "ring")
        return "<circle cx=\"32\" cy=\"32\" r=\"6.5\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"3\"/>";
    if (flag.mEmblem == "diamond")
        return Polygon("32,23 41,32 32,41 23,32", colour);
    return "";
}

const sFlagDesign* FindFlag(const std::vector<sFlagDesign>& flags, const std::string& code)
{
    for (const sFlagDesign& flag : flags)
        if (flag.mCode == code)
            return &flag;
    return nullptr;
}

/// The table of the build, checked against the game's country codes: one flag for each; false after a fault.
bool ReadTable(cBuildContext& context, std::vector<sFlagDesign>& flags)
{
    const std::string* text = context.Read(kSource);
    if (!text)
        return false;
    int line = 0;
    std::string reason;
    if (!ParseFlagTable(*text, flags, line, reason))
    {
        context.Fault(kSource, line, reason);
        return false;
    }
    for (int i = 0; i < kCountryCount; ++i)
        if (!FindFlag(flags, CountryCode(i)))
        {
            context.Fault(kSource, 0, std::string("the country ") + CountryCode(i) + " has no flag");
            return false;
        }
    if (flags.size() != size_t(kCountryCount))
    {
        context.Fault(kSource, 0, "a flag names a country the game does not know");
        return false;
    }
    return true;
}

} // namespace

bool ParseFlagTable(const std::string& text, std::vector<sFlagDesign>& out, int& faultLine, std::string& reason)
{
    out.clear();
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
        if (!ParseLine(line, out, reason))
        {
            faultLine = number;
            return false;
        }
    if (out.empty())
    {
        faultLine = 0;
        reason = "the table holds no flag";
        return false;
    }
    return true;
}

std::string FlagSvg(const sFlagDesign& flag)
{
    const std::string size = std::to_string(kPictureSize);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + size + "\" height=\"" + size +
                      "\" viewBox=\"0 0 64 64\">\n<defs><clipPath id=\"field\">" +
                      Rect(kLeft, kTop, kWidth, kHeight, "#000") + "</clipPath></defs>\n";
    svg += PatternSvg(flag) + "\n" + EmblemSvg(flag) + "\n";
    // A thin dark edge keeps a light flag apart from a light panel.
    svg += "<rect x=\"" + Number(kLeft) + "\" y=\"" + Number(kTop) + "\" width=\"" + Number(kWidth) + "\" height=\"" +
           Number(kHeight) + "\" fill=\"none\" stroke=\"#202020\" stroke-width=\"0.8\"/>\n</svg>\n";
    return svg;
}

std::string FlagEntryName(const std::string& code)
{
    std::string name = "flag_";
    for (const char c : code)
        name += char(std::tolower(static_cast<unsigned char>(c)));
    return name + ".tex";
}

void AddFlagArtRules(cArchivePlan& archives)
{
    for (int i = 0; i < kCountryCount; ++i)
    {
        sArchiveMember member;
        member.mName = FlagEntryName(CountryCode(i));
        member.mInputs = {kSource};
        member.mMake = [code = std::string(CountryCode(i))](cBuildContext& context, std::vector<uint8_t>& bytes) {
            std::vector<sFlagDesign> flags;
            if (!ReadTable(context, flags))
                return false;
            std::string reason;
            bytes = RenderSvgTexture(FlagSvg(*FindFlag(flags, code)), kPictureSize, kPictureSize, reason);
            if (bytes.empty())
                context.Fault(kSource, 0, "the flag of " + code + " does not draw: " + reason);
            return !bytes.empty();
        };
        archives.Add("frontend.ark", std::move(member));
    }
}
