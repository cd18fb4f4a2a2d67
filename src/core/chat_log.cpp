#include "core/chat_log.h"

#include "core/str.h"

ChatLog::FrameHook ChatLog::gFrameHook = nullptr;
int32_t ChatLog::gWrite = -1;
int32_t ChatLog::gOldest = -1;
ChatLog::sLine ChatLog::gLines[kLineCount];

void ChatLog::SetFrameHook(FrameHook hook)
{
    gFrameHook = hook;
}

void ChatLog::Clear()
{
    gWrite = -1;
    gOldest = -1;
    for (sLine& line : gLines)
        line = sLine{};
}

void ChatLog::Add(const char* sender, uint32_t colour, const char* text)
{
    gWrite = (gWrite + 1) % kLineCount;
    if (gWrite == gOldest)
        gOldest = (gOldest + 1) % kLineCount;
    if (gOldest == -1)
        gOldest = 0;
    sLine& line = gLines[gWrite];
    StrCopy(line.mSender, sender ? sender : "");
    line.mColour = colour;
    StrCopy(line.mText, text ? text : "");
    line.mFrame = gFrameHook ? gFrameHook() : 0;
}

void ChatLog::AddSystemLine(const char* text)
{
    Add(nullptr, kSystemColour, text);
}

int32_t ChatLog::WritePosition()
{
    return gWrite;
}

int32_t ChatLog::OldestPosition()
{
    return gOldest;
}

int32_t ChatLog::Count()
{
    if (gWrite < 0)
        return 0;
    return (gWrite - gOldest + kLineCount) % kLineCount + 1;
}

const ChatLog::sLine& ChatLog::Line(int32_t index)
{
    return gLines[((index % kLineCount) + kLineCount) % kLineCount];
}

const ChatLog::sLine* ChatLog::Newest(int32_t n)
{
    if (n < 0 || n >= Count())
        return nullptr;
    return &gLines[(gWrite - n + kLineCount) % kLineCount];
}
