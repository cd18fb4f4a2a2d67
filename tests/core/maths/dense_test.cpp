#include "core/maths/dense_solvers.h"
#include "core/maths/pid_controller.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace
{
DenseMatrix Matrix(int rows, int cols, std::initializer_list<float> values)
{
    DenseMatrix m(rows, cols);
    int i = 0;
    for (float v : values)
        m.mData[i++] = v;
    return m;
}

DenseVector Vector(std::initializer_list<float> values)
{
    DenseVector v(static_cast<int>(values.size()));
    int i = 0;
    for (float x : values)
        v[i++] = x;
    return v;
}
} // namespace

TEST(DenseMatrixTest, RowOperationsAndInverse)
{
    DenseMatrix m = Matrix(2, 3, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(m(1, 2), 6.0f);
    m.SwapRows(0, 1);
    m.ScaleRow(0, 2);
    m.DivideRow(1, 2);
    DenseVector row;
    m.GetRow(0, row);
    EXPECT_EQ(row.mCount, 3);
    EXPECT_EQ(row[2], 12.0f);
    m.AddToRow(1, row);
    EXPECT_EQ(m(1, 0), 8.5f);

    const DenseMatrix a = Matrix(3, 3, {2, 1, 0, 1, 3, 1, 0, 1, 4});
    DenseMatrix inverse, product(3, 3), identity(3, 3);
    bool ok = false;
    inverse.SetInverse(a, &ok);
    ASSERT_TRUE(ok);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            float sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += a(r, k) * inverse(k, c);
            product(r, c) = sum;
        }
    identity.SetIdentity();
    EXPECT_TRUE(product.NearlyEqual(identity));
    EXPECT_FALSE(product.NearlyEqual(m));

    DenseMatrix singular = Matrix(2, 2, {1, 2, 2, 4});
    singular.Invert(&ok);
    EXPECT_FALSE(ok);
}

TEST(DenseVectorTest, ReservedRoomAndProducts)
{
    DenseVector v;
    EXPECT_FALSE(v.PushBack(1));
    v.Reserve(2);
    EXPECT_TRUE(v.PushBack(1));
    EXPECT_TRUE(v.PushBack(2));
    EXPECT_FALSE(v.PushBack(3));
    EXPECT_EQ(v.mCount, 2);

    const DenseVector a = Vector({1, 2, 3}), b = Vector({4, 5, 6});
    EXPECT_EQ(VectorDot(a, b), 32.0f);
    DenseVector out;
    VectorAxpy(out, a, 2, b);
    EXPECT_EQ(out[2], 15.0f);
    MatrixTimesVector(out, Matrix(2, 3, {1, 0, 0, 1, 1, 1}), a);
    EXPECT_EQ(out.mCount, 2);
    EXPECT_EQ(out[1], 6.0f);
}

TEST(SolverTest, FullPivotSolvesAndReportsRank)
{
    DenseMatrix a = Matrix(3, 3, {2, 1, -1, -3, -1, 2, -2, 1, 2});
    DenseVector b = Vector({8, -11, -3});
    DenseVector x, result;
    int rowPerm[3], colPerm[3];
    ASSERT_EQ(SolveFullPivot(a, b, 0.0f, 1e-4f, rowPerm, colPerm, x, result), 3);
    EXPECT_NEAR(result[0], 2.0f, 1e-5f);
    EXPECT_NEAR(result[1], 3.0f, 1e-5f);
    EXPECT_NEAR(result[2], -1.0f, 1e-5f);

    DenseMatrix singular = Matrix(3, 3, {1, 2, 3, 2, 4, 6, 1, 0, 1});
    DenseVector c = Vector({1, 2, 3});
    EXPECT_LT(SolveFullPivot(singular, c, 0.0f, 1e-4f, rowPerm, colPerm, x, result), 3);

    DenseMatrix empty;
    DenseVector none;
    EXPECT_EQ(SolveFullPivot(empty, none, 0.0f, 1e-4f, rowPerm, colPerm, x, result), 0);
}

TEST(SolverTest, ConjugateGradientConvergesOnSpdSystems)
{
    const DenseMatrix a = Matrix(3, 3, {4, 1, 0, 1, 3, 1, 0, 1, 2});
    const DenseVector b = Vector({1, 2, 3});
    DenseVector r, q, p, x;
    float residual = 0;
    int iterations = 0;
    SolveConjugateGradient(a, b, 1e-4f, 10, r, q, p, x, residual, iterations);
    EXPECT_LE(residual, 0.0f);
    EXPECT_LE(iterations, 4);
    DenseVector check;
    MatrixTimesVector(check, a, x);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(check[i], b[i], 1e-3f);

    const DenseVector zero = Vector({0, 0, 0});
    SolveConjugateGradient(a, zero, 0.5f, 10, r, q, p, x, residual, iterations);
    EXPECT_EQ(residual, -0.5f);
    EXPECT_EQ(iterations, 0);
}

TEST(PidControllerTest, SlewTermsAndAntiWindUp)
{
    PidController pid(1.0f, 2.0f, 0.5f, 0.5f);
    pid.MoveOutput(0.1f, 1.0f);
    EXPECT_FLOAT_EQ(pid.Output(), 0.2f);
    pid.MoveOutput(0.1f, 5.0f);
    EXPECT_FLOAT_EQ(pid.Output(), 0.4f);
    pid.MoveOutput(10.0f, -0.3f);
    EXPECT_FLOAT_EQ(pid.Output(), -0.3f);

    pid.Reset();
    pid.Update(0.0f, 1.0f);
    EXPECT_EQ(pid.Output(), 0.0f);
    EXPECT_EQ(pid.TermI(), 0.0f);
    pid.Update(0.1f, 0.25f);
    EXPECT_FLOAT_EQ(pid.TermP(), 0.25f);
    EXPECT_FLOAT_EQ(pid.TermI(), 0.05f);
    EXPECT_EQ(pid.TermD(), 0.0f); // no derivative on the first update
    pid.Update(0.1f, 0.35f);
    EXPECT_FLOAT_EQ(pid.TermD(), 0.5f);

    PidController saturated(1.0f, 1.0f, 0.0f, 0.0f);
    saturated.Update(0.1f, 5.0f);
    EXPECT_EQ(saturated.Output(), 1.0f);
    const float held = saturated.TermI();
    saturated.Update(0.1f, 5.0f);
    EXPECT_EQ(saturated.TermI(), held);
}
