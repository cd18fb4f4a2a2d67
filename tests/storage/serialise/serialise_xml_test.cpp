#include "storage/serialise/serialise_xml.h"

#include "memory_file.h"

#include "sample_object.h"

#include <gtest/gtest.h>

#include <string>

using namespace Pemm;

namespace
{
std::string Save(Pemm::ISerialisable& object, uint32_t flags = 0)
{
    cMemoryFile file(Store::kModeWrite, "out.xml");
    cSerialiseXML s(&file, flags, 1.0f);
    EXPECT_TRUE(s.Begin());
    object.Serialise(s);
    EXPECT_TRUE(s.End());
    EXPECT_TRUE(file.IsClosed());
    return file.Text();
}

/// Loads text into the object; returns the serialiser's log and error count.
struct sLoad
{
    bool mBegun = false;
    bool mResult = false;
    int32_t mErrors = 0;
    std::string mLog;
};

template <class F>
sLoad Load(const std::string& text, F&& body, uint32_t flags = SerialiseFlag::kKeepLog)
{
    cMemoryFile file(Store::kModeRead, "in.xml", text);
    cSerialiseXML s(&file, flags, 1.0f);
    sLoad result;
    result.mBegun = s.Begin();
    if (result.mBegun)
    {
        result.mResult = body(s);
        s.End();
    }
    EXPECT_TRUE(file.IsClosed());
    result.mErrors = s.ErrorCount();
    result.mLog = s.GetLog();
    return result;
}

const char* kSampleText = "<Root FileVersion=\"1.000000\" Int=\"-7\" UInt=\"3000000000\" Short=\"-300\" Byte=\"200\" "
                          "Wide=\"-5000000000\" Float=\"0.100000\" Double=\"2.5000000\" Flag=\"true\" Mode=\"On\" "
                          "Name=\"Ashford (main)\">\n"
                          "   <Pos X=\"1.000000\" Y=\"-2.000000\" Z=\"3.500000\"/>\n"
                          "   <Box__outer_ XMax=\"1.000000\" XMin=\"-1.000000\" YMax=\"2.000000\" YMin=\"-2.000000\" "
                          "ZMax=\"3.000000\" ZMin=\"-3.000000\"/>\n"
                          "   <Colour R=\"48\" G=\"32\" B=\"16\" A=\"64\"/>\n"
                          "   <List NumVals=\"2\" Val0=\"0.500000\" Val1=\"-0.250000\"/>\n"
                          "</Root>\n";
} // namespace

TEST(SerialiseXml, SavesTheHandMadeText)
{
    sSampleObject object;
    EXPECT_EQ(Save(object), kSampleText);
}

TEST(SerialiseXml, LoadsBackWhatItSaved)
{
    sSampleObject original;
    const std::string text = Save(original);
    sSampleObject loaded;
    loaded.Scramble();
    const sLoad result = Load(text, [&](cSerialise& s) { return loaded.Serialise(s); });
    EXPECT_TRUE(result.mResult);
    EXPECT_EQ(result.mErrors, 0) << result.mLog;
    EXPECT_TRUE(loaded == original);
}

TEST(SerialiseXml, NamesMatchWhateverTheirCase)
{
    int32_t value = 0;
    const sLoad result = Load(
        "<?xml version='1.0'?><!-- made by hand --><root fileversion='1'><node VALUE='12'/></root>",
        [&](cSerialise& s) { return s.BeginNode("Node") && s.SerialiseInt("value", value, 0, 100) && s.EndNode(); });
    EXPECT_TRUE(result.mResult);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(result.mErrors, 0);
}

