#include "core/maths/data_curve.h"

#include <new>

DataCurve::DataCurve(int capacity)
{
    if (capacity > 0)
    {
        mValues = new (std::nothrow) float[capacity]();
        if (mValues)
            mCapacity = capacity;
    }
}

DataCurve::~DataCurve()
{
    delete[] mValues;
}

void DataCurve::SetCurve(int count, const float* values, float abscissaMax, float ordinateScale)
{
    if (count < 0)
        count = 0;
    if (count > mCapacity)
        count = mCapacity;
    mCount = count;
    for (int i = 0; i < count; ++i)
        mValues[i] = values[i];
    mAbscissaMax = abscissaMax;
    mOrdinateScale = ordinateScale;
    RecomputeStep();
}

void DataCurve::RecomputeStep()
{
    mStep = mAbscissaMax / static_cast<float>(mCount - 1);
    mInverseStep = 1.0f / mStep;
}

float DataCurve::Evaluate(float x) const
{
    if (mCount <= 0)
        return 0.0f;
    const float last = mValues[mCount - 1] * mOrdinateScale;
    if (!(x > 0.0f))
        return mValues[0] * mOrdinateScale;
    if (x >= mAbscissaMax)
        return last;
    const float bin = x * mInverseStep;
    // A bin at or past the last value (possible through rounding, or with a single value) reads no further.
    if (!(bin < static_cast<float>(mCount - 1)))
        return last;
    const int i = static_cast<int>(bin);
    return (mValues[i] + mInverseStep * ((x - static_cast<float>(i) * mStep) * (mValues[i + 1] - mValues[i]))) *
           mOrdinateScale;
}

DataCurve& DataCurve::Assign(const DataCurve& other)
{
    if (this == &other)
        return *this;
    const int count = other.mCount < mCapacity ? other.mCount : mCapacity;
    mCount = count;
    for (int i = 0; i < count; ++i)
        mValues[i] = other.mValues[i];
    mAbscissaMax = other.mAbscissaMax;
    mStep = other.mStep;
    mInverseStep = other.mInverseStep;
    mOrdinateScale = other.mOrdinateScale;
    return *this;
}
