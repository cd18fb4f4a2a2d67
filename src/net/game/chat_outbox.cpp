#include "net/game/chat_outbox.h"

#include <cstring>

namespace NetGame
{
int32_t CopyWholeCharacters(char* destination, int32_t size, const char* text, int32_t textBytes)
{
    if (size <= 0)
        return 0;
    int32_t n = 0;
    while (n < textBytes && text[n] != 0)
    {
        const auto lead = static_cast<uint8_t>(text[n]);
        const int32_t length = lead < 0x80         ? 1
                               : (lead >> 5) == 6  ? 2
                               : (lead >> 4) == 14 ? 3
                               : (lead >> 3) == 30 ? 4
                                                   : 1;
        if (n + length > size - 1 || n + length > textBytes)
            break;
        n += length;
    }
    std::memcpy(destination, text, static_cast<size_t>(n));
    destination[n] = 0;
    return n;
}

void cChatOutbox::Clear()
{
    std::memset(mText, 0, sizeof mText);
    mCount = 0;
    mNext = 0;
}

void cChatOutbox::Post(const char* text)
{
    CopyWholeCharacters(mText[mNext], kTextBytes, text, static_cast<int32_t>(std::strlen(text)));
    mNext = (mNext + 1) % kLines;
    ++mCount;
}

const char* cChatOutbox::Line(int32_t j) const
{
    if (j < 1 || j > mCount || j <= mCount - kLines)
        return nullptr;
    const int32_t index = ((mNext - mCount + j - 1) % kLines + kLines) % kLines;
    return mText[index];
}
} // namespace NetGame
