#include "pc/text_input.h"

#include <chrono>
#include <cstring>

uint8_t KeyTable[256];
TextInputRing gTextInput;
bool TextEntryActive = false;

void TextInputRing::Push(uint32_t code, uint32_t nowMs)
{
    if (mJustReset)
    {
        if (nowMs - mResetMs < kQuietMs)
            return;
        mJustReset = false;
    }
    const int next = (mWrite + 1) % kSlots;
    if (next == mRead)
        return;
    mCodes[mWrite] = code;
    mWrite = next;
}

uint32_t TextInputRing::Pop()
{
    if (mRead == mWrite)
        return 0;
    const uint32_t code = mCodes[mRead];
    mRead = (mRead + 1) % kSlots;
    return code;
}

void TextInputRing::Reset(uint32_t nowMs)
{
    mRead = mWrite = 0;
    mJustReset = true;
    mResetMs = nowMs;
}

uint32_t TickMs()
{
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void PushTextInput(uint32_t code)
{
    gTextInput.Push(code, TickMs());
}
uint32_t TextInputPop()
{
    return gTextInput.Pop();
}

void TextInputReset()
{
    gTextInput.Reset(TickMs());
    std::memset(KeyTable, 0, sizeof(KeyTable));
}
