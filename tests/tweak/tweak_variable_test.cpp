#include "tweak/tweak.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

std::string ValueText(const TweakVariable& v)
{
    std::string out;
    v.FormatValue(out);
    return out;
}

std::string RangeText(const TweakVariable& v)
{
    std::string out;
    v.FormatRange(out);
    return out;
}

// Registered during static initialisation, as game code declares them.
IntTweakVariable gMinZoom(4, "camera/heli/minheight", 0, 240);

TEST(TweakVariable, LookUpIgnoresCase)
{
    EXPECT_EQ(FindTweakVariable("CAMERA/Heli/MinHeight"), &gMinZoom);
    EXPECT_EQ(FindTweakVariable("camera/heli/minheigh"), nullptr);
    EXPECT_TRUE(TweakVar::Exists("camera/heli/minheight"));
}

TEST(TweakVariable, RegistrationAfterLookUpSortsAgain)
{
    ASSERT_NE(FindTweakVariable("camera/heli/minheight"), nullptr);
    IntTweakVariable late(1, "aaa/late", 0, 5);
    EXPECT_EQ(FindTweakVariable("AAA/LATE"), &late);
    EXPECT_EQ(FindTweakVariable("camera/heli/minheight"), &gMinZoom);
}

// Rounds of registrations, each followed by lookups, with variables of the sorted front destroyed
// between them: every live variable is still found and every destroyed one is gone.
TEST(TweakVariable, LookUpsBetweenRegistrationsAndRemovals)
{
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i)
        names.push_back("test/rounds/v" + std::to_string((i * 37) % 60 + 100));
    std::vector<std::unique_ptr<IntTweakVariable>> live(names.size());
    for (size_t round = 0; round < 3; ++round)
    {
        for (size_t i = round * 20; i < round * 20 + 20; ++i)
            live[i] = std::make_unique<IntTweakVariable>(0, names[i].c_str(), 0, 9);
        if (round > 0)
            for (size_t i = (round - 1) * 20; i < round * 20; i += 3)
                live[i].reset();
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(FindTweakVariable(names[i]), live[i].get()) << names[i] << " in round " << round;
    }
    EXPECT_EQ(FindTweakVariable("camera/heli/minheight"), &gMinZoom);
}

TEST(TweakVariable, RunTimeVariableLeavesTableAndTree)
{
    {
        FloatTweakVariable temporary(1.0f, "test/runtime/temporary", 0.0f, 2.0f);
        EXPECT_EQ(FindTweakVariable("test/runtime/temporary"), &temporary);
        EXPECT_TRUE(TweakVar::Exists("test/runtime/temporary"));
    }
    EXPECT_EQ(FindTweakVariable("test/runtime/temporary"), nullptr);
    EXPECT_FALSE(TweakVar::Exists("test/runtime/temporary"));
    EXPECT_EQ(TweakVar::FindNode("test/runtime"), nullptr);
}

TEST(TweakVariable, IntegerTexts)
{
    IntTweakVariable v(97, "test/int/initial", 0, 240);
    struct
    {
        const char* text;
        int value;
    } cases[] = {{"0x20", 32}, {"010", 8}, {"300", 240}, {"-3", 0}, {"abc", 0}, {"77", 77}};
    for (const auto& c : cases)
    {
        v.SetFromText(c.text);
        EXPECT_EQ(v.Value(), c.value) << c.text;
    }
    v.SetFromText("5 (0, 3)");
    EXPECT_EQ(v.Value(), 3);
    EXPECT_EQ(v.Min(), 0);
    EXPECT_EQ(v.Max(), 3);
    EXPECT_EQ(RangeText(v), "(0, 3)");
}

TEST(TweakVariable, SetClampedLimitsToRange)
{
    IntTweakVariable v(0, "test/int/clamped", 0, 240);
    EXPECT_EQ(v.SetClamped(500), 240);
    EXPECT_EQ(v.SetClamped(-3), 0);
    FloatTweakVariable f(0.0f, "test/float/clamped", -1.0f, 1.0f);
    EXPECT_EQ(f.SetClamped(2.0f), 1.0f);
}

