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
