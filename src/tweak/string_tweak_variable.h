#pragma once
// Text tweak variables of up to N bytes (cut at a whole UTF-8 character).
#include "tweak/tweak_variable.h"

#include <cstddef>
#include <string>

namespace TweakVar
{
class TweakNode;
}

class StringTweakVariableWorker : public TweakVariable
{
public:
    /// buffer holds capacity bytes of text and one more for the terminator.
    StringTweakVariableWorker(char* buffer, size_t capacity, const char* name, bool registerNode);
    ~StringTweakVariableWorker() override;

    const char* Text() const { return mBuffer; }
    char* Buffer() const { return mBuffer; }
    size_t Capacity() const { return mCapacity; }
    /// Copies text, cut to the capacity at a whole UTF-8 character.
    void SetText(const char* text);
    /// Formats into the text, cut like SetText.
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    void FormatValue(std::string& out) const override { out = mBuffer; }
    /// The whole text after the "=" becomes the value.
    void Parse(float, const char*, const char* high) override { SetText(high); }

private:
    char* mBuffer;
    size_t mCapacity;
    const TweakVar::TweakNode* mNode = nullptr;
};

template <size_t N>
class StringTweakVariable : public StringTweakVariableWorker
{
public:
    StringTweakVariable(const char* initial, const char* name, bool registerNode = true)
        : StringTweakVariableWorker(mStorage, N, name, registerNode)
    {
        SetText(initial);
    }
    /// Bound to an outside buffer of N bytes and a terminator.
    StringTweakVariable(const char* name, char* buffer, bool registerNode = true)
        : StringTweakVariableWorker(buffer, N, name, registerNode)
    {
    }

private:
    char mStorage[N + 1] = {};
};
