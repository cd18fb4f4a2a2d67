#pragma once

#include "core/string_base.h"

namespace Tallix
{
/// What a serialiser needs to know of a data curve's fields: their limits and names. Serialised, a curve
/// is "NumValues" (limited to [mMinCount, the curve's capacity]), "%sMax" with the abscissa name (its
/// abscissaMax), "%sScale" with the ordinate name (its ordinateScale) and one "Value%d" per value.
struct sCurveDescriptor
{
    float mValueMin = 0.0f; ///< Limits of each value
    float mValueMax = 1.0f;
    float mMaxMin = 0.0f; ///< Limits of abscissaMax
    float mMaxMax = 3.4028235e38f;
    float mScaleMin = -3.4028235e38f; ///< Limits of ordinateScale
    float mScaleMax = 3.4028235e38f;
    int mMinCount = 2;
    Core::cFixedString<64> mCurveName{"Curve"};
    Core::cFixedString<64> mAbscissaName{"Abscissa"};
    Core::cFixedString<64> mOrdinateName{"Ordinate"};
};

/// Abstract base of the editable data curves that the serialisers and the tweak nodes read and write.
class cDataCurve
{
public:
    cDataCurve() = default;
    cDataCurve(const cDataCurve&) = delete;
    cDataCurve& operator=(const cDataCurve&) = delete;
    virtual ~cDataCurve() = default;

    /// Hands a curve that was just read to the curve: count values over [0, abscissaMax], times
    /// ordinateScale.
    virtual void SetCurve(int count, const float* values, float abscissaMax, float ordinateScale) = 0;

    int mCapacity = 0; ///< Values the storage holds
    int mCount = 0;
    float* mValues = nullptr;
};
} // namespace Tallix

/// The data curve with its sampling fields: count values equally spaced over [0, abscissaMax], times
/// ordinateScale, constant outside that interval. Owns storage for a fixed number of values.
class DataCurve : public Tallix::cDataCurve
{
public:
    explicit DataCurve(int capacity);
    ~DataCurve() override;

    void SetCurve(int count, const float* values, float abscissaMax, float ordinateScale) override;

    /// step = abscissaMax/(count − 1) and its inverse; call after editing any field or value.
    void RecomputeStep();
    /// The value at x; 0 for a curve without values.
    float Evaluate(float x) const;
    /// Copies count, values, abscissaMax, step, inverseStep and ordinateScale; the values go into this
    /// curve's own storage, so at most its capacity of them is taken. Self-assignment does nothing.
    DataCurve& Assign(const DataCurve& other);

    float mAbscissaMax = 0.0f;
    float mStep = 0.0f;
    float mInverseStep = 0.0f;
    float mOrdinateScale = 1.0f;
};