TEST(TweakVariable, Annotations)
{
    IntTweakVariable v(0, "test/int/annotated", 0, 100);
    v.SetFromText("5 #! k ca 3 7");
    EXPECT_EQ(v.Value(), 3);
    EXPECT_EQ(v.AnnotationKind(), 'k');
    EXPECT_EQ(v.AnnotationType(), eTweakAnnotation::Ca);
    std::string low, high;
    v.FormatAnnotation(low, high);
    EXPECT_EQ(low, "3");
    EXPECT_EQ(high, "7");

    v.SetFromText("5 #! k n 3 7");
    EXPECT_EQ(v.Value(), 5);
    EXPECT_EQ(v.AnnotationKind(), 'k');
    EXPECT_EQ(v.AnnotationType(), eTweakAnnotation::None);

    StringTweakVariable<80> s("", "test/string/annotated");
    s.SetFromText("5 #! K tr [1 2] rest of line");
    EXPECT_EQ(s.AnnotationKind(), 'k');
    EXPECT_STREQ(s.Text(), "rest of line");

    for (const char* invalid : {"9 #! k ca [1 2", "9 #! k ca 3", "9 #! k ca 3 "})
    {
        v.SetFromText(invalid);
        EXPECT_EQ(v.Value(), 9) << invalid;
    }
}

TEST(TweakVariable, LockedIgnoresText)
{
    IntTweakVariable v(1, "test/int/locked", 0, 10);
    v.Lock();
    v.SetFromText("5", true);
    EXPECT_EQ(v.Value(), 1);
    EXPECT_FALSE(v.IsMarkedForSave());
}

TEST(TweakVariable, FloatForms)
{
    FloatTweakVariable v(0.0f, "test/float/form", 0.0f, 1.0f);
    v.SetFromText("1.5");
    EXPECT_EQ(v.Value(), 1.0f);
    EXPECT_EQ(ValueText(v), "1.0");
    EXPECT_EQ(RangeText(v), "( 0.0,1.0 )");
    v.SetFromText("-0.25 (-1, 1)");
    EXPECT_EQ(ValueText(v), "-0.25");
    EXPECT_EQ(TweakText::FloatText(2.0f), "2.0");
    EXPECT_EQ(TweakText::FloatText(1.5f), "1.5");
}

TEST(TweakVariable, ByteKinds)
{
    unsigned char u = 0;
    UCharTweakVariable uv("test/byte/u", &u, 0, 255);
    uv.SetFromText("300");
    EXPECT_EQ(u, 44);
    char c = 0;
    CharTweakVariable cv("test/byte/c", &c, -128, 127);
    cv.SetFromText("-5");
    EXPECT_EQ(c, -5);
    // Written as a number so that it reads back.
    EXPECT_EQ(ValueText(cv), "-5");
    EXPECT_FALSE(TweakVar::Exists("test/byte/u"));
}

TEST(TweakVariable, BoolNamesAndMask)
{
    BoolTweakVariable b(false, "test/bool/b");
    for (const char* yes : {"Yes", "on", "1", "TRUE"})
    {
        b.Set(false);
        b.SetFromText(yes);
        EXPECT_TRUE(b.Value()) << yes;
    }
    EXPECT_EQ(ValueText(b), "true");
    b.SetFromText("maybe");
    EXPECT_TRUE(b.Value());
    EXPECT_EQ(RangeText(b), "( false;no;off;n;0, true;yes;on;y;1 )");
    EXPECT_TRUE(TweakVar::Exists("test/bool/b"));
}

const char* const kStartModes[] = {"attract", "frontend", "game", nullptr};

