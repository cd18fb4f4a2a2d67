#pragma once
// Lists of floats ("[ 1.0, 2.5 ]"), the same lists read as curves, and three-float vectors.
#include "tweak/tweak_variable.h"

#include <initializer_list>
#include <string>

namespace TweakVar
{
class TweakNode;
}

class FloatTweakListWorker : public TweakVariable
{
public:
    /// values, low and high each hold capacity floats.
    FloatTweakListWorker(const char* name, float* values, float* low, float* high, int capacity, float min, float max);

    int Count() const { return mCount; }
    int Capacity() const { return mCapacity; }
    const float* Values() const { return mValues; }
    float At(int index) const { return mValues[index]; }
    float Min() const { return mMin; }
    float Max() const { return mMax; }
    float Step() const { return mStep; }

    /// Replaces the list with the first count values (at most the capacity), unclamped, as tuning files do.
    void SetValues(int count, const float* values);
    /// The list read as a curve of equally spaced values over t in [0, 1]; 0 for an empty list.
    float Evaluate(float t) const;

    void FormatValue(std::string& out) const override;
    void FormatRange(std::string& out) const override;
    void FormatAnnotation(std::string& low, std::string& high) const override;
    /// Numbers are read pairwise from both texts until either ends or meets "#"; values past the
    /// capacity are ignored.
    void Parse(float weight, const char* low, const char* high) override;

protected:
    float* mValues;
    float mMin;
    float mMax;
    int mCount = 0;
    int mCapacity;
    float* mLow;
    float* mHigh;
    float mStep = 1.0f;
};

template <int N>
class FloatTweakList : public FloatTweakListWorker
{
public:
    FloatTweakList(const char* name, float min, float max)
        : FloatTweakListWorker(name, mValueStorage, mLowStorage, mHighStorage, N, min, max)
    {
    }
    FloatTweakList(const char* name, float min, float max, std::initializer_list<float> initial)
        : FloatTweakListWorker(name, mValueStorage, mLowStorage, mHighStorage, N, min, max)
    {
        SetValues(static_cast<int>(initial.size()), initial.begin());
    }

private:
    float mValueStorage[N] = {};
    float mLowStorage[N] = {};
    float mHighStorage[N] = {};
};

/// A float list published in the tweak tree as a bin curve.
template <int N>
class FloatTweakListBinCurve : public FloatTweakList<N>
{
public:
    FloatTweakListBinCurve(const char* name, float min, float max) : FloatTweakList<N>(name, min, max)
    {
        RegisterCurveNode();
    }
    FloatTweakListBinCurve(const char* name, float min, float max, std::initializer_list<float> initial)
        : FloatTweakList<N>(name, min, max, initial)
    {
        RegisterCurveNode();
    }
    ~FloatTweakListBinCurve() override { UnregisterCurveNode(); }

    static float Evaluate(const FloatTweakListWorker& list, float t) { return list.Evaluate(t); }
    float Evaluate(float t) const { return FloatTweakListWorker::Evaluate(t); }

private:
    void RegisterCurveNode();
    void UnregisterCurveNode();
    const TweakVar::TweakNode* mNode = nullptr;
};

namespace PhysBikeTweakVars
{
template <int N>
using FloatTweakListBinCurve = ::FloatTweakListBinCurve<N>;
}

/// Three floats that game code reads directly (x, y, z), set from a text of three numbers, unclamped.
class VectorTweakVariable : public TweakVariable
{
public:
    VectorTweakVariable(float x, float y, float z, const char* name, float min, float max);
    ~VectorTweakVariable() override;

    const float* Values() const { return mValue; }
    float X() const { return mValue[0]; }
    float Y() const { return mValue[1]; }
    float Z() const { return mValue[2]; }

    void FormatValue(std::string& out) const override;
    void Parse(float weight, const char* low, const char* high) override;

private:
    float mValue[3];
    float mXyz[3];
    const TweakVar::TweakNode* mNode = nullptr;
};

// Declared after the class so that the tree's header need not be seen by every user of the lists.
void RegisterFloatListCurveNode(FloatTweakListWorker& list, const char* name, float* values, int* count,
                                const TweakVar::TweakNode*& node);
void UnregisterFloatListCurveNode(const char* name, const TweakVar::TweakNode* node);

template <int N>
void FloatTweakListBinCurve<N>::RegisterCurveNode()
{
    if (this->mName)
        RegisterFloatListCurveNode(*this, this->mName, this->mValues, &this->mCount, mNode);
}

template <int N>
void FloatTweakListBinCurve<N>::UnregisterCurveNode()
{
    if (mNode)
        UnregisterFloatListCurveNode(this->mName, mNode);
}
