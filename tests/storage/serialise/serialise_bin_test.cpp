#include "storage/serialise/serialise_bin.h"

#include "memory_file.h"

#include "sample_object.h"

#include "core/maths/bin_curve.h"
#include "core/maths/data_curve.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Pemm;

namespace
{
using tBytes = std::vector<uint8_t>;

template <class F>
tBytes Save(F&& body, uint32_t flags = 0, bool expectEnd = true)
{
    cMemoryFile file(Store::kModeWrite, "out.bin");
    cSerialiseBIN s(&file, flags, 1.0f);
    EXPECT_TRUE(s.Begin());
    body(s);
    EXPECT_EQ(s.End(), expectEnd);
    return file.Bytes();
}

struct sLoad
{
    bool mBegun = false;
    int32_t mErrors = 0;
    std::string mLog;
};

template <class F>
sLoad Load(const tBytes& bytes, F&& body, uint32_t flags = SerialiseFlag::kKeepLog)
{
    cMemoryFile file(Store::kModeRead, "in.bin", bytes);
    cSerialiseBIN s(&file, flags, 1.0f);
    sLoad result;
    result.mBegun = s.Begin();
    if (result.mBegun)
    {
        body(s);
        s.End();
    }
    result.mErrors = s.ErrorCount();
    result.mLog = s.GetLog();
    return result;
}

const tBytes kExample = {0x00, 0x00, 0x03, 0x00, 0xF0, 0x0D, 0xAB, 0xCD, 0x18, 0x00, 0x00, 0x00,
                         0x9A, 0xA9, 0x39, 0x49, 0x4B, 0x5B, 0xE6, 0x48, 0x00, 0x00, 0x80, 0x3F,
                         0x74, 0x61, 0x26, 0x2C, 0x05, 0x00, 0x00, 0x00, 0xDE, 0xAD, 0xDC, 0xBA};
} // namespace

TEST(SerialiseBin, NameHashes)
{
    EXPECT_EQ(cSerialiseBIN::NameHash("Root"), 0x4939A99Au);
    EXPECT_EQ(cSerialiseBIN::NameHash("FileVersion"), 0x48E65B4Bu);
    EXPECT_EQ(cSerialiseBIN::NameHash(nullptr), 0u);
}

TEST(SerialiseBin, WritesAndReadsTheWorkedExample)
{
    const tBytes bytes = Save([](cSerialise& s) {
        int32_t a = 5;
        s.SerialiseInt("A", a, kIntMin, kIntMax);
    });
    EXPECT_EQ(bytes, kExample);

    int32_t a = 0;
    const sLoad result = Load(kExample, [&](cSerialise& s) { EXPECT_TRUE(s.SerialiseInt("A", a, kIntMin, kIntMax)); });
    EXPECT_TRUE(result.mBegun);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(result.mErrors, 0);
    EXPECT_EQ(result.mLog, "Starting load from 'in.bin'\r\n");
}

TEST(SerialiseBin, RoundTripInEveryForm)
{
    for (const uint32_t flags : {0u, SerialiseFlag::kPacked, SerialiseFlag::kNameless,
                                 SerialiseFlag::kPacked | SerialiseFlag::kNameless, SerialiseFlag::kNoHeader})
    {
        sSampleObject original;
        const tBytes bytes = Save([&](cSerialise& s) { original.Serialise(s); }, flags);
        sSampleObject loaded;
        loaded.Scramble();
        const sLoad result = Load(
            bytes, [&](cSerialise& s) { EXPECT_TRUE(loaded.Serialise(s)) << flags; },
            SerialiseFlag::kKeepLog | (flags & SerialiseFlag::kNoHeader));
        EXPECT_EQ(result.mErrors, 0) << flags << result.mLog;
        EXPECT_TRUE(loaded == original) << flags;
    }
}

TEST(SerialiseBin, ValuesAreFoundInAnyOrderWithinANode)
{
    const tBytes bytes = Save([](cSerialise& s) {
        int32_t a = 1, b = 2, c = 3;
        s.BeginNode("N");
        s.SerialiseInt("B", b, 0, 9);
        s.SerialiseInt("A", a, 0, 9);
        s.EndNode();
        s.SerialiseInt("C", c, 0, 9);
    });
    int32_t a = 0, b = 0, c = 0;
    const sLoad result = Load(bytes, [&](cSerialise& s) {
        EXPECT_TRUE(s.SerialiseInt("C", c, 0, 9)); // after the node: the search wraps within Root
        EXPECT_TRUE(s.BeginNode("N"));
        EXPECT_TRUE(s.SerialiseInt("A", a, 0, 9));
        EXPECT_TRUE(s.SerialiseInt("B", b, 0, 9));
        EXPECT_TRUE(s.EndNode());
        EXPECT_TRUE(s.SerialiseInt("C", c, 0, 9));  // EndNode went back to the start of Root's content
        EXPECT_FALSE(s.SerialiseInt("A", a, 0, 9)); // a value of a child node is not a value of Root
    });
    EXPECT_EQ(a + b * 10 + c * 100, 321);
    EXPECT_NE(result.mLog.find("ERROR: Couldn't find 'A' under parent node"), std::string::npos);
}

