#include "tweak/string_tweak_variable.h"

#include "tweak/tweak_text.h"
#include "tweak/tweak_tree.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

StringTweakVariableWorker::StringTweakVariableWorker(char* buffer, size_t capacity, const char* name, bool registerNode)
    : TweakVariable(name), mBuffer(buffer), mCapacity(capacity)
{
    if (name && registerNode)
        mNode = TweakVar::RegisterString(name, buffer, capacity + 1);
}

StringTweakVariableWorker::~StringTweakVariableWorker()
{
    if (mNode)
        TweakVar::UnregisterIfLeaf(mName, mNode);
}

void StringTweakVariableWorker::SetText(const char* text)
{
    TweakText::CopyBounded(mBuffer, mCapacity + 1, text ? text : "");
}

void StringTweakVariableWorker::Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (n < 0)
    {
        va_end(again);
        return;
    }
    std::vector<char> text(static_cast<size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    SetText(text.data());
}
