#include "tweak/tweak.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Collects what a listing reports.
class cListing : public NServer::NullTweakInterface
{
public:
    std::vector<std::string> mLines;
    void ReportDirectory(const char* path, const char* name) override { Add("dir " + S(path) + " " + name); }
    void ReportIntWithRange(const char*, const char* name, int32_t min, int32_t max, int32_t value, int) override
    {
        Add("int " + S(name) + " " + std::to_string(min) + ".." + std::to_string(max) + " = " + std::to_string(value));
    }
    void ReportBool(const char*, const char* name, bool value, int) override
    {
        Add("bool " + S(name) + (value ? " 1" : " 0"));
    }

private:
    static std::string S(const char* s) { return s; }
    void Add(std::string s) { mLines.push_back(std::move(s)); }
};

TEST(TweakTree, UnregisterRemovesEmptyDirectories)
{
    int c = 0, d = 0;
    TweakVar::RegisterInt("tree/a/b/c", &c, 0, 5);
    TweakVar::Unregister("tree/a/b/c");
    cListing root;
    EXPECT_FALSE(TweakVar::ListDirectory(root, "tree/a"));
    TweakVar::RegisterInt("tree/a/b/c", &c, 0, 5);
    TweakVar::RegisterInt("TREE/A/b/d", &d, 0, 5); // paths differing in case share their directories
    TweakVar::Unregister("tree/a/b/c");
    EXPECT_TRUE(TweakVar::Exists("tree/a/b/d"));
    EXPECT_FALSE(TweakVar::Exists("tree/a/b/c"));
    TweakVar::Unregister("tree/a/b/d");
    EXPECT_FALSE(TweakVar::ListDirectory(root, "tree"));
}

TEST(TweakTree, ListingAndRequests)
{
    int count = 2;
    int flags = 0b100;
    bool on = true;
    TweakVar::RegisterInt("list/dir/count", &count, 0, 9);
    TweakVar::RegisterNode("list/dir/bit", new TweakVar::FlagTweakNode<int>(&flags, 0b100));
    TweakVar::RegisterBool("list/dir/sub/on", &on);
    cListing listing;
    ASSERT_TRUE(TweakVar::ListDirectory(listing, "list/dir"));
    EXPECT_EQ(listing.mLines, (std::vector<std::string>{"dir list/dir sub", "bool bit 1", "int count 0..9 = 2"}));

    NServer::NullTweakInterface reply;
    NServer::TweakSystem* tree = NServer::TweakSystemAt(0);
    ASSERT_NE(tree, nullptr);
    tree->SetFloat(reply, "list/dir/count", 3, 2.7f, -1);
    EXPECT_EQ(count, 2);
    tree->SetBool(reply, "list/dir/bit", 4, false, -1);
    EXPECT_EQ(flags, 0);
    tree->SetInt(reply, "list/nowhere", 2, 1, -1); // ignored
    for (const char* path : {"list/dir/count", "list/dir/bit", "list/dir/sub/on"})
        TweakVar::Unregister(path);
}

TEST(TweakTree, LongPathsRefusedAndEnumNodes)
{
    int v = 0;
    std::string deep;
    for (int i = 0; i < 20; ++i)
        deep += "d/";
    EXPECT_EQ(TweakVar::RegisterInt(deep + "v", &v, 0, 1), nullptr);

    static const char* const kNames[] = {"off", "low;l", "high", nullptr};
    int32_t value = 0;
    TweakVar::RegisterEnum("enum/level", &value, kNames, 0b101);
    NServer::NullTweakInterface reply;
    TweakVar::FindNode("enum/level")->SetEnum(reply, "enum/level", 6, "low;l", -1);
    EXPECT_EQ(value, 2); // low is not allowed: the next allowed value
    TweakVar::FindNode("enum/level")->SetEnum(reply, "enum/level", 6, "low", -1);
    EXPECT_EQ(value, 2); // names match whole, alternatives included
    TweakVar::Unregister("enum/level");
}

} // namespace
