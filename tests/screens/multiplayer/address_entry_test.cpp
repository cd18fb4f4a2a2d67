// The typing rules of the address pop-up and what it stores.

#include <gtest/gtest.h>

#include <cstring>

#include "net/lib/net_system.h"
#include "screens/multiplayer/address_entry.h"

namespace
{
std::string Typed(const char* keys)
{
    char text[kAddressTextBytes] = {};
    for (const char* k = keys; *k; ++k)
        AddAddressChar(text, *k);
    return text;
}

TEST(AddressEntry, TypesFieldsByTheRules)
{
    struct
    {
        const char* mKeys;
        const char* mText;
    } const cases[] = {
        {"19216801", "192.168.01"}, // a dot after a full octet, none after 0 then 1
        {"256", "25"},              // an octet of 256 cannot be typed
        {"1.2.3", "1.2.3"},         // incomplete
        {"10.0.0.7:41460", "10.0.0.7:41460"},
        {"1.2:3", "1.23"},                   // a colon only after the fourth field
        {"1..2", "1.2"},                     // no empty field
        {"1.2.3.4.5", "1.2.3.45"},           // no fifth field
        {"1.1.1.1:655360", "1.1.1.1:65530"}, // a port past 65535 refuses the digit
    };
    for (const auto& c : cases)
        EXPECT_EQ(Typed(c.mKeys), c.mText) << c.mKeys;
    EXPECT_FALSE(IsCompleteAddress("1.2.3"));
    EXPECT_FALSE(IsCompleteAddress("1.2.3."));
    EXPECT_TRUE(IsCompleteAddress("1.2.3.4"));
    EXPECT_TRUE(IsCompleteAddress("1.2.3.4:9"));
}

TEST(AddressEntry, StoresDecimalFieldsAndOnlyASoundAddress)
{
    uint32_t ip = 0;
    uint16_t port = 0;
    // Leading zeros are decimal, not octal.
    ASSERT_TRUE(ParseTypedAddress("010.001.002.003", ip, &port));
    EXPECT_EQ(ip, Net::MakeIp(10, 1, 2, 3));
    EXPECT_EQ(port, 41455);
    ASSERT_TRUE(ParseTypedAddress("192.168.0.9:41460", ip, &port));
    EXPECT_EQ(ip, Net::MakeIp(192, 168, 0, 9));
    EXPECT_EQ(port, 41460);
    for (const char* bad : {"", "1.2.3", "1.2.3.256", "1.2.3.4:", "1.2.3.4:70000", "1.2.3.4x", "1.2..4", "0001.2.3.4"})
    {
        ip = 7;
        port = 8;
        EXPECT_FALSE(ParseTypedAddress(bad, ip, &port)) << bad;
        EXPECT_EQ(ip, 7u) << bad;
        EXPECT_EQ(port, 8) << bad;
    }
}
} // namespace
