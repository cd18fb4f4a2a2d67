#include "tweak/float_tweak_list.h"

#include "tweak/tweak_text.h"
#include "tweak/tweak_tree.h"

#include <algorithm>
#include <cstdlib>

namespace
{

bool AtListEnd(const char* p)
{
    return *p == 0 || *p == '#';
}

bool StartsNumber(char c)
{
    return (c >= '0' && c <= '9') || c == '-';
}

bool InNumber(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Moves to the next number; false when the text ends (or meets "#") first.
bool SeekNumber(const char*& p)
{
    while (!AtListEnd(p) && !StartsNumber(*p))
        ++p;
    return !AtListEnd(p);
}

void SkipNumber(const char*& p)
{
    while (InNumber(*p))
        ++p;
}

void AppendList(std::string& out, const float* values, int count)
{
    out.clear();
    out += "[ ";
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            out += ", ";
        TweakText::AppendFloat(out, values[i]);
    }
    if (count > 0)
        out += " ";
    out += "]";
}

} // namespace

FloatTweakListWorker::FloatTweakListWorker(const char* name, float* values, float* low, float* high, int capacity,
                                           float min, float max)
    : TweakVariable(name), mValues(values), mMin(min), mMax(max), mCapacity(capacity), mLow(low), mHigh(high)
{
}

void FloatTweakListWorker::SetValues(int count, const float* values)
{
    count = std::clamp(count, 0, mCapacity);
    std::copy(values, values + count, mValues);
    mCount = count;
    mStep = count < 2 ? 1.0f : 1.0f / static_cast<float>(count - 1);
}

float FloatTweakListWorker::Evaluate(float t) const
{
    if (mCount <= 0)
        return 0.0f;
    if (mCount == 1)
        return mValues[0];
    t = std::clamp(t, 0.0f, 1.0f);
    if (!(t == t))
        t = 0.0f;
    int c = mCount - 1;
    int d = std::clamp(static_cast<int>(t * static_cast<float>(c)), 0, c);
    if (d == c)
        return mValues[c];
    float e = std::clamp(t * static_cast<float>(c) - static_cast<float>(d), 0.0f, 1.0f);
    return (1.0f - e) * mValues[d] + e * mValues[d + 1];
}

void FloatTweakListWorker::FormatValue(std::string& out) const
{
    AppendList(out, mValues, mCount);
}

void FloatTweakListWorker::FormatRange(std::string& out) const
{
    out.clear();
    out += "(";
    TweakText::AppendFixed(out, mMin);
    out += ", ";
    TweakText::AppendFixed(out, mMax);
    out += ", 0..";
    out += std::to_string(mCapacity - 1);
    out += ")";
}

void FloatTweakListWorker::FormatAnnotation(std::string& low, std::string& high) const
{
    AppendList(low, mLow, mCount);
    AppendList(high, mHigh, mCount);
}

void FloatTweakListWorker::Parse(float weight, const char* low, const char* high)
{
    int count = 0;
    while (count < mCapacity && SeekNumber(low) && SeekNumber(high))
    {
        float a = TweakText::ReadFloat(low);
        float b = TweakText::ReadFloat(high);
        mLow[count] = a;
        mHigh[count] = b;
        float v = (1.0f - weight) * a + weight * b;
        if (!(v <= mMax))
            v = mMax;
        if (v < mMin)
            v = mMin;
        mValues[count] = v;
        ++count;
        SkipNumber(low);
        SkipNumber(high);
    }
    mCount = count;
    mStep = count < 2 ? 1.0f : 1.0f / static_cast<float>(count - 1);
}

void RegisterFloatListCurveNode(FloatTweakListWorker& list, const char* name, float* values, int* count,
                                const TweakVar::TweakNode*& node)
{
    node = TweakVar::RegisterBinCurve(name, values, count, list.Capacity(), list.Min(), list.Max());
}

void UnregisterFloatListCurveNode(const char* name, const TweakVar::TweakNode* node)
{
    TweakVar::UnregisterIfLeaf(name, node);
}

VectorTweakVariable::VectorTweakVariable(float x, float y, float z, const char* name, float min, float max)
    : TweakVariable(name), mValue{x, y, z}, mXyz{x, y, z}
{
    if (name)
        mNode = TweakVar::RegisterFloatList(name, mValue, nullptr, 3, min, max);
}

VectorTweakVariable::~VectorTweakVariable()
{
    if (mNode)
        TweakVar::UnregisterIfLeaf(mName, mNode);
}

void VectorTweakVariable::FormatValue(std::string& out) const
{
    out.clear();
    out += "(";
    for (int i = 0; i < 3; ++i)
    {
        if (i > 0)
            out += ", ";
        TweakText::AppendFloat(out, mValue[i]);
    }
    out += ")";
}

void VectorTweakVariable::Parse(float weight, const char* low, const char* high)
{
    for (int k = 0; k < 3 && SeekNumber(low) && SeekNumber(high); ++k)
    {
        mXyz[k] = (1.0f - weight) * TweakText::ReadFloat(low) + weight * TweakText::ReadFloat(high);
        SkipNumber(low);
        SkipNumber(high);
    }
    std::copy(mXyz, mXyz + 3, mValue);
}
