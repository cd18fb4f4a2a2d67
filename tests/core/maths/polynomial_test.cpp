#include "core/maths/polynomial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace
{
/// The polynomial with the given coefficients, constant first.
Polynomial Poly(std::initializer_list<float> coefficients)
{
    Polynomial p(static_cast<int>(coefficients.size()) - 1);
    int i = 0;
    for (float c : coefficients)
        p[i++] = c;
    return p;
}

std::vector<float> Coefficients(const Polynomial& p)
{
    std::vector<float> c;
    for (int i = 0; i <= p.Degree(); ++i)
        c.push_back(p[i]);
    return c;
}

/// (x − 1)(x − 2)(x − 3)
Polynomial Cubic123()
{
    return Poly({-6, 11, -6, 1});
}
} // namespace

TEST(PolynomialTest, Arithmetic)
{
    EXPECT_EQ(Poly({1, 2, 3}).Evaluate(2.0f), 17.0f);
    Polynomial out;
    EXPECT_EQ(Coefficients(Poly({1, 1}).Add(out, Poly({1, 1, 1}))), (std::vector<float>{2, 2, 1}));
    EXPECT_EQ(Coefficients(Poly({1, 1, 1}).Add(out, Poly({1, 1}))), (std::vector<float>{2, 2, 1}));
    EXPECT_EQ(Coefficients(Poly({1, 1}).Subtract(out, Poly({1, 2, 3}))), (std::vector<float>{0, -1, -3}));
    EXPECT_EQ(Coefficients(Poly({-1, 1}).Multiply(out, Poly({1, 1}))), (std::vector<float>{-1, 0, 1}));
    EXPECT_EQ(Coefficients(Poly({1, 2, 3}).Derivative(out)), (std::vector<float>{2, 6}));
    EXPECT_EQ(Poly({5}).Derivative(out).Degree(), -1);
    EXPECT_EQ(Coefficients(Poly({1, 2, 3}).Reverse(out)), (std::vector<float>{3, 2, 1}));
    EXPECT_EQ(Coefficients(ScalePolynomial(out, 2, Poly({1, -2}))), (std::vector<float>{2, -4}));

    Polynomial self = Poly({1, 2});
    self.Multiply(self, self);
    EXPECT_EQ(Coefficients(self), (std::vector<float>{1, 4, 4}));

    Polynomial none;
    Polynomial assigned = Poly({1});
    assigned = none;
    EXPECT_EQ(assigned.Degree(), -1);

    Polynomial trimmed = Poly({2, 4, 1e-7f});
    trimmed.TrimAndNormalise(1e-6f);
    EXPECT_EQ(Coefficients(trimmed), (std::vector<float>{0.5f, 1}));
    trimmed = Poly({1e-7f, 1e-8f});
    trimmed.TrimAndNormalise(1e-6f);
    EXPECT_EQ(trimmed.Degree(), -1);
}

TEST(PolynomialTest, Division)
{
    Polynomial quotient, remainder;
    Poly({-1, 0, 1}).Divide(Poly({-1, 1}), quotient, remainder);
    EXPECT_EQ(Coefficients(quotient), (std::vector<float>{1, 1}));
    EXPECT_EQ(Coefficients(remainder), (std::vector<float>{0}));

    Poly({1, 0, 0, 1}).Divide(Poly({1, 0, 1}), quotient, remainder); // x³ + 1 = x(x² + 1) + (1 − x)
    EXPECT_EQ(Coefficients(quotient), (std::vector<float>{0, 1}));
    EXPECT_EQ(Coefficients(remainder), (std::vector<float>{1, -1}));

    Poly({1, 2}).Divide(Poly({1, 2, 3}), quotient, remainder);
    EXPECT_EQ(Coefficients(quotient), (std::vector<float>{0}));
    EXPECT_EQ(Coefficients(remainder), (std::vector<float>{1, 2}));
}

