#include "core/maths/polynomial.h"

#include <cmath>
#include <new>
#include <vector>

namespace
{
constexpr float kRootTolerance = 1e-6f;
constexpr int kMaxHalvings = 256;

/// |x| ≤ 1e-6 counts as 0.
float Snap(float x)
{
    return std::fabs(x) <= 1e-6f ? 0.0f : x;
}
} // namespace

Polynomial::Polynomial(int degree)
{
    SetDegree(degree);
}

Polynomial::Polynomial(const Polynomial& other)
{
    *this = other;
}

Polynomial& Polynomial::operator=(const Polynomial& other)
{
    if (this == &other)
        return *this;
    SetDegree(other.mDegree);
    for (int i = 0; i <= mDegree; ++i)
        mCoefficients[i] = other.mCoefficients[i];
    return *this;
}

Polynomial::~Polynomial()
{
    delete[] mCoefficients;
}

void Polynomial::SetDegree(int n)
{
    delete[] mCoefficients;
    mCoefficients = nullptr;
    mDegree = -1;
    if (n < 0)
        return;
    mCoefficients = new (std::nothrow) float[n + 1]();
    if (mCoefficients)
        mDegree = n;
}

float Polynomial::Evaluate(float x) const
{
    if (mDegree < 0)
        return 0.0f;
    float result = mCoefficients[mDegree];
    for (int i = mDegree - 1; i >= 0; --i)
        result = result * x + mCoefficients[i];
    return result;
}

Polynomial& Polynomial::Derivative(Polynomial& out) const
{
    Polynomial result(mDegree - 1);
    for (int i = 0; i < mDegree; ++i)
        result.mCoefficients[i] = static_cast<float>(i + 1) * mCoefficients[i + 1];
    return out = result;
}

Polynomial& Polynomial::Reverse(Polynomial& out) const
{
    Polynomial result(mDegree);
    for (int i = 0; i <= mDegree; ++i)
        result.mCoefficients[i] = mCoefficients[mDegree - i];
    return out = result;
}

Polynomial& Polynomial::Add(Polynomial& out, const Polynomial& q) const
{
    const int degree = mDegree > q.mDegree ? mDegree : q.mDegree;
    Polynomial result(degree);
    for (int i = 0; i <= degree; ++i)
    {
        if (i <= mDegree && i <= q.mDegree)
            result.mCoefficients[i] = mCoefficients[i] + q.mCoefficients[i];
        else
            result.mCoefficients[i] = i <= mDegree ? mCoefficients[i] : q.mCoefficients[i];
    }
    return out = result;
}

Polynomial& Polynomial::Subtract(Polynomial& out, const Polynomial& q) const
{
    const int degree = mDegree > q.mDegree ? mDegree : q.mDegree;
    Polynomial result(degree);
    for (int i = 0; i <= degree; ++i)
    {
        if (i <= mDegree && i <= q.mDegree)
            result.mCoefficients[i] = mCoefficients[i] - q.mCoefficients[i];
        else
            result.mCoefficients[i] = i <= mDegree ? mCoefficients[i] : -q.mCoefficients[i];
    }
    return out = result;
}

Polynomial& Polynomial::Multiply(Polynomial& out, const Polynomial& q) const
{
    if (mDegree < 0 || q.mDegree < 0)
    {
        out.SetDegree(-1);
        return out;
    }
    Polynomial result(mDegree + q.mDegree);
    for (int i = 0; i <= mDegree; ++i)
        for (int j = 0; j <= q.mDegree; ++j)
            result.mCoefficients[i + j] += mCoefficients[i] * q.mCoefficients[j];
    return out = result;
}

Polynomial& Polynomial::Scale(Polynomial& out, float s) const
{
    Polynomial result(mDegree);
    for (int i = 0; i <= mDegree; ++i)
        result.mCoefficients[i] = mCoefficients[i] * s;
    return out = result;
}

Polynomial& ScalePolynomial(Polynomial& out, float s, const Polynomial& p)
{
    return p.Scale(out, s);
}

Polynomial& Polynomial::Negate(Polynomial& out) const
{
    Polynomial result(mDegree);
    for (int i = 0; i <= mDegree; ++i)
        result.mCoefficients[i] = -mCoefficients[i];
    return out = result;
}

