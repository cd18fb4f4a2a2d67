// The countries' flags: the table's faults named by line, every shipped flag drawn across the middle of its
// square in its own colours, and one flag in the built data for every country code.
#include "art/art_rules.h"
#include "art/flag_art.h"
#include "built_data.h"

#include "core/language_table.h"
#include "data/game_tables.h"
#include "gen/text_ids.h"
#include "storage/files/handles.h"
#include "storage/files/strings/language_strings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace
{

std::string ShippedTable()
{
    std::ifstream file(std::string(KORVAN_SOURCE_DIR) + "/assets/art/flags/flags.txt");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

uint32_t Opaque(const std::string& colour)
{
    return 0xFF000000u | uint32_t(std::stoul(colour.substr(1), nullptr, 16));
}

TEST(FlagArt, ABadLineIsNamedByItsNumber)
{
    const struct
    {
        const char* text;
        int line;
    } cases[] = {
        {"# flags\nGBR cross #112233 #445566\nGB cross #112233 #445566\n", 3},
        {"GBR cross #112233 #445566\nGBR bands_h #112233 #445566\n", 2},
        {"GBR stripes #112233 #445566\n", 1},
        {"GBR cross #112233\n", 1},
        {"GBR hoist #112233 #445566\n", 1},
        {"GBR bands_h #112233 #445566 #778899 #aabbcc\n", 1},
        {"GBR cross #112233 #44556\n", 1},
        {"GBR cross #112233 #445566 moon #ffffff\n", 1},
        {"GBR cross #112233 #445566 star\n", 1},
        {"GBR cross #112233 #445566 star #ffffff #000000\n", 1},
        {"# nothing but a comment\n", 0},
    };
    for (const auto& c : cases)
    {
        std::vector<sFlagDesign> flags;
        int line = -1;
        std::string reason;
        EXPECT_FALSE(ParseFlagTable(c.text, flags, line, reason)) << c.text;
        EXPECT_EQ(line, c.line) << c.text << reason;
        EXPECT_FALSE(reason.empty()) << c.text;
    }
}

TEST(FlagArt, EveryShippedFlagFillsTheMiddleOfItsSquareInItsOwnColours)
{
    std::vector<sFlagDesign> flags;
    int line = 0;
    std::string reason;
    ASSERT_TRUE(ParseFlagTable(ShippedTable(), flags, line, reason)) << line << ": " << reason;
    std::set<std::string> codes;
    std::set<std::vector<uint32_t>> pictures;
    for (const sFlagDesign& flag : flags)
    {
        SCOPED_TRACE(flag.mCode);
        codes.insert(flag.mCode);
        const std::vector<uint32_t> texels = RenderSvgPixels(FlagSvg(flag), 128, 128, reason);
        ASSERT_EQ(texels.size(), 128u * 128u) << reason;
        // Clear above and below the 3:2 flag, opaque across its middle.
        for (const uint32_t x : {0u, 64u, 127u})
        {
            EXPECT_EQ(texels[8 * 128 + x] >> 24, 0u);
            EXPECT_EQ(texels[120 * 128 + x] >> 24, 0u);
        }
        for (const uint32_t y : {30u, 64u, 98u})
            for (const uint32_t x : {8u, 40u, 88u, 120u})
                EXPECT_EQ(texels[y * 128 + x] >> 24, 0xFFu) << x << ", " << y;
        // Every colour the line names shows somewhere; a filled emblem in the very middle.
        for (const std::string& colour : flag.mColours)
        {
            bool found = false;
            for (const uint32_t texel : texels)
                found = found || texel == Opaque(colour);
            EXPECT_TRUE(found) << colour;
        }
        if (!flag.mEmblem.empty() && flag.mEmblem != "ring")
        {
            EXPECT_EQ(texels[64 * 128 + 64], Opaque(flag.mEmblemColour));
        }
        EXPECT_TRUE(pictures.insert(texels).second) << "two flags look the same";
    }
    for (int i = 0; i < kCountryCount; ++i)
        EXPECT_EQ(codes.count(CountryCode(i)), 1u) << CountryCode(i) << " has no flag";
    EXPECT_EQ(codes.size(), size_t(kCountryCount)) << "a flag for a country the game does not know";
}

using FlagData = cMountedDataTest;

TEST_F(FlagData, EveryCountryHasItsFlagInTheFrontEndArchive)
{
    for (int i = 0; i < kCountryCount; ++i)
    {
        const std::string path = "root_archive|frontend/" + FlagEntryName(CountryCode(i));
        EXPECT_TRUE(VesProbe(path.c_str())) << path;
    }
}

// The nationality list names the selected country under its flag: each code of the table has a full name of
// its own among the texts.
TEST_F(FlagData, EveryCountryHasAFullNameOfItsOwn)
{
    ASSERT_TRUE(LoadLanguageStrings("English", 0));
    std::set<std::string> names;
    for (int i = 0; i < kCountryCount; ++i)
    {
        const std::string name = LanguageTable::GetString(TextId::kCountryNameFirst + i);
        EXPECT_NE(name, "Text not yet in use") << CountryCode(i);
        EXPECT_GT(name.size(), 3u) << CountryCode(i) << " is named by its code";
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
    }
}

} // namespace
