#include "rider/rider_bios.h"

#include "art/art_rules.h"
#include "rules/text_rules.h"
#include "texts/text_table.h"

#include <cstdio>

namespace
{

struct sHelmet
{
    const char* mBase; ///< The team's first colour
    const char* mStripe;
};

constexpr sHelmet kAmberline{"#e8a317", "#333333"};
constexpr sHelmet kBrightwater{"#2e9e7e", "#f4f4f4"};
constexpr sHelmet kCorvane{"#b3122e", "#e3c04a"};
constexpr sHelmet kDuskfire{"#f06a12", "#141414"};
constexpr sHelmet kHalvard{"#c4c8cc", "#1f2f5a"};
constexpr sHelmet kZephyr{"#62b6e8", "#f5dc2a"};

/// One championship rider's biography; the number and team are those of the riders' table.
struct sBio
{
    int mNumber;
    const char* mBirthplace; ///< The name of the text that holds the place of birth
    int mYearOfBirth;
    int mPodiums;
    int mWins;
    int mPoles;
    sHelmet mHelmet;
};

constexpr sBio kBios[] = {
    {82, "BioBornHalden", 1994, 31, 9, 7, kAmberline},      {68, "BioBornDunstrom", 1999, 12, 3, 2, kAmberline},
    {81, "BioBornAmbrin", 1997, 18, 5, 6, kAmberline},      {53, "BioBornIturrin", 2001, 4, 1, 0, kAmberline},
    {44, "BioBornHevland", 1991, 46, 17, 15, kBrightwater}, {91, "BioBornNorrel", 2000, 7, 2, 1, kBrightwater},
    {88, "BioBornMorcant", 1996, 22, 6, 9, kBrightwater},   {3, "BioBornLarvoy", 1989, 58, 24, 19, kBrightwater},
    {2, "BioBornYarrow", 1993, 40, 14, 12, kCorvane},       {50, "BioBornFalcade", 1998, 15, 4, 3, kCorvane},
    {93, "BioBornLamberd", 2002, 2, 0, 1, kCorvane},        {23, "BioBornVresk", 1995, 27, 8, 5, kCorvane},
    {69, "BioBornPereval", 1997, 19, 5, 4, kDuskfire},      {79, "BioBornVargaLind", 1992, 33, 10, 11, kDuskfire},
    {28, "BioBornDresk", 2000, 6, 1, 2, kDuskfire},         {99, "BioBornJastro", 1996, 24, 7, 8, kDuskfire},
    {49, "BioBornHolmqvar", 1990, 37, 11, 13, kHalvard},    {58, "BioBornCarvalen", 1999, 9, 2, 0, kHalvard},
    {40, "BioBornTordell", 1994, 21, 6, 4, kHalvard},       {35, "BioBornZelinsk", 2001, 3, 0, 0, kHalvard},
    {27, "BioBornFennick", 1998, 14, 4, 6, kZephyr},
};

std::string Value(const char* node, int value)
{
    return "      <" + std::string(node) + " Value=\"" + std::to_string(value) + "\"/>\n";
}

/// A helmet seen from the side, the visor to the right, the number on the shell.
std::string HelmetSvg(const sBio& bio)
{
    char svg[1600];
    std::snprintf(svg, sizeof svg,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\">"
                  "<rect width=\"128\" height=\"128\" fill=\"#20242a\"/>"
                  "<path d=\"M18 84 C14 40 50 14 84 20 C108 24 118 48 114 74 L112 92 L30 96 Z\" fill=\"%s\"/>"
                  "<path d=\"M24 70 C40 60 80 58 114 66 L114 74 C80 66 42 70 22 80 Z\" fill=\"%s\"/>"
                  "<path d=\"M70 40 C88 36 108 44 114 58 L114 64 L74 60 Z\" fill=\"#15181c\"/>"
                  "<rect x=\"28\" y=\"92\" width=\"86\" height=\"8\" rx=\"3\" fill=\"%s\"/>"
                  "<text x=\"46\" y=\"62\" font-family=\"Roboto Condensed\" font-weight=\"bold\" font-size=\"30\" "
                  "text-anchor=\"middle\" fill=\"%s\">%d</text></svg>",
                  bio.mHelmet.mBase, bio.mHelmet.mStripe, bio.mHelmet.mStripe, bio.mHelmet.mStripe, bio.mNumber);
    return svg;
}

} // namespace

std::string RiderBioXml(const std::string& textTable, std::string& reason)
{
    sTextTable table;
    sTextError error;
    if (!ParseTextTable(textTable, table, error))
    {
        reason = error.mReason;
        return {};
    }
    std::string x = "<?xml version=\"1.0\"?>\n<Root FileVersion=\"1.0\">\n";
    int id = 1;
    for (const sBio& bio : kBios)
    {
        int place = -1;
        for (size_t t = 0; t < table.mEntries.size(); ++t)
            if (table.mEntries[t].mName == bio.mBirthplace)
                place = int(t);
        if (place < 0)
        {
            reason = std::string("no text ") + bio.mBirthplace;
            return {};
        }
        x += "  <Rider ID=\"" + std::to_string(id++) + "\">\n";
        x += "    <PlaceOfBirth>\n  " + Value("TID", place) + "    </PlaceOfBirth>\n";
        x += Value("Number", bio.mNumber).substr(2) + Value("YearOfBirth", bio.mYearOfBirth).substr(2);
        x += Value("Podiums", bio.mPodiums).substr(2) + Value("KvVictories", bio.mWins).substr(2);
        x += Value("PolePositions", bio.mPoles).substr(2);
        x += "  </Rider>\n";
    }
    return x + "</Root>\n";
}

void AddRiderBioRules(cArchivePlan& archives)
{
    sArchiveMember bios;
    bios.mName = "RiderBio.xml";
    bios.mInputs = {kTextTableSource};
    bios.mMake = [](cBuildContext& context, std::vector<uint8_t>& bytes) {
        const std::string* texts = context.Read(kTextTableSource);
        if (!texts)
            return false;
        std::string reason;
        const std::string xml = RiderBioXml(*texts, reason);
        if (xml.empty())
        {
            context.Fault(kTextTableSource, 0, reason);
            return false;
        }
        bytes.assign(xml.begin(), xml.end());
        return true;
    };
    archives.Add("frontend.ark", std::move(bios));
    for (const sBio& bio : kBios)
    {
        sArchiveMember portrait;
        portrait.mName = "Rider_" + std::to_string(bio.mNumber) + ".tex";
        portrait.mMake = [svg = HelmetSvg(bio)](cBuildContext& context, std::vector<uint8_t>& bytes) {
            std::string reason;
            bytes = RenderSvgTexture(svg, 128, 128, reason);
            if (bytes.empty())
                context.Fault("the rider portraits", 0, reason);
            return !bytes.empty();
        };
        archives.Add("frontend.ark", std::move(portrait));
    }
}