TEST(PolynomialTest, ClosedFormSolvers)
{
    float roots[4];
    int count = -1;
    ASSERT_TRUE(Poly({1, -2, 1}).SolveQuadratic(count, roots));
    EXPECT_EQ(count, 2);
    EXPECT_FLOAT_EQ(roots[0], 1.0f);
    EXPECT_FLOAT_EQ(roots[1], 1.0f);
    ASSERT_TRUE(Poly({1, 0, 1}).SolveQuadratic(count, roots));
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(Poly({-8, 2, 2}).SolveQuadratic(count, roots)); // 2(x² + x − 4)
    EXPECT_NEAR(roots[0] * roots[1], -4.0f, 1e-5f);
    EXPECT_FALSE(Poly({1, 1}).SolveQuadratic(count, roots));

    ASSERT_TRUE(Cubic123().SolveCubic(count, roots));
    ASSERT_EQ(count, 3);
    std::sort(roots, roots + 3);
    EXPECT_NEAR(roots[0], 1.0f, 1e-4f);
    EXPECT_NEAR(roots[1], 2.0f, 1e-4f);
    EXPECT_NEAR(roots[2], 3.0f, 1e-4f);
    ASSERT_TRUE(Poly({-2, 0, 0, 2}).SolveCubic(count, roots)); // 2(x³ − 1)
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(roots[0], 1.0f, 1e-5f);
    EXPECT_FALSE(Cubic123().SolveQuartic(count, roots));

    // (x² − 1)(x² − 4)
    ASSERT_TRUE(Poly({4, 0, -5, 0, 1}).SolveQuartic(count, roots));
    ASSERT_EQ(count, 4);
    std::sort(roots, roots + 4);
    const float expected[] = {-2, -1, 1, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(roots[i], expected[i], 1e-4f);
    // (x − 1)(x − 2)(x − 3)(x − 4)
    ASSERT_TRUE(Poly({24, -50, 35, -10, 1}).SolveQuartic(count, roots));
    ASSERT_EQ(count, 4);
    std::sort(roots, roots + 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(roots[i], static_cast<float>(i + 1), 1e-3f);
    ASSERT_TRUE(Poly({1, 0, 0, 0, 1}).SolveQuartic(count, roots));
    EXPECT_EQ(count, 0);
}

TEST(PolynomialTest, BracketingRootFinders)
{
    float roots[3];
    int count = 0;
    Cubic123().RealRootsInInterval(0, 4, count, roots);
    ASSERT_EQ(count, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(roots[i], static_cast<float>(i + 1), 1e-5f);
    Cubic123().RealRootsInInterval(1.5f, 4, count, roots);
    EXPECT_EQ(count, 2);

    Cubic123().AllRealRoots(count, roots);
    ASSERT_EQ(count, 3);
    EXPECT_NEAR(roots[0], 1.0f, 1e-4f);
    EXPECT_NEAR(roots[2], 3.0f, 1e-4f);
    // A constant larger than the leading coefficient searches the reversed polynomial.
    const Polynomial wide = Poly({-100, 0, 1});
    EXPECT_FLOAT_EQ(wide.RootBound(), 2.0f);
    wide.AllRealRoots(count, roots);
    ASSERT_EQ(count, 2);
    EXPECT_NEAR(roots[0], 10.0f, 1e-3f);
    EXPECT_NEAR(roots[1], -10.0f, 1e-3f);

    float root = 0;
    EXPECT_TRUE(Poly({-2, 0, 1}).FindRootBisection(0, 2, root));
    EXPECT_NEAR(root, 1.4142135f, 1e-6f);
    EXPECT_FALSE(Poly({-2, 0, 1}).FindRootBisection(2, 3, root));
    EXPECT_TRUE(Poly({-1, 1}).FindRootBisection(1, 3, root));
    EXPECT_EQ(root, 1.0f);
}

TEST(PolynomialTest, SturmCounts)
{
    EXPECT_EQ(Poly({-1, 0, 1}).CountRootsSturm(kSturmMinusInfinity, kSturmPlusInfinity), 2);
    EXPECT_EQ(Poly({1, 0, 1}).CountRootsSturm(kSturmMinusInfinity, kSturmPlusInfinity), 0);
    EXPECT_EQ(Cubic123().CountRootsSturm(kSturmMinusInfinity, kSturmPlusInfinity), 3);
    EXPECT_EQ(Cubic123().CountRootsSturm(0.5f, 2.5f), 2);
    EXPECT_EQ(Poly({0}).CountRootsSturm(0, 1), -1);
    EXPECT_EQ(Poly({3}).CountRootsSturm(0, 1), 0);
}

TEST(PolynomialTest, StabilityTests)
{
    EXPECT_TRUE(Poly({2, 3, 1}).AllRootsNegativeReal());
    EXPECT_FALSE(Poly({2, -1, 1}).AllRootsNegativeReal());
    EXPECT_TRUE(Poly({2, -3, 1}).AllRootsPositiveReal());
    EXPECT_FALSE(Poly({2, 3, 1}).AllRootsPositiveReal());
    // (x + 1)(x + 2)(x + 3), and the same times 2 (made monic first)
    EXPECT_TRUE(Poly({6, 11, 6, 1}).AllRootsNegativeReal());
    EXPECT_TRUE(Poly({12, 22, 12, 2}).AllRootsNegativeReal());
    // x³ + x² + x + 2 has roots with positive real part (a·b < c in Routh's terms).
    EXPECT_FALSE(Poly({2, 1, 1, 1}).AllRootsNegativeReal());
    EXPECT_TRUE(Cubic123().AllRootsPositiveReal());
}

TEST(PolynomialTest, MonotonicCubic)
{
    for (float c : {-10.0f, 0.0f, 0.5f, 3.0f, 100.0f})
    {
        const float x = SolveMonotonicCubic(2.0f, 3.0f, c);
        EXPECT_NEAR(2 * x * x * x + 3 * x, c, 1e-3f * (1 + std::abs(c))) << c;
    }
}