TEST(SerialiseBin, VersionsOfTheHeader)
{
    tBytes packed = Save(
        [](cSerialise& s) {
            int32_t a = 5;
            s.SerialiseInt("A", a, 0, 9);
        },
        SerialiseFlag::kPacked);
    EXPECT_EQ(packed.size(), 4u + 4 + 4 + 8 + 8 + 4);
    packed[0] = 0; // drop the packed flag: version 2 alone says packed
    packed[2] = 2;
    int32_t a = 0;
    EXPECT_TRUE(Load(packed, [&](cSerialise& s) { s.SerialiseInt("A", a, 0, 9); }).mBegun);
    EXPECT_EQ(a, 5);

    tBytes unknown = kExample;
    unknown[2] = 4;
    const sLoad result = Load(unknown, [](cSerialise&) {});
    EXPECT_FALSE(result.mBegun);
    EXPECT_NE(result.mLog.find("Bin file in.bin has unknown version 4"), std::string::npos);

    tBytes older = kExample;
    older[2] = 0;
    for (size_t i : {4u, 5u, 6u, 7u})
        older[i] = 0xAA;
    for (size_t i : {32u, 33u, 34u, 35u})
        older[i] = 0xBB;
    a = 0;
    EXPECT_TRUE(Load(older, [&](cSerialise& s) { s.SerialiseInt("A", a, 0, 9); }).mBegun);
    EXPECT_EQ(a, 5);
}

TEST(SerialiseBin, ItemSizesAndEncodings)
{
    // A char takes its name and one byte, padded to 8 bytes in the aligned form.
    const auto charFile = [](uint32_t flags, bool withChar) {
        return Save(
                   [&](cSerialise& s) {
                       int8_t c = -2;
                       if (withChar)
                           s.SerialiseChar("C", c, -128, 127);
                   },
                   flags)
            .size();
    };
    EXPECT_EQ(charFile(0, true) - charFile(0, false), 8u);
    EXPECT_EQ(charFile(SerialiseFlag::kPacked, true) - charFile(SerialiseFlag::kPacked, false), 5u);

    uint32_t words[2] = {0x12345678, 0xAB};
    sBitField forty{40, 2, words};
    const tBytes bits = Save([&](cSerialise& s) { s.SerialiseBitField("Bits", forty); });
    uint32_t low = 0, high = 0;
    Load(bits, [&](cSerialise& s) {
        EXPECT_TRUE(s.BeginNode("Bits"));
        EXPECT_TRUE(s.SerialiseUInt(" 0", low, 0, kUIntMax));
        EXPECT_TRUE(s.SerialiseUInt(" 1", high, 0, kUIntMax));
        s.EndNode();
    });
    EXPECT_EQ(low, 0x12345678u);
    EXPECT_EQ(high, 0xABu);
}

TEST(SerialiseBin, BooleanStoredAsTextAndNumbersAreNotClamped)
{
    const tBytes bytes = Save([](cSerialise& s) {
        Core::cAllocString yes("true"), other("nope");
        int32_t big = 500;
        s.SerialiseString("Flag", yes);
        s.SerialiseString("Odd", other);
        s.SerialiseInt("Big", big, 0, 100);
    });
    bool flag = false, odd = true;
    int32_t big = 0;
    const sLoad result = Load(bytes, [&](cSerialise& s) {
        EXPECT_TRUE(s.SerialiseBool("Flag", flag));
        EXPECT_TRUE(s.SerialiseInt("Big", big, 0, 100));
        EXPECT_FALSE(s.SerialiseBool("Odd", odd));
    });
    EXPECT_TRUE(flag);
    EXPECT_EQ(big, 500);
    EXPECT_EQ(result.mErrors, 0);
}

TEST(SerialiseBin, TextsAreCutToTheirBuffers)
{
    const tBytes bytes = Save([](cSerialise& s) {
        Core::cAllocString text("ab\xC3\xA9\xC3\xA9z");
        s.SerialiseString("T", text);
    });
    char small[6] = "xxxxx";
    Core::cFixedString<4> fixed;
    char* fresh = nullptr;
    Load(bytes, [&](cSerialise& s) {
        EXPECT_TRUE(s.SerialiseAttribute("T", small, sizeof(small)));
        EXPECT_TRUE(s.SerialiseFixedString("T", fixed));
        EXPECT_TRUE(s.SerialiseNewText("T", fresh));
    });
    EXPECT_STREQ(small, "ab\xC3\xA9");
    EXPECT_STREQ(fixed.CStr(), "ab");
    EXPECT_STREQ(fresh, "ab\xC3\xA9\xC3\xA9z");
    delete[] fresh;
}

