#include "core/string_base.h"

#include <gtest/gtest.h>

#include <string>

using Core::cAllocString;
using Core::cFixedString;
using Core::cStringBase;

TEST(StringBase, ViewRefusesWritesWithoutGrowth)
{
    cStringBase view;
    view.SetConst("constant");
    EXPECT_EQ(view.Capacity(), -1);
    EXPECT_FALSE(view.AssignText("other"));
    EXPECT_FALSE(view.AppendText("!"));
    EXPECT_STREQ(view.CStr(), "constant");
    // With a grow callback the view becomes an owned copy.
    EXPECT_TRUE(view.Append("!", cAllocString::GrowCallback));
    EXPECT_STREQ(view.CStr(), "constant!");
    EXPECT_TRUE(view.IsOwned());
}

TEST(StringBase, FixedStringKeepsRoomForItsTerminator)
{
    const std::string fits(63, 'a');
    const std::string tooLong(64, 'b');
    EXPECT_STREQ(cFixedString<64>(fits.c_str()).CStr(), fits.c_str());
    EXPECT_STREQ(cFixedString<64>(tooLong.c_str()).CStr(), "");
    cFixedString<64> s("old");
    EXPECT_FALSE(s.AssignText(tooLong.c_str()));
    EXPECT_STREQ(s.CStr(), "old");
    EXPECT_FALSE(s.AppendText(fits.c_str()));
    EXPECT_STREQ(s.CStr(), "old");
    cFixedString<64> copy(s);
    EXPECT_NE(copy.Text(), s.Text());
    EXPECT_STREQ(copy.CStr(), "old");
}

TEST(StringBase, GrowNeverShrinksBelowTheText)
{
    cAllocString s("horse");
    EXPECT_EQ(s.Capacity(), 6);
    s.Grow(3, false);
    EXPECT_STREQ(s.CStr(), "horse");
    EXPECT_EQ(s.Capacity(), 6);
    s.Grow(20, false);
    EXPECT_EQ(s.Capacity(), 21);
    EXPECT_STREQ(s.CStr(), "horse");
}

TEST(StringBase, OwnerBitSurvivesEveryOperation)
{
    cAllocString s;
    s.SetOwnerBit(true);
    s.Set("abc");
    s.Add("def");
    s.SetConst("x");
    s.InitEmpty();
    EXPECT_TRUE(s.OwnerBit());
}

TEST(StringBase, SpliceReplacesCodePoints)
{
    cAllocString s("h\xC3\xA9llo world");
    EXPECT_EQ(s.Splice(1, 4, "ELLOW", 0, 4, cAllocString::GrowCallback), 12);
    EXPECT_STREQ(s.CStr(), "hELLO world");
    EXPECT_EQ(s.Splice(-1, 0, "!?", 0, 1, cAllocString::GrowCallback), 13);
    EXPECT_STREQ(s.CStr(), "hELLO world!");
    cFixedString<8> fixed("abc");
    EXPECT_EQ(fixed.Splice(1, 1, "123456789", 0, -1, nullptr), 12);
    EXPECT_STREQ(fixed.CStr(), "abc");
}

TEST(StringBase, SearchTrimAndReplace)
{
    cFixedString<32> s("xxabc");
    EXPECT_EQ(s.Find("ABC"), 2);
    EXPECT_EQ(s.Find("ABC", 3), -1);
    EXPECT_EQ(s.Find("a", 9), -1);
    EXPECT_EQ(s.FindChar('x', 1), 1);
    EXPECT_EQ(s.FindLastChar('x'), 1);
    s = "  \t padded \n";
    s.TrimLeft();
    s.TrimRight();
    EXPECT_STREQ(s.CStr(), "padded");
    s = "a.b.c";
    EXPECT_EQ(s.ReplaceChar('.', 0xE9, nullptr), 2);
    EXPECT_STREQ(s.CStr(), "a\xC3\xA9"
                           "b\xC3\xA9"
                           "c");
    EXPECT_EQ(s.ReplaceAnyChar("ab", '-', nullptr), 2);
    EXPECT_STREQ(s.CStr(), "-\xC3\xA9-\xC3\xA9"
                           "c");
    cFixedString<8> small("aaaa");
    EXPECT_EQ(small.ReplaceAll("A", "xyz", nullptr), -1);
    EXPECT_STREQ(small.CStr(), "aaaa");
    cAllocString grown("Lap LAP lap");
    EXPECT_EQ(grown.ReplaceAll("lap", "tour", cAllocString::GrowCallback), 3);
    EXPECT_STREQ(grown.CStr(), "tour tour tour");
    grown.Truncate(4);
    EXPECT_STREQ(grown.CStr(), "tour");
    grown.DropFront(2);
    EXPECT_STREQ(grown.CStr(), "ur");
}

TEST(StringBase, SubstringAndSplit)
{
    cFixedString<32> s("a,\xC3\xA9,,b");
    EXPECT_STREQ(s.Substring(2, 3).CStr(), "\xC3\xA9,,");
    EXPECT_STREQ(s.Substring(9, 1).CStr(), "");
    const std::vector<cAllocString> pieces = s.Split(',');
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_STREQ(pieces[1].CStr(), "\xC3\xA9");
    EXPECT_STREQ(pieces[2].CStr(), "");
    EXPECT_STREQ(pieces[3].CStr(), "b");
    EXPECT_TRUE(cFixedString<4>().Split(',').empty());
}

TEST(StringBase, AllocateCopiesAPrefix)
{
    cAllocString s;
    EXPECT_EQ(s.Allocate("\xC3\xA9t\xC3\xA9", 0, 2, false), 4);
    EXPECT_STREQ(s.CStr(), "\xC3\xA9t");
    EXPECT_EQ(s.Allocate("ab", 10, -1, true), 10);
    EXPECT_STREQ(s.CStr(), "ab");
    EXPECT_EQ(s.Capacity(), 10);
    EXPECT_EQ(s.Allocate(nullptr, 0, -1, false), 0);
}

TEST(StringBase, AssigningItsOwnTextIsSafe)
{
    cAllocString s("abc");
    EXPECT_TRUE(s.Append(s.Text(), cAllocString::GrowCallback));
    EXPECT_STREQ(s.CStr(), "abcabc");
    EXPECT_TRUE(s.Assign(s.CharPtr(3), cAllocString::GrowCallback));
    EXPECT_STREQ(s.CStr(), "abc");
    cStringBase alias;
    alias.InitAlias(s);
    EXPECT_FALSE(alias.IsOwned());
    EXPECT_TRUE(alias.EqualsNoCase(cFixedString<8>("ABC")));
}
