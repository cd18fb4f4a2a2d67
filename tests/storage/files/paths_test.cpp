#include "storage/files/folder/contained_path.h"
#include "storage/files/handles.h"
#include "storage/files/ves_factory.h"
#include "storage/files/vesh_path.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

struct sParsed
{
    std::string mRest;
    std::string mName;
    std::vector<std::string> mOptions;
};

sParsed Parse(const char* path)
{
    char rest[kVesPathSize];
    char options[kVesOptionsSize];
    char name[kVesMountNameSize];
    VesParsePath(path, rest, sizeof(rest), options, name, sizeof(name));
    sParsed parsed{rest, name, {}};
    for (const char* entry = options; *entry; entry += std::strlen(entry) + 1)
        parsed.mOptions.push_back(entry);
    return parsed;
}

} // namespace

TEST(VeshPath, SplitsMountOptionsAndRest)
{
    const sParsed save = Parse("save(noassert)|Player 1");
    EXPECT_EQ(save.mName, "save");
    EXPECT_EQ(save.mRest, "Player 1");
    EXPECT_EQ(save.mOptions, (std::vector<std::string>{"noassert"}));

    EXPECT_EQ(Parse("stdio(a,t)|x.log").mOptions, (std::vector<std::string>{"a", "t"}));
    EXPECT_EQ(Parse("m( a ;b=2 c)|x").mOptions, (std::vector<std::string>{"a", "b=2", "c"}));

    const sParsed nested = Parse("a|b(c)|d");
    EXPECT_EQ(nested.mName, "a");
    EXPECT_EQ(nested.mRest, "b(c)|d");
    EXPECT_TRUE(nested.mOptions.empty());

    const sParsed bare = Parse("scripts/%s.%s.lua");
    EXPECT_EQ(bare.mName, "");
    EXPECT_EQ(bare.mRest, "scripts/%s.%s.lua");
    EXPECT_EQ(VesMountName("(abc"), "");
    EXPECT_EQ(VesMountName("x(y)|z"), "x");
}

TEST(VeshPath, OptionListNeverOverflows)
{
    std::string path = "m(";
    for (int i = 0; i < 40; ++i)
        path += "option" + std::to_string(i) + ",";
    path += ")|x";
    const sParsed parsed = Parse(path.c_str());
    size_t used = 1;
    for (const std::string& option : parsed.mOptions)
        used += option.size() + 1;
    EXPECT_LE(used, kVesOptionsSize);
    EXPECT_EQ(parsed.mOptions.front(), "option0");
}

TEST(VeshPath, FileNameIsThePartAfterTheLastSlash)
{
    EXPECT_STREQ(VesFileName("root_archive|frontend\\menu/logo.tex"), "logo.tex");
    EXPECT_STREQ(VesFileName("plain"), "plain");
}

TEST(VeshPath, OptionLookUp)
{
    const char options[] = "hash=0x10\0hash7\0noasserts\0bare\0";
    EXPECT_EQ(VesOptionInt(options, "hash"), 16);
    EXPECT_EQ(VesOptionInt("hash7\0", "hash"), 7);
    EXPECT_EQ(VesOptionInt("hash\0", "hash"), 1);
    EXPECT_EQ(VesOptionInt("x\0", "hash"), 0);
    EXPECT_EQ(VesOptionInt("hash=0X1f\0", "hash"), 31);
    EXPECT_EQ(VesFindOption(options, "noassert"), nullptr);
    EXPECT_STREQ(VesFindOption(options, nullptr), "bare");
    EXPECT_TRUE(VesOptionsQuiet("noassert\0"));
    EXPECT_TRUE(VesOptionsQuiet("noassert=1\0"));
    EXPECT_FALSE(VesOptionsQuiet("noassert=0\0"));
}

