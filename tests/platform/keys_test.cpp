#include "platform/keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(KeysTest, EveryKeyHasAUniqueNameThatReadsBack)
{
    std::set<std::string> names;
    for (int i = 1; i < int(Platform::eKey::Count); ++i)
    {
        const Platform::eKey key = Platform::eKey(i);
        const std::string name = Platform::KeyName(key);
        ASSERT_FALSE(name.empty()) << i;
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(Platform::KeyFromName(name.c_str()), key) << name;
    }
    EXPECT_EQ(Platform::KeyFromName("LEFT"), Platform::eKey::Left);
    EXPECT_EQ(Platform::KeyFromName("f10"), Platform::eKey::F10);
    EXPECT_EQ(Platform::KeyFromName("nothing"), Platform::eKey::None);
    EXPECT_EQ(Platform::KeyFromName(""), Platform::eKey::None);
}