TEST(SerialiseBin, NodeListsAndNamedObjects)
{
    const tBytes bytes = Save([](cSerialise& s) {
        for (int32_t i = 0; i < 3; ++i)
        {
            s.BeginNode("Rider", eNodeKind::NamedObject);
            s.SerialiseInt("Number", i, 0, 9);
            s.EndNode();
        }
        s.BeginNode("Other");
        s.EndNode();
    });
    std::vector<int32_t> numbers;
    std::string name;
    Load(bytes, [&](cSerialise& s) {
        EXPECT_EQ(s.CountNodes("Rider"), 3);
        EXPECT_EQ(s.CountNodes(nullptr), 4);
        ASSERT_TRUE(s.BeginNode("Rider"));
        name = s.NodeName();
        do
        {
            int32_t n = -1;
            s.SerialiseInt("Number", n, 0, 9);
            numbers.push_back(n);
        } while (s.NextNode("Rider"));
        s.EndNode();
    });
    EXPECT_EQ(numbers, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(name, "Rider");
}

TEST(SerialiseBin, EndFailsWhenItemsAreDropped)
{
    std::vector<uint8_t> huge(cSerialiseBIN::kWriteCapacity, 0x55);
    std::string log;
    const tBytes bytes = Save(
        [&](cSerialise& s) {
            EXPECT_FALSE(s.SerialiseBytes("Huge", huge.data(), static_cast<uint32_t>(huge.size())));
            int32_t a = 5;
            EXPECT_TRUE(s.SerialiseInt("A", a, 0, 9));
        },
        SerialiseFlag::kKeepLog, false);
    EXPECT_LT(bytes.size(), 100u);
}

TEST(SerialiseBin, NestingStopsAtTheLimit)
{
    int32_t opened = 0;
    Save([&](cSerialise& s) {
        while (opened < 100 && s.BeginNode("n"))
            ++opened;
        for (int32_t i = 0; i < opened; ++i)
            s.EndNode();
    });
    EXPECT_EQ(opened, cSerialiseBIN::kMaxDepth - 1) << "Root is the first of the 63";

    // Hand-made: 70 nested nodes without names in the packed form.
    tBytes nested;
    for (int32_t i = 0; i < 70; ++i)
        nested.insert(nested.end(), {0xF0, 0x0D, 0xAB, 0xCD});
    for (int32_t i = 0; i < 70; ++i)
        nested.insert(nested.end(), {0xDE, 0xAD, 0xDC, 0xBA});
    opened = 0;
    Load(
        nested,
        [&](cSerialise& s) {
            while (opened < 100 && s.BeginNode("n"))
                ++opened;
        },
        SerialiseFlag::kNoHeader);
    EXPECT_EQ(opened, cSerialiseBIN::kMaxDepth);
}

TEST(SerialiseBin, CurvesRoundTripAndCountsStayWithinTheCurve)
{
    const float values[3] = {0.25f, 0.5f, 1.0f};
    DataCurve curve(4);
    curve.SetCurve(3, values, 10.0f, 2.0f);
    const float bins[4] = {1, 2, 3, 4};
    Tallix::cBinCurve1D binCurve(4, bins);
    binCurve.SetRange(8.0f, 0.5f);
    const tBytes bytes = Save([&](cSerialise& s) {
        s.SerialiseDataCurve("Grip", curve, nullptr);
        s.SerialiseBinCurve("Torque", binCurve, -kFloatMax, kFloatMax);
        int32_t huge = 1000;
        s.BeginNode("Bad");
        s.SerialiseInt("NumValues", huge, 0, 0);
        s.EndNode();
    });
    DataCurve loaded(4);
    Tallix::cBinCurve1D loadedBins;
    DataCurve small(2);
    const sLoad result = Load(bytes, [&](cSerialise& s) {
        EXPECT_TRUE(s.SerialiseDataCurve("Grip", loaded, nullptr));
        EXPECT_TRUE(s.SerialiseBinCurve("Torque", loadedBins, -kFloatMax, kFloatMax));
        EXPECT_FALSE(s.SerialiseDataCurve("Bad", small, nullptr));
    });
    ASSERT_EQ(loaded.mCount, 3);
    EXPECT_EQ(loaded.mValues[2], 1.0f);
    EXPECT_EQ(loaded.mAbscissaMax, 10.0f);
    EXPECT_EQ(loaded.mOrdinateScale, 2.0f);
    ASSERT_EQ(loadedBins.Count(), 4);
    EXPECT_EQ(loadedBins.Samples()[3], 4.0f);
    EXPECT_EQ(loadedBins.Range(), 8.0f);
    EXPECT_LE(small.mCount, 2);
    EXPECT_NE(result.mLog.find("`Bad' holds 1000 values, more than the 2 it can take"), std::string::npos)
        << result.mLog;
}
