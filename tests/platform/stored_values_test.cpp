#include "platform/stored_values.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

class StoredValuesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mPath = (std::filesystem::temp_directory_path() / ("korvan_values_" + std::to_string(getpid()))).string();
        std::filesystem::remove(mPath);
    }
    void TearDown() override { std::filesystem::remove(mPath); }
    void WriteFile(const std::string& text) const { std::ofstream(mPath, std::ios::binary) << text; }
    std::string ReadFile() const
    {
        std::stringstream s;
        s << std::ifstream(mPath, std::ios::binary).rdbuf();
        return s.str();
    }

    std::string mPath;
};

TEST_F(StoredValuesTest, MissingFileAndNameReadNothing)
{
    int32_t value = 7;
    EXPECT_FALSE(Platform::ReadStoredValue(mPath.c_str(), "window_x_pos", value));
    WriteFile("window_y_pos = 3\n");
    EXPECT_FALSE(Platform::ReadStoredValue(mPath.c_str(), "window_x_pos", value));
    EXPECT_EQ(value, 7);
}

TEST_F(StoredValuesTest, WritesKeepOtherValuesAndReplaceTheirOwn)
{
    ASSERT_TRUE(Platform::WriteStoredValue(mPath.c_str(), "window_x_pos", -40));
    ASSERT_TRUE(Platform::WriteStoredValue(mPath.c_str(), "window_y_pos", 300));
    ASSERT_TRUE(Platform::WriteStoredValue(mPath.c_str(), "window_x_pos", 12));
    EXPECT_EQ(ReadFile(), "window_x_pos = 12\nwindow_y_pos = 300\n");
    EXPECT_FALSE(std::filesystem::exists(mPath + ".new"));
}

TEST_F(StoredValuesTest, HandWrittenFileWithBadLines)
{
    WriteFile("garbage\n= 5\nwindow_x_pos=  -2147483648\nbig = 2147483648\nempty =\n" + std::string(400, 'x') +
              " = 1\nwindow_y_pos\t= 9");
    int32_t value = 0;
    ASSERT_TRUE(Platform::ReadStoredValue(mPath.c_str(), "window_x_pos", value));
    EXPECT_EQ(value, INT32_MIN);
    ASSERT_TRUE(Platform::ReadStoredValue(mPath.c_str(), "window_y_pos", value));
    EXPECT_EQ(value, 9);
    EXPECT_FALSE(Platform::ReadStoredValue(mPath.c_str(), "big", value));
    EXPECT_FALSE(Platform::ReadStoredValue(mPath.c_str(), "empty", value));
}

TEST_F(StoredValuesTest, NamesThatCannotBeReadBackAreRefused)
{
    EXPECT_FALSE(Platform::WriteStoredValue(mPath.c_str(), "a=b", 1));
    EXPECT_FALSE(Platform::WriteStoredValue(mPath.c_str(), "line\nbreak", 1));
}

} // namespace