void Polynomial::TrimAndNormalise(float tol)
{
    while (mDegree >= 0 && std::fabs(mCoefficients[mDegree]) <= tol)
        --mDegree;
    if (mDegree < 0)
    {
        SetDegree(-1);
        return;
    }
    const float leading = mCoefficients[mDegree];
    for (int i = 0; i <= mDegree; ++i)
        mCoefficients[i] /= leading;
}

void Polynomial::Divide(const Polynomial& divisor, Polynomial& quotient, Polynomial& remainder) const
{
    const int n = mDegree;
    const int m = divisor.mDegree;
    if (n < m || m < 0)
    {
        const Polynomial copy(*this);
        quotient.SetDegree(0);
        remainder = copy;
        return;
    }
    std::vector<float> work(mCoefficients, mCoefficients + n + 1);
    Polynomial q(n - m);
    const float lead = divisor.mCoefficients[m];
    for (int k = n - m; k >= 0; --k)
    {
        const float factor = work[k + m] / lead;
        q.mCoefficients[k] = factor;
        for (int j = 0; j <= m; ++j)
            work[k + j] -= divisor.mCoefficients[j] * factor;
    }
    int degree = m - 1;
    while (degree > 0 && std::fabs(work[degree]) < kRootTolerance)
        --degree;
    Polynomial r(degree < 0 ? 0 : degree);
    for (int i = 0; i <= degree; ++i)
        r.mCoefficients[i] = work[i];
    if (std::fabs(r.mCoefficients[0]) < kRootTolerance && r.mDegree == 0)
        r.mCoefficients[0] = 0.0f;
    quotient = q;
    remainder = r;
}

bool Polynomial::FindRootBisection(float lo, float hi, float& rootOut) const
{
    float fa = Evaluate(lo);
    const float fb = Evaluate(hi);
    if (std::fabs(fa) <= kRootTolerance)
    {
        rootOut = lo;
        return true;
    }
    if (std::fabs(fb) <= kRootTolerance)
    {
        rootOut = hi;
        return true;
    }
    if (fa * fb > 0.0f)
        return false;
    // ceil(log2((hi − lo)/1e-6)) halvings bring the interval below 1e-6.
    const float halvings = std::ceil((std::log(hi - lo) + 13.815511f) * 1.442695f);
    int count = 0;
    if (halvings > 0.0f)
        count = halvings < static_cast<float>(kMaxHalvings) ? static_cast<int>(halvings) : kMaxHalvings;
    rootOut = (lo + hi) * 0.5f;
    for (int i = 0; i < count; ++i)
    {
        const float mid = (lo + hi) * 0.5f;
        rootOut = mid;
        const float fm = Evaluate(mid);
        if (std::fabs(fm) <= kRootTolerance)
            break;
        if (fm * fa >= 0.0f)
        {
            lo = mid;
            fa = fm;
        }
        else
        {
            hi = mid;
        }
    }
    return true;
}

void Polynomial::RealRootsInInterval(float lo, float hi, int& countOut, float* rootsOut) const
{
    countOut = 0;
    if (mDegree < 1)
        return;
    if (mDegree == 1)
    {
        float root = 0.0f;
        if (FindRootBisection(lo, hi, root))
            rootsOut[countOut++] = root;
        return;
    }
    Polynomial derivative;
    Derivative(derivative);
    std::vector<float> critical(static_cast<size_t>(mDegree));
    int criticalCount = 0;
    derivative.RealRootsInInterval(lo, hi, criticalCount, critical.data());
    float previous = 0.0f;
    bool found = false;
    for (int i = 0; i <= criticalCount; ++i)
    {
        const float a = i == 0 ? lo : critical[i - 1];
        const float b = i == criticalCount ? hi : critical[i];
        float root = 0.0f;
        if (!FindRootBisection(a, b, root))
            continue;
        if (!found || std::fabs(root - previous) > kRootTolerance)
            rootsOut[countOut++] = root;
        previous = root;
        found = true;
    }
}

float Polynomial::RootBound() const
{
    const int n = mDegree;
    const float leading = std::fabs(mCoefficients[n]);
    const float constant = std::fabs(mCoefficients[0]);
    const float reference = leading >= constant ? leading : constant;
    float bound = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const float candidate = (reference + std::fabs(mCoefficients[i])) / reference;
        if (candidate > bound)
            bound = candidate;
    }
    return bound;
}

