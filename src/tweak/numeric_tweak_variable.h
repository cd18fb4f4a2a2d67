#pragma once
// Integer, float and byte tweak variables with a range.
#include "tweak/tweak_text.h"
#include "tweak/tweak_tree.h"
#include "tweak/tweak_variable.h"

#include <climits>
#include <cstring>
#include <string>
#include <type_traits>

template <typename T>
struct sTweakDefaultRange;
template <>
struct sTweakDefaultRange<float>
{
    static constexpr long long kMin = -1000000;
    static constexpr long long kMax = 1000000;
};
template <>
struct sTweakDefaultRange<int>
{
    static constexpr long long kMin = INT_MIN;
    static constexpr long long kMax = INT_MAX;
};
template <>
struct sTweakDefaultRange<unsigned char>
{
    static constexpr long long kMin = 0;
    static constexpr long long kMax = 255;
};
template <>
struct sTweakDefaultRange<char>
{
    static constexpr long long kMin = -128;
    static constexpr long long kMax = 127;
};

namespace TweakText
{
/// Number rules of each numeric kind: how a text reads, and how a value is written.
template <typename T>
T ReadNumber(const char* text);
template <typename T>
void AppendNumber(std::string& out, T value);
} // namespace TweakText

/// A numeric variable: its own value or one bound elsewhere, a range, and the values of its last
/// annotation. The template bounds are the default range; `TypedTweakVariable<float>` is the same type
/// as `TypedTweakVariable<float,-1000000,1000000>`. Float and int variables enter the tweak tree; the
/// byte kinds do not.
template <typename T, long long kMin = sTweakDefaultRange<T>::kMin, long long kMax = sTweakDefaultRange<T>::kMax>
class TypedTweakVariable : public TweakVariable
{
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, unsigned char> ||
                  std::is_same_v<T, char>);

public:
    TypedTweakVariable(T initial, const char* name, T min = static_cast<T>(kMin), T max = static_cast<T>(kMax))
        : TweakVariable(name), mValue(&mOwn), mOwn(initial), mMin(min), mMax(max)
    {
        RegisterNode();
    }
    /// Bound to a value elsewhere, which keeps its current value as the default.
    TypedTweakVariable(const char* name, T* bound, T min = static_cast<T>(kMin), T max = static_cast<T>(kMax))
        : TweakVariable(name), mValue(bound), mOwn(*bound), mMin(min), mMax(max)
    {
        RegisterNode();
    }
    ~TypedTweakVariable() override
    {
        if (mNode)
            TweakVar::UnregisterIfLeaf(mName, mNode);
    }

    T Value() const { return *mValue; }
    operator T() const { return *mValue; }
    T* ValuePtr() const { return mValue; }
    T Min() const { return mMin; }
    T Max() const { return mMax; }
    void SetRange(T min, T max)
    {
        mMin = min;
        mMax = max;
    }

    /// Stores value limited to the range (the minimum wins when min > max) and returns what was stored.
    T SetClamped(T value)
    {
        *mValue = Clamp(value);
        return *mValue;
    }
    T Clamp(T value) const
    {
        if (!(value <= mMax))
            value = mMax;
        if (value < mMin)
            value = mMin;
        return value;
    }

    void FormatValue(std::string& out) const override
    {
        out.clear();
        TweakText::AppendNumber(out, *mValue);
    }
    void FormatRange(std::string& out) const override
    {
        out.clear();
        if constexpr (std::is_same_v<T, float>)
        {
            out += "( ";
            TweakText::AppendNumber(out, mMin);
            out += ",";
            TweakText::AppendNumber(out, mMax);
            out += " )";
        }
        else
        {
            out += "(";
            TweakText::AppendNumber(out, mMin);
            out += ", ";
            TweakText::AppendNumber(out, mMax);
            out += ")";
        }
    }
    void FormatAnnotation(std::string& low, std::string& high) const override
    {
        low.clear();
        high.clear();
        TweakText::AppendNumber(low, mLow);
        TweakText::AppendNumber(high, mHigh);
    }
    void Parse(float weight, const char* low, const char* high) override
    {
        ParseRange(high);
        mLow = TweakText::ReadNumber<T>(low);
        mHigh = TweakText::ReadNumber<T>(high);
        // Integers take the low value as it stands when there was no annotation; the float and the
        // signed byte always blend.
        constexpr bool shortcut = std::is_same_v<T, int> || std::is_same_v<T, unsigned char>;
        if (shortcut && low == high)
            *mValue = Clamp(mLow);
        else
            *mValue = Clamp(Mix(weight, mLow, mHigh));
    }
    void Blend(float weight, const char* lowDelta, const char* highDelta) override
    {
        mLow = static_cast<T>(mLow + TweakText::ReadNumber<T>(lowDelta));
        mHigh = static_cast<T>(mHigh + TweakText::ReadNumber<T>(highDelta));
        *mValue = Clamp(Mix(weight, mLow, mHigh));
    }

private:
    static T Mix(float weight, T low, T high)
    {
        if constexpr (std::is_same_v<T, float>)
            return (1.0f - weight) * low + weight * high;
        else
            return static_cast<T>(
                static_cast<long long>((1.0f - weight) * static_cast<float>(low) + weight * static_cast<float>(high)));
    }

    // "(min, max)" anywhere in the text replaces the range first.
    void ParseRange(const char* text)
    {
        const char* open = std::strchr(text, '(');
        if (!open)
            return;
        const char* first = TweakText::SkipBlanks(open + 1);
        const char* comma = std::strchr(first, ',');
        if (!comma)
            return;
        const char* second = TweakText::SkipBlanks(comma + 1);
        mMin = TweakText::ReadNumber<T>(first);
        mMax = TweakText::ReadNumber<T>(second);
    }

    void RegisterNode()
    {
        if (!mName)
            return;
        if constexpr (std::is_same_v<T, float>)
            mNode = TweakVar::RegisterFloat(mName, mValue, mMin, mMax);
        else if constexpr (std::is_same_v<T, int>)
            mNode = TweakVar::RegisterInt(mName, mValue, mMin, mMax);
    }

    T* mValue;
    T mOwn;
    T mMin;
    T mMax;
    T mLow = 0;
    T mHigh = 0;
    const TweakVar::TweakNode* mNode = nullptr;
};

using FloatTweakVariable = TypedTweakVariable<float>;
using IntTweakVariable = TypedTweakVariable<int>;
using UCharTweakVariable = TypedTweakVariable<unsigned char>;
using CharTweakVariable = TypedTweakVariable<char>;

/// Limits value to [min, max] in place; the minimum wins when min > max.
inline void ClampFloat(float& value, float min, float max)
{
    if (!(value <= max))
        value = max;
    if (value < min)
        value = min;
}
