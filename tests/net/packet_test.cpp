#include "net/lib/packet.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace Net;

std::vector<uint8_t> Bytes(const cNetPacket& p)
{
    return std::vector<uint8_t>(p.Data(), p.Data() + p.Length());
}

TEST(Packet, TaggedValuesAndStringsHaveTheirWireForm)
{
    struct
    {
        int32_t tag;
        uint32_t value;
        std::vector<uint8_t> bytes;
    } cases[] = {{5, 300, {0x45, 0x2C, 0x01}},
                 {63, 0, {0x3F, 0x00}},
                 {1, 16777216, {0xC1, 0x00, 0x00, 0x00, 0x01}},
                 {2, 65536, {0x82, 0x00, 0x00, 0x01}}};
    for (const auto& c : cases)
    {
        cSizedOutputPacket<32> out;
        out.WriteTagged(c.tag, c.value);
        EXPECT_EQ(Bytes(out), c.bytes) << c.value;
        cInputPacketBase in(out.Data(), out.Length(), out.Length(), 1);
        int32_t tag = -1;
        uint32_t value = 0;
        EXPECT_TRUE(in.ReadTagged(tag, value));
        EXPECT_EQ(tag, c.tag);
        EXPECT_EQ(value, c.value);
    }
    cSizedOutputPacket<32> text;
    text.WriteString("abc");
    EXPECT_EQ(Bytes(text), (std::vector<uint8_t>{3, 0, 'a', 'b', 'c'}));
}

TEST(Packet, ReadsStopAtTheBytesReceived)
{
    // Ten bytes of text into six bytes: cut, terminated, and the position after all ten.
    uint8_t data[64] = {10, 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 0x34, 0x12};
    cInputPacketBase in(data, 64, 14, 0);
    char buffer[6] = "zzzzz";
    EXPECT_TRUE(in.ReadString(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "abcde");
    EXPECT_EQ(in.Position(), 12);
    // Four bytes are wanted, two were received: the read fails, gives 0 and stays put, though the buffer
    // holds more.
    EXPECT_EQ(in.ReadU32(), 0u);
    EXPECT_EQ(in.Position(), 12);
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(in.ReadU16(), 0x1234u);

    // A count that runs past the data gives an empty text and fails the read.
    uint8_t overlong[] = {9, 0, 'x', 'y'};
    cInputPacketBase cut(overlong, 64, 4, 0);
    char name[8] = "old";
    EXPECT_FALSE(cut.ReadString(name, sizeof name));
    EXPECT_STREQ(name, "");
    EXPECT_TRUE(cut.Failed());
}

TEST(Packet, AWriteThatDoesNotFitMarksThePacketAndChangesNothing)
{
    cSizedOutputPacket<32> out;
    for (int i = 0; i < 31; ++i)
        EXPECT_TRUE(out.WriteByte(static_cast<uint32_t>(i)));
    EXPECT_FALSE(out.Overflowed());
    EXPECT_FALSE(out.WriteByte(99));
    EXPECT_EQ(out.Length(), 31);
    EXPECT_TRUE(out.Overflowed());
    out.Reset();
    EXPECT_FALSE(out.Overflowed());

    cSizedWireOutputPacket<16> wire;
    wire.BeginMessage(15);
    wire.SetAreaLength(7);
    wire.Reset();
    EXPECT_EQ(wire.AreaLength(), 0u);
    EXPECT_EQ(wire.Length(), 0);

    cDynamicOutputPacket dynamic;
    EXPECT_EQ(dynamic.Capacity(), 0);
    EXPECT_FALSE(dynamic.WriteByte(1));
    dynamic.Resize(5);
    EXPECT_EQ(dynamic.Capacity(), 4);
    EXPECT_FALSE(dynamic.Overflowed());
}
} // namespace