TEST(TweakVariable, Kv2EnumerationByName)
{
    Kv2EnumTweakVariable<int> e(0, "test/enum/start_mode", kStartModes);
    e.SetFromText("frontend");
    EXPECT_EQ(e.Value(), 1);
    e.SetFromText("GAME (attract game)");
    EXPECT_EQ(e.Value(), 2);
    EXPECT_EQ(e.Allowed(), 0b101u);
    // frontend is not allowed: the next allowed value after it.
    e.SetFromText("frontend");
    EXPECT_EQ(e.Value(), 2);
    e.SetAllowed(0b001u);
    EXPECT_EQ(e.NextAllowed(1), 0);
    e.SetFromText("2");
    EXPECT_EQ(e.Value(), 2);
}

TEST(TweakVariable, FloatListsAndCurves)
{
    FloatTweakList<30> list("test/list/a", -10.0f, 10.0f);
    list.SetFromText("[ 1, 2.5, -3 ]");
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Step(), 0.5f);
    EXPECT_EQ(ValueText(list), "[ 1.0, 2.5, -3.0 ]");
    EXPECT_EQ(RangeText(list), "(-10.000000, 10.000000, 0..29)");
    list.SetFromText("[ ]");
    EXPECT_EQ(ValueText(list), "[ ]");
    EXPECT_EQ(list.Evaluate(0.5f), 0.0f);

    FloatTweakList<3> small("test/list/small", -100.0f, 100.0f);
    small.SetFromText("1 2 3 4 5");
    EXPECT_EQ(small.Count(), 3);

    FloatTweakListBinCurve<4> curve("test/list/curve", 0.0f, 100.0f, {0.0f, 10.0f, 20.0f});
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 5.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 20.0f);
    EXPECT_TRUE(TweakVar::Exists("test/list/curve"));
    // Tuning files copy lists unclamped.
    float wide[] = {-500.0f, 500.0f};
    curve.SetValues(2, wide);
    EXPECT_EQ(curve.At(0), -500.0f);
}

TEST(TweakVariable, VectorAndColour)
{
    VectorTweakVariable v(0, 0, 0, "test/vector/v", -10, 10);
    v.SetFromText("1 2 3 4");
    EXPECT_EQ(ValueText(v), "(1.0, 2.0, 3.0)");
    float rgb[3] = {1.0f, 0.5f, 0.0f};
    ColourTweakVariable c("test/colour/col", rgb);
    EXPECT_EQ(ValueText(c), "(1.0, 0.5, 0.0)");
    c.SetFromText("0 0 0");
    EXPECT_EQ(rgb[0], 1.0f);
    EXPECT_TRUE(TweakVar::Exists("test/colour/col_g"));
    auto* meta = dynamic_cast<TweakVar::ConstStringTweakNode*>(TweakVar::FindNode("test/colour/@col"));
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->Text(), ":col:color:'col_r' 'col_g' 'col_b' ");
}

TEST(TweakVariable, StringsCutAtCapacity)
{
    StringTweakVariable<4> s("abcdefgh", "test/string/short");
    EXPECT_STREQ(s.Text(), "abcd");
    s.SetFromText("ab\xC3\xA9\xC3\xA9");
    EXPECT_STREQ(s.Text(), "ab\xC3\xA9");
}

} // namespace

TEST(TweakRegistry, ANameRegisteredTwiceIsFound)
{
    const char* before = TweakVar::FindNameRegisteredTwice();
    ASSERT_EQ(before, nullptr) << before;
    IntTweakVariable first{1, "registrytest/twice"};
    {
        IntTweakVariable second{2, "RegistryTest/Twice"};
        const char* twice = TweakVar::FindNameRegisteredTwice();
        ASSERT_NE(twice, nullptr);
        EXPECT_EQ(TweakVar::ComparePaths(twice, "registrytest/twice"), 0);
    }
    EXPECT_EQ(TweakVar::FindNameRegisteredTwice(), nullptr);
}