TEST(SerialiseXml, MissingAndOutOfRangeValues)
{
    int32_t clamped = 0;
    int32_t untouched = 5;
    const sLoad result = Load("<Root FileVersion='1.0' Big='500'/>", [&](cSerialise& s) {
        EXPECT_TRUE(s.SerialiseInt("Big", clamped, 0, 100));
        EXPECT_FALSE(s.SerialiseInt("Gone", untouched, 0, 100));
        EXPECT_FALSE(s.BeginNode("Absent"));
        return true;
    });
    EXPECT_EQ(clamped, 100);
    EXPECT_EQ(untouched, 5);
    EXPECT_EQ(result.mErrors, 2);
    EXPECT_NE(result.mLog.find("Warning: in.xml:Root:Big value 500 out of range 0 to 100\r\n"), std::string::npos)
        << result.mLog;
    EXPECT_NE(result.mLog.find("ERROR: No attribute `Gone' in `in.xml:Root'"), std::string::npos);
    EXPECT_NE(result.mLog.find("ERROR: Missing node `in.xml:Root.Absent' in `in.xml'"), std::string::npos);
    EXPECT_NE(result.mLog.find("2 ERRORS OCCURRED."), std::string::npos);

    const sLoad strict = Load(
        "<Root FileVersion='1.0' Big='500'/>", [&](cSerialise& s) { return s.SerialiseInt("Big", clamped, 0, 100); },
        SerialiseFlag::kKeepLog | SerialiseFlag::kWarningsAreErrors);
    EXPECT_EQ(strict.mErrors, 1);
    EXPECT_NE(strict.mLog.find("1 ERROR OCCURRED."), std::string::npos);
}

TEST(SerialiseXml, BooleansEnumsAndHexNumbers)
{
    bool yes = false, on = false, one = false, maybe = true;
    int32_t mode = 0, seven = 0, twelve = 0, bad = 3, lower = 0, upper = 0, plain = 0;
    const sLoad result =
        Load("<Root FileVersion='1.0' a='Yes' b='ON' c='1' d='maybe' e='on' f='7' g=' 12' h='sideways' "
             "i='0x1f' j='0X1F' k='31'/>",
             [&](cSerialise& s) {
                 s.SerialiseBool("a", yes);
                 s.SerialiseBool("b", on);
                 s.SerialiseBool("c", one);
                 EXPECT_TRUE(s.SerialiseBool("d", maybe));
                 s.SerialiseEnum("e", mode, &SwitchNames());
                 s.SerialiseEnum("f", seven, &SwitchNames());
                 s.SerialiseEnum("g", twelve, &SwitchNames());
                 EXPECT_FALSE(s.SerialiseEnum("h", bad, &SwitchNames()));
                 s.SerialiseHexInt("i", lower);
                 s.SerialiseHexInt("j", upper);
                 s.SerialiseHexInt("k", plain);
                 return true;
             });
    EXPECT_TRUE(yes && on && one);
    EXPECT_FALSE(maybe);
    EXPECT_NE(result.mLog.find("Warning: in.xml:Root:d not boolean: maybe"), std::string::npos) << result.mLog;
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(seven, 7);
    EXPECT_EQ(twelve, 12);
    EXPECT_EQ(bad, 3);
    EXPECT_NE(result.mLog.find("Unrecognised enum value `sideways' in node `h' in `in.xml'"), std::string::npos);
    EXPECT_EQ(lower, 31);
    EXPECT_EQ(upper, 31);
    EXPECT_EQ(plain, 31);

    struct sHex : ISerialisable
    {
        int32_t mValue = 31;
        bool Serialise(cSerialise& s) override { return s.SerialiseHexInt("H", mValue); }
    } hex;
    EXPECT_NE(Save(hex).find("H=\"0x1F\""), std::string::npos);
}

TEST(SerialiseXml, ArraysReadNegativeNumbersAndZeroTheUnreadable)
{
    float* floats = nullptr;
    int32_t* ints = nullptr;
    float* empty = nullptr;
    uint32_t floatCount = 0, intCount = 0, emptyCount = 9;
    Load("<Root FileVersion='1.0' f='-1.500000, 2.000000, junk' i='-3,4' e=''/>", [&](cSerialise& s) {
        EXPECT_TRUE(s.SerialiseFloatArray("f", floats, floatCount));
        EXPECT_TRUE(s.SerialiseIntArray("i", ints, intCount));
        EXPECT_FALSE(s.SerialiseFloatArray("e", empty, emptyCount));
        return true;
    });
    ASSERT_EQ(floatCount, 3u);
    EXPECT_EQ(floats[0], -1.5f);
    EXPECT_EQ(floats[1], 2.0f);
    EXPECT_EQ(floats[2], 0.0f);
    ASSERT_EQ(intCount, 2u);
    EXPECT_EQ(ints[0], -3);
    EXPECT_EQ(ints[1], 4);
    EXPECT_EQ(emptyCount, 0u);
    delete[] floats;
    delete[] ints;

    struct sArrays : ISerialisable
    {
        float mFloats[2] = {-1.5f, 2.0f};
        int32_t mInts[2] = {-3, 4};
        bool Serialise(cSerialise& s) override
        {
            float* f = mFloats;
            int32_t* i = mInts;
            uint32_t n = 2;
            return s.SerialiseFloatArray("f", f, n) && s.SerialiseIntArray("i", i, n);
        }
    } arrays;
    EXPECT_NE(Save(arrays).find("f=\"-1.500000, 2.000000\" i=\"-3, 4\""), std::string::npos);
}

