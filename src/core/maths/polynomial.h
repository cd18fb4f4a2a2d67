#pragma once

/// Polynomial with float coefficients, the constant first: mCoefficients[i] multiplies xⁱ for i = 0 to
/// mDegree. Degree −1 means no polynomial and goes with no storage. Results go into caller-provided
/// polynomials (whose previous storage is freed), which may be this or an operand; root arrays must hold
/// room for degree values.
class Polynomial
{
public:
    /// Storage for degree + 1 coefficients, zero-filled; a negative degree gives degree −1.
    explicit Polynomial(int degree = -1);
    Polynomial(const Polynomial& other);
    Polynomial& operator=(const Polynomial& other);
    ~Polynomial();

    /// Frees the coefficients and allocates n + 1 new, zero-filled ones (none for n < 0).
    void SetDegree(int n);
    int Degree() const { return mDegree; }
    float& operator[](int i) { return mCoefficients[i]; }
    float operator[](int i) const { return mCoefficients[i]; }

    /// Horner's rule from the leading coefficient down; 0 for degree −1.
    float Evaluate(float x) const;
    Polynomial& Derivative(Polynomial& out) const;
    /// xⁿ·p(1/x), whose roots are the reciprocals of this polynomial's.
    Polynomial& Reverse(Polynomial& out) const;
    Polynomial& Add(Polynomial& out, const Polynomial& q) const;
    Polynomial& Subtract(Polynomial& out, const Polynomial& q) const;
    Polynomial& Multiply(Polynomial& out, const Polynomial& q) const;
    Polynomial& Scale(Polynomial& out, float s) const;
    Polynomial& Negate(Polynomial& out) const;
    /// Drops leading coefficients of magnitude ≤ tol, then makes the polynomial monic; all below tol gives
    /// degree −1.
    void TrimAndNormalise(float tol);
    /// Long division: this = quotient·divisor + remainder. The remainder's negligible leading coefficients
    /// (below 1e-6) are dropped down to degree 0.
    void Divide(const Polynomial& divisor, Polynomial& quotient, Polynomial& remainder) const;

    /// A root in [lo, hi] by bisection to 1e-6; false when the ends have the same sign.
    bool FindRootBisection(float lo, float hi, float& rootOut) const;
    /// All real roots in [lo, hi] in ascending order, bracketed by the roots of the derivative.
    void RealRootsInInterval(float lo, float hi, int& countOut, float* rootsOut) const;
    /// All real roots within the Cauchy bound.
    void AllRealRoots(int& countOut, float* rootsOut) const;
    /// The Cauchy bound that AllRealRoots searches (of the reversed polynomial when |c₀| > |cₙ|).
    float RootBound() const;
    /// Distinct real roots in (a, b] by a Sturm chain; −9e30 and 9e30 stand for the infinities. −1 for the
    /// zero polynomial.
    int CountRootsSturm(float a, float b) const;

    /// Closed forms; false unless the degree is exactly 2, 3 or 4. A double root is reported twice.
    bool SolveQuadratic(int& countOut, float* roots) const;
    bool SolveCubic(int& countOut, float* roots) const;
    bool SolveQuartic(int& countOut, float* roots) const;

    /// True when every root has a strictly negative real part.
    bool AllRootsNegativeReal() const;
    /// True when every root has a strictly positive real part.
    bool AllRootsPositiveReal() const;

private:
    /// Monic coefficients a₀ … aₙ₋₁ (the leading 1 dropped) into out, which must hold mDegree values.
    void MonicCoefficients(float* out) const;

    int mDegree = -1;
    float* mCoefficients = nullptr;
};

inline constexpr float kSturmMinusInfinity = -9e30f;
inline constexpr float kSturmPlusInfinity = 9e30f;

Polynomial& ScalePolynomial(Polynomial& out, float s, const Polynomial& p);

/// Whether the monic xⁿ + c[n−1]xⁿ⁻¹ + … + c[0] has all roots strictly in the left half plane (Routh
/// reduction). Overwrites c.
bool IsHurwitz(int n, float* c);

/// The real x with a·x³ + b·x = c, for a, b > 0.
float SolveMonotonicCubic(float a, float b, float c);
