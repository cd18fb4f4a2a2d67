#include "core/chat_log.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
int32_t gFrame = 0;
int32_t CurrentFrame()
{
    return gFrame;
}

class ChatLogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ChatLog::Clear();
        ChatLog::SetFrameHook(&CurrentFrame);
    }
    void TearDown() override { ChatLog::SetFrameHook(nullptr); }
};
} // namespace

TEST_F(ChatLogTest, FillsFromSlotZeroAndDropsTheOldestWhenFull)
{
    EXPECT_EQ(ChatLog::Count(), 0);
    EXPECT_EQ(ChatLog::Newest(0), nullptr);
    gFrame = 77;
    ChatLog::Add("Rosa", 0xFF102030u, "line 0");
    EXPECT_EQ(ChatLog::WritePosition(), 0);
    EXPECT_EQ(ChatLog::OldestPosition(), 0);
    EXPECT_EQ(ChatLog::Line(0).mFrame, 77);
    EXPECT_EQ(ChatLog::Line(0).mColour, 0xFF102030u);

    for (int i = 1; i <= 30; ++i)
        ChatLog::Add("Rosa", 0xFF102030u, ("line " + std::to_string(i)).c_str());
    // The 31st line overwrote slot 0.
    EXPECT_EQ(ChatLog::WritePosition(), 0);
    EXPECT_EQ(ChatLog::OldestPosition(), 1);
    EXPECT_EQ(ChatLog::Count(), 30);
    EXPECT_STREQ(ChatLog::Newest(0)->mText, "line 30");
    EXPECT_STREQ(ChatLog::Newest(29)->mText, "line 1");
    EXPECT_EQ(ChatLog::Newest(30), nullptr);

    ChatLog::Clear();
    EXPECT_EQ(ChatLog::WritePosition(), -1);
    EXPECT_EQ(ChatLog::OldestPosition(), -1);
    EXPECT_STREQ(ChatLog::Line(0).mText, "");
}

TEST_F(ChatLogTest, SystemLinesAreGreyWithoutSender)
{
    ChatLog::Add(nullptr, 0xFF00FF00u, "no sender");
    ChatLog::AddSystemLine("server restarts");
    const ChatLog::sLine* line = ChatLog::Newest(0);
    EXPECT_STREQ(line->mSender, "");
    EXPECT_EQ(line->mColour, 0xFF999999u);
    EXPECT_STREQ(line->mText, "server restarts");
    EXPECT_STREQ(ChatLog::Newest(1)->mSender, "");
}

TEST_F(ChatLogTest, OverlongNamesAndTextsAreCutAtAWholeCharacter)
{
    // Two-byte letters: 60 of them are 120 bytes, one more than the name's field holds.
    std::string name;
    for (int i = 0; i < 60; ++i)
        name += "\xC3\xA9";
    std::string text = "a";
    for (int i = 0; i < 40; ++i)
        text += "\xE2\x82\xAC"; // three bytes each
    ChatLog::Add(name.c_str(), 0xFFFFFFFFu, text.c_str());
    const ChatLog::sLine* line = ChatLog::Newest(0);
    EXPECT_EQ(std::string(line->mSender), name.substr(0, 118));
    // 55 bytes of room: "a" and 18 whole three-byte letters.
    EXPECT_EQ(std::string(line->mText), text.substr(0, 1 + 18 * 3));
}