void Polynomial::AllRealRoots(int& countOut, float* rootsOut) const
{
    countOut = 0;
    if (mDegree < 1)
        return;
    const float bound = RootBound();
    if (std::fabs(mCoefficients[mDegree]) >= std::fabs(mCoefficients[0]))
    {
        RealRootsInInterval(-bound, bound, countOut, rootsOut);
        return;
    }
    Polynomial reversed;
    Reverse(reversed);
    std::vector<float> reciprocal(static_cast<size_t>(mDegree));
    int count = 0;
    reversed.RealRootsInInterval(-bound, bound, count, reciprocal.data());
    for (int i = count - 1; i >= 0; --i)
        if (std::fabs(reciprocal[i]) >= 1e-8f)
            rootsOut[countOut++] = 1.0f / reciprocal[i];
}

namespace
{
/// The value of a Sturm chain member at x, with the infinities standing for the sign at either end.
float SturmValue(const Polynomial& p, float x)
{
    const int degree = p.Degree();
    float value;
    if (x == kSturmMinusInfinity)
        value = (degree & 1) ? -p[degree] : p[degree];
    else if (x == kSturmPlusInfinity)
        value = p[degree];
    else
        value = p.Evaluate(x);
    return std::fabs(value) < 0.0001f ? 0.0f : value;
}

int SignChanges(const std::vector<Polynomial>& chain, float x)
{
    int changes = 0;
    float previous = 0.0f;
    for (size_t i = 0; i < chain.size(); ++i)
    {
        const float value = SturmValue(chain[i], x);
        if (i > 0 && previous * value < 0.0f)
            ++changes;
        if (value == 0.0f)
            ++changes;
        previous = value;
    }
    return changes;
}
} // namespace

int Polynomial::CountRootsSturm(float a, float b) const
{
    if (mDegree < 0)
        return -1;
    if (mDegree == 0)
        return mCoefficients[0] == 0.0f ? -1 : 0;
    std::vector<Polynomial> chain;
    chain.reserve(static_cast<size_t>(mDegree) + 1);
    chain.push_back(*this);
    Polynomial next;
    Derivative(next);
    chain.push_back(next);
    while (chain.back().Degree() > 0)
    {
        Polynomial quotient, remainder;
        chain[chain.size() - 2].Divide(chain.back(), quotient, remainder);
        remainder.Negate(next);
        chain.push_back(next);
    }
    const int count = SignChanges(chain, a) - SignChanges(chain, b);
    return count > 0 ? count : 0;
}

void Polynomial::MonicCoefficients(float* out) const
{
    const float leading = mCoefficients[mDegree];
    for (int i = 0; i < mDegree; ++i)
        out[i] = leading != 1.0f ? mCoefficients[i] / leading : mCoefficients[i];
}

bool Polynomial::SolveQuadratic(int& countOut, float* roots) const
{
    if (mDegree != 2)
        return false;
    float c[2];
    MonicCoefficients(c);
    const float b = c[1];
    const float d = Snap(b * b - 4.0f * c[0]);
    countOut = 0;
    if (d < 0.0f)
        return true;
    const float root = std::sqrt(d);
    roots[0] = (-b - root) * 0.5f;
    roots[1] = (root - b) * 0.5f;
    countOut = 2;
    return true;
}

bool Polynomial::SolveCubic(int& countOut, float* roots) const
{
    if (mDegree != 3)
        return false;
    float c[3];
    MonicCoefficients(c);
    const float a = c[2], b = c[1], k = c[0];
    const float p = (3.0f * b - a * a) / 3.0f;
    const float q = (2.0f * a * a * a - 9.0f * a * b + 27.0f * k) / 27.0f;
    const float d = Snap(p * p * p / 27.0f + q * q / 4.0f);
    const float shift = a / 3.0f;
    if (d > 0.0f)
    {
        const float root = std::sqrt(d);
        roots[0] = std::cbrt(root - q / 2.0f) + std::cbrt(-q / 2.0f - root) - shift;
        countOut = 1;
    }
    else if (d < 0.0f)
    {
        const float m = std::sqrt(-p / 3.0f);
        const float phi = std::atan2(std::sqrt(-d), -q / 2.0f) / 3.0f;
        const float cosPhi = std::cos(phi);
        const float sinPhi = std::sin(phi);
        const float sqrt3 = 1.7320508f;
        roots[0] = 2.0f * m * cosPhi - shift;
        roots[1] = -shift - m * (cosPhi + sqrt3 * sinPhi);
        roots[2] = -shift - m * (cosPhi - sqrt3 * sinPhi);
        countOut = 3;
    }
    else
    {
        const float u = -std::cbrt(q / 2.0f);
        roots[0] = 2.0f * u - shift;
        roots[1] = -u - shift;
        roots[2] = -u - shift;
        countOut = 3;
    }
    return true;
}

