#pragma once

namespace Tallix
{
/// Curve of N equally spaced samples over [0, range], evaluated by linear interpolation and multiplied by
/// a scale; constant outside [0, range]. Derived curves may point the samples at storage of their own and
/// clear mOwnsSamples.
class cBinCurve1D
{
public:
    /// A capacity n ≠ 0 allocates storage for n samples that is never reallocated; 0 lets the storage follow
    /// the count. Range, scale and step stay 0 until SetRange.
    explicit cBinCurve1D(int capacity = 0);
    /// Samples copied from values, over the range [0, 1] with scale 1.
    cBinCurve1D(int count, const float* values);
    cBinCurve1D(const cBinCurve1D& other);
    cBinCurve1D& operator=(const cBinCurve1D& other);
    virtual ~cBinCurve1D();

    /// For count > 0: makes room for count samples and copies them (zeros when values is null). The step
    /// is not recomputed, and a change of count clears range and scale: call SetRange afterwards. Without
    /// effect when the storage cannot be had (a fixed capacity too small, or allocation failure).
    void SetValues(int count, const float* values);
    /// Stores both and derives the step from the count (step and its inverse 0 when count < 2).
    void SetRange(float range, float scale);
    /// The value at x; 0 for a curve without samples.
    float Evaluate(float x) const;

    int Count() const { return mCount; }
    const float* Samples() const { return mSamples; }
    float Range() const { return mRange; }
    float Scale() const { return mScale; }
    float Step() const { return mStep; }

protected:
    int mFixedCapacity = 0; ///< Samples allocated at construction and never reallocated; 0 when growable
    int mCount = 0;
    float mStep = 0.0f; ///< range/(N − 1)
    float mInverseStep = 0.0f;
    float* mSamples = nullptr;
    int mOwnsSamples = 1; ///< 1 when this curve frees mSamples
    float mRange = 0.0f;  ///< Abscissa of the last sample
    float mScale = 0.0f;  ///< Factor applied to every evaluated value

private:
    bool EnsureStorage(int count);
    void ReleaseSamples();
};
// Inline, forced: the bike's handling reads several curves in every sub-step, and the game's link otherwise
// keeps one out-of-line copy for its many callers.
[[gnu::always_inline]] inline float cBinCurve1D::Evaluate(float x) const
{
    if (mCount < 2)
        return mCount == 1 ? mSamples[0] * mScale : 0.0f;
    // Clamp before converting so that no abscissa can overflow the integer.
    const float bin = x * mInverseStep;
    const int last = mCount - 2;
    int i = 0;
    if (bin >= static_cast<float>(last))
        i = last;
    else if (bin > 0.0f)
        i = static_cast<int>(bin);
    float f = x - static_cast<float>(i) * mStep;
    if (f < 0.0f)
        f = 0.0f;
    else if (f > mStep)
        f = mStep;
    const float a = mSamples[i];
    const float b = mSamples[i + 1];
    return mScale * (a + (b - a) * (mInverseStep * f));
}
} // namespace Tallix
