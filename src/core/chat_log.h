#pragma once

// The process-wide ring of the last chat lines of network play: lines typed here, lines received from
// other players and system lines. The display draws the newest lines, the older of them first.

#include <cstdint>

class ChatLog
{
public:
    static constexpr int32_t kLineCount = 30;
    static constexpr int32_t kSenderBytes = 120; ///< Terminator included
    static constexpr int32_t kTextBytes = 56;    ///< Terminator included
    static constexpr uint32_t kSystemColour = 0xFF999999u;

    struct sLine
    {
        char mSender[kSenderBytes] = {}; ///< UTF-8; empty for a system line
        uint32_t mColour = 0;            ///< ARGB, alpha in the top byte
        char mText[kTextBytes] = {};     ///< UTF-8
        int32_t mFrame = 0;              ///< The game's frame counter when the line was added
    };

    /// The game installs the source of the frame stamp; without one lines are stamped 0.
    using FrameHook = int32_t (*)();
    static void SetFrameHook(FrameHook hook);

    static void Clear();
    /// Sender names and texts come from other players: both are cut to their fields at a whole character.
    static void Add(const char* sender, uint32_t colour, const char* text);
    static void AddSystemLine(const char* text);

    static int32_t WritePosition();  ///< Index of the newest line; -1 when empty
    static int32_t OldestPosition(); ///< Index of the oldest line; -1 when empty
    static int32_t Count();
    static const sLine& Line(int32_t index); ///< By ring index, 0 to 29
    /// The n-th newest line (0 the newest), or null past the lines held.
    static const sLine* Newest(int32_t n);

private:
    static FrameHook gFrameHook;
    static int32_t gWrite;
    static int32_t gOldest;
    static sLine gLines[kLineCount];
};
