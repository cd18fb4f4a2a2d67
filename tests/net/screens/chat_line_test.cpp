// The chat line being typed: whole characters only, up to 54 bytes.

#include <gtest/gtest.h>

#include <cstring>

#include "net/screens/chat_screen.h"

namespace
{
TEST(ChatLine, TakesOnlyWholeCharactersThatFit)
{
    char line[kChatLineBytes + 1] = {};
    int32_t taken = 0;
    while (AppendChatCharacter(line, 0xE9)) // a two-byte letter
        ++taken;
    EXPECT_EQ(taken, 27);
    EXPECT_EQ(std::strlen(line), 54u);
    EXPECT_FALSE(AppendChatCharacter(line, 'a'));

    char odd[kChatLineBytes + 1] = {};
    AppendChatCharacter(odd, 'a');
    while (AppendChatCharacter(odd, 0xE9))
    {
    }
    EXPECT_EQ(std::strlen(odd), 53u) << "a letter that does not fit whole is not cut";
    EXPECT_TRUE(AppendChatCharacter(odd, 'b'));
    EXPECT_EQ(std::strlen(odd), 54u);

    RemoveLastChatCharacter(odd);
    RemoveLastChatCharacter(odd);
    EXPECT_EQ(std::strlen(odd), 51u) << "backspace takes a whole letter";
    for (uint32_t refused : {0u, 8u, 27u, 127u, 0x85u, 0xD800u, 0x110000u})
        EXPECT_FALSE(AppendChatCharacter(odd, refused)) << refused;
}
} // namespace