TEST(VeshPath, CopiesCutAtWholeCharacters)
{
    char out[5];
    EXPECT_EQ(VesCopyText(out, sizeof(out), "ab\xC3\xA9x"), 4u);
    EXPECT_STREQ(out, "ab\xC3\xA9");
    EXPECT_EQ(VesCopyText(out, sizeof(out), "abc\xC3\xA9"), 3u);
    EXPECT_STREQ(out, "abc");
}

TEST(VesFactory, NormalisesPaths)
{
    const VesFactory folder("n", nullptr, '\\');
    const struct
    {
        const char* mIn;
        const char* mOut;
    } cases[] = {
        {"a/./b", "a\\b"},   {"a\\b\\..\\c", "a\\c"},    {"b\\..\\c", "b\\..\\c"},
        {"\"x/y\"", "x\\y"}, {"a\\b..\\c", "a\\b..\\c"}, {"a/b/c/../../d", "a\\d"},
    };
    for (const auto& c : cases)
    {
        char text[kVesPathSize];
        VesCopyText(text, sizeof(text), c.mIn);
        folder.NormalisePath(text);
        EXPECT_STREQ(text, c.mOut) << c.mIn;
    }
}

TEST(VesFactory, TranslatesThroughBaseWithItsSeparator)
{
    const VesFactory tracks("track_archive", "data|tracks\\", '\\');
    const VesFactory cache("cache", nullptr, '/');
    char out[kVesPathSize];
    char options[kVesOptionsSize];
    tracks.TranslatePath("track_archive|x/y.spline", out, sizeof(out), options);
    EXPECT_STREQ(out, "data|tracks\\x\\y.spline");
    cache.TranslatePath("cache|data|bikes_main\\a.ark", out, sizeof(out), options);
    EXPECT_STREQ(out, "data|bikes_main/a.ark");
}

TEST(VesFactory, RegistryReplacesByExactNameAndKeepsOrder)
{
    VesClearFactories();
    VesFactory data("data", nullptr, '\\');
    VesFactory save("save", nullptr, '\\');
    VesFactory empty("", nullptr, '\\');
    VesFactory data2("data", nullptr, '\\');
    ASSERT_TRUE(VesRegisterFactory(&data));
    ASSERT_TRUE(VesRegisterFactory(&save));
    ASSERT_TRUE(VesRegisterFactory(&empty));
    ASSERT_TRUE(VesRegisterFactory(&data2));
    EXPECT_EQ(VesFindFactory("data|x"), &data2);
    EXPECT_EQ(VesFindFactory("save(noassert)|x"), &save);
    EXPECT_EQ(VesFindFactory("plain/path.txt"), &empty);
    EXPECT_EQ(VesFindFactory("Data|x"), nullptr);
    EXPECT_EQ(VesFindFactory("dat|x"), nullptr);
    EXPECT_EQ(VesFindFactory("x(y)|z"), nullptr);

    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (int i = 0; i < 40; ++i)
            list.push_back("m" + std::to_string(i));
        return list;
    }();
    std::vector<std::unique_ptr<VesFactory>> more;
    int accepted = 3;
    for (const std::string& name : names)
    {
        more.push_back(std::make_unique<VesFactory>(name.c_str(), nullptr, '\\'));
        accepted += VesRegisterFactory(more.back().get()) ? 1 : 0;
    }
    EXPECT_EQ(accepted, kVesMaxFactories);
    VesClearFactories();
}

TEST(ContainedPath, RefusesToClimbAboveTheFolder)
{
    std::string clean;
    EXPECT_TRUE(VesContainPath("a\\.\\b\\..\\c", clean));
    EXPECT_EQ(clean, "a\\c");
    EXPECT_TRUE(VesContainPath("\\x/y", clean));
    EXPECT_EQ(clean, "x\\y");
    EXPECT_FALSE(VesContainPath("..\\secret", clean));
    EXPECT_FALSE(VesContainPath("a\\..\\..\\secret", clean));
    EXPECT_FALSE(VesContainPath("Player\\../../korvan.cfg", clean));
}
