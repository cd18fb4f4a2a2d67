#pragma once
// The last eight chat lines typed on this machine, numbered from 1, which every other machine fetches
// from us until it confirms them.

#include <cstdint>

namespace NetGame
{
class cChatOutbox
{
public:
    static constexpr int32_t kLines = 8;
    static constexpr int32_t kTextBytes = 55; ///< 54 bytes of text and the terminator

    void Clear();
    /// Keeps at most 54 bytes, cut at a whole character.
    void Post(const char* text);
    int32_t Count() const { return mCount; }
    /// Line j (1 to Count), or null when it is no longer held.
    const char* Line(int32_t j) const;

private:
    char mText[kLines][kTextBytes] = {};
    int32_t mCount = 0;
    int32_t mNext = 0;
};

/// Copies at most size - 1 bytes of UTF-8 text, never a partial character; returns the bytes copied.
int32_t CopyWholeCharacters(char* destination, int32_t size, const char* text, int32_t textBytes);
} // namespace NetGame
