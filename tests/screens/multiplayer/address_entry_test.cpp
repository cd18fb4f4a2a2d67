// The typing rules of the address pop-up and what it stores, and the pop-up itself typed into.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../screen_context_test.h"
#include "net/lib/net_system.h"
#include "pc/text_input.h"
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

int32_t gCalls = 0;
int32_t gResult = 0;

// As a caller does: the pop-up closes once it has answered.
void Finished(sScreenData&, int32_t result)
{
    ++gCalls;
    gResult = result;
    CloseScreenLayer(ScreenLayer::kPopup, false);
}

class AddressPopUp : public ScreenTest::cScreenContextTest
{
protected:
    void SetUp() override
    {
        StartContext(ScreenContext::kFrontEnd, kGameFlagFrontEnd);
        gCalls = 0;
        gResult = 0;
    }
    void Show(bool withPort)
    {
        sAddressEntryData data;
        data.mTitle = "Address";
        data.mAddress = &mIp;
        data.mPort = withPort ? &mPort : nullptr;
        ShowAddressEntry(data, &Finished);
        AwaitShown(ScreenLayer::kPopup);
        EXPECT_TRUE(TextEntryActive);
    }
    /// Characters typed on the keyboard, taken on the next frame with the buttons given.
    static void Type(const std::string& keys, uint32_t buttons = 0)
    {
        for (char c : keys)
            gTextInput.Push(uint32_t(uint8_t(c)), TickMs() + TextInputRing::kQuietMs + 1);
        Press(buttons);
    }

    uint32_t mIp = 0;
    uint16_t mPort = 0;
};

TEST_F(AddressPopUp, TypedFieldsAreStoredAsDecimalOnReturn)
{
    Show(true);
    Type("010.001.002.003");
    EXPECT_EQ(gCalls, 0);
    Type("\r");
    EXPECT_EQ(gCalls, 1);
    EXPECT_EQ(gResult, 0);
    EXPECT_EQ(mIp, Net::MakeIp(10, 1, 2, 3));
    EXPECT_EQ(mPort, 41455);
}

TEST_F(AddressPopUp, AShownAddressIsReplacedByTypingAndEditedByBackspace)
{
    struct sCase
    {
        const char* mKeys;
        uint32_t mIp;
        uint16_t mPort;
    };
    const sCase cases[] = {
        {"10.0.0.5", Net::MakeIp(10, 0, 0, 5), 41455},          // the first digit clears the shown text
        {"\b8", Net::MakeIp(192, 168, 0, 9), 41468},            // 41460 becomes 4146, then 41468
        {"\b\b\b\b\b\b7", Net::MakeIp(192, 168, 0, 97), 41455}, // back past the colon
    };
    for (const sCase& c : cases)
    {
        mIp = Net::MakeIp(192, 168, 0, 9);
        mPort = 41460;
        Show(true);
        Type(c.mKeys);
        Press(MenuButton::kAccept);
        EXPECT_EQ(mIp, c.mIp) << c.mKeys;
        EXPECT_EQ(mPort, c.mPort) << c.mKeys;
        for (int i = 0; i < 30; ++i)
            UpdateScreens();
    }
    EXPECT_EQ(gCalls, 3);
    EXPECT_FALSE(TextEntryActive);
}

TEST_F(AddressPopUp, AnIncompleteAddressIsNotTakenAndBackOrEscapeStoreNothing)
{
    Show(false);
    Type("1.2.3", MenuButton::kAccept);
    Type("\r");
    EXPECT_EQ(gCalls, 0);
    // Without a port a colon is not typed: the fourth field goes on.
    Type(".4:9\x1b");
    EXPECT_EQ(gCalls, 1);
    EXPECT_EQ(gResult, ScreenResult::kBack);
    EXPECT_EQ(mIp, 0u);
    for (int i = 0; i < 30; ++i)
        UpdateScreens();

    Show(false);
    Type("1.2.3.4:9");
    Press(MenuButton::kAccept);
    EXPECT_EQ(gCalls, 2);
    EXPECT_EQ(mIp, Net::MakeIp(1, 2, 3, 49));
    for (int i = 0; i < 30; ++i)
        UpdateScreens();

    Show(true);
    Type("5.6.7.8", MenuButton::kBack);
    EXPECT_EQ(gCalls, 3);
    EXPECT_EQ(gResult, ScreenResult::kBack);
    EXPECT_EQ(mIp, Net::MakeIp(1, 2, 3, 49));
}
} // namespace