TEST(SerialiseXml, BitFieldsFlagsAndHexBytes)
{
    uint32_t words[2] = {0, 0};
    sBitField five{5, 1, words};
    int32_t flags = 0;
    uint8_t bytes[4] = {};
    uint8_t swapped[4] = {};
    const sLoad result =
        Load("<Root FileVersion='1.0' bits='1011' flags='On, 3, 40, what' hex='11223344' swap='11223344'/>",
             [&](cSerialise& s) {
                 EXPECT_FALSE(s.SerialiseBitField("bits", five));
                 s.SerialiseEnumFlags("flags", flags, &SwitchNames());
                 auto& xml = static_cast<cSerialiseXML&>(s);
                 EXPECT_TRUE(xml.SerialiseHexBytes("hex", bytes, 4, false));
                 EXPECT_TRUE(xml.SerialiseHexBytes("swap", swapped, 4, true));
                 EXPECT_FALSE(xml.SerialiseHexBytes("hex", bytes, 3, false));
                 return true;
             });
    EXPECT_NE(result.mLog.find("Loading a 4 wide bitfield, but the destination is 5"), std::string::npos);
    EXPECT_EQ(words[0], 0u);
    EXPECT_EQ(flags, 1 | 8);
    EXPECT_NE(result.mLog.find("Unrecognised enum bit `what' in node `in.xml:Root.flags'"), std::string::npos);
    EXPECT_EQ(bytes[0], 0x11);
    EXPECT_EQ(bytes[3], 0x44);
    EXPECT_EQ(swapped[0], 0x44);
    EXPECT_EQ(swapped[3], 0x11);
}

TEST(SerialiseXml, AttributeTextIsCutToTheBuffer)
{
    char small[6] = "xxxxx";
    char missing[8] = "keep";
    Load("<Root FileVersion='1.0' t='abcd&#233;fgh' u='ab\xC3\xA9\xC3\xA9'/>", [&](cSerialise& s) {
        EXPECT_TRUE(s.SerialiseAttribute("u", small, sizeof(small)));
        EXPECT_FALSE(s.SerialiseAttribute("none", missing, sizeof(missing)));
        return true;
    });
    EXPECT_STREQ(small, "ab\xC3\xA9");
    EXPECT_STREQ(missing, "");
}

TEST(SerialiseXml, BeginFailsOnBadFiles)
{
    const sLoad wrongRoot = Load("<Top FileVersion='1.0'/>", [](cSerialise&) { return true; });
    EXPECT_FALSE(wrongRoot.mBegun);
    EXPECT_NE(wrongRoot.mLog.find("ERROR: Missing node `in.xml.Root' in `in.xml'"), std::string::npos)
        << wrongRoot.mLog;
    EXPECT_NE(wrongRoot.mLog.find("ERROR: Root element of XML file `in.xml' isn't called `Root'"), std::string::npos);

    const sLoad broken = Load("<Root FileVersion='1.0'>", [](cSerialise&) { return true; });
    EXPECT_FALSE(broken.mBegun);
    EXPECT_NE(broken.mLog.find("Couldn't load XML file `in.xml': Error reading Element value."), std::string::npos);

    const sLoad newer = Load("<Root FileVersion='2.0'/>", [](cSerialise&) { return true; });
    EXPECT_TRUE(newer.mBegun);
    EXPECT_NE(newer.mLog.find("File version of 'in.xml' is wrong - expected '1.000000', got '2.000000'"),
              std::string::npos);
}