bool Polynomial::SolveQuartic(int& countOut, float* roots) const
{
    if (mDegree != 4)
        return false;
    float c[4];
    MonicCoefficients(c);
    const float a = c[3], b = c[2], cc = c[1], d = c[0];
    countOut = 0;

    Polynomial resolvent(3);
    resolvent[3] = 1.0f;
    resolvent[2] = -b;
    resolvent[1] = a * cc - 4.0f * d;
    resolvent[0] = 4.0f * b * d - a * a * d - cc * cc;
    float cubicRoots[3];
    int cubicCount = 0;
    resolvent.SolveCubic(cubicCount, cubicRoots);
    const float y = cubicRoots[0];

    const float quarterA = a / 4.0f;
    const float h = Snap(a * a / 4.0f - b + y);
    if (h > 0.0f)
    {
        const float r = std::sqrt(h);
        const float m = 3.0f * a * a / 4.0f - r * r - 2.0f * b;
        const float f = (4.0f * a * b - 8.0f * cc - a * a * a) / (4.0f * r);
        const float e1 = Snap(m + f);
        const float e2 = Snap(m - f);
        if (e1 >= 0.0f)
        {
            const float s = std::sqrt(e1);
            roots[countOut++] = -quarterA + (r + s) / 2.0f;
            roots[countOut++] = -quarterA + (r - s) / 2.0f;
        }
        if (e2 >= 0.0f)
        {
            const float s = std::sqrt(e2);
            roots[countOut++] = -quarterA + (s - r) / 2.0f;
            roots[countOut++] = -quarterA - (r + s) / 2.0f;
        }
    }
    else if (h == 0.0f)
    {
        const float g = y * y - 4.0f * d;
        if (g >= -1e-6f)
        {
            const float m = 3.0f * a * a / 4.0f - 2.0f * b;
            const float bigG = 2.0f * std::sqrt(g > 0.0f ? g : 0.0f);
            if (m + bigG >= 1e-6f)
            {
                const float s = std::sqrt(m + bigG) / 2.0f;
                roots[countOut++] = -quarterA + s;
                roots[countOut++] = -quarterA - s;
            }
            if (m - bigG >= 1e-6f)
            {
                const float s = std::sqrt(m - bigG) / 2.0f;
                roots[countOut++] = -quarterA + s;
                roots[countOut++] = -quarterA - s;
            }
        }
    }
    return true;
}

bool IsHurwitz(int n, float* c)
{
    std::vector<float> t(static_cast<size_t>(n > 0 ? n : 0));
    while (n > 0)
    {
        if (c[n - 1] <= 0.0f)
            return false;
        if (n == 1)
            return true;
        const float k = c[n - 1];
        t[0] = 2.0f * k * c[0];
        for (int i = 1; i <= n - 2; ++i)
            t[i] = ((n - i) % 2 == 0) ? 2.0f * (k * c[i] - c[i - 1]) : 2.0f * k * c[i];
        t[n - 1] = 2.0f * k * k;
        int m = n - 1;
        while (m > 0 && t[m] == 0.0f)
            --m;
        for (int i = 0; i < m; ++i)
            c[i] = t[i] / t[m];
        n = m;
    }
    return false;
}

bool Polynomial::AllRootsNegativeReal() const
{
    if (mDegree < 1)
        return false;
    std::vector<float> c(static_cast<size_t>(mDegree));
    MonicCoefficients(c.data());
    return IsHurwitz(mDegree, c.data());
}

bool Polynomial::AllRootsPositiveReal() const
{
    if (mDegree < 1)
        return false;
    // p(−x), made monic: the coefficients below the leading one alternate in sign from the top.
    Polynomial mirrored(*this);
    float sign = -1.0f;
    for (int i = mDegree - 1; i >= 0; --i)
    {
        mirrored[i] *= sign;
        sign = -sign;
    }
    return mirrored.AllRootsNegativeReal();
}

float SolveMonotonicCubic(float a, float b, float c)
{
    const float e = std::sqrt(4.0f * b / (3.0f * a));
    const float g = 4.0f * c / (e * e * e * a);
    const float r = std::cbrt(g + std::sqrt(g * g + 1.0f));
    return e * (r - 1.0f / r) / 2.0f;
}
