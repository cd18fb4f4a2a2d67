#include "tweak/nfile_loader.h"
#include "tweak/nfile_saver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Records every callback as one line of text.
class cRecorder : public NFile::Loader
{
public:
    explicit cRecorder(std::string text) { SetText(std::move(text)); }
    std::vector<std::string> mEvents;

    void OnDirective(const char* name, const char* value) override { Add("dir " + S(name) + " " + S(value)); }
    void OnSection(const char* path) override { Add("sec " + S(path)); }
    void OnInt(const char* name, int32_t value, bool hasRange, int32_t min, int32_t max) override
    {
        Add("int " + S(name) + " " + std::to_string(value) + Range(hasRange, min, max));
    }
    void OnIntList(const char* name, int count, const int32_t* values, bool hasRange, int32_t min, int32_t max) override
    {
        std::string s = "ints " + S(name);
        for (int i = 0; i < count; ++i)
            s += " " + std::to_string(values[i]);
        Add(s + Range(hasRange, min, max));
    }
    void OnFloat(const char* name, float value, bool hasRange, float min, float max) override
    {
        Add("float " + S(name) + " " + F(value) + (hasRange ? " (" + F(min) + "," + F(max) + ")" : ""));
    }
    void OnFloatList(const char* name, int count, const float* values, bool, float, float) override
    {
        std::string s = "floats " + S(name) + " #" + std::to_string(count);
        for (int i = 0; i < count && i < 3; ++i)
            s += " " + F(values[i]);
        Add(s);
    }
    void OnString(const char* name, const char* text) override { Add("text " + S(name) + " [" + S(text) + "]"); }
    void OnBool(const char* name, bool value) override { Add("bool " + S(name) + (value ? " 1" : " 0")); }

private:
    static std::string S(const char* s) { return s; }
    static std::string F(float f)
    {
        std::string out;
        NFile::AppendDecimal(out, f);
        return out;
    }
    static std::string Range(bool has, int32_t min, int32_t max)
    {
        return has ? " (" + std::to_string(min) + "," + std::to_string(max) + ")" : "";
    }
    void Add(std::string s) { mEvents.push_back(std::move(s)); }
};

std::vector<std::string> Events(const std::string& text)
{
    cRecorder r(text);
    r.Parse();
    return r.mEvents;
}

using V = std::vector<std::string>;

TEST(NFileLoader, Entries)
{
    struct
    {
        const char* text;
        V events;
    } cases[] = {
        {"speed = 5;\n", {"int speed 5"}},
        {"speed = 5 (0, 10);\n", {"int speed 5 (0,10)"}},
        // The last entry of a file without a line break is delivered too.
        {"speed = 5", {"int speed 5"}},
        {"a = 1\nb = 2;\n", {"int a 1"}},
        {"x = .5;\n", {"text x [.5]"}},
        {"x = 1e5;\n", {"text x [1e5]"}},
        {"x = -.5;\n", {"float x -0.5"}},
        {"x = - 5;\n", {"int x 0"}},
        {"flag = TRUE;\nf2 = 'false';\nf3 = yes;\n", {"bool flag 1", "bool f2 0", "text f3 [yes]"}},
        {"list = [1 2.7 3];\n", {"ints list 1 2 3"}},
        {"list = [1.5 2];\n", {"floats list #2 1.5 2.0"}},
        {"list = [ ];\n", {"floats list #0"}},
        {"list = [1, 2];\n", {"ints list 1"}},
        {"physics:\n/bike/physics:\n", {"sec /bike/physics"}},
        {"a = 1;\n# comment at the end", {"int a 1"}},
        {"name = 'it\\'s';\np = 'a\\:b';\n", {"text name [it's]", "text p [a\\:b]"}},
        {"!directory: tracks\n", {"dir directory tracks"}},
        {"'max speed' = 3;\n", {"int max speed 3"}},
        // Quoted text runs to its closing quote, slashes included.
        {"file = 'tracks/a b.trk';\n", {"text file [tracks/a b.trk]"}},
        {"bad = 5 (1, x);\nok = 2;\n", {"int ok 2"}},
        {"g = 1.5 (0.5, 2.5);\n", {"float g 1.5 (0.5,2.5)"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Events(c.text), c.events) << c.text;
}

TEST(NFileLoader, ParseResultAndLimits)
{
    cRecorder empty("stray ; tokens ]\n");
    EXPECT_EQ(empty.Parse(), 3);
    cRecorder some("a = 1;\n");
    EXPECT_EQ(some.Parse(), 0);

    std::string many = "l = [";
    for (int i = 0; i < 150; ++i)
        many += " 1.0";
    many += " ];\n";
    EXPECT_EQ(Events(many), V{"floats l #100 1.0 1.0 1.0"});

    cRecorder directory("a = 1;\n!other: x\n!directory: 'a b'\n");
    std::string found;
    ASSERT_TRUE(directory.FindDirectoryDirective(found));
    EXPECT_EQ(found, "a b");
}

TEST(NFileSaver, FormatsAndReadsBack)
{
    NFile::Saver saver;
    saver.WriteSection("/bike/physics");
    saver.WriteString("title", "two words");
    saver.WriteFloat("g", 2.5f);
    saver.WriteFloat("one", 1.0f, true, 0.0f, 10.0f);
    saver.WriteBool("abs", true);
    int32_t ints[] = {1, -2};
    saver.WriteIntList("gears", 2, ints, true, -5, 5);
    saver.WriteString("path", "tracks/x");
    EXPECT_EQ(saver.Text(), "\n/bike/physics:\n\ttitle = 'two words';\n\tg = 2.5;\n\tone = 1.0 (0.0, 10.0);\n"
                            "\tabs = true;\n\tgears = [ 1 -2 ] (-5, 5);\n\tpath = 'tracks/x';\n");
    EXPECT_EQ(Events(saver.Text()),
              (V{"sec /bike/physics", "text title [two words]", "float g 2.5", "float one 1.0 (0.0,10.0)", "bool abs 1",
                 "ints gears 1 -2 (-5,5)", "text path [tracks/x]"}));
}

} // namespace