TEST(SerialiseXml, EndFailsWhenTheFileCannotBeWritten)
{
    cMemoryFile file(Store::kModeWrite, "out.xml");
    cSerialiseXML s(&file, 0, 1.0f);
    ASSERT_TRUE(s.Begin());
    file.FailWrites();
    EXPECT_FALSE(s.End());
}

TEST(SerialiseXml, NestingStopsAtTheLimit)
{
    cMemoryFile file(Store::kModeWrite, "out.xml");
    cSerialiseXML s(&file, 0, 1.0f);
    ASSERT_TRUE(s.Begin());
    int32_t opened = 0;
    while (opened < 100 && s.BeginNode("n"))
        ++opened;
    EXPECT_EQ(opened, cSerialiseXML::kMaxDepth - 1); // Root is the first of the 63
    for (int32_t i = 0; i < opened; ++i)
        s.EndNode();
    EXPECT_TRUE(s.End());
}

TEST(SerialiseXml, ReadWriteFileKeepsWhatTheObjectDoesNotWrite)
{
    cMemoryFile file(kModeReadWrite, "rw.xml",
                     std::string("<Root FileVersion='1.0'><Bike Speed='1' Colour='red'/></Root>"));
    cSerialiseXML s(&file, 0, 1.0f);
    ASSERT_TRUE(s.Begin());
    EXPECT_TRUE(s.IsLoading());
    s.RewindForSaving();
    int32_t speed = 9;
    EXPECT_TRUE(s.BeginNode("Bike"));
    s.SerialiseInt("Speed", speed, 0, 100);
    s.EndNode();
    EXPECT_TRUE(s.End());
    EXPECT_EQ(file.Text(), "<Root FileVersion=\"1.0\">\n   <Bike Speed=\"9\" Colour=\"red\"/>\n</Root>\n");
}

TEST(SerialiseXml, LogIsBoundedAndMasksSilenceMessages)
{
    int32_t value = 0;
    const sLoad flood = Load("<Root FileVersion='1.0'/>", [&](cSerialise& s) {
        for (int32_t i = 0; i < 100; ++i)
            s.SerialiseInt("Missing", value, 0, 1);
        return true;
    });
    EXPECT_EQ(flood.mErrors, 100);
    EXPECT_LE(flood.mLog.size(), 2100u);
    const size_t mark = flood.mLog.find("TRUNCATED!!!\r\n");
    ASSERT_NE(mark, std::string::npos);
    EXPECT_EQ(mark + 14, flood.mLog.size()) << "nothing follows the mark";

    const sLoad quiet = Load("<Root FileVersion='1.0' Big='5'/>", [&](cSerialise& s) {
        s.SetSuppressedMessages(SerialiseMessage::kWarning | SerialiseMessage::kMissing);
        s.SerialiseInt("Missing", value, 0, 1);
        s.SerialiseInt("Big", value, 0, 1);
        s.BeginNode("Absent");
        return true;
    });
    EXPECT_EQ(quiet.mErrors, 0);
    EXPECT_EQ(quiet.mLog.find("Missing"), std::string::npos);
    EXPECT_EQ(quiet.mLog.find("Big"), std::string::npos);
}

TEST(SerialiseXml, FloatListCountsAreBounded)
{
    Core::cVector<float> kept;
    kept.SetCapacity(4, 0);
    kept.Resize(2, 9.0f);
    Core::cVector<float> fresh;
    const sLoad result =
        Load("<Root FileVersion='1.0'><Kept Val0='1' Val1='2'/><Huge NumVals='1000000'/></Root>", [&](cSerialise& s) {
            EXPECT_FALSE(s.SerialiseFloatList("Kept", kept, -10.0f, 10.0f));
            EXPECT_FALSE(s.SerialiseFloatList("Huge", fresh, -10.0f, 10.0f));
            return true;
        });
    ASSERT_EQ(kept.Count(), 2u) << "without NumVals the list keeps its length";
    EXPECT_EQ(kept[0], 1.0f);
    EXPECT_EQ(kept[1], 2.0f);
    EXPECT_LT(fresh.Count(), 100u) << "no more values than the file could hold";
    EXPECT_NE(result.mLog.find("`Huge' holds 1000000 values"), std::string::npos) << result.mLog;
}
